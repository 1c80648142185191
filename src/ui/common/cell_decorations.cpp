#include "ui/common/cell_decorations.h"

#include "ui/common/sprite_sheet_painter.h"

#include <QStaticText>
#include <QTextLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavrel {

namespace {

// The characters a number may hold, in the order of the glyph tables.
const QString kDigitCharacters = QStringLiteral("0123456789-");
constexpr int kMinusSlot = 10;

// Outline stamps: room around the rectangle for half the stroke and its anti-aliased fringe,
// the largest cell side stamped (larger cells are few on screen), and how many sizes and
// sub-pixel positions are kept.
constexpr int kStampMargin = 2;
constexpr double kMaxStampSide = 64;
constexpr std::size_t kMaxStamps = 32;

// Lays out text as static text lays out a number: one line, its leading included, with the
// largest width a line can have.
void layOutLine(QTextLayout& layout) {
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

// A number is drawn only when it fits inside its cell beside the inset; half a pixel of
// rounding is let pass.
bool labelFits(const QRectF& cell, const QSizeF& label, double inset) {
    return inset + label.width() <= cell.width() + 0.5 &&
           inset + label.height() <= cell.height() + 0.5;
}

} // namespace

CellDecorations::CellDecorations(int labelPixelSize)
    : m_labelPixelSize(std::max(labelPixelSize, 0)), m_inset(cellLabelInset(m_labelPixelSize)),
      m_font(cellLabelFont(std::max(m_labelPixelSize, 1))),
      m_outlinePen(QColor::fromRgba(kCellOutlineColor), kCellOutlineWidth), m_textPen(Qt::white),
      m_labelBackground(QColor::fromRgba(kCellLabelBackground)) {
    if (m_labelPixelSize > 0) {
        buildDigitGlyphs();
    }
}

void CellDecorations::buildDigitGlyphs() {
    m_digitsUsable = false;
    for (int slot = 0; slot < kDigitCharacters.size(); ++slot) {
        QTextLayout layout(QString(kDigitCharacters[slot]), m_font);
        layOutLine(layout);
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 ||
            runs[0].positions()[0].x() != 0) {
            return;
        }
        const QTextLine line = layout.lineAt(0);
        const double baseline = runs[0].positions()[0].y();
        if (slot == 0) {
            m_rawFont = runs[0].rawFont();
            m_baseline = baseline;
            m_lineHeight = line.height();
        } else if (runs[0].rawFont() != m_rawFont || baseline != m_baseline ||
                   line.height() != m_lineHeight) {
            return;
        }
        m_glyph[slot] = runs[0].glyphIndexes()[0];
        m_advance[slot] = line.naturalTextWidth();
    }

    // Numbers may be put together glyph by glyph only when shaping a whole number places each
    // digit exactly one advance after the previous one and sizes its box the same way.
    const QString sample = QStringLiteral("-0123456789-9876543210");
    QTextLayout layout(sample, m_font);
    layOutLine(layout);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != sample.size()) {
        return;
    }
    double x = 0;
    for (int i = 0; i < sample.size(); ++i) {
        const int slot = static_cast<int>(kDigitCharacters.indexOf(sample[i]));
        if (runs[0].glyphIndexes()[i] != m_glyph[slot] ||
            runs[0].positions()[i] != QPointF(x, m_baseline)) {
            return;
        }
        x += m_advance[slot];
    }
    QStaticText text(sample);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), m_font);
    if (text.size() != QSizeF(x, m_lineHeight)) {
        return;
    }
    m_run.setRawFont(m_rawFont);
    m_digitsUsable = true;
}

void CellDecorations::begin(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(m_font);
    painter.setPen(m_textPen);
    painter.setBrush(Qt::NoBrush);
    // Stamps are placed on whole device pixels, so they stand in for stroking only while the
    // painter neither scales nor rotates.
    const QTransform device = painter.deviceTransform();
    m_canStamp = device.type() <= QTransform::TxTranslate;
    m_deviceDx = device.dx();
    m_deviceDy = device.dy();
    const double scale = std::sqrt(std::abs(device.determinant()));
    m_labelsShown = m_labelPixelSize > 0 && m_labelPixelSize * scale >= kSmallestCellLabel - 1e-9;
}

void CellDecorations::draw(QPainter& painter, const FrameRect& cell, int enlarge) {
    const QRectF rect = enlarge == 1 ? cell.rect()
                                     : QRectF(cell.left * enlarge, cell.top * enlarge,
                                              cell.width() * enlarge, cell.height() * enlarge);
    drawOutline(painter, rect);
    if (m_labelsShown) {
        drawLabel(painter, rect, cell.index);
    }
}

void CellDecorations::drawOutline(QPainter& painter, const QRectF& rect) {
    if (m_canStamp && rect.width() > 0 && rect.height() > 0 && rect.width() <= kMaxStampSide &&
        rect.height() <= kMaxStampSide) {
        const double x = rect.left() + m_deviceDx;
        const double y = rect.top() + m_deviceDy;
        const double wholeX = std::floor(x);
        const double wholeY = std::floor(y);
        if (const Stamp* stamp = stampFor(x - wholeX, y - wholeY, rect.width(), rect.height())) {
            painter.drawImage(
                QPointF(wholeX - kStampMargin - m_deviceDx, wholeY - kStampMargin - m_deviceDy),
                stamp->picture);
            return;
        }
    }
    painter.setPen(m_outlinePen);
    painter.drawRect(rect);
    painter.setPen(m_textPen);
}

const CellDecorations::Stamp* CellDecorations::stampFor(double fractionX, double fractionY,
                                                        double width, double height) {
    for (const Stamp& stamp : m_stamps) {
        if (stamp.fractionX == fractionX && stamp.fractionY == fractionY && stamp.width == width &&
            stamp.height == height) {
            return &stamp;
        }
    }
    if (m_stamps.size() >= kMaxStamps) {
        return nullptr;
    }
    // The outline stroked on transparent pixels holds, per pixel, the colour that stroking
    // blends over whatever lies below; drawing the picture blends it the same way.
    QImage picture(static_cast<int>(std::ceil(fractionX + width)) + 2 * kStampMargin + 1,
                   static_cast<int>(std::ceil(fractionY + height)) + 2 * kStampMargin + 1,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_outlinePen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(kStampMargin + fractionX, kStampMargin + fractionY, width, height));
    painter.end();
    m_stamps.push_back(Stamp{fractionX, fractionY, width, height, std::move(picture)});
    return &m_stamps.back();
}

void CellDecorations::drawLabel(QPainter& painter, const QRectF& cell, std::int64_t index) {
    if (!m_digitsUsable) {
        drawLabelAsText(painter, cell, index);
        return;
    }
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), index);
    const auto count = static_cast<std::size_t>(written.ptr - digits.data());
    double x = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int slot = digits[i] == '-' ? kMinusSlot : digits[i] - '0';
        m_runGlyphs[i] = m_glyph[slot];
        m_runPositions[i] = QPointF(x, m_baseline);
        x += m_advance[slot];
    }
    if (!labelFits(cell, QSizeF(x, m_lineHeight), m_inset)) {
        return;
    }
    const QPointF at = cell.topLeft() + QPointF(m_inset, m_inset);
    painter.fillRect(QRectF(at, QSizeF(x, m_lineHeight)), m_labelBackground);
    m_run.setRawData(m_runGlyphs.data(), m_runPositions.data(), static_cast<int>(count));
    painter.drawGlyphRun(at, m_run);
}

void CellDecorations::drawLabelAsText(QPainter& painter, const QRectF& cell, std::int64_t index) {
    QStaticText label(QString::number(index));
    label.setTextFormat(Qt::PlainText);
    label.prepare(painter.transform(), m_font);
    if (!labelFits(cell, label.size(), m_inset)) {
        return;
    }
    const QPointF at = cell.topLeft() + QPointF(m_inset, m_inset);
    painter.fillRect(QRectF(at, label.size()), m_labelBackground);
    painter.drawStaticText(at, label);
}

} // namespace tavrel
