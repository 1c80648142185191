#include "growing_sequences.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrel::test {

namespace {

QColor groundColour(BandGround ground) {
    return ground == BandGround::Transparent ? QColor(0, 0, 0, 0)
           : ground == BandGround::Keyed     ? QColor(255, 0, 255)
                                             : QColor(14, 12, 20);
}

/// colour faded by f (1 full, 0 gone) into the ground: less alpha on transparency, else mixed
/// with the ground's colour.
QColor faded(const QColor& colour, double f, BandGround ground) {
    if (ground == BandGround::Transparent) {
        QColor c = colour;
        c.setAlpha(static_cast<int>(std::lround(255 * f)));
        return c;
    }
    const QColor g = groundColour(ground);
    const auto mix = [f](int a, int b) { return static_cast<int>(std::lround(b + (a - b) * f)); };
    return QColor(mix(colour.red(), g.red()), mix(colour.green(), g.green()),
                  mix(colour.blue(), g.blue()));
}

/// Draws frame t (0 first, 1 last) of the sequence into the w x h cell at x, y.
void drawFrame(QPainter& p, const GrowingSequence& s, int x, int y, double t) {
    const int w = s.cellWidth;
    const int h = s.cellHeight;
    p.setPen(Qt::NoPen);
    switch (s.growth) {
    case Growth::Building: {
        // Foundations a few pixels high, then walls rising stage by stage, then a roof.
        const int wall = std::max(2, static_cast<int>(std::lround(t * h * 0.7)));
        p.setBrush(QColor(150, 110, 70));
        p.drawRect(x + w / 8, y + h - wall, w - w / 4, wall);
        if (t > 0.5) {
            const int roof = static_cast<int>((t - 0.5) * 2 * (h * 0.3));
            p.setBrush(QColor(170, 50, 40));
            p.drawPolygon(QPolygon({QPoint(x, y + h - wall), QPoint(x + w, y + h - wall),
                                    QPoint(x + w / 2, y + h - wall - roof)}));
        }
        return;
    }
    case Growth::Plant: {
        // A seed on the ground, then a stem with leaves growing.
        const int stem = std::max(2, static_cast<int>(std::lround(t * (h - 2))));
        p.setBrush(QColor(70, 150, 50));
        p.drawRect(x + w / 2 - 1, y + h - stem, 2, stem);
        const int leaf = static_cast<int>(t * w / 2);
        if (leaf > 1) {
            p.drawEllipse(QRect(x + w / 2 - leaf, y + h - stem / 2 - leaf / 3, leaf, leaf / 2 + 1));
            p.drawEllipse(QRect(x + w / 2, y + h - stem * 2 / 3 - leaf / 3, leaf, leaf / 2 + 1));
        }
        return;
    }
    case Growth::Fire: {
        // Catching from a spark, up to flames as wide as the cell, then dying down and fading.
        const double size = std::min(1.0, t / 0.6);
        const double f = t <= 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4 * 0.85;
        const int fw = std::max(2, static_cast<int>(std::lround(size * w)));
        const int fh = std::max(2, static_cast<int>(std::lround(size * h * 0.9)));
        p.setBrush(faded(QColor(250, 150, 40), f, s.ground));
        p.drawEllipse(QRect(x + (w - fw) / 2, y + h - fh, fw, fh));
        if (fw > 6) {
            p.setBrush(faded(QColor(255, 230, 120), f, s.ground));
            p.drawEllipse(QRect(x + (w - fw / 2) / 2, y + h - fh / 2, fw / 2, fh / 2));
        }
        return;
    }
    case Growth::Spawn: {
        // A dot in the middle swelling to a ring that reaches the cell's sides, then fading.
        const double size = std::min(1.0, t / 0.5);
        const double f = t <= 0.5 ? 1.0 : 1.0 - (t - 0.5) / 0.5 * 0.85;
        const int rw = std::max(2, static_cast<int>(std::lround(size * w)));
        const int rh = std::max(2, static_cast<int>(std::lround(size * h)));
        p.setBrush(faded(QColor(120, 200, 255), f, s.ground));
        p.drawEllipse(QRect(x + (w - rw) / 2, y + (h - rh) / 2, rw, rh));
        if (rw > 8) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setBrush(groundColour(s.ground));
            p.drawEllipse(QRect(x + w / 2 - rw / 4, y + h / 2 - rh / 4, rw / 2, rh / 2));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        return;
    }
    }
}

} // namespace

QImage drawGrowingSequence(const GrowingSequence& s) {
    QImage sheet = emptySheet(gridOf(s), s.ground);
    QPainter p(&sheet);
    const int frames = s.rowByRow ? s.columns : s.columns * s.rows;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const int i = s.rowByRow ? c : r * s.columns + c;
            const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 1.0;
            drawFrame(p, s, s.spacing + c * (s.cellWidth + s.spacing),
                      s.spacing + r * (s.cellHeight + s.spacing), t);
        }
    }
    return sheet;
}

GridParams gridOf(const GrowingSequence& s) {
    return evenlyLaidOut(s.cellWidth, s.cellHeight, s.columns, s.rows, s.spacing);
}

std::string nameOf(const GrowingSequence& s) {
    const char* growths[] = {"building", "plant", "fire", "spawn"};
    const char* grounds[] = {"transparent", "keyed", "dark"};
    return std::string(growths[static_cast<int>(s.growth)]) + " " + std::to_string(s.cellWidth) +
           "x" + std::to_string(s.cellHeight) + ", " + std::to_string(s.columns) + " x " +
           std::to_string(s.rows) + (s.rowByRow ? ", row by row" : ", through the sheet") +
           ", spacing " + std::to_string(s.spacing) + ", " + grounds[static_cast<int>(s.ground)];
}

} // namespace tavrel::test
