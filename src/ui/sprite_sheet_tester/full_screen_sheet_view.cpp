/*
 * Shows a sheet and its frame grid in a frameless modal dialog laid over the parent's whole
 * window, with a close button and a help box floating at the top right. The zoom view fills the
 * dialog through a margin-free layout. The overlay sits outside any layout, and placeOverlay
 * positions it by hand after each resize and show. coverWindow sizes the dialog to the parent
 * window when it is built and again just before it is shown.
 */
#include "ui/sprite_sheet_tester/full_screen_sheet_view.h"

#include "ui/common/material_icon.h"
#include "ui/common/sheet_zoom_view.h"

#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

// Gap in pixels between the overlay and the dialog's top and right edges.
constexpr int kOverlayMargin = 16;
constexpr int kCloseIconSize = 32;

QWidget* buildHelpBox(QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("zoomHelp"));
    // The object-name selector keeps the half-transparent black background on this frame only; the
    // labels get a transparent background so it shows through them.
    box->setStyleSheet(QStringLiteral("#zoomHelp { background-color: rgba(0, 0, 0, 138);"
                                      " border-radius: 4px; }"
                                      "#zoomHelp QLabel { background: transparent; }"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("🔍 Zoom Controls:"), box);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(title);
    for (const QString& line : {QStringLiteral("• Scroll to zoom"), QStringLiteral("• Drag to pan"),
                                QStringLiteral("• Pinch to zoom (touch)")}) {
        auto* label = new QLabel(line, box);
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
        label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 179);"));
        layout->addWidget(label);
    }
    return box;
}

} // namespace

FullScreenSheetView::FullScreenSheetView(const QImage& image, const FrameList& frames,
                                         QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setModal(true);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_zoom = new SheetZoomView(image, frames, this);
    layout->addWidget(m_zoom);

    // Not added to the layout, so it floats over the zoom view instead of taking space from it;
    // placeOverlay sets its geometry.
    m_overlay = new QWidget(this);
    auto* column = new QVBoxLayout(m_overlay);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_close = new QToolButton(m_overlay);
    m_close->setIcon(materialIcon(QStringLiteral("close"), Qt::white, kCloseIconSize));
    m_close->setIconSize(QSize(kCloseIconSize, kCloseIconSize));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(QStringLiteral("Close"));
    column->addWidget(m_close, 0, Qt::AlignRight);
    column->addWidget(buildHelpBox(m_overlay), 0, Qt::AlignRight);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    coverWindow();
}

void FullScreenSheetView::coverWindow() {
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (window) {
        // The dialog is a top-level window, so its geometry is in screen coordinates; mapping the
        // window's origin gives the window's top-left corner on screen.
        setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    } else {
        resize(1024, 768);
    }
}

void FullScreenSheetView::placeOverlay() {
    const QSize wanted = m_overlay->sizeHint();
    // Right-aligned: with a 1000 px dialog and a 200 px overlay, x is 1000 − 16 − 200 = 784 and y
    // is 16.
    m_overlay->setGeometry(width() - kOverlayMargin - wanted.width(), kOverlayMargin,
                           wanted.width(), wanted.height());
    m_overlay->raise();
}

void FullScreenSheetView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeOverlay();
}

void FullScreenSheetView::showEvent(QShowEvent* event) {
    // Covering the window again before the base show catches a parent window that was moved or
    // resized since construction; the overlay is placed afterwards, once the width is final.
    coverWindow();
    QDialog::showEvent(event);
    placeOverlay();
}

} // namespace tavrel
