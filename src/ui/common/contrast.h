#pragma once

#include <QColor>

namespace tavrel {

/// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white), as
/// accessibility guides measure it.
double contrastRatio(const QColor& a, const QColor& b);

/// `over` laid over the opaque `under` at over's alpha.
QColor blendedOver(const QColor& over, const QColor& under);

/// `text`, darkened on a light background or lightened on a dark one just as far as it takes
/// to reach `ratio` against `background` (opaque); text that already reaches it is kept.
QColor readableOn(const QColor& text, const QColor& background, double ratio = 4.5);

} // namespace tavrel
