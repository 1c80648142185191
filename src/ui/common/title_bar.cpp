/*
 * Builds a screen's coloured top bar as one horizontal layout: an optional logo, a stretching
 * elided title and a nested layout of action buttons, with a back arrow inserted at the front on
 * request. Every button comes from newIconButton, so all share a white icon, a tooltip, an object
 * name and a click handler that skips an empty callback. setBackground restyles the bar through a
 * style sheet whose selectors rely on the object names the constructor sets. loadLogoImage reads
 * and decodes the logo asset and logs whichever step fails.
 */
#include "ui/common/title_bar.h"

#include "base/log.h"
#include "imaging/image_decoder.h"
#include "platform/asset_bundle.h"
#include "ui/common/elided_label.h"
#include "ui/common/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tavrel {

namespace {
constexpr int kLogoSize = 32;
constexpr int kLogoGap = 8;
constexpr int kIconSize = 22;
constexpr int kBackGap = 8;
} // namespace

std::optional<QPixmap> loadLogoImage(const AssetBundle* assets, int side) {
    // Each failure path logs its reason and returns nullopt, which converts to an empty optional
    // pixmap.
    const auto fail = [](const QString& error) {
        qCWarning(lcTavrel).noquote() << QStringLiteral("Failed to load logo: ") + error;
        return std::nullopt;
    };
    // A missing bundle is logged like any other failure rather than dereferenced.
    if (assets == nullptr) {
        return fail(QStringLiteral("no asset bundle"));
    }
    const auto bytes = assets->read(QStringLiteral("logo.png"));
    if (!bytes) {
        return fail(bytes.error());
    }
    const auto image = decodeImage(*bytes);
    if (!image) {
        return fail(image.error());
    }
    // The scaling fits the image within side x side and keeps its shape, e.g. a 64 x 32 logo
    // becomes 32 x 16.
    return QPixmap::fromImage(
        image->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

TitleBar::TitleBar(const QString& title, const AssetBundle* assets, QWidget* parent)
    : QFrame(parent) {
    // The style sheet's #titleBar selector matches this name.
    setObjectName(QStringLiteral("titleBar"));
    setAutoFillBackground(true);
    setMinimumHeight(56);
    auto* layout = new QHBoxLayout(this);
    // Kept so that addBackButton can insert at the very front.
    m_layout = layout;
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(0);
    // The default side of 32 matches the label's fixed 32 x 32 size.
    if (const auto logo = loadLogoImage(assets)) {
        m_logo = new QLabel(this);
        m_logo->setObjectName(QStringLiteral("titleLogo"));
        m_logo->setPixmap(*logo);
        m_logo->setFixedSize(kLogoSize, kLogoSize);
        layout->addWidget(m_logo);
        layout->addSpacing(kLogoGap);
    }
    auto* text = new ElidedLabel(title, this);
    m_title = text;
    text->setObjectName(QStringLiteral("titleText"));
    QFont font = text->font();
    font.setBold(true);
    // The title is drawn bold at 1.4 times the label's own point size.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    text->setFont(font);
    // The title takes the room the actions leave and is cut when that is too little.
    layout->addWidget(text, 1);
    // Actions go in this nested layout after the title, so they line up at the right in the order
    // they are added.
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    layout->addLayout(m_actions);
    // m_background starts as an invalid colour, so this first call never returns early.
    setBackground(QColor::fromRgba(0xFF2196F3));
}

void TitleBar::setBackground(const QColor& color) {
    // An unchanged colour skips setting an identical style sheet again.
    if (color == m_background) {
        return;
    }
    // The colour goes into the sheet as #AARRGGBB, so its alpha is kept.
    m_background = color;
    // The action icons are white, so hover and press tint the bar instead of painting the
    // desktop's light button face under them.
    setStyleSheet(QStringLiteral("#titleBar { background: %1; } #titleText { color: white; }"
                                 "#titleBar QToolButton { background: transparent; border: none; "
                                 "border-radius: 18px; padding: 7px; }"
                                 "#titleBar QToolButton:hover { background: rgba(0, 0, 0, 40); }"
                                 "#titleBar QToolButton:pressed { background: rgba(0, 0, 0, 72); }"
                                 "#titleBar QToolButton:disabled { background: transparent; }")
                      .arg(color.name(QColor::HexArgb)));
}

QToolButton* TitleBar::addIconAction(const QString& icon, const QString& tooltip,
                                     const QString& objectName, std::function<void()> onPress) {
    // Appended to m_actions, after any action added before.
    auto* button = newIconButton(icon, tooltip, objectName, std::move(onPress));
    m_actions->addWidget(button);
    return button;
}

QToolButton* TitleBar::addBatchConverterAction(std::function<void()> onPress) {
    // The three wrappers differ only in icon name, tooltip and object name.
    return addIconAction(QStringLiteral("transform"), QStringLiteral("Batch Converter"),
                         QStringLiteral("batchButton"), std::move(onPress));
}

QToolButton* TitleBar::addSettingsAction(std::function<void()> onPress) {
    return addIconAction(QStringLiteral("settings"), QStringLiteral("Settings"),
                         QStringLiteral("settingsButton"), std::move(onPress));
}

QToolButton* TitleBar::addAboutAction(std::function<void()> onPress) {
    return addIconAction(QStringLiteral("info_outline"), QStringLiteral("About"),
                         QStringLiteral("aboutButton"), std::move(onPress));
}

QToolButton* TitleBar::addBackButton(std::function<void()> onPress) {
    auto* back = newIconButton(QStringLiteral("arrow_back"), QStringLiteral("Back"),
                               QStringLiteral("backButton"), std::move(onPress));
    // Index 0 puts the arrow before the logo, and the 8-pixel gap at index 1 separates it from
    // what follows; a second call would put another arrow before the first.
    m_layout->insertWidget(0, back);
    m_layout->insertSpacing(1, kBackGap);
    return back;
}

QToolButton* TitleBar::newIconButton(const QString& icon, const QString& tooltip,
                                     const QString& objectName, std::function<void()> onPress) {
    // Parented to the bar, which owns and deletes it.
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    // White icons at 22 pixels to show on the coloured bar.
    button->setIcon(materialIcon(icon, Qt::white, kIconSize));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    // The callback is moved into the handler; the check avoids calling an empty std::function,
    // which would throw.
    connect(button, &QToolButton::clicked, this, [onPress = std::move(onPress)] {
        if (onPress) {
            onPress();
        }
    });
    return button;
}

} // namespace tavrel
