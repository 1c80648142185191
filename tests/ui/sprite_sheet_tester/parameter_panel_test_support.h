#pragma once

#include "platform/fakes/fake_services.h"
#include "ui/sprite_sheet_tester/parameter_panel.h"
#include "ui/sprite_sheet_tester/parameter_panel_field.h"
#include "ui/sprite_sheet_tester/parameter_panel_slider.h"
#include "ui/sprite_sheet_tester/slider_row.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSize>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel::testing {

/// A sprite sheet tester over fakes with its parameter panel, optionally showing one bundled sheet.
class PanelTest : public ::testing::Test {
protected:
    FakeServices fakes;
    std::unique_ptr<SpriteSheetTesterScreenState> state;
    std::unique_ptr<ParameterPanel> panel;

    /// Starts the sprite sheet tester with a plain sheet of this size (none: no sheet) and builds
    /// the panel over it. Grid detection is off, so the grid is the one derived from the counts.
    void start(std::optional<QSize> sheet = std::nullopt) {
        // A fresh store: counts stored by an earlier start would be read back.
        fakes.preferences.values.clear();
        fakes.preferences.values.insert(QStringLiteral("auto_detect_grid"), false);
        QStringList keys;
        if (sheet) {
            const QString key = QStringLiteral("assets/sprites/sheet.png");
            keys << key;
            fakes.assets.files.insert(key, pngBytes(sheet->width(), sheet->height()));
        }
        fakes.assets.files.insert(QStringLiteral("AssetManifest.json"), manifest(keys));
        state = std::make_unique<SpriteSheetTesterScreenState>(fakes.services());
        state->setAutoDetectEnabled(false);
        if (sheet) {
            ASSERT_TRUE(waitForLoad(*state));
        }
        panel = std::make_unique<ParameterPanel>(*state);
        panel->resize(520, 1000);
        panel->show();
    }

    ParameterField* field(SliderField f) const { return panel->sliderRow(f)->field(); }
    ParameterSlider* slider(SliderField f) const { return panel->sliderRow(f)->slider(); }
};

/// Lets the event loop run until the condition holds; false after five seconds.
template <class Condition> bool waitUntil(Condition condition) {
    for (int i = 0; i < 500 && !condition(); ++i) {
        QTest::qWait(10);
    }
    return condition();
}

/// Types the text into a cleared field and presses Enter.
inline void submit(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

/// The centre of the slider's handle, in the slider's coordinates.
inline QPoint handleCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    option.maximum = slider->maximum();
    option.minimum = slider->minimum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->invertedAppearance();
    option.direction = slider->layoutDirection();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const QPointF local(at);
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

/// Presses the handle, moves the mouse by each offset in turn (pixels, from the press) and
/// releases: one mouse gesture.
inline void dragHandle(QSlider* slider, const std::vector<int>& offsets) {
    const QPoint start = handleCentre(slider);
    sendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QPoint at = start;
    for (const int dx : offsets) {
        at = start + QPoint(dx, 0);
        sendMouse(slider, QEvent::MouseMove, at, Qt::LeftButton);
    }
    sendMouse(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace tavrel::testing
