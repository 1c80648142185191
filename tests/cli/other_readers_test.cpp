// The PNG and ZIP files the program writes open in other programs' readers too: pngcheck,
// Python's PIL and zipfile, ImageMagick and unzip.

#include "cli_run_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace tavrel {
namespace {

using test::runCli;

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted()) {
        return {-1, program + QStringLiteral(" is not installed (scripts/setup.sh installs it)")};
    }
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

// Decodes every frame of each PNG with PIL and tests each ZIP with zipfile; prints one line
// per file that fails.
const char* const kPythonCheck = R"(
import sys, zipfile
from PIL import Image, ImageSequence
for path in sys.argv[1:]:
    try:
        if path.endswith('.zip'):
            with zipfile.ZipFile(path) as z:
                bad = z.testzip()
                if bad is not None:
                    print(path, 'bad entry', bad)
        else:
            with Image.open(path) as im:
                for frame in ImageSequence.Iterator(im):
                    frame.load()
    except Exception as e:
        print(path, e)
)";

QString save(const QImage& image, const QString& path, const char* format) {
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

/// A sheet with transparent, half-transparent and noisy cells.
QImage sheet() {
    QImage img(128, 64, QImage::Format_ARGB32);
    QRandomGenerator rng(11);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const quint32 alpha = x < 32 ? 0u : (x < 64 ? 0x80u : 0xffu);
            img.setPixel(x, y, (rng.generate() & 0xffffffu) | alpha << 24);
        }
    }
    return img;
}

TEST(OtherReaders, OpenEveryPngAndZipTheProgramWrites) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(in));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString sheetPath = save(sheet(), in + QStringLiteral("/sheet.png"), "PNG");
    const QStringList grid = {"--columns", "4", "--rows", "2"};

    ASSERT_EQ(runCli(QStringList{"frames", sheetPath} + grid + QStringList{"-o", out}).exitCode, 0);
    ASSERT_EQ(runCli(QStringList{"spritesheet", sheetPath} + grid +
                     QStringList{"-o", out + QStringLiteral("/strip.png")})
                  .exitCode,
              0);

    // The batch: a photo whose PNG deflate cannot shrink (stored in the ZIP), a flat picture
    // (deflated), a transparent one and an animation (an animated PNG).
    QImage noise(300, 200, QImage::Format_RGB32);
    QRandomGenerator rng(5);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.setPixel(x, y, rng.generate() | 0xff000000u);
        }
    }
    QImage flat(200, 100, QImage::Format_RGB32);
    flat.fill(0xff2080c0u);
    const QString anim = in + QStringLiteral("/anim.gif");
    const ToolRun gif = run(QStringLiteral("convert"), {"-delay", "10", "-size", "8x6", "xc:red",
                                                        "xc:blue", "xc:lime", "-loop", "0", anim});
    ASSERT_EQ(gif.exitCode, 0) << gif.output.toStdString();
    const QString zip = out + QStringLiteral("/batch.zip");
    const test::CliResult batch =
        runCli({"batch", "--scale", "150", save(noise, in + QStringLiteral("/noise.png"), "PNG"),
                save(flat, in + QStringLiteral("/flat.jpg"), "JPEG"), sheetPath, anim, "-o", zip});
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    const QString entries = dir.filePath(QStringLiteral("entries"));
    const ToolRun unzip = run(QStringLiteral("unzip"), {"-q", zip, "-d", entries});
    ASSERT_EQ(unzip.exitCode, 0) << unzip.output.toStdString();

    QStringList pngs;
    for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (!path.startsWith(in) && !path.endsWith(QLatin1String(".json")) &&
            !path.endsWith(QLatin1String(".zip"))) {
            pngs << path;
        }
    }
    pngs.sort();
    // Eight frames, the strip and four batch entries.
    ASSERT_EQ(pngs.size(), 13) << pngs.join(' ').toStdString();

    const ToolRun tested = run(QStringLiteral("unzip"), {"-t", "-q", zip});
    EXPECT_EQ(tested.exitCode, 0) << tested.output.toStdString();
    // Debian's python3-pil serves Debian's own Python, whatever else is first on the PATH.
    const ToolRun python = run(QStringLiteral("/usr/bin/python3"),
                               QStringList{"-c", kPythonCheck} + pngs + QStringList{zip});
    EXPECT_EQ(python.exitCode, 0);
    EXPECT_EQ(python.output, QString()) << python.output.toStdString();
    for (const QString& png : pngs) {
        SCOPED_TRACE(png.toStdString());
        const ToolRun check = run(QStringLiteral("pngcheck"), {"-q", png});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        // Everything here holds PNG; "png:" has ImageMagick read it as that whatever the name.
        const ToolRun magick = run(QStringLiteral("convert"),
                                   {"-regard-warnings", QStringLiteral("png:") + png, "null:"});
        EXPECT_EQ(magick.exitCode, 0) << magick.output.toStdString();
    }
}

} // namespace
} // namespace tavrel
