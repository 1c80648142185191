#include "imaging/first_smallest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavrel;

TEST(FirstSmallest, FindsTheFirstOfEquallySmallValuesWhereverTheyLie) {
    // Lengths that fill whole blocks of eight, leave a remainder, or hold fewer than eight;
    // the smallest placed in the first block, a later one, the remainder, and repeated.
    for (const size_t count : {1u, 5u, 8u, 13u, 256u, 259u}) {
        for (size_t first = 0; first < count; first += (count > 20 ? 7 : 1)) {
            std::vector<int> values(count);
            for (size_t i = 0; i < count; ++i) {
                values[i] = 1000 - int(i % 97); // decreasing runs, never below 904
            }
            values[first] = -5;
            if (first + 3 < count) {
                values[first + 3] = -5; // a later equal one must not win
            }
            EXPECT_EQ(firstSmallest(values.data(), count), first) << count << " values";
        }
    }
    const std::vector<int> negatives = {3, -2147483647 - 1, 7, -2147483647 - 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(firstSmallest(negatives.data(), negatives.size()), 1u);
}
