#pragma once

#include "model/frame_rect.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel {

/// Draws a cell's outline and number, the same pixels as stroking the rectangle and laying out
/// the number as text, without the per-cell work: numbers are put together from the label
/// font's digit glyphs (shaped once), and small outlines on an unscaled painter are stamped from
/// pictures stroked once per size and sub-pixel position. What the shortcuts cannot draw
/// exactly (a font whose digits kern, a scaled or rotated painter for outlines, large cells) is
/// drawn the plain way.
class CellDecorations {
public:
    /// Numbers of labelPixelSize pixels; 0 draws outlines only.
    explicit CellDecorations(int labelPixelSize = 12);
    CellDecorations(const CellDecorations&) = delete;
    CellDecorations& operator=(const CellDecorations&) = delete;

    /// Sets up painter (hints, font, pen) for a run of draw() calls. Numbers that would be
    /// drawn under kSmallestCellLabel screen pixels (a view zoomed far out) are left out.
    void begin(QPainter& painter);
    /// Outline, then the number on its background, of the cell enlarged `enlarge` times about
    /// the origin; the outline's width and the number's size stay. A number that does not fit
    /// inside its cell is left out. begin() must have been called on painter.
    void draw(QPainter& painter, const FrameRect& cell, int enlarge = 1);

    /// The label font the decorations were built for.
    const QFont& font() const { return m_font; }
    /// The numbers' size; 0 when they are left out.
    int labelPixelSize() const { return m_labelPixelSize; }

    /// False when the label font's digits cannot be put together glyph by glyph (kerning or
    /// other shaping between them); numbers are then laid out as text.
    bool hasDigitGlyphs() const { return m_digitsUsable; }

private:
    struct Stamp {
        double fractionX;
        double fractionY;
        double width;
        double height;
        QImage picture;
    };

    void buildDigitGlyphs();
    void drawOutline(QPainter& painter, const QRectF& rect);
    const Stamp* stampFor(double fractionX, double fractionY, double width, double height);
    void drawLabel(QPainter& painter, const QRectF& cell, std::int64_t index);
    void drawLabelAsText(QPainter& painter, const QRectF& cell, std::int64_t index);

    int m_labelPixelSize = 0;
    double m_inset = 0;
    bool m_labelsShown = false;
    QFont m_font;
    QPen m_outlinePen;
    QPen m_textPen;
    QColor m_labelBackground;

    // Digit glyphs: '0'..'9' then '-'.
    bool m_digitsUsable = false;
    QRawFont m_rawFont;
    std::array<quint32, 11> m_glyph{};
    std::array<double, 11> m_advance{};
    double m_baseline = 0;
    double m_lineHeight = 0;
    std::array<quint32, 24> m_runGlyphs{};
    std::array<QPointF, 24> m_runPositions{};
    QGlyphRun m_run;

    // Outline stamps for the painter of the current paint.
    bool m_canStamp = false;
    double m_deviceDx = 0;
    double m_deviceDy = 0;
    std::vector<Stamp> m_stamps;
};

} // namespace tavrel
