#pragma once

#include "imaging/neuquant.h"

#include <cstdint>
#include <vector>

namespace tavrel {

/// Exact nearest palette colour by looking at every colour, eight at a time with the
/// processor's 256-bit vector instructions, or sixteen with 512-bit ones. For a palette of up to
/// 256 colours that is quicker than a tree search whenever the answer is not already known, as in
/// error diffusion, where the colours wanted rarely repeat. Of equally near colours the one with
/// the lowest index.
class PaletteScan {
public:
    /// Whether this processor (and this build) can run the scan.
    static bool available();

    /// How many colours a step looks at: the most this processor can, or eight even where it
    /// could take sixteen (to compare both).
    enum class Width { Widest, Eight };

    /// palette: 1 to 256 colours. Build only when available() is true.
    explicit PaletteScan(const std::vector<Rgb>& palette, Width width = Width::Widest);

    /// excluded: a palette index never to answer (-1 for none); the palette must then hold
    /// another colour.
    int nearest(int r, int g, int b, int excluded = -1) const;

private:
    bool m_sixteen = false;
    // Colours in blocks of sixteen, padded with copies of the last: red and green as pairs of
    // 16-bit numbers, blue paired with zero, and each colour's index.
    std::vector<std::int16_t> m_redGreen;
    std::vector<std::int16_t> m_blue;
    std::vector<std::uint32_t> m_index;
};

} // namespace tavrel
