#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel {

/// One palette colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

/// Kohonen neural-network colour quantiser (NeuQuant): learns a palette of 256 colours from
/// a sample of the pixels. samplingFactor 1 looks at every pixel, 10 at about a tenth; higher
/// is faster and coarser.
class NeuQuant {
public:
    static constexpr int kNetSize = 256;

    /// pixels: packed R, G, B bytes, three per pixel.
    NeuQuant(const std::uint8_t* pixels, std::size_t byteCount, int samplingFactor);

    /// Trains the network and returns the palette.
    std::vector<Rgb> learnPalette();

private:
    void learn();
    int contest(int b, int g, int r);
    void alterSingle(int alpha, int i, int b, int g, int r);
    void alterNeighbours(int radius, int i, int b, int g, int r);

    const std::uint8_t* m_pixels;
    std::size_t m_byteCount;
    int m_samplingFactor;
    // The neurons' colours, one array per channel so the contest runs over them in step.
    std::array<std::array<int, kNetSize>, 3> m_network{};
    std::array<int, kNetSize> m_bias{};
    std::array<int, kNetSize> m_freq{};
    std::array<int, kNetSize / 8> m_radPower{};
    std::array<int, kNetSize> m_distance{};
    std::array<int, kNetSize> m_biasDistance{};
};

} // namespace tavrel
