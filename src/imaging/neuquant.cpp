// NeuQuant neural-net quantisation after Anthony Dekker, "Kohonen neural networks for optimal
// colour quantization", Network: Computation in Neural Systems 5 (1994).
#include "imaging/neuquant.h"

#include "imaging/first_smallest.h"
#include "imaging/vector_clones.h"

#include <algorithm>
#include <cstdlib>

namespace tavrel {

namespace {
// The sample is split into this many stretches; after each one, the learning rate and the
// neighbourhood radius shrink.
constexpr int kCycles = 100;
// Colours are held times 16, so channel value 255 becomes 4080.
constexpr int kNetBiasShift = 4;
constexpr int kIntBiasShift = 16;
constexpr int kIntBias = 1 << kIntBiasShift;
constexpr int kGammaShift = 10;
constexpr int kBetaShift = 10;
// kBeta is 64 and kBetaGamma 65536, in the 16-bit fixed point of the frequencies and biases.
constexpr int kBeta = kIntBias >> kBetaShift;
constexpr int kBetaGamma = kIntBias << (kGammaShift - kBetaShift);
constexpr int kInitRad = NeuQuant::kNetSize >> 3;
constexpr int kRadiusBiasShift = 6;
constexpr int kRadiusBias = 1 << kRadiusBiasShift;
// The radius starts at 32 neurons, held times 64 as 2048.
constexpr int kInitRadius = kInitRad * kRadiusBias;
constexpr int kRadiusDec = 30;
constexpr int kAlphaBiasShift = 10;
constexpr int kInitAlpha = 1 << kAlphaBiasShift;
constexpr int kRadBiasShift = 8;
constexpr int kRadBias = 1 << kRadBiasShift;
constexpr int kAlphaRadBiasShift = kAlphaBiasShift + kRadBiasShift;
constexpr int kAlphaRadBias = 1 << kAlphaRadBiasShift;
// Steps through the picture by a prime number of pixels so the sample covers it evenly.
constexpr std::size_t kPrimes[] = {499, 491, 487, 503};
// 1509 bytes, one step of the largest prime; a smaller picture is sampled pixel by pixel.
constexpr std::size_t kMinPictureBytes = 3 * 503;
} // namespace

NeuQuant::NeuQuant(const std::uint8_t* pixels, std::size_t byteCount, int samplingFactor)
    : m_pixels(pixels), m_byteCount(byteCount),
      m_samplingFactor(std::clamp(samplingFactor, 1, 30)) {
    // Neurons start on a grey ramp, neuron i at i times 16 in each channel (so neuron 255 sits at
    // 4080), each with an equal frequency of 256.
    for (int i = 0; i < kNetSize; ++i) {
        const int v = (i << (kNetBiasShift + 8)) / kNetSize;
        for (auto& channel : m_network) {
            channel[static_cast<size_t>(i)] = v;
        }
        m_freq[static_cast<size_t>(i)] = kIntBias / kNetSize;
        m_bias[static_cast<size_t>(i)] = 0;
    }
}

std::vector<Rgb> NeuQuant::learnPalette() {
    // With no whole pixel, the grey ramp is returned untrained.
    if (m_byteCount >= 3) {
        learn();
    }
    std::vector<Rgb> palette(kNetSize);
    for (int i = 0; i < kNetSize; ++i) {
        const size_t n = static_cast<size_t>(i);
        const auto channel = [](int v) {
            return static_cast<std::uint8_t>(std::clamp(v >> kNetBiasShift, 0, 255));
        };
        // Round to nearest rather than truncate the biased values.
        const auto rounded = [&channel](int v) { return channel(v + (1 << (kNetBiasShift - 1))); };
        palette[n] = {rounded(m_network[0][n]), rounded(m_network[1][n]), rounded(m_network[2][n])};
    }
    return palette;
}

TAVREL_VECTOR_CLONES int NeuQuant::contest(int b, int g, int r) {
    // First every neuron's distance and biased distance, with the frequencies and biases
    // decayed; then the first nearest of each. Two simple loops the compiler runs in step
    // over several neurons (eight at a time where the processor has 256-bit vectors).
    for (size_t i = 0; i < size_t(kNetSize); ++i) {
        const int distance = std::abs(m_network[0][i] - b) + std::abs(m_network[1][i] - g) +
                             std::abs(m_network[2][i] - r);
        m_distance[i] = distance;
        // The bias favours neurons that seldom win: each call decays every frequency by 1/1024 and
        // adds that amount, times 1024, to the bias, while the plainly nearest neuron below gains
        // 64 frequency and loses 65536 bias.
        m_biasDistance[i] = distance - (m_bias[i] >> (kIntBiasShift - kNetBiasShift));
        const int betaFreq = m_freq[i] >> kBetaShift;
        m_freq[i] -= betaFreq;
        m_bias[i] += betaFreq << kGammaShift;
    }
    const size_t bestPos = firstSmallest(m_distance.data(), m_distance.size());
    const int bestBiasPos =
        static_cast<int>(firstSmallest(m_biasDistance.data(), m_biasDistance.size()));
    m_freq[bestPos] += kBeta;
    m_bias[bestPos] -= kBetaGamma;
    // The neuron that gets moved is the biased winner, not the plainly nearest one.
    return bestBiasPos;
}

void NeuQuant::alterSingle(int alpha, int i, int b, int g, int r) {
    const size_t n = static_cast<size_t>(i);
    // Moves the neuron alpha/1024 of the way towards the colour: at 1000, with colour 2000 and
    // alpha 512, it lands on 1500.
    m_network[0][n] -= (alpha * (m_network[0][n] - b)) / kInitAlpha;
    m_network[1][n] -= (alpha * (m_network[1][n] - g)) / kInitAlpha;
    m_network[2][n] -= (alpha * (m_network[2][n] - r)) / kInitAlpha;
}

void NeuQuant::alterNeighbours(int radius, int i, int b, int g, int r) {
    const int lo = std::max(i - radius, -1);
    const int hi = std::min(i + radius, kNetSize);
    int j = i + 1;
    int k = i - 1;
    int m = 1;
    // Walks outward on both sides at once; the neurons at distance m are pulled by m_radPower[m]
    // over 262144.
    while (j < hi || k > lo) {
        const long long a = m_radPower[static_cast<size_t>(m++)];
        const auto pull = [this, a, b, g, r](size_t n) {
            m_network[0][n] -= static_cast<int>((a * (m_network[0][n] - b)) / kAlphaRadBias);
            m_network[1][n] -= static_cast<int>((a * (m_network[1][n] - g)) / kAlphaRadBias);
            m_network[2][n] -= static_cast<int>((a * (m_network[2][n] - r)) / kAlphaRadBias);
        };
        if (j < hi) {
            pull(static_cast<size_t>(j++));
        }
        if (k > lo) {
            pull(static_cast<size_t>(k--));
        }
    }
}

void NeuQuant::learn() {
    // Only whole pixels count.
    const std::size_t length = m_byteCount - m_byteCount % 3;
    int samplingFactor = m_samplingFactor;
    std::size_t step = 3;
    if (length < kMinPictureBytes) {
        samplingFactor = 1;
    } else {
        step = 3 * kPrimes[3];
        for (const std::size_t prime : kPrimes) {
            if (length % prime != 0) {
                step = 3 * prime;
                break;
            }
        }
    }
    // Factor 1 gives 30 and factor 30 gives 39, so the rate shrinks more slowly when fewer pixels
    // are sampled.
    const int alphaDec = 30 + (samplingFactor - 1) / 3;
    const std::size_t samplePixels = length / (3 * static_cast<std::size_t>(samplingFactor));
    // 3,000,000 bytes at factor 10 give 100,000 samples, so the rates change every 1,000 samples.
    std::size_t delta = std::max<std::size_t>(1, samplePixels / kCycles);
    int alpha = kInitAlpha;
    int radius = kInitRadius;
    auto setRadPower = [this](int rad, int a) {
        for (int i = 0; i < rad; ++i) {
            // The pull falls off with the square of the distance: with rad 32 and alpha 1024,
            // distance 1 gets 1024 × 255 = 261120, almost a full step.
            m_radPower[static_cast<size_t>(i)] = static_cast<int>(
                static_cast<long long>(a) * (((rad * rad - i * i) * kRadBias) / (rad * rad)));
        }
    };
    int rad = radius >> kRadiusBiasShift;
    // A radius of one neuron or less turns the neighbour pull off.
    if (rad <= 1) {
        rad = 0;
    }
    setRadPower(rad, alpha);

    std::size_t pix = 0;
    for (std::size_t i = 0; i < samplePixels;) {
        const int r = m_pixels[pix] << kNetBiasShift;
        const int g = m_pixels[pix + 1] << kNetBiasShift;
        const int b = m_pixels[pix + 2] << kNetBiasShift;
        const int j = contest(r, g, b);
        alterSingle(alpha, j, r, g, b);
        if (rad != 0) {
            alterNeighbours(rad, j, r, g, b);
        }
        pix += step;
        // Wraps the position back into the picture; it stays on a pixel start because length and
        // step are both multiples of 3.
        while (pix >= length) {
            pix -= length;
        }
        ++i;
        if (i % delta == 0) {
            alpha -= alpha / alphaDec;
            radius -= radius / kRadiusDec;
            rad = radius >> kRadiusBiasShift;
            if (rad <= 1) {
                rad = 0;
            }
            setRadPower(rad, alpha);
        }
    }
}

} // namespace tavrel
