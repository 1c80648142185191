// The sheet canvas compared with reference pictures stored under tests/data/sheet_canvas: the
// panel's scrolled view in the light and the dark theme over a checkerboard where the sheet is
// see-through, dense 16-pixel cells with small numbers where they fit, fractional cells,
// overlapping cells, and the full-screen canvas zoomed out (too small for numbers) and in
// (numbers grow).
//
// Pixels must match exactly, except on anti-aliased edges: a pixel whose 3 x 3 neighbourhood in
// the reference is not one uniform colour may differ by at most kEdgeTolerance per channel.
//
// The pictures depend on the label font, so the font family they were drawn with is stored
// beside them (font.txt); with another family the comparison cannot mean anything and is
// skipped, saying why. TAVREL_WRITE_REFERENCE_PICTURES=1 writes the pictures and font.txt anew.
#include "model/frame_grid.h"
#include "ui/common/cell_decorations.h"
#include "ui/common/sheet_scroll_view.h"
#include "ui/common/sprite_sheet_canvas.h"
#include "ui/common/sprite_sheet_painter.h"
#include "ui/common/theme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QScrollBar>

#include <cstdlib>
#include <functional>

namespace tavrel {
namespace {

constexpr int kEdgeTolerance = 2;

QString referenceFolder() {
    return QStringLiteral(TAVREL_TEST_DATA "/sheet_canvas");
}

bool writingReferences() {
    return qEnvironmentVariableIntValue("TAVREL_WRITE_REFERENCE_PICTURES") == 1;
}

QString labelFontFamily() {
    return QFontInfo(cellLabelFont()).family();
}

// A sheet of 8 x 8 blocks in four colours, some half transparent, so that outlines and labels
// cross both opaque and see-through pixels.
QImage patternSheet(int w, int h) {
    const QRgb colours[] = {0xFF3A7D44, 0xFFE0A030, 0x806040C0, 0xFFF4F1E8};
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, colours[((x / 8) + 3 * (y / 8)) % 4]);
        }
    }
    return image;
}

FrameList grid(double width, double height, double offsetX, double offsetY, double spacing,
               std::int64_t columns, std::int64_t rows) {
    return calculateFrames(
        GridParams{width, height, offsetX, offsetY, spacing, spacing, columns, rows});
}

// The panel's scrolling view as it paints itself in a theme, scrolled to (scrollX, scrollY).
QImage panelPicture(const QImage& sheet, const FrameList& frames, bool dark, int scrollX,
                    int scrollY) {
    SheetScrollView view;
    view.setPalette(buildPalette(Swatch::Blue, dark));
    view.resize(230, 170);
    // Shown (off screen) so that the viewport has its size and the scroll bars their ranges.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.setSheet(sheet, frames);
    view.horizontalScrollBar()->setValue(scrollX);
    view.verticalScrollBar()->setValue(scrollY);
    EXPECT_EQ(view.horizontalScrollBar()->value(), scrollX);
    EXPECT_EQ(view.verticalScrollBar()->value(), scrollY);
    QImage picture(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    view.viewport()->render(&picture);
    return picture;
}

// The full-screen canvas as its zooming view paints it: black around it, zoomed by scale with
// the canvas's top-left corner at offset.
QImage zoomedCanvasPicture(const QImage& sheet, const FrameList& frames, double scale,
                           const QPointF& offset) {
    QImage picture(240, 180, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.translate(offset);
    painter.scale(scale, scale);
    const QRectF exposed = painter.transform().inverted().mapRect(QRectF(picture.rect()));
    SpriteSheetCanvas canvas(sheet, frames);
    canvas.paint(painter, picture.width(), exposed);
    painter.end();
    return picture;
}

bool uniformNeighbourhood(const QImage& image, int x, int y) {
    const QRgb centre = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() &&
                image.pixel(nx, ny) != centre) {
                return false;
            }
        }
    }
    return true;
}

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

void expectMatchesReference(const QString& name, const QImage& rendered) {
    const QString path = referenceFolder() + "/" + name + ".png";
    const QImage actual = rendered.convertToFormat(QImage::Format_ARGB32);
    if (writingReferences()) {
        ASSERT_TRUE(QDir().mkpath(referenceFolder()));
        ASSERT_TRUE(actual.save(path)) << path.toStdString();
        return;
    }
    const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(reference.isNull()) << "missing reference picture " << path.toStdString();
    ASSERT_EQ(reference.size(), actual.size());
    int differentInside = 0;
    int worstEdge = 0;
    QPoint firstInside;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const int distance = channelDistance(reference.pixel(x, y), actual.pixel(x, y));
            if (distance == 0) {
                continue;
            }
            if (uniformNeighbourhood(reference, x, y)) {
                if (differentInside++ == 0) {
                    firstInside = QPoint(x, y);
                }
            } else {
                worstEdge = std::max(worstEdge, distance);
            }
        }
    }
    EXPECT_EQ(differentInside, 0) << "pixels off an edge differ, first at (" << firstInside.x()
                                  << ", " << firstInside.y() << ")";
    EXPECT_LE(worstEdge, kEdgeTolerance);
    if (differentInside > 0 || worstEdge > kEdgeTolerance) {
        const QString dump = QDir::temp().filePath(name + "-actual.png");
        actual.save(dump);
        ADD_FAILURE() << "this rendering is in " << dump.toStdString();
    }
}

class SheetCanvasReference : public ::testing::Test {
protected:
    void SetUp() override {
        const QString fontFile = referenceFolder() + "/font.txt";
        if (writingReferences()) {
            ASSERT_TRUE(QDir().mkpath(referenceFolder()));
            QFile file(fontFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(labelFontFamily().toUtf8() + "\n");
            return;
        }
        QFile file(fontFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fontFile.toStdString();
        const QString family = QString::fromUtf8(file.readAll()).trimmed();
        if (family != labelFontFamily()) {
            GTEST_SKIP() << "the reference pictures were drawn with the font "
                         << family.toStdString() << ", this system gives "
                         << labelFontFamily().toStdString();
        }
    }
};

TEST_F(SheetCanvasReference, NumbersArePutTogetherFromDigitGlyphs) {
    // Otherwise every number falls back to a text layout of its own: the same pictures, but the
    // slow way.
    EXPECT_TRUE(CellDecorations().hasDigitGlyphs());
}

TEST_F(SheetCanvasReference, PanelInBothThemes) {
    const QImage sheet = patternSheet(300, 200);
    // Fractional cells that run past the sheet's right and bottom edges.
    const FrameList fractional = grid(16.6667, 20.5, 3.5, -2, 0, 20, 11);
    // The dense tileset case: 16-pixel cells, too narrow for numbers of three digits.
    const FrameList dense = grid(16, 16, 0, 0, 0, 18, 12);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QString theme = dark ? "dark" : "light";
        expectMatchesReference("panel_fractional_scrolled_" + theme,
                               panelPicture(sheet, fractional, dark, 41, 13));
        expectMatchesReference("panel_dense_" + theme, panelPicture(sheet, dense, dark, 0, 0));
        expectMatchesReference("panel_dense_scrolled_" + theme,
                               panelPicture(sheet, dense, dark, 70, 30));
    }
}

TEST_F(SheetCanvasReference, OverlappingCellsBeyondASmallSheet) {
    // The cells overlap (later ones on top) and run past the sheet into the theme's background.
    const QImage sheet = patternSheet(150, 120);
    const FrameList frames = grid(24, 24, 2, 2, -7, 11, 9);
    expectMatchesReference("panel_overlapping_light", panelPicture(sheet, frames, false, 0, 0));
    expectMatchesReference("panel_overlapping_dark", panelPicture(sheet, frames, true, 0, 0));
}

TEST_F(SheetCanvasReference, FullScreenCanvasZoomedOutAndIn) {
    const QImage sheet = patternSheet(300, 200);
    const FrameList frames = grid(16.6667, 20.5, 3.5, -2, 0, 18, 10);
    // Zoomed out, the numbers would be too small to read and are left out; zoomed in they grow.
    expectMatchesReference("zoom_out", zoomedCanvasPicture(sheet, frames, 0.45, QPointF(7.3, 5.6)));
    expectMatchesReference("zoom_in", zoomedCanvasPicture(sheet, frames, 2.5, QPointF(-40.5, -31)));
    // A sheet larger than 800 x 600 is shown scaled down inside the canvas before any zoom.
    const QImage large = patternSheet(1600, 1000);
    expectMatchesReference(
        "large_sheet_fitted",
        zoomedCanvasPicture(large, grid(32, 32, 0, 0, 0, 50, 31), 1.0, QPointF(-3, -2)));
}

} // namespace
} // namespace tavrel
