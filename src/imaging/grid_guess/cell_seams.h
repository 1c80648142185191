#pragma once

#include <QImage>

#include <cstdlib>
#include <optional>
#include <vector>

namespace tavrel {

/// Alpha at or below this is transparent.
inline constexpr int kClearAlpha = 8;

/// The step in colour between two pixels: the sum of the differences of their channels, with
/// transparent pixels one colour whatever their RGB. Inline: the profiles take it for every
/// pixel they sample.
inline int colourStep(QRgb a, QRgb b) {
    if (qAlpha(a) <= kClearAlpha) {
        a = 0;
    }
    if (qAlpha(b) <= kClearAlpha) {
        b = 0;
    }
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
}

/// How sharply the colour changes across each column boundary (alongX) or row boundary of an
/// ARGB32 image: entry i sums the step between line i - 1 and line i over a sample of the lines
/// across it; entry 0 is 0. Transparent pixels count as one colour whatever their RGB.
std::vector<double> seamProfile(const QImage& img, bool alongX);

/// The seam profiles of one image, each worked out the first time it is asked for: several
/// stages of the grid guess look at the same seams.
class SeamProfiles {
public:
    /// img must outlive this.
    explicit SeamProfiles(const QImage& img) : m_img(img) {}

    const std::vector<double>& along(bool alongX);
    int width() const { return m_img.width(); }
    int height() const { return m_img.height(); }

private:
    const QImage& m_img;
    std::optional<std::vector<double>> m_across;
    std::optional<std::vector<double>> m_down;
};

/// Seams repeating at one pitch from a start: cells drawn edge to edge show their boundaries as
/// steps in colour that the inside of a cell rarely has all along its length.
struct SeamPitch {
    int pitch = 0;
    /// Mean step at the seams against the mean step of the whole span.
    double strength = 0.0;
    /// Strength against the strongest pitch that is neither a multiple nor a divisor of this one.
    double clarity = 0.0;
};

/// The pitch whose seams, counted from first, stand out most in the profile between first and
/// last, of at least minCells cells in the span. Pitch 0 when none stands out.
SeamPitch findSeamPitch(const std::vector<double>& profile, int first, int last, int minPitch,
                        int minCells);

/// Mean step at the seams of one pitch from first (which may lie before the profile), against the
/// mean step between first and last.
double seamStrength(const std::vector<double>& profile, int first, int last, int pitch);

/// Cells of size touching each other from first (count of them) that seams inside them cut
/// further: the divisor of size whose seams inside the cells step most, at least minStrength
/// times the mean step over the cells, or the smallest divisor of that one that steps nearly as
/// much. 0 when no such seams stand out.
int innerSeamPitch(const std::vector<double>& profile, int first, int size, int count, int minPitch,
                   double minStrength);

} // namespace tavrel
