#pragma once

// The grid guess as the user reads it, for the grid guess tests' failure messages.

#include "imaging/grid_guess/pixel_grid_guess.h"

#include <optional>
#include <string>

namespace tavrel::test {

inline std::string described(const std::optional<PixelGridGuess>& guess) {
    return guess ? pixelGridMessage(*guess).toStdString() : std::string("no guess");
}

} // namespace tavrel::test
