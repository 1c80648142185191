/*
 * Derives the application palette and style sheet from a swatch and a light or dark choice, and
 * tells whether a palette is dark. The swatch colour marks highlights, links and focus borders.
 * The other colours are fixed greys picked per mode.
 */
#include "app/theme.h"

namespace tavrel {

QPalette buildPalette(Swatch swatch, bool dark) {
    const QColor primary = swatchColor(swatch);
    const QColor window = dark ? QColor(0x12, 0x12, 0x12) : QColor(0xFA, 0xFA, 0xFA);
    const QColor base = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(Qt::white);
    const QColor text = dark ? QColor(0xE6, 0xE6, 0xE6) : QColor(0x1C, 0x1B, 0x1F);
    const QColor button = dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xF0, 0xF0, 0xF3);
    const QColor disabledText = dark ? QColor(0x75, 0x75, 0x75) : QColor(0x9E, 0x9E, 0x9E);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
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
    // Only the three text roles get the disabled grey; other disabled roles keep whatever the new
    // QPalette already holds.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    return p;
}

QString buildStyleSheet(Swatch swatch, bool dark) {
    const QString primary = swatchColor(swatch).name();
    const QString card = dark ? QStringLiteral("#1E1E1E") : QStringLiteral("#FFFFFF");
    const QString border = dark ? QStringLiteral("#3A3A3A") : QStringLiteral("#E0E0E0");
    // %1 is the swatch colour, %2 the card background and %3 its border. The card rule reaches
    // only frames whose object name is imageSelectorCard.
    return QStringLiteral("QFrame#imageSelectorCard { background: %2; border: 1px solid %3; "
                          "border-radius: 6px; }"
                          "QLineEdit, QSpinBox { selection-background-color: %1; }"
                          "QComboBox:focus, QLineEdit:focus { border: 1px solid %1; }")
        .arg(primary, card, border);
}

bool isDarkPalette(const QPalette& palette) {
    // Lightness runs from 0 to 255. The dark window 0x121212 has lightness 18 and counts as dark;
    // the light window 0xFAFAFA has 250.
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace tavrel
