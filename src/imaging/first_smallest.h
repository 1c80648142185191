#pragma once

#include <cstddef>

namespace tavrel {

/// Position of the first smallest of count values (count at least 1); eight at a time where
/// the processor has 256-bit vectors.
std::size_t firstSmallest(const int* values, std::size_t count);

} // namespace tavrel
