#include "paired_figures.h"

#include <QPainter>
#include <QPolygon>
#include <QTransform>

#include <algorithm>

namespace tavrel::test {

namespace {

const QColor kSkin(220, 170, 120);
const QColor kFeather(120, 80, 40);
const QRgb kKey = qRgb(255, 0, 255);

/// One side of the figure, drawn from the stripe (u = 0) outward into a w x h image; phase is
/// that side's pose, 0 to 3.
QImage drawSide(FigureKind kind, int w, int h, int phase, bool right, int frame) {
    QImage side(w, h, QImage::Format_ARGB32);
    side.fill(Qt::transparent);
    QPainter p(&side);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const auto at = [](int n, double share) { return static_cast<int>(n * share); };
    const int limb = std::max(2, w / 3);
    // Shades differ a little from frame to frame, as drawn ones do.
    const QColor cloth(60, 90 + 7 * (frame % 5), 170);
    switch (kind) {
    case FigureKind::Climber: {
        // The body's half hugs the stripe; the arm reaches up to a rung, the leg down to one.
        p.setBrush(cloth);
        p.drawRect(0, at(h, 0.2), std::max(2, at(w, 0.5)), at(h, 0.4));
        const int armTop = at(h, 0.08 * phase);
        p.setBrush(kSkin);
        p.drawRect(w - limb, armTop, limb, at(h, 0.25) - armTop + 1);
        p.drawRect(std::max(1, at(w, 0.4)), at(h, 0.2), w - limb - std::max(1, at(w, 0.4)) + 1,
                   std::max(2, h / 12));
        p.setBrush(cloth.darker());
        const int legEnd = h - at(h, 0.06 * (3 - phase));
        p.drawRect(std::max(1, at(w, 0.15)), at(h, 0.6), limb, legEnd - at(h, 0.6));
        break;
    }
    case FigureKind::Strider: {
        // Unlike sides: a bag on the left, an arm swinging on the right, legs apart below.
        p.setBrush(cloth);
        p.drawRect(0, at(h, 0.02 * phase), std::max(2, at(w, 0.6)), at(h, 0.5));
        p.setBrush(kSkin);
        if (right) {
            p.drawRect(at(w, 0.6), at(h, 0.15 + 0.05 * phase), w - at(w, 0.6), at(h, 0.3));
        } else {
            p.drawEllipse(QRect(at(w, 0.3), at(h, 0.4), w - at(w, 0.3), at(h, 0.25)));
        }
        p.setBrush(cloth.darker());
        const int legX = at(w, 0.1 + 0.12 * phase);
        p.drawRect(legX, at(h, 0.55), std::min(limb, w - legX), h - at(h, 0.55));
        break;
    }
    case FigureKind::Wings: {
        // A wing from the stripe out to a tip that rises and falls with the flap.
        p.setBrush(kFeather);
        const int tip = at(h, 0.1 + 0.2 * phase);
        p.drawPolygon(
            QPolygon({QPoint(0, at(h, 0.35)), QPoint(w - 1, tip), QPoint(w - 1, tip + at(h, 0.2)),
                      QPoint(at(w, 0.5), at(h, 0.7)), QPoint(0, at(h, 0.8))}));
        break;
    }
    case FigureKind::Fists: {
        // Fists held up before the chest, close to the middle, one thrown up high in turn, and
        // the forearm below.
        const bool punching = phase % 2 == 0;
        const int fistTop = punching ? 0 : at(h, 0.35);
        p.setBrush(kSkin);
        p.drawEllipse(QRect(0, fistTop, w - at(w, 0.2), at(h, 0.3)));
        p.setBrush(cloth);
        p.drawRect(0, fistTop + at(h, 0.25), std::max(2, at(w, 0.5)), h - fistTop - at(h, 0.25));
        break;
    }
    }
    return side;
}

/// Each side's pose in frame i: the climber's sides alternate, so that every other frame is the
/// one before it mirrored; the wings flap alike on both sides; the fists punch in turn.
std::pair<int, int> phasesOf(FigureKind kind, int i) {
    switch (kind) {
    case FigureKind::Climber:
        return {(i % 2) * 2 + (i / 2) % 2, ((i + 1) % 2) * 2 + (i / 2) % 2};
    case FigureKind::Strider:
        return {i % 4, (i + 2) % 4};
    case FigureKind::Wings:
        return {i % 4, i % 4};
    case FigureKind::Fists:
        return {i % 2 == 0 ? 0 : 1, i % 2 == 0 ? 1 : 0};
    }
    return {0, 0};
}

} // namespace

QImage drawPairedFigures(const PairedFigures& s) {
    const GridParams g = gridOf(s);
    const int width = 2 * s.offset + s.columns * s.cellWidth + (s.columns - 1) * s.spacing;
    const int height = 2 * s.offset + s.rows * s.cellHeight + (s.rows - 1) * s.spacing;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(s.background == FigureBackground::Keyed ? kKey : qRgba(0, 0, 0, 0));
    QPainter p(&sheet);
    const int leftStripe = s.stripe / 2;
    const int rightStripe = s.stripe - leftStripe;
    const int half = s.cellWidth / 2;
    const int sideWidth = half - leftStripe - s.pad;
    const int sideHeight = s.cellHeight - 2 * s.padTop;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const int i = r * s.columns + c;
            const int x = g.sheetOffsetX + c * (s.cellWidth + s.spacing);
            const int y = g.sheetOffsetY + r * (s.cellHeight + s.spacing) + s.padTop;
            const auto [leftPhase, rightPhase] = phasesOf(s.kind, i);
            const QImage left = drawSide(s.kind, sideWidth, sideHeight, leftPhase, false, i);
            const QImage right = drawSide(s.kind, s.cellWidth - half - rightStripe - s.pad,
                                          sideHeight, rightPhase, true, i);
            p.drawImage(x + s.pad, y, left.mirrored(true, false));
            p.drawImage(x + half + rightStripe, y, right);
        }
    }
    p.end();
    return s.turned ? sheet.transformed(QTransform().rotate(90)) : sheet;
}

GridParams gridOf(const PairedFigures& s) {
    GridParams g;
    g.frameWidth = s.turned ? s.cellHeight : s.cellWidth;
    g.frameHeight = s.turned ? s.cellWidth : s.cellHeight;
    g.columns = s.turned ? s.rows : s.columns;
    g.rows = s.turned ? s.columns : s.rows;
    g.sheetOffsetX = s.offset;
    g.sheetOffsetY = s.offset;
    g.horizontalSpacing = s.spacing;
    g.verticalSpacing = s.spacing;
    return g;
}

std::string nameOf(const PairedFigures& s) {
    const char* kinds[] = {"climber", "strider", "wings", "fists"};
    return std::string(kinds[static_cast<int>(s.kind)]) + " " + std::to_string(s.cellWidth) + "x" +
           std::to_string(s.cellHeight) + ", " + std::to_string(s.columns) + " x " +
           std::to_string(s.rows) + ", stripe " + std::to_string(s.stripe) + ", pad " +
           std::to_string(s.pad) + "/" + std::to_string(s.padTop) + ", offset " +
           std::to_string(s.offset) + ", spacing " + std::to_string(s.spacing) +
           (s.background == FigureBackground::Keyed ? ", keyed" : "") +
           (s.turned ? ", turned" : "");
}

} // namespace tavrel::test
