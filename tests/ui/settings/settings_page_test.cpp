/*
 * Drives SettingsPage through its widgets, found by object name, against fake services whose
 * preference store is replaced by a RecordingStore. This lets each test check both what the page
 * shows and which keys it wrote. Every test puts its stored values in place first, then calls
 * open(), which builds and shows a new page. The tests cover defaults on an empty store, stored
 * values, colour choice and its contrast, GIF option visibility, the write pattern on each change,
 * the instructions dialog and the page's signals.
 */
#include "ui/settings/settings_page.h"

#include "platform/fakes/fake_services.h"
#include "ui/common/contrast.h"
#include "ui/common/theme.h"
#include "ui/common/title_bar.h"
#include "ui/settings/how_to_use_dialog.h"
#include "ui/settings/setting_row.h"
#include "ui/settings/settings_page_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrel {
namespace {

/// A store that remembers which keys were written, in order.
class RecordingStore : public MemoryPreferenceStore {
public:
    // Keys in the order setValue was called, duplicates kept. Tests clear it just before the
    // action they check.
    QStringList written;
    // Records the key, then delegates, so values still holds what was written while written keeps
    // the call order.
    void setValue(const QString& key, const QVariant& v) override {
        written << key;
        MemoryPreferenceStore::setValue(key, v);
    }
};

// The exact key sequence each single change must produce. QStringList equality means a missing,
// extra or reordered write fails the comparison.
const QStringList kNineKeys{"theme_mode",        "primary_color",
                            "export_language",   "gif_export_format",
                            "gif_looped",        "gif_correct_pixel_scaling",
                            "gif_no_blur",       "gif_transparent_background",
                            "gif_scale_percent", "auto_detect_grid",
                            "auto_save_enabled"};

// Member order matters: page is declared after store, so it is destroyed first and never outlives
// the store it points at.
class SettingsPageTest : public ::testing::Test {
public:
    FakeServices fakes;
    RecordingStore store;
    std::unique_ptr<SettingsPage> page;

    // Builds a fresh page on each call, with the fake services' preferences pointed at the
    // fixture's RecordingStore.
    void open() {
        Services services = fakes.services();
        services.preferences = &store;
        page = std::make_unique<SettingsPage>(services);
        // A fixed size and a shown window make the isVisible checks meaningful, since Qt reports a
        // child visible only when its ancestors are shown.
        page->resize(700, 900);
        page->show();
    }
    // gtest ASSERT macros need a void function, so EXPECT_NE is used, with the missing name
    // attached to the failure message.
    QAbstractButton* button(const QString& name) {
        auto* b = page->findChild<QAbstractButton*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    bool checked(const QString& name) { return button(name)->isChecked(); }
    // Colour options report selection through a "selected" dynamic property rather than through
    // their checked state.
    bool colorSelected(const QString& label) {
        return button(QStringLiteral("colorOption_") + label)->property("selected").toBool();
    }
};

TEST_F(SettingsPageTest, AnEmptyStoreShowsTheDefaultsAfterTheLoad) {
    open();
    EXPECT_TRUE(checked("themeOption_System"));
    EXPECT_FALSE(checked("themeOption_Light"));
    // The comparison is true only for "Blue", so exactly that one option must be selected.
    for (const char* c : {"Blue", "Purple", "Green", "Orange"}) {
        EXPECT_EQ(colorSelected(QString::fromLatin1(c)), QLatin1String(c) == "Blue") << c;
    }
    EXPECT_TRUE(checked("languageOption_Dart"));
    EXPECT_TRUE(checked("formatOption_gif"));
    EXPECT_TRUE(page->findChild<QWidget*>("gifOptions")->isVisible());
    for (const char* name : {"gifLooped", "gifCorrectPixelScaling", "gifNoBlur", "autoDetectSwitch",
                             "autoSaveSwitch"}) {
        EXPECT_TRUE(checked(QString::fromLatin1(name))) << name;
    }
    // Opening reads; it writes nothing.
    EXPECT_TRUE(store.written.isEmpty());
}

TEST_F(SettingsPageTest, StoredValuesAreShown) {
    // The integer form in which a colour is stored. The checks below show it selects the Green
    // option and colours the title bar.
    store.values.insert("primary_color", qint64(4283215696));
    // Stored mode 2 is shown as the Dark option, as checked below.
    store.values.insert("theme_mode", qint64(2));
    store.values.insert("export_language", QStringLiteral("GDScript"));
    store.values.insert("gif_export_format", QStringLiteral("spritesheet"));
    store.values.insert("gif_no_blur", false);
    store.values.insert("auto_save_enabled", false);
    open();
    EXPECT_TRUE(colorSelected("Green"));
    EXPECT_FALSE(colorSelected("Blue"));
    EXPECT_TRUE(page->titleBar().styleSheet().contains("#ff4caf50", Qt::CaseInsensitive));
    EXPECT_TRUE(checked("themeOption_Dark"));
    EXPECT_TRUE(checked("languageOption_GDScript"));
    EXPECT_TRUE(checked("formatOption_spritesheet"));
    // With the spritesheet format chosen, the GIF option group is hidden.
    EXPECT_FALSE(page->findChild<QWidget*>("gifOptions")->isVisible());
    EXPECT_FALSE(checked("gifNoBlur"));
    EXPECT_FALSE(checked("autoSaveSwitch"));
    // auto_detect_grid was not stored, so its default (on) shows next to the stored values.
    EXPECT_TRUE(checked("autoDetectSwitch"));
}

TEST_F(SettingsPageTest, TappingPurpleColoursTheTitleBarHighlightsItAndStoresIt) {
    open();
    button("colorOption_Purple")->click();
    EXPECT_TRUE(colorSelected("Purple"));
    EXPECT_FALSE(colorSelected("Blue"));
    EXPECT_TRUE(page->titleBar().styleSheet().contains("#ff9c27b0", Qt::CaseInsensitive));
    // The selected option has white bold text, while an unselected one keeps a grey 1px border.
    const QString purple = button("colorOption_Purple")->styleSheet();
    EXPECT_TRUE(purple.contains("color: white")) << purple.toStdString();
    EXPECT_TRUE(purple.contains("font-weight: bold"));
    EXPECT_TRUE(button("colorOption_Blue")->styleSheet().contains("1px solid #9e9e9e"));
    // The click also writes the chosen colour's integer to primary_color.
    EXPECT_EQ(store.values.value("primary_color").toLongLong(), 4288423856LL);
}

TEST_F(SettingsPageTest, UnselectedColourNamesAreReadableOnTheirTints) {
    // Runs once with a light and once with a dark palette, building a new page each time so it
    // styles itself against that palette.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Kept so the application palette can be restored for later tests.
        const QPalette previous = QApplication::palette();
        QApplication::setPalette(buildPalette(Swatch::Blue, dark));
        open();
        // The card colour behind the buttons. The tint carries alpha, so it is blended over this
        // colour before contrast is measured.
        const QColor card = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(Qt::white);
        // Captures the 8-digit background tint, which includes alpha, and the 6-digit text colour
        // from the style sheet.
        const QRegularExpression css(
            QStringLiteral("background: (#[0-9a-f]{8});.* color: (#[0-9a-f]{6});"));
        for (const auto& choice : SettingsPageState::colorChoices()) {
            if (colorSelected(choice.label)) {
                continue;
            }
            const QString sheet =
                button(QStringLiteral("colorOption_") + choice.label)->styleSheet();
            const QRegularExpressionMatch m = css.match(sheet);
            ASSERT_TRUE(m.hasMatch()) << sheet.toStdString();
            // This is the colour the text actually sits on: the translucent tint composited onto
            // the card.
            const QColor tint = blendedOver(QColor::fromString(m.captured(1)), card);
            EXPECT_GE(contrastRatio(QColor::fromString(m.captured(2)), tint), 4.5)
                << choice.label.toStdString();
        }
        // The page is destroyed before the palette is restored, so the next iteration starts from
        // a clean page.
        page.reset();
        QApplication::setPalette(previous);
    }
}

TEST_F(SettingsPageTest, GifOptionsFollowTheFormatWithTheirStoredValues) {
    // A stored false, used to show the box keeps its stored value after the format is switched
    // away and back.
    store.values.insert("gif_looped", false);
    open();
    auto* options = page->findChild<QWidget*>("gifOptions");
    // Choosing a PNG sequence hides the group and writes the format at once.
    button("formatOption_png_sequence")->click();
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(store.values.value("gif_export_format").toString(), "png_sequence");
    button("formatOption_gif")->click();
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(checked("gifLooped"));
    EXPECT_TRUE(checked("gifCorrectPixelScaling"));
    // The Godot resource loops as Looped says, so that one box shows for it, alone.
    button("formatOption_godot_sprite_frames")->click();
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(button("gifLooped")->isVisible());
    // The boxes that apply only to GIF stay hidden for the Godot resource.
    for (const char* gifOnly :
         {"gifCorrectPixelScaling", "gifNoBlur", "gifTransparentBackground"}) {
        EXPECT_FALSE(button(QString::fromLatin1(gifOnly))->isVisible()) << gifOnly;
    }
}

TEST_F(SettingsPageTest, EverySingleChangeWritesAllNineKeysAndNothingElse) {
    open();
    // Each case gives a label, an action on the fixture, the key it should change and the value it
    // should leave there.
    const struct {
        const char* what;
        std::function<void(SettingsPageTest&)> act;
        const char* key;
        QVariant stored;
    } cases[] = {
        {"theme", [](auto& t) { t.button("themeOption_Dark")->click(); }, "theme_mode", qint64(2)},
        {"colour", [](auto& t) { t.button("colorOption_Orange")->click(); }, "primary_color",
         qint64(4294940672)},
        {"language", [](auto& t) { t.button("languageOption_Lua")->click(); }, "export_language",
         QStringLiteral("Lua")},
        {"format", [](auto& t) { t.button("formatOption_spritesheet")->click(); },
         "gif_export_format", QStringLiteral("spritesheet")},
        {"format back", [](auto& t) { t.button("formatOption_gif")->click(); }, "gif_export_format",
         QStringLiteral("gif")},
        {"looped", [](auto& t) { t.button("gifLooped")->click(); }, "gif_looped", false},
        {"pixel scaling", [](auto& t) { t.button("gifCorrectPixelScaling")->click(); },
         "gif_correct_pixel_scaling", false},
        {"no blur", [](auto& t) { t.button("gifNoBlur")->click(); }, "gif_no_blur", false},
        {"transparent background", [](auto& t) { t.button("gifTransparentBackground")->click(); },
         "gif_transparent_background", true},
        {"detection", [](auto& t) { t.button("autoDetectSwitch")->click(); }, "auto_detect_grid",
         false},
        {"auto-save", [](auto& t) { t.button("autoSaveSwitch")->click(); }, "auto_save_enabled",
         false},
        // A click on the row's title works the control as well.
        {"row title",
         [](auto& t) {
             // The switch's parent widget is taken to be its SettingRow.
             auto* row = qobject_cast<SettingRow*>(t.button("autoSaveSwitch")->parentWidget());
             ASSERT_NE(row, nullptr);
             QTest::mouseClick(row->titleLabel(), Qt::LeftButton);
         },
         "auto_save_enabled", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each action so the comparison sees only that action's writes.
        store.written.clear();
        c.act(*this);
        // A change to one setting rewrites the whole key list, not just the key that changed.
        EXPECT_EQ(store.written, kNineKeys);
        EXPECT_EQ(store.values.value(QString::fromLatin1(c.key)), c.stored);
    }
    // Choosing what is already chosen is no change.
    store.written.clear();
    button("themeOption_Dark")->click();
    EXPECT_TRUE(store.written.isEmpty());
    // After all cases the store holds exactly the listed keys, so nothing else was ever written.
    EXPECT_EQ(store.values.size(), kNineKeys.size());
}

TEST_F(SettingsPageTest, InstructionsShowEveryGroupInOrderAndClose) {
    open();
    button("viewInstructions")->click();
    HowToUseDialog* dialog = page->instructionsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "How to Use");

    QStringList shown;
    // The test expects the labels to come back from findChildren in the same order as the groups
    // and their lines.
    for (auto* label : dialog->findChildren<QLabel*>()) {
        if (label->objectName() == "howToUseHeading" || label->objectName() == "howToUseLine") {
            shown << label->text();
        }
    }
    QStringList expected;
    // Expected sequence: each group's heading followed by its lines.
    for (const auto& group : HowToUseDialog::groups()) {
        expected << group.heading << group.lines;
    }
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(HowToUseDialog::groups().size(), 10u);
    EXPECT_EQ(HowToUseDialog::groups().front().lines.front(),
              "1. Load a sprite sheet: Click \"Pick File\", choose a sheet or a recent file from "
              "the list, or drop an image file onto the window");
    EXPECT_EQ(HowToUseDialog::groups().back().heading, "Tips & Best Practices:");
    EXPECT_EQ(HowToUseDialog::groups().back().lines.back(),
              "• Save presets for sprite sheets you work with frequently");

    dialog->findChild<QPushButton*>("closeButton")->click();
    // Deletion of the dialog is deferred, so posted DeferredDelete events are flushed before the
    // pointer is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->instructionsDialog(), nullptr);

    // A click outside the dialog closes it and reaches nothing else.
    button("viewInstructions")->click();
    ASSERT_NE(page->instructionsDialog(), nullptr);
    store.written.clear();
    // QTest::mouseClick sends real press and release events, unlike click(). It checks that a
    // click outside the open dialog closes it without selecting Dark or writing anything.
    QTest::mouseClick(button("themeOption_Dark"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->instructionsDialog(), nullptr);
    EXPECT_FALSE(checked("themeOption_Dark"));
    EXPECT_TRUE(store.written.isEmpty());
}

TEST_F(SettingsPageTest, BackArrowAsksToCloseAndSwitchingAutoSaveIsReported) {
    open();
    QSignalSpy close(page.get(), &SettingsPage::closeRequested);
    QSignalSpy autoSave(page.get(), &SettingsPage::autoSaveSwitched);
    button("autoSaveSwitch")->click();
    ASSERT_EQ(autoSave.count(), 1);
    // The signal's single argument is the new state. The switch starts on, so one click reports
    // false.
    EXPECT_FALSE(autoSave.first().first().toBool());
    button("backButton")->click();
    EXPECT_EQ(close.count(), 1);
}

} // namespace
} // namespace tavrel
