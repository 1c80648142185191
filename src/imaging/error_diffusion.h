#pragma once

#include "imaging/neuquant.h"

#include <cstdint>
#include <vector>

namespace tavrel {

/// Draws a picture with a palette by Floyd-Steinberg error diffusion, left to right on every
/// row, in whole numbers: each share of a pixel's error (7, 3, 5 and 1 sixteenths) is cut
/// toward zero, so an error of a level or two stays where it is. Where the palette lies close
/// to the pixels, that keeps the diffusion from sprinkling noise over smooth shading; larger
/// errors spread as usual. rgb: packed R, G, B bytes of width x height pixels; palette: 1 to
/// 256 colours; guesses: for each pixel a palette index likely nearest to it, which only
/// speeds the search up. Returns one palette index per pixel.
std::vector<std::uint8_t> diffuseErrors(const std::vector<std::uint8_t>& rgb, int width, int height,
                                        const std::vector<Rgb>& palette,
                                        const std::vector<std::uint8_t>& guesses);

} // namespace tavrel
