/*
 * Tests the detect, text, gif, spritesheet and frames subcommands by running the command-line
 * program as a child process. cli sets QT_QPA_PLATFORM to offscreen so the program needs no
 * display, waits up to a minute and decodes both output streams as UTF-8. lastErrorLine picks the
 * program's own message out of stderr, and makeSheet writes a PNG of seeded random pixels. The
 * tests check exit codes (0 success, 1 failed run, 2 usage error), the exact texts printed, and
 * the files written, which are read back with QImageReader, compared with an external ImageMagick
 * crop, or searched for known bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun cli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVREL_CLI_PATH), args);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; the process result is returned either way.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

/// The last line the program wrote to stderr (Qt may log platform notes before it).
QString lastErrorLine(const CliRun& r) {
    // trimmed() removes the trailing newline first, so last() is the message and not an empty
    // string; when stderr is empty, split still gives one empty entry, so last() always has
    // something to return.
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    return lines.last();
}

/// A sheet of random RGBA pixels, some transparent.
QString makeSheet(const QTemporaryDir& dir, int w, int h, const char* name = "sheet.png") {
    // A fixed seed gives the same pixels on every run, so a failure can be reproduced.
    QRandomGenerator rng(42);
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const quint32 v = rng.generate();
            // Where (x + y) % 7 == 0 the pixel is fully transparent black; everywhere else the
            // alpha byte is forced to 255, so those pixels are opaque random colours.
            img.setPixel(x, y, (x + y) % 7 == 0 ? 0u : (v | 0xff000000u));
        }
    }
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(img.save(path));
    return path;
}

} // namespace

TEST(CliExport, HelpAndUsageErrors) {
    // Each subcommand must accept --help, print its usage on stdout and exit with 0.
    for (const char* command : {"detect", "text", "gif", "spritesheet", "frames"}) {
        const CliRun help = cli({QLatin1String(command), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(
            help.out.startsWith(QStringLiteral("Usage: tavrel-cli ") + QLatin1String(command)))
            << command;
    }
    QTemporaryDir dir;
    const QString sheet = makeSheet(dir, 192, 256);
    const QString out = dir.filePath(QStringLiteral("a.gif"));
    // Each argument list is bad usage: a missing input or -o, an unknown option, an fps of 0, a
    // non-numeric column count or frame list, --active or --sequence without a name=frames value,
    // and detect without a sheet.
    const QList<QStringList> bad = {
        {QStringLiteral("gif"), sheet},                     // no -o
        {QStringLiteral("gif"), QStringLiteral("-o"), out}, // no sheet
        {QStringLiteral("gif"), sheet, QStringLiteral("--bogus"), QStringLiteral("-o"), out},
        {QStringLiteral("gif"), sheet, QStringLiteral("--fps"), QStringLiteral("0"),
         QStringLiteral("-o"), out},
        {QStringLiteral("gif"), sheet, QStringLiteral("--columns"), QStringLiteral("x"),
         QStringLiteral("-o"), out},
        {QStringLiteral("frames"), sheet, QStringLiteral("--frames"), QStringLiteral("1,a"),
         QStringLiteral("-o"), out},
        {QStringLiteral("text"), sheet, QStringLiteral("--active"), QStringLiteral("walk")},
        {QStringLiteral("text"), sheet, QStringLiteral("--sequence"), QStringLiteral("walk")},
        {QStringLiteral("detect")},
    };
    for (const QStringList& args : bad) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(lastErrorLine(r).startsWith(QStringLiteral("tavrel-cli ")));
        EXPECT_TRUE(r.out.isEmpty());
    }
    // None of the refused runs may have created the GIF.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliExport, DetectAndLoadFailures) {
    QTemporaryDir dir;
    CliRun r = cli({QStringLiteral("detect"), makeSheet(dir, 100, 50)});
    EXPECT_EQ(r.exitCode, 0);
    // A 100 x 50 sheet is expected to give a 6 x 3 grid of 16 x 16 frames, which covers 96 x 48 of
    // it.
    EXPECT_EQ(r.out, QStringLiteral("Auto-detected grid: 6 x 3 (16x16 frames)\n"));

    // A 1 x 1 sheet loads but no grid can be found, so this is a failed run (1), not bad usage.
    r = cli({QStringLiteral("detect"), makeSheet(dir, 1, 1, "tiny.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        lastErrorLine(r),
        QStringLiteral("tavrel-cli detect: Could not auto-detect grid. Please set manually."));

    // The file has a .png name but its contents are text, so loading it fails.
    QFile notImage(dir.filePath(QStringLiteral("text.png")));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    notImage.write("hello");
    notImage.close();
    r = cli({QStringLiteral("gif"), notImage.fileName(), QStringLiteral("-o"),
             dir.filePath(QStringLiteral("x.gif"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        lastErrorLine(r).startsWith(QStringLiteral("tavrel-cli gif: Failed to load image: ")));

    r = cli({QStringLiteral("gif"), dir.filePath(QStringLiteral("missing.png")),
             QStringLiteral("-o"), dir.filePath(QStringLiteral("x.gif"))});
    EXPECT_EQ(r.exitCode, 1);

    // Found by fuzzing: a scale whose scaled size lies beyond every integer type.
    r = cli({QStringLiteral("detect"), makeSheet(dir, 16, 16, "small.png"),
             QStringLiteral("--scale"), QStringLiteral("6") + QString(55, QLatin1Char('0'))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(lastErrorLine(r).contains(QStringLiteral("too large"))) << r.err.toStdString();
}

TEST(CliExport, GifOfAllCellsAndOfASequence) {
    QTemporaryDir dir;
    const QString sheet = makeSheet(dir, 192, 256);
    const QString all = dir.filePath(QStringLiteral("all.gif"));
    // With no grid options, 192 x 256 is expected to split into 12 cells of 64 x 64 (3 columns by
    // 4 rows), and the default delay is 100 ms per frame.
    CliRun r = cli({QStringLiteral("gif"), sheet, QStringLiteral("-o"), all});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("GIF saved to: ") + all + QLatin1Char('\n'));
    QImageReader reader(all);
    EXPECT_EQ(reader.imageCount(), 12);
    EXPECT_EQ(reader.read().size(), QSize(64, 64));
    EXPECT_EQ(reader.nextImageDelay(), 100);

    // --once: the same frames without the looping extension.
    const QString once = dir.filePath(QStringLiteral("once.gif"));
    r = cli({QStringLiteral("gif"), sheet, QStringLiteral("--once"), QStringLiteral("-o"), once});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QImageReader(once).imageCount(), 12);
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // NETSCAPE2.0 names the GIF application extension that makes viewers loop, so only the default
    // output may contain it.
    EXPECT_TRUE(bytes(all).contains("NETSCAPE2.0"));
    EXPECT_FALSE(bytes(once).contains("NETSCAPE2.0"));

    const QString walk = dir.filePath(QStringLiteral("walk"));
    // A 6 x 8 grid on 192 x 256 gives 32 x 32 cells. Frame 99 does not exist and is dropped, while
    // the repeated 1 is kept, leaving 4 frames. At 8 fps a frame lasts 125 ms, but GIF delays are
    // stored in hundredths of a second, so 130 ms is read back. The output name has no extension
    // and is still read as a GIF.
    r = cli({QStringLiteral("gif"), sheet, QStringLiteral("--frames"), QStringLiteral("0,1,1,2,99"),
             QStringLiteral("--fps"), QStringLiteral("8"), QStringLiteral("--columns"),
             QStringLiteral("6"), QStringLiteral("--rows"), QStringLiteral("8"),
             QStringLiteral("-o"), walk});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QImageReader walkReader(walk);
    EXPECT_EQ(walkReader.imageCount(), 4);
    EXPECT_EQ(walkReader.read().size(), QSize(32, 32));
    EXPECT_EQ(walkReader.nextImageDelay(), 130);

    // The default grid has cells 0 to 11, so neither 12 nor 40 selects a frame and the run fails.
    r = cli({QStringLiteral("gif"), sheet, QStringLiteral("--frames"), QStringLiteral("12,40"),
             QStringLiteral("-o"), dir.filePath(QStringLiteral("none.gif"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lastErrorLine(r), QStringLiteral("tavrel-cli gif: No frames to export"));

    // The path goes through all.gif, which is a file and not a folder, so the GIF cannot be
    // written there.
    r = cli({QStringLiteral("gif"), sheet, QStringLiteral("-o"),
             dir.filePath(QStringLiteral("all.gif/x.gif"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(lastErrorLine(r).startsWith(QStringLiteral("tavrel-cli gif: Failed to export. ")));
}

TEST(CliExport, TextToStdoutAndFile) {
    QTemporaryDir dir;
    const QString sheet = makeSheet(dir, 192, 256);
    CliRun r = cli({QStringLiteral("text"), sheet});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("// Source Image: ") + sheet +
                                 QStringLiteral("\n// Date: ")));
    // Cells of the 3 x 4 grid are listed row by row as 64 x 64 rectangles, starting at (0, 0) and
    // then (64, 0).
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("\n    Rect.fromLTWH(0, 0, 64, 64),\n    Rect.fromLTWH(64, 0, 64, 64),\n")));
    EXPECT_TRUE(r.out.endsWith(
        QStringLiteral("\n// Grid Layout: 3 columns \u00d7 4 rows = 12 total frames\n")));

    const QString file = dir.filePath(QStringLiteral("metrics.txt"));
    // Both forms of --sequence are used, a separate value and "--sequence=", and a space after a
    // comma is accepted. "walking_south" becomes the name walkingSouth and "Walk Left" becomes
    // getWalkLeftFrames; --active selects the sequence that the closing "Currently Previewing"
    // line reports with its 2 frames.
    r = cli({QStringLiteral("text"), sheet, QStringLiteral("--sequence"),
             QStringLiteral("walking_south=0,1,2"), QStringLiteral("--sequence=Walk Left=3, 4"),
             QStringLiteral("--active"), QStringLiteral("Walk Left"), QStringLiteral("-o"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Saved to: ") + file + QLatin1Char('\n'));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(
        text.contains(QStringLiteral("\n  static const List<int> walkingSouth = [0, 1, 2];\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n  List<Rect> getWalkLeftFrames() {\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "\n// Named Sequences: 2\n// Currently Previewing: Walk Left (2 frames)\n")));

    r = cli({QStringLiteral("text"), sheet, QStringLiteral("--language"), QStringLiteral("Lua")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nreturn SpriteSheet\n")));
    // A language outside the supported list is a usage error (2), and the message lists the
    // accepted names.
    r = cli({QStringLiteral("text"), sheet, QStringLiteral("--language"), QStringLiteral("Rust")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(lastErrorLine(r).startsWith(
        QStringLiteral("tavrel-cli text: --language must be one of Dart, C#, C++")));
}

TEST(CliExport, SpritesheetWithJsonBeside) {
    QTemporaryDir dir;
    const QString sheet = makeSheet(dir, 192, 256);
    const QString png = dir.filePath(QStringLiteral("strip.png"));
    // Frames 2 and 0, in that order, are placed side by side in a 128 x 64 strip, and the JSON is
    // written beside the PNG as strip.json.
    const CliRun r = cli({QStringLiteral("spritesheet"), sheet, QStringLiteral("--frames"),
                          QStringLiteral("2,0"), QStringLiteral("--name"), QStringLiteral("walk"),
                          QStringLiteral("-o"), png});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("Spritesheet saved to: ") + png + QLatin1Char('\n'));
    const QImage strip(png);
    EXPECT_EQ(strip.size(), QSize(128, 64));
    const QImage source(sheet);
    // Cell 2 of the 3 x 4 grid starts at x 128, so strip x 1 is source x 129; (129 + 0) % 7 is not
    // 0, so that pixel is opaque.
    EXPECT_EQ(strip.pixel(1, 0), source.pixel(129, 0)); // opaque pixel of cell 2
    // Strip x 64 is pixel (0, 0) of cell 0, which makeSheet made transparent; the test expects
    // opaque black there in the strip.
    EXPECT_EQ(strip.pixel(64, 0), qRgb(0, 0, 0));       // transparent pixel of cell 0
    QFile json(dir.filePath(QStringLiteral("strip.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_TRUE(json.readAll().startsWith("{\n  \"name\": \"walk\",\n  \"frameWidth\": 64,"));
}

// The cells written by "frames" hold the same pixels as ImageMagick's crop of the same
// rectangles.
TEST(CliExport, FramesMatchImageMagickCrops) {
    // Skips, rather than fails, on machines where ImageMagick's convert cannot be found on the
    // path.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    QTemporaryDir dir;
    const QString sheet = makeSheet(dir, 96, 40);
    const CliRun r =
        cli({QStringLiteral("frames"), sheet, QStringLiteral("--columns"), QStringLiteral("3"),
             QStringLiteral("--rows"), QStringLiteral("2"), QStringLiteral("--frame-width"),
             QStringLiteral("30"), QStringLiteral("--offset-x"), QStringLiteral("2"),
             QStringLiteral("--spacing-y"), QStringLiteral("1"), QStringLiteral("--name"),
             QStringLiteral("Run Fast"), QStringLiteral("-o"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Cells of 30 x 20 (20 = 40 / 2), columns at 2, 32, 62 and rows at 0, 21: the lower row
    // runs one pixel past the sheet, which stays transparent in our cell and is cut off by
    // ImageMagick, so only the part inside the sheet is compared there.
    for (int i = 0; i < 6; ++i) {
        const int x = 2 + (i % 3) * 30, y = (i / 3) * 21;
        // The frames land in a "frames" folder inside -o, and the space in "Run Fast" becomes an
        // underscore in the file names.
        const QString ours = dir.filePath(QStringLiteral("frames/Run_Fast_%1.png").arg(i));
        const QString theirs = dir.filePath(QStringLiteral("im_%1.png").arg(i));
        QProcess im;
        // PNG32: makes ImageMagick write 8-bit RGBA, and +repage drops the crop's page offset so
        // the saved image is a plain 30-pixel-wide picture.
        im.start(convert,
                 {sheet, QStringLiteral("-crop"), QStringLiteral("30x20+%1+%2").arg(x).arg(y),
                  QStringLiteral("+repage"), QStringLiteral("PNG32:") + theirs});
        ASSERT_TRUE(im.waitForFinished(60000));
        ASSERT_EQ(im.exitCode(), 0) << im.readAllStandardError().toStdString();
        const QImage a = QImage(ours).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(theirs).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(a.size(), QSize(30, 20)) << QDir(dir.filePath(QStringLiteral("frames")))
                                                  .entryList()
                                                  .join(QLatin1Char(' '))
                                                  .toStdString()
                                           << r.out.toStdString();
        ASSERT_EQ(b.width(), 30);
        for (int py = 0; py < b.height(); ++py) {
            for (int px = 0; px < 30; ++px) {
                const QRgb p = a.pixel(px, py), q = b.pixel(px, py);
                // Pixels match when they are equal or both fully transparent, because the colour
                // channels of a transparent pixel may differ between the two writers.
                ASSERT_TRUE(p == q || (qAlpha(p) == 0 && qAlpha(q) == 0))
                    << "cell " << i << " at " << px << "," << py;
            }
        }
        // In the rows ImageMagick cut off, only column 0 is checked, and it must be fully
        // transparent.
        for (int py = b.height(); py < 20; ++py) {
            EXPECT_EQ(qAlpha(a.pixel(0, py)), 0);
        }
    }
}

TEST(CliExport, GifPlaysTheTimingsOfATimingFile) {
    QTemporaryDir dir;
    const QString sheet = makeSheet(dir, 192, 256);
    const QString timings = dir.filePath(QStringLiteral("walk.json"));
    QFile file(timings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The list gives frames 4, 5 and 6 their own durations; frame 7 has no entry, and the extra
    // easingType key is accepted and not used for timing.
    file.write(R"([{"frameIndex": 4, "durationMs": 300, "easingType": "linear"},
                   {"frameIndex": 5, "durationMs": 50}, {"frameIndex": 6, "durationMs": 100}])");
    file.close();
    const QString out = dir.filePath(QStringLiteral("walk.gif"));
    const CliRun r =
        cli({QStringLiteral("gif"), sheet, QStringLiteral("--frames"), QStringLiteral("4,5,6,7"),
             QStringLiteral("--timings"), timings, QStringLiteral("-o"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QImageReader reader(out);
    std::vector<int> delays;
    while (reader.canRead() && !reader.read().isNull()) {
        delays.push_back(reader.nextImageDelay());
    }
    // The frame beyond the list plays at the default rate.
    EXPECT_EQ(delays, (std::vector<int>{300, 50, 100, 100}));

    // Each content must be refused as bad usage naming --timings: an object instead of a list, an
    // entry without frameIndex, and JSON that ends early.
    for (const QByteArray& bad :
         {QByteArray("{}"), QByteArray("[{\"durationMs\": 5}]"), QByteArray("[1, 2")}) {
        // Truncate so each bad content fully replaces the previous one instead of leaving its tail
        // in the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad);
        file.close();
        const CliRun refused = cli({QStringLiteral("gif"), sheet, QStringLiteral("--timings"),
                                    timings, QStringLiteral("-o"), out});
        EXPECT_EQ(refused.exitCode, 2) << bad.toStdString();
        EXPECT_TRUE(lastErrorLine(refused).contains(QStringLiteral("--timings"))) << bad.data();
    }
}
