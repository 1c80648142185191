/*
 * Builds profiles of how sharply colour changes across each column or row boundary, then searches
 * them for seams that repeat at a regular pitch. seamProfile fills a profile by summing colourStep
 * over sampled lines, and SeamProfiles keeps one per axis so later stages reuse it. findSeamPitch
 * scores every pitch over a span against the span's mean step and settles on the smallest divisor
 * nearly as strong as the best. seamStrength scores one given pitch, and innerSeamPitch looks for
 * finer seams inside cells already found. Entry i of a profile is the step between lines i - 1 and
 * i.
 */
#include "imaging/grid_guess/cell_seams.h"

#include "imaging/vector_clones.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tavrel {

namespace {

/// Lines sampled across the image for the profile; the steps at a seam show in any sample.
constexpr int kSampledLines = 512;
/// A seam pitch must step at least this many times the mean...
constexpr double kMinStrength = 2.0;
/// ...and this many times more than any unrelated pitch.
constexpr double kMinClarity = 1.3;
/// A divisor of the strongest pitch that steps this much of its strength is the pitch.
constexpr double kDivisorShare = 0.85;

} // namespace

TAVREL_VECTOR_CLONES std::vector<double> seamProfile(const QImage& img, bool alongX) {
    const int w = img.width();
    const int h = img.height();
    std::vector<double> profile(static_cast<std::size_t>(alongX ? w : h), 0.0);
    if (alongX) {
        // Samples every h / 512-th row, so h = 2048 gives every = 4 and 512 rows; below 512 rows
        // every row counts. Entry 0 stays 0 because x starts at 1.
        const int every = std::max(1, h / kSampledLines);
        for (int y = 0; y < h; y += every) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 1; x < w; ++x) {
                profile[static_cast<std::size_t>(x)] += colourStep(line[x - 1], line[x]);
            }
        }
    } else {
        // Each row boundary is summed over every w / 512-th column instead, in an integer total
        // converted once per row.
        const int every = std::max(1, w / kSampledLines);
        for (int y = 1; y < h; ++y) {
            const auto* above = reinterpret_cast<const QRgb*>(img.constScanLine(y - 1));
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            std::int64_t sum = 0;
            for (int x = 0; x < w; x += every) {
                sum += colourStep(above[x], line[x]);
            }
            profile[static_cast<std::size_t>(y)] = static_cast<double>(sum);
        }
    }
    return profile;
}

const std::vector<double>& SeamProfiles::along(bool alongX) {
    // The slot for the asked axis is filled on the first call only; the returned reference points
    // into that slot.
    std::optional<std::vector<double>>& profile = alongX ? m_across : m_down;
    if (!profile) {
        profile = seamProfile(m_img, alongX);
    }
    return *profile;
}

double seamStrength(const std::vector<double>& profile, int first, int last, int pitch) {
    double total = 0.0;
    // Entry first is the step into the span from outside, so it is left out; the start is clamped
    // because first may be negative.
    for (int i = std::max(first + 1, 0); i <= last; ++i) {
        total += profile[static_cast<std::size_t>(i)];
    }
    double sum = 0.0;
    int seams = 0;
    // Seams falling before the profile are skipped and not counted.
    for (int i = first + pitch; i <= last; i += pitch) {
        if (i >= 0) {
            sum += profile[static_cast<std::size_t>(i)];
            ++seams;
        }
    }
    if (total <= 0.0 || seams == 0) {
        return 0.0;
    }
    // The divisor is the mean over the last - first boundaries. Example: seams averaging 30 with a
    // total of 100 over 10 boundaries give 30 / 10 = 3.
    return sum / seams / (total / (last - first));
}

SeamPitch findSeamPitch(const std::vector<double>& profile, int first, int last, int minPitch,
                        int minCells) {
    const int span = last - first + 1;
    if (span < minCells * minPitch) {
        return {};
    }
    double total = 0.0;
    for (int i = first + 1; i <= last; ++i) {
        total += profile[static_cast<std::size_t>(i)];
    }
    const double mean = total / (span - 1);
    if (mean <= 0.0) {
        return {};
    }
    // Strength of each pitch whose cells, from first, leave enough seams inside the span.
    const int maxPitch = span / minCells;
    std::vector<double> strength(static_cast<std::size_t>(maxPitch + 1), 0.0);
    for (int p = minPitch; p <= maxPitch; ++p) {
        double sum = 0.0;
        int seams = 0;
        for (int i = first + p; i <= last; i += p) {
            sum += profile[static_cast<std::size_t>(i)];
            ++seams;
        }
        strength[static_cast<std::size_t>(p)] = sum / seams / mean;
    }
    int best = minPitch;
    for (int p = minPitch; p <= maxPitch; ++p) {
        if (strength[static_cast<std::size_t>(p)] > strength[static_cast<std::size_t>(best)]) {
            best = p;
        }
    }
    // Every multiple of the pitch has its seams too: the smallest divisor nearly as strong is it.
    int pitch = best;
    // Divisors are tried in ascending order. Example: best 24 at strength 5.0 and pitch 8 at 4.5,
    // which is at least 0.85 × 5.0 = 4.25, gives pitch 8.
    for (int d = minPitch; d < best; ++d) {
        if (best % d == 0 && strength[static_cast<std::size_t>(d)] >=
                                 kDivisorShare * strength[static_cast<std::size_t>(best)]) {
            pitch = d;
            break;
        }
    }
    double rival = 0.0;
    for (int p = minPitch; p <= maxPitch; ++p) {
        // Multiples and divisors of the pitch share its seams, so only unrelated pitches can rival
        // it.
        if (p % pitch != 0 && pitch % p != 0) {
            rival = std::max(rival, strength[static_cast<std::size_t>(p)]);
        }
    }
    SeamPitch found;
    found.strength = strength[static_cast<std::size_t>(pitch)];
    // With no rival, clarity equals strength, so only kMinStrength then decides.
    found.clarity = rival > 0.0 ? found.strength / rival : found.strength;
    if (found.strength < kMinStrength || found.clarity < kMinClarity) {
        return {};
    }
    found.pitch = pitch;
    return found;
}

int innerSeamPitch(const std::vector<double>& profile, int first, int size, int count, int minPitch,
                   double minStrength) {
    // last is the final line of the count cells, each size lines long.
    const int last = first + count * size - 1;
    if (count < 1 || last >= static_cast<int>(profile.size()) || size < 2 * minPitch) {
        return 0;
    }
    double total = 0.0;
    for (int i = first + 1; i <= last; ++i) {
        total += profile[static_cast<std::size_t>(i)];
    }
    const double mean = total / (last - first);
    if (mean <= 0.0) {
        return 0;
    }
    // Strength of the seams of each divisor that fall inside the cells, not on their edges.
    std::vector<double> strength(static_cast<std::size_t>(size), 0.0);
    int best = 0;
    for (int d = minPitch; d < size; ++d) {
        if (size % d != 0) {
            continue;
        }
        double sum = 0.0;
        int seams = 0;
        for (int i = first + d; i <= last; i += d) {
            // Seams landing on a cell edge are skipped. Example: size 16 and d 8 take first + 8
            // and first + 24 but not first + 16.
            if ((i - first) % size != 0) {
                sum += profile[static_cast<std::size_t>(i)];
                ++seams;
            }
        }
        strength[static_cast<std::size_t>(d)] = sum / seams / mean;
        if (best == 0 ||
            strength[static_cast<std::size_t>(d)] > strength[static_cast<std::size_t>(best)]) {
            best = d;
        }
    }
    // best stays 0 when size has no divisor between minPitch and size.
    if (best == 0 || strength[static_cast<std::size_t>(best)] < minStrength) {
        return 0;
    }
    for (int d = minPitch; d < best; ++d) {
        if (best % d == 0 && strength[static_cast<std::size_t>(d)] >=
                                 kDivisorShare * strength[static_cast<std::size_t>(best)]) {
            return d;
        }
    }
    return best;
}

} // namespace tavrel
