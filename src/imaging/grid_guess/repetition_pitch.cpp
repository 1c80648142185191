#include "imaging/grid_guess/repetition_pitch.h"

#include "imaging/grid_guess/axis_guess.h"
#include "imaging/vector_clones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace tavrel {

namespace {

/// Weakest repetition accepted as a grid along an axis.
constexpr double kMinRepetition = 0.5;
/// How far a repetition peak must rise above the lowest correlation at a smaller shift.
constexpr double kMinProminence = 0.3;

/// Pearson correlation from the sums over n pairs (a, b): of a, of b, of a * a, of b * b and of
/// a * b. The sums are whole numbers added exactly, so the order they were added in does not
/// matter.
double correlationFromSums(int n, std::int64_t sa, std::int64_t sb, std::int64_t saa,
                           std::int64_t sbb, std::int64_t sab) {
    const auto d = [](std::int64_t v) { return static_cast<double>(v); };
    const double cov = d(sab) - d(sa) * d(sb) / n;
    const double va = d(saa) - d(sa) * d(sa) / n;
    const double vb = d(sbb) - d(sb) * d(sb) / n;
    if (va <= 0 || vb <= 0) {
        // Flat on both sides: alike only if both are the same constant.
        return (va <= 0 && vb <= 0 && std::abs(d(sa) - d(sb)) < 1e-9) ? 1.0 : 0.0;
    }
    return cov / std::sqrt(va * vb);
}

/// Sum of x[i] * x[i + p] over the first n entries.
TAVREL_VECTOR_CLONES std::int64_t shiftedProducts(const int* x, int n, int p) {
    std::int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += static_cast<std::int64_t>(x[i]) * x[i + p];
    }
    return sum;
}

/// Correlations of a profile with itself shifted, each worked out when first asked for: the
/// sums of each side come from running totals, so a shift costs one pass of products.
class ShiftedCorrelations {
public:
    explicit ShiftedCorrelations(std::vector<int> x)
        : m_x(std::move(x)), m_known(m_x.size(), std::numeric_limits<double>::quiet_NaN()) {
        m_sums.assign(m_x.size() + 1, 0);
        m_squares.assign(m_x.size() + 1, 0);
        for (std::size_t i = 0; i < m_x.size(); ++i) {
            m_sums[i + 1] = m_sums[i] + m_x[i];
            m_squares[i + 1] = m_squares[i] + static_cast<std::int64_t>(m_x[i]) * m_x[i];
        }
    }

    /// Correlation at shift p, 0 < p < size.
    double at(int p) {
        const auto u = [](int i) { return static_cast<std::size_t>(i); };
        double& known = m_known[u(p)];
        if (!std::isnan(known)) {
            return known;
        }
        const int size = static_cast<int>(m_x.size());
        const int n = size - p;
        const double r = correlationFromSums(n, m_sums[u(n)], m_sums[u(size)] - m_sums[u(p)],
                                             m_squares[u(n)], m_squares[u(size)] - m_squares[u(p)],
                                             shiftedProducts(m_x.data(), n, p));
        known = r;
        return r;
    }

private:
    std::vector<int> m_x;
    std::vector<std::int64_t> m_sums;
    std::vector<std::int64_t> m_squares;
    /// Correlation at each shift; not a number until worked out.
    std::vector<double> m_known;
};

} // namespace

double shiftedCorrelation(const std::vector<int>& x, int p) {
    return ShiftedCorrelations(x).at(p);
}

int findPitch(const std::vector<int>& counts, int first, int last, double& repetition) {
    const int span = last - first + 1;
    // At least a third of a pitch must overlap, so two cells are compared over real content.
    const int maxPitch = span * 3 / 4;
    if (maxPitch < kMinPitch) {
        return 0;
    }
    ShiftedCorrelations correlations(
        std::vector<int>(counts.begin() + first, counts.begin() + last + 1));
    // Shift 0 counts as 1, a shift as long as the span as -1.
    const auto r = [&](int p) { return p == 0 ? 1.0 : p >= span ? -1.0 : correlations.at(p); };
    // The first clear peak is the pitch; a later one can be higher when frames are alike only
    // every few cells, and it then speaks for the pitch as well.
    double lowest = 1.0;
    for (int p = 1; p <= maxPitch; ++p) {
        const double here = r(p);
        const bool peak = p >= kMinPitch && here >= r(p - 1) && here >= r(p + 1) &&
                          here - lowest >= kMinProminence && here >= kMinRepetition;
        if (peak) {
            repetition = here;
            for (int multiple = 2 * p; multiple <= maxPitch; multiple += p) {
                repetition = std::max(repetition, r(multiple));
            }
            return p;
        }
        lowest = std::min(lowest, here);
    }
    return 0;
}

} // namespace tavrel
