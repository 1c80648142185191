/*
 * Draws one picked file as a fixed-width tile in one of three states, set by showLoading,
 * showPicture and showError. Each of these sets the content, stores or drops the picture, shows or
 * hides the spinner and asks for a repaint. A child remove button sits in the top-right corner and
 * a spinner near the centre, both placed by resizeEvent. paintEvent draws beneath them: the error
 * fill or the picture, then the name band, then the border.
 */
#include "ui/batch_conversion/thumbnail_tile.h"

#include "base/path_file_name.h"
#include "ui/common/material_icon.h"
#include "ui/common/progress_spinner.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tavrel {

namespace {
constexpr int kInset = 4;
constexpr int kRemoveSize = 22;
const QColor kBorder = QColor::fromRgba(0xFF9E9E9E);
const QColor kErrorFill = QColor::fromRgba(0xFFE0E0E0);
const QColor kErrorMark = QColor::fromRgba(0xFF757575);
const QColor kSpinner = QColor::fromRgba(0xFF2196F3);
} // namespace

ThumbnailTile::ThumbnailTile(const QString& path, QWidget* parent)
    : QWidget(parent), m_path(path), m_name(fileNameOfPath(path)) {
    setObjectName(QStringLiteral("thumbnailTile"));
    setFixedWidth(kWidth);
    setToolTip(path);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("removeImageButton"));
    m_remove->setToolTip(QStringLiteral("Remove"));
    m_remove->setIcon(materialIcon(QStringLiteral("close"), Qt::white, 14));
    m_remove->setIconSize(QSize(14, 14));
    m_remove->setFixedSize(kRemoveSize, kRemoveSize);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(
        QStringLiteral("QToolButton { background: #F44336; border: none; border-radius: %1px; }"
                       "QToolButton:hover { background: #D32F2F; }"
                       "QToolButton:disabled { background: #BDBDBD; }")
            .arg(kRemoveSize / 2));
    connect(m_remove, &QToolButton::clicked, this, &ThumbnailTile::removeRequested);
    m_spinner = new ProgressSpinner(kSpinner, 24, this);
    // Raised so the remove button stacks above the spinner, which was created after it and would
    // otherwise lie on top where the two overlap.
    m_remove->raise();
}

QSize ThumbnailTile::sizeHint() const {
    return {kWidth, 130};
}

void ThumbnailTile::showLoading() {
    m_content = Content::Loading;
    m_picture = QImage();
    m_spinner->show();
    update();
}

void ThumbnailTile::showPicture(const QImage& picture) {
    m_content = Content::Picture;
    m_picture = picture;
    m_spinner->hide();
    update();
}

void ThumbnailTile::showError() {
    m_content = Content::Error;
    m_picture = QImage();
    m_spinner->hide();
    update();
}

void ThumbnailTile::setLocked(bool locked) {
    m_remove->setEnabled(!locked);
}

void ThumbnailTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // For a 120 px wide tile: x = 120 - 4 - 22 = 94 and y = 4.
    m_remove->move(width() - kInset - kRemoveSize, kInset);
    // Centred, then lifted 10 px off centre, the same offset paintEvent gives the error mark.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2 - 10);
}

void ThumbnailTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on pixel centres. The same rounded path clips the
    // fill and the picture to the corners.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(frame, 4, 4);
    p.setClipPath(clip);

    if (m_content == Content::Error) {
        p.fillRect(rect(), kErrorFill);
        const QPixmap mark = materialIconPixmap(QStringLiteral("error_outline"), kErrorMark, 36);
        p.drawPixmap(QPointF((width() - 36) / 2.0, (height() - 36) / 2.0 - 10), mark);
    } else if (m_content == Content::Picture && !m_picture.isNull()) {
        // Shrunk to fit the tile, never enlarged, aspect kept.
        const QSizeF room = size();
        QSizeF shown = m_picture.deviceIndependentSize();
        // For example, a 300 x 150 picture in a 120 x 130 tile scales to 120 x 60 and is centred
        // at y 35, while an 80 x 50 picture stays 80 x 50.
        if (shown.width() > room.width() || shown.height() > room.height()) {
            shown.scale(room, Qt::KeepAspectRatio);
        }
        const QRectF target((room.width() - shown.width()) / 2,
                            (room.height() - shown.height()) / 2, shown.width(), shown.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_picture);
    }

    // The name band: black at 70 %, the file name in white on one line.
    QFont font = p.font();
    font.setPointSizeF(10);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int bandHeight = metrics.height() + 4;
    const QRect band(kInset, height() - kInset - bandHeight, width() - 2 * kInset, bandHeight);
    p.fillRect(band, QColor(0, 0, 0, 178));
    p.setPen(Qt::white);
    const QRect textRect = band.adjusted(4, 0, -4, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               metrics.elidedText(m_name, Qt::ElideRight, textRect.width()));

    // Clipping is turned off before the border is drawn, so the clip path does not cut away the
    // outer half of the stroke.
    p.setClipping(false);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 4, 4);
}

} // namespace tavrel
