/*
 * Builds the sheet panel: a header row with the title, the enlargement label and a click hint,
 * over a bordered frame that holds a stack of two pages, the "No image loaded" label and the
 * scroll view. setSheet hands the image and cells to the scroll view, picks the page and refreshes
 * the enlargement label. The scroll view's enlargementChanged refreshes that label too, and its
 * clicks are passed on as the panel's clicked signal. The remaining getters pass on the scroll
 * view's counts, or return the view and the label.
 */
#include "ui/sprite_sheet_tester/sheet_panel.h"

#include "ui/common/material_icon.h"
#include "ui/common/sheet_scroll_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrel {

namespace {

// The colour is a full ARGB value, which is why it is read through QColor::fromRgba.
constexpr QRgb kBorderBlue = 0xFF2196F3;
constexpr int kBorderWidth = 2;
constexpr int kBorderRadius = 4;

// The view's 2-pixel blue rounded border; its content sits inside the border.
class SheetViewFrame : public QFrame {
public:
    explicit SheetViewFrame(QWidget* parent) : QFrame(parent) {
        // Inner margins equal to the border width keep the stack from covering the painted stroke.
        setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(kBorderBlue), kBorderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle is inset by half the pen. In a
        // 100-pixel-wide frame the path runs from 1 to 99 and the 2-pixel stroke fills 0 to 100
        // exactly.
        const double half = kBorderWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kBorderRadius,
                                kBorderRadius);
    }
};

} // namespace

SheetPanel::SheetPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Sprite Sheet Grid"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* icon = new QLabel(this);
    icon->setPixmap(materialIconPixmap(QStringLiteral("zoom_in"), QColor(0xFF9E9E9E), 16));
    auto* hint = new QLabel(QStringLiteral("Click to view full screen"), this);
    QFont hintFont = hint->font();
    hintFont.setPointSizeF(hintFont.pointSizeF() * 0.85);
    hint->setFont(hintFont);
    m_factor = new QLabel(this);
    m_factor->setObjectName(QStringLiteral("sheetEnlargement"));
    m_factor->setFont(hintFont);
    m_factor->setToolTip(QStringLiteral("The sheet is small, so each of its pixels is shown as a "
                                        "square of screen pixels"));
    m_factor->hide();
    header->addWidget(title);
    header->addSpacing(8);
    header->addWidget(m_factor);
    header->addStretch(1);
    header->addWidget(icon);
    header->addWidget(hint);
    layout->addLayout(header);

    m_view = new SheetViewFrame(this);
    auto* viewLayout = new QVBoxLayout(m_view);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_view);
    m_empty = new QLabel(QStringLiteral("No image loaded"), m_stack);
    m_empty->setAlignment(Qt::AlignCenter);
    m_scroll = new SheetScrollView(m_stack);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_scroll);
    viewLayout->addWidget(m_stack);
    layout->addWidget(m_view, 1);

    connect(m_scroll, &SheetScrollView::clicked, this, &SheetPanel::clicked);
    connect(m_scroll, &SheetScrollView::enlargementChanged, this, &SheetPanel::showEnlargement);
}

void SheetPanel::showEnlargement() {
    const int factor = m_scroll->enlargement();
    // The label shows only for a factor above 1 while the scroll page is current, so a factor of 3
    // reads "Shown at 3×". Its text is cleared whenever it is hidden.
    const bool shown = factor > 1 && m_stack->currentWidget() == m_scroll;
    m_factor->setVisible(shown);
    m_factor->setText(shown ? QStringLiteral("Shown at %1\u00D7").arg(factor) : QString());
}

void SheetPanel::setSheet(const QImage& image, const FrameList& frames) {
    m_scroll->setSheet(image, frames);
    // The cast gives both branches of the conditional the common type QWidget*.
    m_stack->setCurrentWidget(image.isNull() ? static_cast<QWidget*>(m_empty) : m_scroll);
    // This runs after the page switch, because showEnlargement checks which page is current.
    showEnlargement();
}

int SheetPanel::paintCount() const {
    return m_scroll->paintCount();
}

std::size_t SheetPanel::lastPaintedCells() const {
    return m_scroll->lastPaintedCells();
}

QLabel* SheetPanel::enlargementLabel() const {
    return m_factor;
}

int SheetPanel::enlargement() const {
    return m_scroll->enlargement();
}

QWidget* SheetPanel::view() const {
    return m_view;
}

} // namespace tavrel
