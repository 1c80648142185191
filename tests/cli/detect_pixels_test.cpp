/*
 * Runs the program's detect command in a child process and checks what it prints for sheets whose
 * grid is known: the line of eight grid options with a confidence, the same in JSON with its keys
 * in alphabetical order, a second reading the pixels fit as well, and a failure when the pixels
 * show no grid. Sheets are drawn here by gridSheet or come from the glance_sheets helpers. Without
 * --pixels the grid is guessed from the size alone, which succeeds even where the pixels show
 * nothing.
 */
#include "support/glance_sheets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Exit status and both outputs of one run, the output already decoded from UTF-8.
struct DetectRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Always prepends detect to the arguments and runs offscreen, waiting up to 60 seconds.
DetectRun detect(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVREL_CLI_PATH), QStringList{QStringLiteral("detect")} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

/// 3 x 2 cells of 24 x 18 on white, 4 pixels of margin, 2 between columns, none between rows;
/// every cell is filled, with a hole that moves from cell to cell.
QString gridSheet(const QTemporaryDir& dir) {
    // 4 + 72 + 4 + 4 = 84 pixels wide and 4 + 36 + 4 = 44 high.
    QImage sheet(4 + 3 * 24 + 2 * 2 + 4, 4 + 2 * 18 + 4, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            // A step of 26 is a 24-pixel cell plus 2 of spacing, so the columns start at 4, 30 and
            // 56; rows start at 4 and 22 with no gap.
            const int x = 4 + c * 26;
            const int y = 4 + r * 18;
            p.fillRect(x, y, 24, 18, QColor(40, 40, 160));
            // The hole starts 4, 9 and then 14 pixels into the cell and ends inside it (14 + 5 =
            // 19 of 24), so no two cells in a row look the same.
            p.fillRect(x + 4 + 5 * c, y + 6, 5, 5, Qt::white);
        }
    }
    p.end();
    const QString path = dir.filePath(QStringLiteral("grid.png"));
    EXPECT_TRUE(sheet.save(path));
    return path;
}

} // namespace

TEST(CliDetectPixels, PrintsTheEightNumbersAndTheConfidence) {
    QTemporaryDir dir;
    const QString sheet = gridSheet(dir);

    DetectRun r = detect({sheet, QStringLiteral("--pixels")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    // One line of options and one of confidence, nothing else.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("--columns 3 --rows 2 --frame-width 24 --frame-height 18 "
                                       "--offset-x 4 --offset-y 4 --spacing-x 2 --spacing-y 0"));
    // The confidence has two decimals and is either below one or exactly 1.00.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("confidence 0.")) ||
                lines[1] == QStringLiteral("confidence 1.00"));

    r = detect({QStringLiteral("--json"), QStringLiteral("--pixels"), sheet});
    ASSERT_EQ(r.exitCode, 0);
    // JSON keys come in alphabetical order, so confidence follows columns and the grid values
    // close the object.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("{\"columns\":3,\"confidence\":")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(
        "\"frameHeight\":18,\"frameWidth\":24,\"offsetX\":4,\"offsetY\":4,\"rows\":2,"
        "\"spacingX\":2,\"spacingY\":0}\n")))
        << r.out.toStdString();
}

TEST(CliDetectPixels, FindsSheetsReadAtAGlance) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage sheet;
        const char* options;
    } cases[] = {
        {"magenta.png", tavrel::testing::magentaKeyedSheet(),
         "--columns 5 --rows 3 --frame-width 24 --frame-height 24 --offset-x 4 --offset-y 4 "
         "--spacing-x 2 --spacing-y 2"},
        {"strip.png", tavrel::testing::partlyFilledTwoColumnStrip(),
         "--columns 2 --rows 16 --frame-width 32 --frame-height 32 --offset-x 0 --offset-y 0 "
         "--spacing-x 0 --spacing-y 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(c.sheet.save(path));
        const DetectRun r = detect({path, QStringLiteral("--pixels")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Only the first line, the options, is compared; the confidence line after it is not
        // checked.
        EXPECT_EQ(r.out.section(QLatin1Char('\n'), 0, 0), QLatin1String(c.options));
    }
}

// Discs kept 3 pixels clear of their 36 x 57 cells along a strip are, pixel for pixel, also
// 30-pixel frames 6 apart inside a margin of 3: both readings are printed, the second as grid
// options too, so that a script can take either.
TEST(CliDetectPixels, PrintsTheOtherReadingThePixelsFitAsWell) {
    QTemporaryDir dir;
    // 14 cells of 36 make a strip 504 pixels wide and 57 high.
    QImage sheet(14 * 36, 57, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    for (int i = 0; i < 14; ++i) {
        // With 3 pixels clear on both sides, a disc also fits a 30-pixel frame from x = 3; the
        // next one starts at 36 + 3 = 39, 6 pixels after the first ends at 33.
        tavrel::testing::drawGlanceFrame(sheet, i * 36, 0, 36, 57, 3, i);
    }
    const QString path = dir.filePath(QStringLiteral("padded.png"));
    ASSERT_TRUE(sheet.save(path));

    const DetectRun text = detect({path, QStringLiteral("--pixels")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The options, the confidence and the other reading, in that order.
    ASSERT_EQ(lines.size(), 3) << text.out.toStdString();
    EXPECT_EQ(lines[0], "--columns 14 --rows 1 --frame-width 36 --frame-height 57 --offset-x 0 "
                        "--offset-y 0 --spacing-x 0 --spacing-y 0");
    EXPECT_EQ(lines[2], "other reading --columns 14 --rows 1 --frame-width 30 --frame-height 57 "
                        "--offset-x 3 --offset-y 0 --spacing-x 6 --spacing-y 0");

    const DetectRun json = detect({QStringLiteral("--json"), QStringLiteral("--pixels"), path});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_TRUE(json.out.contains(
        "\"otherReading\":{\"columns\":14,\"frameHeight\":57,\"frameWidth\":30,\"offsetX\":3,"
        "\"offsetY\":0,\"rows\":1,\"spacingX\":6,\"spacingY\":0}"))
        << json.out.toStdString();
}

// A flat gray image has no edges at all, so detection from pixels has nothing to find.
TEST(CliDetectPixels, FindingNothingFailsAndTheSizeGuessStaysTheDefault) {
    QTemporaryDir dir;
    QImage flat(64, 64, QImage::Format_RGB32);
    flat.fill(Qt::gray);
    const QString path = dir.filePath(QStringLiteral("flat.png"));
    ASSERT_TRUE(flat.save(path));
    const DetectRun r = detect({path, QStringLiteral("--pixels")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.trimmed().endsWith(
        QStringLiteral("tavrel-cli detect: No grid found in the pixels. Please set it manually.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // Detection from the size alone still succeeds, reads the whole 64 x 64 image as one frame,
    // and prints no confidence.
    const DetectRun bySize = detect({path, QStringLiteral("--json")});
    EXPECT_EQ(bySize.exitCode, 0);
    EXPECT_EQ(bySize.out, QStringLiteral("{\"columns\":1,\"frameHeight\":64,\"frameWidth\":64,"
                                         "\"offsetX\":0,\"offsetY\":0,\"rows\":1,\"spacingX\":0,"
                                         "\"spacingY\":0}\n"));
}
