/*
 * Builds the batch image converter page: a title bar, an intro card, a selection card with a
 * counter, Select and Clear buttons and a thumbnail strip, a resize options card, a Convert button
 * whose icon becomes a spinner, and a status card. BatchConversionScreenState owns the selection,
 * the run and the thumbnails. The buttons and the strip call its slots directly. Its changed
 * signal runs refresh(), which recomputes every widget's visibility, enabled state and text from
 * the state; thumbnailReady updates only the tiles showing one path. The status card's icon and
 * background are chosen from the run's outcome and whether images were skipped.
 */
#include "ui/batch_conversion/batch_conversion_screen.h"

#include "ui/batch_conversion/batch_conversion_screen_state.h"
#include "ui/batch_conversion/batch_resize_options_card.h"
#include "ui/batch_conversion/thumbnail_strip.h"
#include "ui/batch_conversion/thumbnail_tile.h"
#include "ui/common/card_frame.h"
#include "ui/common/heading_label.h"
#include "ui/common/material_icon.h"
#include "ui/common/progress_spinner.h"
#include "ui/common/screen_stack.h"
#include "ui/common/title_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QColor kInfoBlue = QColor::fromRgba(0xFF1976D2);
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kCountGrey = QColor::fromRgba(0xFF757575);
const QColor kCountRed = QColor::fromRgba(0xFFF44336);
const QColor kOrange = QColor::fromRgba(0xFFEF6C00);
const QColor kCancelGrey = QColor::fromRgba(0xFF616161);

// A QLabel with the given pixel size and weight, used for every plain text on this page.
QLabel* textLabel(const QString& text, int pixelSize, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The label is fixed to the icon's size, so the layouts around it do not stretch it.
QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(materialIconPixmap(icon, color, size));
    label->setFixedSize(size, size);
    return label;
}

// Icon name, icon colour and card background for one kind of status message.
struct StatusLook {
    QString icon;
    QColor iconColor;
    QColor background;
};

/// Each way a run can end has its own colour and icon, so a failure never reads as success.
StatusLook statusLook(BatchConversionScreenState::RunOutcome outcome, bool skipped) {
    using Outcome = BatchConversionScreenState::RunOutcome;
    switch (outcome) {
    case Outcome::Saved:
        // A run that saved but skipped images gets the orange warning look instead of the green
        // success look.
        if (skipped) {
            return {QStringLiteral("warning"), kOrange, QColor::fromRgba(0xFFFFF3E0)};
        }
        return {QStringLiteral("check_circle"), kGreen, QColor::fromRgba(0xFFE8F5E9)};
    case Outcome::Cancelled:
        return {QStringLiteral("cancel"), kCancelGrey, QColor::fromRgba(0xFFEEEEEE)};
    case Outcome::Failed:
        return {QStringLiteral("error"), kCountRed, QColor::fromRgba(0xFFFFEBEE)};
    // No run yet, or a run still going, falls through to the blue info look below.
    case Outcome::None:
    case Outcome::Running:
        break;
    }
    return {QStringLiteral("info"), kBlue, QColor::fromRgba(0xFFE3F2FD)};
}

// Filled button style with white text; disabled buttons turn grey whatever their colour.
QString buttonStyle(const QColor& color) {
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                          "border-radius: 4px; padding: 8px 16px; }"
                          "QPushButton:disabled { background: #BDBDBD; color: #757575; }")
        .arg(color.name());
}

} // namespace

BatchConversionScreen::BatchConversionScreen(Services services, QColor appBarColor,
                                             std::function<void()> onOpenSettings,
                                             std::function<void()> onShowAbout, ScreenStack* stack,
                                             QWidget* parent)
    : QWidget(parent), m_services(services), m_onOpenSettings(std::move(onOpenSettings)),
      m_onShowAbout(std::move(onShowAbout)) {
    setObjectName(QStringLiteral("batchConversionScreen"));
    // Parented to the screen and created first, because the options card, the button connections
    // and refresh all use it.
    m_state = new BatchConversionScreenState(services, this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Runs after the member initialisers, so m_services and the two callbacks it uses are already
    // set.
    buildTitleBar(appBarColor, stack);
    root->addWidget(m_titleBar);

    auto* page = new QScrollArea(this);
    page->setObjectName(QStringLiteral("batchPage"));
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("batchPageContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(buildIntroCard());
    column->addWidget(buildSelectionCard());
    // The options card keeps a reference to the state, and refresh() below calls its own refresh.
    m_options = new BatchResizeOptionsCard(*m_state, content);
    column->addWidget(m_options);
    column->addWidget(buildConvertButton());
    column->addWidget(buildStatusCard());
    column->addStretch(1);
    page->setWidget(content);
    root->addWidget(page, 1);

    connect(m_state, &BatchConversionScreenState::changed, this, &BatchConversionScreen::refresh);
    connect(m_state, &BatchConversionScreenState::thumbnailReady, this,
            &BatchConversionScreen::showThumbnail);
    // The first refresh sets the counter, the visibility of every widget and the button labels,
    // which start empty.
    refresh();
}

void BatchConversionScreen::buildTitleBar(QColor appBarColor, ScreenStack* stack) {
    m_titleBar = new TitleBar(QStringLiteral("Batch Image Converter"), m_services.assets, this);
    m_titleBar->setBackground(appBarColor);
    // The stack pointer is copied into the lambda. Without a stack there is nowhere to go back to,
    // so the button is hidden below, and the lambda still checks for null.
    m_backButton = m_titleBar->addBackButton([stack] {
        if (stack != nullptr) {
            stack->popScreen();
        }
    });
    if (stack == nullptr) {
        m_backButton->hide();
    }
    // Only the screens the opener handed a way to open are offered.
    m_settingsButton = m_titleBar->addSettingsAction(m_onOpenSettings);
    // Each action is visible only when the opener supplied its callback.
    m_settingsButton->setVisible(bool(m_onOpenSettings));
    m_aboutButton = m_titleBar->addAboutAction(m_onShowAbout);
    m_aboutButton->setVisible(bool(m_onShowAbout));
}

QWidget* BatchConversionScreen::buildIntroCard() {
    auto* frame = new CardFrame(QStringLiteral("batchIntroCard"), CardFrame::Look::Panel, this);
    // The card stays light in both themes, so its text is always black.
    frame->setStyleSheet(QStringLiteral("#batchIntroCard { background: #E3F2FD; border: none; "
                                        "border-radius: 4px; } QLabel { color: black; }"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("info"), kInfoBlue, 28, frame), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(
        makeHeading(QStringLiteral("Batch Image Converter"), HeadingSize::pixels(18), frame));
    auto* body = textLabel(QStringLiteral("Select up to 20 images to convert to a new scale. All "
                                          "images will be resized and packaged into a ZIP file."),
                           14, false, frame);
    body->setWordWrap(true);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    return frame;
}

QWidget* BatchConversionScreen::buildSelectionCard() {
    auto* frame = new CardFrame(QStringLiteral("selectionCard"), CardFrame::Look::Panel, this);
    QVBoxLayout* column = frame->addColumn(12);
    QHBoxLayout* header =
        frame->addHeaderRow(column, QStringLiteral("Selected Images"), HeadingSize::pixels(16));
    // Filled with "count/kMaxImages" by refresh.
    m_countLabel = textLabel(QString(), 14, true, frame);
    m_countLabel->setObjectName(QStringLiteral("imageCount"));
    header->addWidget(m_countLabel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_selectButton =
        new QPushButton(materialIcon(QStringLiteral("add_photo_alternate"), Qt::white, 18),
                        QStringLiteral("Select Images"), frame);
    m_selectButton->setObjectName(QStringLiteral("selectImagesButton"));
    m_selectButton->setStyleSheet(buttonStyle(kBlue));
    // Whether this button is enabled comes from the state's canSelectImages in refresh.
    connect(m_selectButton, &QPushButton::clicked, m_state,
            &BatchConversionScreenState::pickImages);
    buttons->addWidget(m_selectButton);
    m_clearButton = new QPushButton(materialIcon(QStringLiteral("clear_all"), Qt::white, 18),
                                    QStringLiteral("Clear All"), frame);
    m_clearButton->setObjectName(QStringLiteral("clearAllButton"));
    m_clearButton->setStyleSheet(buttonStyle(QColor::fromRgba(0xFF9E9E9E)));
    connect(m_clearButton, &QPushButton::clicked, m_state, &BatchConversionScreenState::clearAll);
    buttons->addWidget(m_clearButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_strip = new ThumbnailStrip(frame);
    // The strip only reports which path's remove button was pressed; the state removes it, and the
    // next refresh rebuilds the strip.
    connect(m_strip, &ThumbnailStrip::removeRequested, m_state,
            &BatchConversionScreenState::removeImage);
    column->addWidget(m_strip);
    return frame;
}

QPushButton* BatchConversionScreen::buildConvertButton() {
    m_convertButton = new QPushButton(this);
    m_convertButton->setObjectName(QStringLiteral("convertButton"));
    m_convertButton->setMinimumHeight(52);
    m_convertButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                       "border-radius: 6px; padding: 16px; }"
                       "QPushButton:disabled { background: #A5D6A7; }")
            .arg(kGreen.name()));
    // The label and its icon or spinner sit in the button's own row, so the spinner can take
    // the icon's place.
    auto* row = new QHBoxLayout(m_convertButton);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    row->addStretch(1);
    m_convertIcon = iconLabel(QStringLiteral("download"), Qt::white, 20, m_convertButton);
    // Clicks on the icon go through to the button underneath instead of being taken by the label.
    m_convertIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_convertIcon);
    // Shown only while processing; refresh toggles it against the download icon.
    m_spinner = new ProgressSpinner(Qt::white, 20, m_convertButton);
    row->addWidget(m_spinner);
    m_convertLabel = textLabel(QString(), 14, true, m_convertButton);
    m_convertLabel->setObjectName(QStringLiteral("convertLabel"));
    m_convertLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_convertLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_convertLabel);
    row->addStretch(1);
    connect(m_convertButton, &QPushButton::clicked, m_state,
            &BatchConversionScreenState::processImages);
    return m_convertButton;
}

QFrame* BatchConversionScreen::buildStatusCard() {
    m_statusCard = new CardFrame(QStringLiteral("statusCard"), CardFrame::Look::Panel, this);
    auto* row = new QHBoxLayout(m_statusCard);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    m_statusIcon = new QLabel(m_statusCard);
    m_statusIcon->setFixedSize(24, 24);
    row->addWidget(m_statusIcon, 0, Qt::AlignTop);
    m_statusText = textLabel(QString(), 14, false, m_statusCard);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setWordWrap(true);
    // The status text can be selected with the mouse, so an error message can be copied.
    m_statusText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_statusText, 1);
    return m_statusCard;
}

void BatchConversionScreen::refresh() {
    const auto& s = *m_state;
    const qsizetype count = s.selectedImages().size();
    const bool processing = s.isProcessing();

    // For example, 3 selected images show "3/" followed by kMaxImages; the counter turns from grey
    // to red once the count reaches the limit.
    m_countLabel->setText(
        QStringLiteral("%1/%2").arg(count).arg(BatchConversionScreenState::kMaxImages));
    m_countLabel->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg((count < BatchConversionScreenState::kMaxImages ? kCountGrey : kCountRed).name()));
    m_selectButton->setEnabled(s.canSelectImages());
    // Clear is hidden with nothing selected, and disabled, though still visible, during a run.
    m_clearButton->setVisible(count > 0);
    m_clearButton->setEnabled(!processing);
    m_strip->setVisible(count > 0);
    // When setPaths reports true, every tile in the strip is given its path's current thumbnail
    // state again, whether loading, picture or error.
    if (m_strip->setPaths(s.selectedImages())) {
        for (ThumbnailTile* tile : m_strip->tiles()) {
            showThumbnail(tile->path());
        }
    }
    // The strip is locked during a run, so the selection cannot change while it is being
    // processed.
    m_strip->setLocked(processing);

    m_options->refresh();

    m_convertButton->setVisible(count > 0);
    // Disabled during a run, so this button cannot start a second run over the first.
    m_convertButton->setEnabled(!processing);
    m_convertLabel->setText(processing ? QStringLiteral("Processing...")
                                       : QStringLiteral("Convert & Download ZIP"));
    m_convertIcon->setVisible(!processing);
    m_spinner->setVisible(processing);

    const auto& status = s.statusMessage();
    // With no status message the whole card is hidden, and its icon, text and style keep their
    // last values.
    m_statusCard->setVisible(status.has_value());
    if (status) {
        m_statusText->setText(*status);
        const StatusLook look = statusLook(s.runOutcome(), s.runSkippedImages());
        m_statusIcon->setPixmap(materialIconPixmap(look.icon, look.iconColor, 24));
        // The chosen icon's name is also kept as a dynamic "icon" property, so the choice can be
        // read back from the widget.
        m_statusIcon->setProperty("icon", look.icon);
        m_statusCard->setStyleSheet(
            QStringLiteral("#statusCard { background: %1; border: none; border-radius: 4px; } "
                           "QLabel { color: black; }")
                .arg(look.background.name().toUpper()));
    }
}

// Looks up the path's thumbnail state once and applies it to every tile showing that path; the
// loop does not stop at the first match.
void BatchConversionScreen::showThumbnail(const QString& path) {
    using Shown = BatchConversionScreenState::ThumbnailStatus;
    const Shown status = m_state->thumbnailStatus(path);
    for (ThumbnailTile* tile : m_strip->tiles()) {
        if (tile->path() != path) {
            continue;
        }
        switch (status) {
        case Shown::Loading:
            tile->showLoading();
            break;
        case Shown::Shown:
            tile->showPicture(m_state->thumbnail(path));
            break;
        case Shown::Failed:
            tile->showError();
            break;
        }
    }
}

} // namespace tavrel
