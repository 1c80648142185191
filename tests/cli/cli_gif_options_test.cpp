/*
 * Tests the gif subcommand's --transparent, --gif-scale and --smooth options on a small sheet
 * whose alpha values lie on both sides of one half. alphaSheet builds a 10 x 3 picture, gifArgs
 * asks for a 2 x 1 grid so it splits into two 5 x 3 cells, and shownFrames decodes the written GIF
 * with the giflib helpers into frames composed the way a viewer shows them. Each test then
 * compares these frames pixel by pixel with the sheet.
 */
#include "cli/cli_run_support.h"
#include "imaging/gif_read_back.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace tavrel;

namespace {

/// Two cells of 5 x 3 side by side: opaque colours, and alpha running through the half mark.
QImage alphaSheet() {
    QImage sheet(10, 3, QImage::Format_ARGB32);
    const int alphas[] = {0, 1, 126, 127, 128, 129, 200, 255};
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            // The index (x * 3 + y * 5) % 8 spreads the eight alphas over both cells; for example
            // x 1, y 0 gives index 3 and alpha 127, just below the half mark, and x 4, y 0 gives
            // index 4 and alpha 128, just above it.
            const int a = alphas[(x * 3 + y * 5) % 8];
            // Red is 20 * x and green 60 * y, so every source red is a multiple of 20, which the
            // smooth-scaling check relies on.
            sheet.setPixel(x, y, qRgba(20 * x, 60 * y, 90, a));
        }
    }
    return sheet;
}

/// The frames of a GIF file as a viewer shows them; empty when giflib refuses it.
std::vector<QImage> shownFrames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    test::GifPtr gif = test::slurpGif(file.readAll());
    // A null pointer from slurpGif gives an empty vector, which then fails the frame-count
    // assertion.
    return gif ? test::composedFrames(gif.get()) : std::vector<QImage>{};
}

QStringList gifArgs(const QString& sheet, const QString& out, const QStringList& extra) {
    return QStringList{QStringLiteral("gif"),       sheet,
                       QStringLiteral("--columns"), QStringLiteral("2"),
                       QStringLiteral("--rows"),    QStringLiteral("1")} +
           extra + QStringList{QStringLiteral("-o"), out};
}

} // namespace

// --transparent: see-through exactly where alpha is below one half, the rest exact; without it
// the former black box.
TEST(CliGifOptions, TransparentWhereAlphaIsBelowHalf) {
    QTemporaryDir dir;
    const QImage sheet = alphaSheet();
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(sheet.save(path));
    for (const bool transparent : {true, false}) {
        const QString out = dir.filePath(QStringLiteral("out.gif"));
        const test::CliResult r = test::runCli(gifArgs(
            path, out, transparent ? QStringList{QStringLiteral("--transparent")} : QStringList{}));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const std::vector<QImage> shown = shownFrames(out);
        ASSERT_EQ(shown.size(), 2u);
        for (int cell = 0; cell < 2; ++cell) {
            ASSERT_EQ(shown[size_t(cell)].size(), QSize(5, 3));
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const QRgb src = sheet.pixel(cell * 5 + x, y);
                    const QRgb got = shown[size_t(cell)].pixel(x, y);
                    // With --transparent, alpha 127 or less must become fully transparent and 128
                    // or more the exact colour; without it, only alpha 0 turns black and every
                    // other pixel keeps its colour at full opacity.
                    if (transparent && qAlpha(src) < 128) {
                        EXPECT_EQ(qAlpha(got), 0) << transparent << " " << cell << ":" << x << y;
                    } else if (!transparent && qAlpha(src) == 0) {
                        EXPECT_EQ(got, qRgb(0, 0, 0)) << cell << ":" << x << "," << y;
                    } else {
                        EXPECT_EQ(got, qRgb(qRed(src), qGreen(src), qBlue(src)))
                            << transparent << " " << cell << ":" << x << "," << y;
                    }
                }
            }
        }
    }
}

// --gif-scale: each pixel becomes an F x F block, or with --smooth a blend of its neighbours.
TEST(CliGifOptions, ScaledFramesRepeatPixelsOrBlendThem) {
    QTemporaryDir dir;
    const QImage sheet = alphaSheet();
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(sheet.save(path));
    const QString out = dir.filePath(QStringLiteral("big.gif"));
    test::CliResult r = test::runCli(gifArgs(
        path, out,
        {QStringLiteral("--transparent"), QStringLiteral("--gif-scale"), QStringLiteral("3")}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    std::vector<QImage> shown = shownFrames(out);
    ASSERT_EQ(shown.size(), 2u);
    for (int cell = 0; cell < 2; ++cell) {
        const QImage& f = shown[size_t(cell)];
        ASSERT_EQ(f.size(), QSize(15, 9));
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 15; ++x) {
                // Dividing by 3 maps each output pixel back to its source pixel, so every source
                // pixel becomes a 3 x 3 block and a 5 x 3 cell becomes 15 x 9.
                const QRgb src = sheet.pixel(cell * 5 + x / 3, y / 3);
                const QRgb want = qAlpha(src) < 128 ? 0u : qRgb(qRed(src), qGreen(src), qBlue(src));
                EXPECT_EQ(f.pixel(x, y), want) << cell << ":" << x << "," << y;
            }
        }
    }

    // A half step, smoothly: the window's 2.5x, with colours between the source's.
    r = test::runCli(
        gifArgs(path, out, {QStringLiteral("--gif-scale=2.5"), QStringLiteral("--smooth")}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    shown = shownFrames(out);
    ASSERT_EQ(shown.size(), 2u);
    // 5 x 3 scaled by 2.5 is 12.5 x 7.5, and the frame is expected to be 12 x 7, with the halves
    // dropped.
    ASSERT_EQ(shown[0].size(), QSize(12, 7));
    int blended = 0;
    for (int x = 0; x < 12; ++x) {
        const int red = qRed(shown[0].pixel(x, 3));
        // A red in row 3 that is not a multiple of 20 can only come from blending two neighbouring
        // source pixels.
        blended += red % 20 != 0 ? 1 : 0; // the source's reds are multiples of 20
    }
    EXPECT_GT(blended, 0);

    // Each value must be refused with exit code 2 and a message naming the option; 1.25 is refused
    // even though 2.5 was accepted above.
    for (const char* bad : {"0.5", "9", "1.25", "x", "nan"}) {
        r = test::runCli(gifArgs(path, out, {QStringLiteral("--gif-scale"), QLatin1String(bad)}));
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_TRUE(r.lastErrorLine().contains(QStringLiteral("--gif-scale"))) << bad;
    }
}
