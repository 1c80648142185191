#include "ui/common/contrast.h"
#include "ui/common/contrast_style.h"
#include "ui/common/theme.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>

namespace tavrel {
namespace {

// The strongest contrast any pixel of the indicator's edge has with the window behind it.
double indicatorEdgeContrast(QStyle* style, bool dark) {
    const QPalette palette = buildPalette(Swatch::Blue, dark);
    QCheckBox box(QStringLiteral("Looped"));
    box.setStyle(style);
    box.setPalette(palette);
    box.resize(box.sizeHint());
    QImage picture(box.size(), QImage::Format_ARGB32);
    picture.fill(palette.color(QPalette::Window));
    box.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    double best = 1.0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
        for (const int x : {indicator.left(), indicator.left() + 1}) {
            best = std::max(
                best, contrastRatio(QColor(picture.pixel(x, y)), palette.color(QPalette::Window)));
        }
    }
    return best;
}

TEST(ContrastStyle, UncheckedBoxesShowTheirEdgeInBothThemes) {
    ContrastStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Non-text parts of a control need 3:1 to be told from what lies around them.
        EXPECT_GE(indicatorEdgeContrast(&style, dark), 3.0);
    }
}

} // namespace
} // namespace tavrel
