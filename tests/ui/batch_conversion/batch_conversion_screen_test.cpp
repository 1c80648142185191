/*
 * Drives the batch conversion screen through real clicks and key presses, then checks both the
 * widgets and the BatchConversionScreenState behind them. The fixture builds the screen over fake
 * services. Their file dialogs answer from queued lists, so each pick or convert click uses up one
 * queued answer, and the documents folder is a temporary directory. RecordingStack stands in for
 * the screen stack: it keeps pushed screens alive and counts pops. Thumbnail loads and conversion
 * runs end asynchronously, so tests wait on the state's thumbnailReady or runFinished signals
 * before checking results.
 */
#include "ui/batch_conversion/batch_conversion_screen.h"

#include "platform/fakes/fake_services.h"
#include "support/turn_wheel.h"
#include "ui/batch_conversion/batch_conversion_screen_state.h"
#include "ui/batch_conversion/batch_resize_options_card.h"
#include "ui/batch_conversion/batch_screen_test_support.h"
#include "ui/batch_conversion/thumbnail_strip.h"
#include "ui/batch_conversion/thumbnail_tile.h"
#include "ui/common/progress_spinner.h"
#include "ui/common/screen_stack.h"
#include "ui/common/title_bar.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using testing::encodedPicture;
using testing::putFile;
using testing::waitForThumbnails;

/// A stack that only records what was pushed and popped.
class RecordingStack : public ScreenStack {
public:
    std::vector<std::unique_ptr<QWidget>> screens;
    int pops = 0;
    // The stack takes ownership of each pushed screen, so a pushed widget lives as long as the
    // stack; popScreen only counts and destroys nothing.
    void pushScreen(QWidget* screen) override { screens.emplace_back(screen); }
    void popScreen() override { ++pops; }
};

// Members are destroyed in reverse order, so screen goes first while the folder, fakes and stack
// it was built over still exist.
class BatchScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the screen is constructed, so the screen is built over the temporary folder.
        fakes.folders.documents = dir.path();
        // The two lambdas count settings and about requests, so a test can check that each
        // title-bar action fired exactly once.
        screen = std::make_unique<BatchConversionScreen>(
            fakes.services(), QColor::fromRgba(0xFF4CAF50), [this] { ++settingsOpened; },
            [this] { ++aboutShown; }, &stack);
        // The window must be shown for isVisible checks to mean anything, since a child of a
        // hidden window always reports itself invisible.
        screen->resize(900, 900);
        screen->show();
    }
    BatchConversionScreenState& state() { return screen->state(); }
    BatchResizeOptionsCard& options() { return *screen->resizeOptions(); }
    // The answer is queued before the click because the fake open-files dialog answers from that
    // queue when select is pressed.
    void pick(const QStringList& files) {
        fakes.fileDialogs.openFilesAnswers.push_back(files);
        QTest::mouseClick(screen->selectButton(), Qt::LeftButton);
    }
    // Builds count paths, img0.png up to img(count-1).png, inside the folder; no file is written.
    QStringList names(int count) const {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            out << dir.filePath(QStringLiteral("img%1.png").arg(i));
        }
        return out;
    }
    // The fields only take submitted text, so this replaces the whole text and presses Return. For
    // empty text, keyClicks types nothing and the selection would survive, so Delete clears it
    // first.
    static void submit(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Delete);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }

    QTemporaryDir dir;
    FakeServices fakes;
    RecordingStack stack;
    int settingsOpened = 0;
    int aboutShown = 0;
    std::unique_ptr<BatchConversionScreen> screen;
};

// The opener's ARGB value appears in the title bar style sheet as lower-case #aarrggbb hex.
TEST_F(BatchScreenTest, TitleBarHasTheOpenersColourAndItsActions) {
    EXPECT_TRUE(screen->titleBar()->styleSheet().contains(QStringLiteral("#ff4caf50")));
    QTest::mouseClick(screen->settingsButton(), Qt::LeftButton);
    QTest::mouseClick(screen->aboutButton(), Qt::LeftButton);
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(aboutShown, 1);
    EXPECT_EQ(stack.pops, 1);
    EXPECT_EQ(screen->settingsButton()->toolTip(), QStringLiteral("Settings"));
    EXPECT_EQ(screen->aboutButton()->toolTip(), QStringLiteral("About"));
}

TEST_F(BatchScreenTest, EmptyScreenShowsOnlyWhatCanBeUsed) {
    // The label reads selected/limit, with a limit of 20.
    EXPECT_EQ(screen->countLabel()->text(), QStringLiteral("0/20"));
    EXPECT_TRUE(screen->selectButton()->isEnabled());
    EXPECT_FALSE(screen->clearButton()->isVisible());
    EXPECT_FALSE(screen->thumbnailStrip()->isVisible());
    EXPECT_FALSE(screen->convertButton()->isVisible());
    EXPECT_FALSE(screen->statusCard()->isVisible());
    EXPECT_FALSE(options().dimensionFields()->isVisible());
}

// The second pick repeats img0 to img4 from the first, yet the count still reaches 20. So repeated
// paths are not dropped, and only 2 of the 5 fit.
TEST_F(BatchScreenTest, CountTurnsRedAndSelectingStopsAtTheLimit) {
    pick(names(18));
    EXPECT_EQ(screen->countLabel()->text(), QStringLiteral("18/20"));
    EXPECT_TRUE(screen->countLabel()->styleSheet().contains(QStringLiteral("#757575")));
    pick(names(5));
    EXPECT_EQ(screen->countLabel()->text(), QStringLiteral("20/20"));
    EXPECT_TRUE(screen->countLabel()->styleSheet().contains(QStringLiteral("#f44336")));
    EXPECT_FALSE(screen->selectButton()->isEnabled());
    EXPECT_EQ(fakes.messages.last(),
              QStringLiteral("Maximum 20 images allowed. Some images were not added."));
    EXPECT_EQ(screen->thumbnailStrip()->tiles().size(), 20u);
    // Clear empties the selection and hides the strip again.
    QTest::mouseClick(screen->clearButton(), Qt::LeftButton);
    EXPECT_EQ(screen->countLabel()->text(), QStringLiteral("0/20"));
    EXPECT_FALSE(screen->thumbnailStrip()->isVisible());
}

TEST_F(BatchScreenTest, TilesShowPicturesNamesAndErrorsAndRemoveTheirEntry) {
    // The three files are a decodable JPEG, a file of non-image bytes and a small PNG.
    const QString photo =
        putFile(dir, QStringLiteral("photo.jpg"), encodedPicture(600, 400, "JPEG"));
    const QString broken = putFile(dir, QStringLiteral("broken.png"), "not a picture");
    const QString walk = putFile(dir, QStringLiteral("walk.png"), encodedPicture(64, 32));
    pick({photo, broken, walk});
    // Every tile is there at once, turning until its picture arrives.
    ASSERT_EQ(screen->thumbnailStrip()->tiles().size(), 3u);
    // Tiles are added as soon as pick returns, before any picture is decoded.
    EXPECT_FALSE(screen->thumbnailStrip()->tiles()[0]->spinner()->isHidden());
    ASSERT_TRUE(waitForThumbnails(state()));
    const auto& tiles = screen->thumbnailStrip()->tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->name(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(tiles[0]->content(), ThumbnailTile::Content::Picture);
    // Bytes that do not decode give an Error tile, and its spinner stops like the others.
    EXPECT_EQ(tiles[1]->content(), ThumbnailTile::Content::Error);
    EXPECT_EQ(tiles[2]->content(), ThumbnailTile::Content::Picture);
    // The tile width stays 120 whatever the picture's size, here 600 x 400.
    EXPECT_EQ(tiles[0]->width(), 120);
    EXPECT_TRUE(tiles[0]->spinner()->isHidden());
    EXPECT_TRUE(tiles[1]->spinner()->isHidden());

    // Removing a tile removes its path from the state and keeps the order of the rest.
    QTest::mouseClick(tiles[1]->removeButton(), Qt::LeftButton);
    EXPECT_EQ(state().selectedImages(), QStringList({photo, walk}));
    // The tile list is read again after the removal.
    const auto& left = screen->thumbnailStrip()->tiles();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1]->name(), QStringLiteral("walk.png"));
    // The kept tiles show their pictures again at once.
    EXPECT_EQ(left[0]->content(), ThumbnailTile::Content::Picture);
}

TEST_F(BatchScreenTest, NameBandTakesTheNameAfterEitherSeparator) {
    // These paths need not exist. The name is the text after the last backslash or slash, so
    // Windows and Unix paths both work.
    pick({QStringLiteral("C:\\Users\\ann\\art\\hero.png"), QStringLiteral("/home/ann/walk.gif")});
    const auto& tiles = screen->thumbnailStrip()->tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->name(), QStringLiteral("hero.png"));
    EXPECT_EQ(tiles[1]->name(), QStringLiteral("walk.gif"));
}

TEST_F(BatchScreenTest, ScaleFieldAcceptsOnlySubmittedTextInRange) {
    // "5" and "600" lie outside the accepted range and leave the scale at 100; "33.5" is kept
    // exactly but shown rounded as 34.
    submit(options().scaleField(), QStringLiteral("5"));
    EXPECT_EQ(state().scalePercentage(), 100.0);
    submit(options().scaleField(), QStringLiteral("600"));
    EXPECT_EQ(state().scalePercentage(), 100.0);
    submit(options().scaleField(), QStringLiteral("33.5"));
    EXPECT_EQ(state().scalePercentage(), 33.5);
    EXPECT_EQ(options().scaleHeader()->text(), QStringLiteral("Scale: 34%"));
    EXPECT_EQ(options().scaleField()->text(), QStringLiteral("34"));
    EXPECT_EQ(options().scaleSlider()->value() * 10, 30);

    // Typed but not submitted: replaced at the next redraw.
    options().scaleField()->setText(QStringLiteral("77"));
    // Any state change redraws the card, which overwrites unsubmitted text with the state's value.
    state().setUseSpecificDimensions(true);
    EXPECT_EQ(options().scaleField()->text(), QStringLiteral("34"));
}

TEST_F(BatchScreenTest, WheelOverTheScaleSliderMovesItOnlyWithTheFocus) {
    // The slider has no focus here, so the wheel leaves the scale alone.
    testing::turnWheel(options().scaleSlider(), 2);
    EXPECT_EQ(state().scalePercentage(), 100.0);

    screen->activateWindow();
    // The window must be active for setFocus to give the slider real focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    options().scaleSlider()->setFocus();
    testing::turnWheel(options().scaleSlider(), 2);
    EXPECT_NE(state().scalePercentage(), 100.0);
}

// Any typed dimension disables the scale controls, and the header names what applies. Clearing
// both fields brings the scale back.
TEST_F(BatchScreenTest, ATypedSizeRestsTheScaleAndTheHeaderSaysWhatApplies) {
    options().dimensionsBox()->click();
    ASSERT_TRUE(options().dimensionFields()->isVisible());
    struct Step {
        QLineEdit* field;
        const char* text;
        const char* header;
        bool scaleLive;
    };
    const Step steps[] = {
        {options().widthField(), "800", "Width: 800 px, height in proportion", false},
        {options().heightField(), "600", "Size: 800 x 600 px", false},
        {options().widthField(), "", "Height: 600 px, width in proportion", false},
        {options().heightField(), "", "Scale: 100%", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.header);
        submit(step.field, QString::fromUtf8(step.text));
        EXPECT_EQ(options().scaleHeader()->text(), QString::fromUtf8(step.header));
        EXPECT_EQ(options().scaleSlider()->isEnabled(), step.scaleLive);
        EXPECT_EQ(options().scaleField()->isEnabled(), step.scaleLive);
    }
    // Clearing both fields leaves the box ticked.
    EXPECT_TRUE(options().dimensionsBox()->isChecked());

    // The slider, live again, clears a size set in the meantime.
    submit(options().widthField(), QStringLiteral("800"));
    // Called on the state directly because the slider widget is disabled while a width is set.
    // Moving the scale drops the width and enables the slider again.
    state().moveScaleSlider(250);
    EXPECT_EQ(options().scaleHeader()->text(), QStringLiteral("Scale: 250%"));
    EXPECT_TRUE(options().widthField()->text().isEmpty());
    EXPECT_TRUE(options().scaleSlider()->isEnabled());
}

TEST_F(BatchScreenTest, DimensionFieldsIgnoreBadTextAndUntickingClearsThem) {
    options().dimensionsBox()->click();
    EXPECT_EQ(options().widthField()->placeholderText(), QStringLiteral("Optional"));
    submit(options().widthField(), QStringLiteral("640"));
    submit(options().heightField(), QStringLiteral("480"));
    // 0 and 10001 lie outside the accepted range and "abc" is not a number; each leaves the width
    // at 640.
    for (const char* bad : {"0", "10001", "abc"}) {
        submit(options().widthField(), QString::fromUtf8(bad));
        EXPECT_EQ(state().targetWidth(), 640) << bad;
    }
    // An empty submission clears the width to no value.
    submit(options().widthField(), QString());
    EXPECT_FALSE(state().targetWidth());
    submit(options().widthField(), QStringLiteral("640"));

    // Unticking clears both targets rather than only hiding them, so ticking again shows empty
    // fields.
    options().dimensionsBox()->click();
    EXPECT_FALSE(state().targetWidth());
    EXPECT_FALSE(state().targetHeight());
    EXPECT_FALSE(options().dimensionFields()->isVisible());
    options().dimensionsBox()->click();
    EXPECT_TRUE(options().dimensionFields()->isVisible());
    EXPECT_TRUE(options().widthField()->text().isEmpty());
    EXPECT_TRUE(options().heightField()->text().isEmpty());
}

// Covers four outcomes: everything saved, some files failed, the save dialog dismissed (nullopt)
// and nothing convertible. Each is checked by the status card background as written in its style
// sheet and by the icon name.
TEST_F(BatchScreenTest, EachOutcomeHasItsOwnColourAndIcon) {
    const QString good = putFile(dir, QStringLiteral("a.png"), encodedPicture(16, 16));
    const QString bad = putFile(dir, QStringLiteral("notes.png"), "no picture");
    struct Case {
        QStringList files;
        std::optional<QString> answer;
        const char* background;
        const char* icon;
    };
    const Case cases[] = {
        {{good}, dir.filePath(QStringLiteral("one.zip")), "#E8F5E9", "check_circle"},
        {{good, bad}, dir.filePath(QStringLiteral("two.zip")), "#FFF3E0", "warning"},
        {{good}, std::nullopt, "#EEEEEE", "cancel"},
        {{bad}, std::nullopt, "#FFEBEE", "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // Each case starts from an empty selection, since pick adds to what is already there.
        state().clearAll();
        pick(c.files);
        fakes.fileDialogs.saveFileAnswers.push_back(c.answer);
        // The spy is connected before the click so it cannot miss the finish signal.
        QSignalSpy finished(&state(), &BatchConversionScreenState::runFinished);
        QTest::mouseClick(screen->convertButton(), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(30000));
        // Cleared so that an answer no run used does not carry into the next case.
        fakes.fileDialogs.saveFileAnswers.clear();
        EXPECT_TRUE(screen->statusCard()->styleSheet().contains(QString::fromUtf8(c.background)))
            << screen->statusCard()->styleSheet().toStdString();
        EXPECT_EQ(screen->statusIcon()->property("icon").toString(), QString::fromUtf8(c.icon));
    }
}

TEST_F(BatchScreenTest, ARunLocksTheSelectionAndShowsItsProgress) {
    const QStringList files = {putFile(dir, QStringLiteral("a.png"), encodedPicture(16, 16)),
                               putFile(dir, QStringLiteral("b.png"), encodedPicture(16, 16))};
    pick(files);
    ASSERT_TRUE(waitForThumbnails(state()));
    EXPECT_EQ(screen->convertLabel()->text(), QStringLiteral("Convert & Download ZIP"));
    const QString chosen = dir.filePath(QStringLiteral("saved.zip"));
    fakes.fileDialogs.saveFileAnswers.push_back(chosen);
    QSignalSpy finished(&state(), &BatchConversionScreenState::runFinished);
    QTest::mouseClick(screen->convertButton(), Qt::LeftButton);

    // Checked right after the click, while the run has started but not ended.
    EXPECT_EQ(screen->convertLabel()->text(), QStringLiteral("Processing..."));
    EXPECT_FALSE(screen->convertButton()->isEnabled());
    EXPECT_TRUE(screen->spinner()->isVisible());
    EXPECT_FALSE(screen->selectButton()->isEnabled());
    EXPECT_FALSE(screen->clearButton()->isEnabled());
    EXPECT_FALSE(screen->thumbnailStrip()->tiles()[0]->removeButton()->isEnabled());
    EXPECT_TRUE(screen->statusCard()->isVisible());
    EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Processing 2 images..."));
    EXPECT_TRUE(screen->statusCard()->styleSheet().contains(QStringLiteral("#E3F2FD")));
    // Clear is disabled during a run, so the click leaves the selection unchanged.
    QTest::mouseClick(screen->clearButton(), Qt::LeftButton);
    EXPECT_EQ(state().selectedImages(), files);

    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(screen->statusText()->text(),
              "Successfully converted 2 images and saved to: " + chosen);
    EXPECT_TRUE(screen->statusCard()->styleSheet().contains(QStringLiteral("#E8F5E9")));
    EXPECT_TRUE(screen->convertButton()->isEnabled());
    EXPECT_FALSE(screen->spinner()->isVisible());
    EXPECT_TRUE(screen->thumbnailStrip()->tiles()[0]->removeButton()->isEnabled());
    // The ZIP is really written at the path the save dialog answered.
    EXPECT_TRUE(QFileInfo::exists(chosen));
}

// Uses its own fakes, not the fixture. The primary_color preference gives the tester its colour,
// and an empty manifest lets the tester load.
TEST(SpriteSheetTesterBatchConverter,
     TitleBarButtonPushesTheConverterInTheSpriteSheetTesterColour) {
    FakeServices fakes;
    fakes.preferences.values.insert(QStringLiteral("primary_color"), qint64(0xFF9C27B0));
    fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), testing::manifest({}));
    SpriteSheetTesterScreen tester(fakes.services(), [] {});
    RecordingStack stack;
    tester.setScreenStack(&stack);
    // Lets work queued while the tester was built run before the button is clicked.
    QCoreApplication::processEvents();
    tester.batchButton()->click();
    ASSERT_EQ(stack.screens.size(), 1u);
    // qobject_cast yields nullptr if the pushed widget is not a BatchConversionScreen.
    auto* batch = qobject_cast<BatchConversionScreen*>(stack.screens.front().get());
    ASSERT_NE(batch, nullptr);
    // name(QColor::HexArgb) gives the same #aarrggbb form the first test matched.
    EXPECT_TRUE(batch->titleBar()->styleSheet().contains(
        tester.state().primaryColor().name(QColor::HexArgb)));
    batch->backButton()->click();
    EXPECT_EQ(stack.pops, 1);
}

} // namespace
} // namespace tavrel
