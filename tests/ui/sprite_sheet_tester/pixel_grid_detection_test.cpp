/*
 * Tests the panel button that reads a grid from a sheet's pixels and applies it through the screen
 * state. Each test loads a PNG into the fake asset store, builds the state and panel over it,
 * clicks the button, then checks the state's grid, frames and undo stack and the last message the
 * fake services recorded. A message can carry an action that applies a second reading as one more
 * undo step. That action only takes effect while the sheet it was offered for is still the one
 * shown.
 */
#include "ui/sprite_sheet_tester/parameter_panel_test_support.h"

#include "imaging/grid_guess/pixel_grid_guess.h"
#include "support/glance_sheets.h"

#include <QBuffer>
#include <QPainter>
#include <QPushButton>

namespace tavrel {
namespace {

/// A 4 x 2 sheet of 20 x 16 cells, 3 pixels of margin left and 5 on top, 2 pixels between
/// columns and 4 between rows; each cell holds an ellipse touching its edges.
QByteArray marginAndGapSheet() {
    // Right and bottom margins mirror the left and top ones: 3 + 80 + 6 + 3 = 92 wide and 5 + 32 +
    // 4 + 5 = 46 high.
    QImage sheet(3 + 4 * 20 + 3 * 2 + 3, 5 + 2 * 16 + 4 + 5, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 140, 60));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Column stride is 22 (cell 20 plus gap 2) and row stride is 20 (cell 16 plus gap 4);
            // for c = 1, r = 1 the cell starts at 25,25.
            p.drawRect(3 + c * 22, 5 + r * 20, 20, 16);
            p.setBrush(Qt::transparent);
            // Clear composition punches a radius-3 transparent hole into the filled cell. Its
            // centre moves 3 pixels further right for each column, so the columns differ from one
            // another.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawEllipse(QPoint(3 + c * 22 + 5 + c * 3, 5 + r * 20 + 8), 3, 3);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setBrush(QColor(30, 140, 60));
        }
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngOf(const QImage& sheet) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return png;
}

class PixelGridDetectionTest : public testing::PanelTest {
protected:
    // Unlike start, this neither clears stored preferences nor turns auto-detect off on the state.
    // It only stores the preference before the state reads it. Calling it again replaces both
    // state and panel.
    void startWith(const QByteArray& png) {
        fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        const QString key = QStringLiteral("assets/sprites/sheet.png");
        fakes.assets.files.insert(key, png);
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), testing::manifest({key}));
        state = std::make_unique<SpriteSheetTesterScreenState>(fakes.services());
        // A failed assertion here returns from startWith only, not from the test that called it.
        ASSERT_TRUE(testing::waitForLoad(*state));
        panel = std::make_unique<ParameterPanel>(*state);
        panel->resize(520, 1000);
        panel->show();
    }
};

TEST_F(PixelGridDetectionTest, AppliesTheGuessAsOneUndoStepAndSaysWhatItFound) {
    startWith(marginAndGapSheet());
    const GridParams before = state->grid();
    const auto historyBefore = state->undoStack().size();
    ASSERT_TRUE(panel->pixelDetectButton()->isEnabled());

    QTest::mouseClick(panel->pixelDetectButton(), Qt::LeftButton);
    // The values as the message below reads them: cells 20x16, offset 3,5, spacing 2,4, and 4
    // columns by 2 rows.
    const GridParams expected{20, 16, 3, 5, 2, 4, 4, 2};
    EXPECT_EQ(state->grid(), expected);
    ASSERT_EQ(state->frames()->size(), 8U);
    // With four columns, frame 5 is row 1, column 1, so it starts one stride of 22 right and one
    // of 20 down from the margins.
    EXPECT_EQ((*state->frames())[5].left, 3 + 22);
    EXPECT_EQ((*state->frames())[5].top, 5 + 20);
    EXPECT_EQ(panel->columnsRow()->field()->text(), QStringLiteral("4"));
    // Every field changed, yet detection adds exactly one undo step.
    EXPECT_EQ(state->undoStack().size(), historyBefore + 1);
    EXPECT_TRUE(fakes.messages.last().startsWith(
        QStringLiteral("Detected from pixels: 4 x 2 cells of 20x16, offset 3,5, spacing 2,4 "
                       "(confidence ")));

    // A single undo restores the whole grid from before detection.
    QTest::mouseClick(panel->undoButton(), Qt::LeftButton);
    EXPECT_EQ(state->grid(), before);
}

TEST_F(PixelGridDetectionTest, FindsSheetsReadAtAGlance) {
    const struct {
        const char* name;
        QImage sheet;
        GridParams grid;
    } cases[] = {
        {"magenta margin and gaps", testing::magentaKeyedSheet(), {24, 24, 4, 4, 2, 2, 5, 3}},
        {"second column partly filled",
         testing::partlyFilledTwoColumnStrip(),
         {32, 32, 0, 0, 0, 0, 2, 16}},
    };
    // Each case loads its sheet into a new state and panel, so no earlier detection carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(pngOf(c.sheet));
        QTest::mouseClick(panel->pixelDetectButton(), Qt::LeftButton);
        EXPECT_EQ(state->grid(), c.grid) << fakes.messages.last().toStdString();
    }
}

// The two readings tile the same 52 pixels. Tiles give 26 + 26. The other reading gives 3 + 20 + 6
// + 20 + 3 across and 4 + 19 + 7 + 19 + 3 down.
TEST_F(PixelGridDetectionTest, OneClickAppliesTheOtherReadingAsOneMoreUndoStep) {
    // Padded frames in cells that tile the sheet: smaller cells parted by gaps read as well.
    QImage padded(2 * 26, 2 * 26, QImage::Format_ARGB32);
    padded.fill(Qt::transparent);
    for (int i = 0; i < 4; ++i) {
        // i % 2 and i / 2 place the four frames at the corners 0,0, 26,0, 0,26 and 26,26.
        testing::drawGlanceFrame(padded, i % 2 * 26, i / 2 * 26, 26, 26, 3, i);
    }
    startWith(pngOf(padded));
    const auto historyBefore = state->undoStack().size();
    QTest::mouseClick(panel->pixelDetectButton(), Qt::LeftButton);
    const GridParams tiles{26, 26, 0, 0, 0, 0, 2, 2};
    EXPECT_EQ(state->grid(), tiles);
    ASSERT_FALSE(fakes.messages.messages.empty());
    // Copied, so its action can still be called after later messages and after the sheet is
    // replaced.
    const Message shown = fakes.messages.messages.back();
    EXPECT_TRUE(shown.text.endsWith(
        QStringLiteral(". It may also be 2 x 2 cells of 20x19, offset 3,4, spacing 6,7.")))
        << shown.text.toStdString();
    ASSERT_EQ(shown.actionLabel, QStringLiteral("Use Other Reading"));

    shown.action();
    const GridParams other{20, 19, 3, 4, 6, 7, 2, 2};
    EXPECT_EQ(state->grid(), other);
    EXPECT_EQ(state->frames()->size(), 4U);
    // Two steps: the detection and then the other reading.
    EXPECT_EQ(state->undoStack().size(), historyBefore + 2);
    EXPECT_EQ(fakes.messages.last(),
              QStringLiteral("Applied the other reading: 2 x 2 cells of 20x19, offset 3,4, spacing "
                             "6,7"));
    // Undo steps back to the first reading, not to the grid from before detection.
    QTest::mouseClick(panel->undoButton(), Qt::LeftButton);
    EXPECT_EQ(state->grid(), tiles);

    // Once another sheet is shown the reading no longer belongs to it.
    startWith(marginAndGapSheet());
    const GridParams loaded = state->grid();
    // The old action runs against the new sheet and leaves the loaded grid untouched.
    shown.action();
    EXPECT_EQ(state->grid(), loaded);
}

TEST_F(PixelGridDetectionTest, FindingNothingChangesNothing) {
    // start clears preferences and turns auto-detect off, so the grid stays the one derived from
    // the counts.
    start(QSize(64, 48)); // one flat colour
    const GridParams before = state->grid();
    const auto historyBefore = state->undoStack().size();
    QTest::mouseClick(panel->pixelDetectButton(), Qt::LeftButton);
    EXPECT_EQ(state->grid(), before);
    EXPECT_EQ(state->undoStack().size(), historyBefore);
    EXPECT_EQ(fakes.messages.last(), kPixelGridFailedMessage);
}

TEST_F(PixelGridDetectionTest, ButtonIsOffWithoutASheetAndIndependentOfAutoDetect) {
    start();
    EXPECT_FALSE(panel->pixelDetectButton()->isEnabled());
    start(QSize(64, 48));
    // Calling this a second time with auto-detect already off still leaves the button enabled.
    state->setAutoDetectEnabled(false);
    EXPECT_TRUE(panel->pixelDetectButton()->isEnabled());
}

} // namespace
} // namespace tavrel
