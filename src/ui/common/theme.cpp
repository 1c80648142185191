/*
 * Builds the application's palette and style sheet for a swatch in its light or dark form, and
 * tells whether a palette is dark. Both builders take every colour from the dark flag and the
 * swatch's primary shade, so equal arguments always give equal results. The primary shade is the
 * accent: highlight, link, selection and focus border.
 */
#include "ui/common/theme.h"

namespace tavrel {

QPalette buildPalette(Swatch swatch, bool dark) {
    const QColor primary = swatchColor(swatch);
    // The neutral greys are fixed per theme; only the accent depends on the swatch.
    const QColor window = dark ? QColor(0x12, 0x12, 0x12) : QColor(0xFA, 0xFA, 0xFA);
    const QColor base = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(Qt::white);
    const QColor text = dark ? QColor(0xE6, 0xE6, 0xE6) : QColor(0x1C, 0x1B, 0x1F);
    const QColor button = dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xF0, 0xF0, 0xF3);
    const QColor disabledText = dark ? QColor(0x75, 0x75, 0x75) : QColor(0x9E, 0x9E, 0x9E);

    // A default-constructed QPalette starts from the application's palette, so roles not set here
    // keep those colours.
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // The alternate row colour reuses the button shade.
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, dark ? QColor(0x42, 0x42, 0x42) : QColor(0x61, 0x61, 0x61));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, primary);
    // These calls come after the all-group calls above, which set every colour group; in the
    // opposite order the all-group calls would overwrite the disabled colours.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    p.setColor(QPalette::Disabled, QPalette::Button,
               dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xF5, 0xF5, 0xF5));
    // The shades frames and lines are drawn with; left alone they stay the desktop's light
    // ones, which draw white lines on the dark theme.
    p.setColor(QPalette::Light, dark ? QColor(0x4A, 0x4A, 0x4A) : Qt::white);
    p.setColor(QPalette::Midlight, dark ? QColor(0x3A, 0x3A, 0x3A) : QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Mid, dark ? QColor(0x30, 0x30, 0x30) : QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Dark, dark ? QColor(0x24, 0x24, 0x24) : QColor(0xBD, 0xBD, 0xBD));
    p.setColor(QPalette::Shadow, dark ? QColor(0x00, 0x00, 0x00) : QColor(0x9E, 0x9E, 0x9E));
    return p;
}

QString buildStyleSheet(Swatch swatch, bool dark) {
    // name() gives #RRGGBB, without the alpha.
    const QString primary = swatchColor(swatch).name();
    const QString card = dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#FFFFFF");
    const QString border = dark ? QStringLiteral("#3A3A3A") : QStringLiteral("#E0E0E0");
    // Fields need a border that shows on their own background in both themes.
    const QString fieldBorder = dark ? QStringLiteral("#6A6A6A") : QStringLiteral("#BDBDBD");
    const QString fieldBase = dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#FFFFFF");
    const QString disabledField = dark ? QStringLiteral("#3A3A3A") : QStringLiteral("#E0E0E0");
    // In the template, %1 is the primary shade, %2 the card, %3 the border (used twice), %4 the
    // field border, %5 the field background and %6 the disabled field border, filled from the arg
    // list in that order.
    return QStringLiteral("QFrame#imageSelectorCard { background: %2; border: 1px solid %3; "
                          "border-radius: 6px; }"
                          "QFrame#divider { background: %3; border: none; }"
                          "QLineEdit { background: %5; border: 1px solid %4; border-radius: 4px; "
                          "padding: 3px 5px; }"
                          "QLineEdit:disabled { border-color: %6; }"
                          "QLineEdit, QSpinBox { selection-background-color: %1; }"
                          "QComboBox:focus, QLineEdit:focus { border: 1px solid %1; }")
        .arg(primary, card, border, fieldBorder, fieldBase, disabledField);
}

bool isDarkPalette(const QPalette& palette) {
    // Lightness runs 0..255, so the dark window 0x12 (lightness 18) counts as dark and 0xFA as
    // light.
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace tavrel
