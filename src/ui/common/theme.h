#pragma once

#include "ui/common/swatch.h"

#include <QPalette>
#include <QString>

namespace tavrel {

/// The light or dark palette built around a swatch's primary shade.
QPalette buildPalette(Swatch swatch, bool dark);
/// The small style sheet that gives controls the swatch's accent.
QString buildStyleSheet(Swatch swatch, bool dark);
/// Whether a palette (the desktop's) is a dark one.
bool isDarkPalette(const QPalette& palette);

} // namespace tavrel
