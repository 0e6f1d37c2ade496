#include "record/chunked_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

namespace vorlane {
namespace {

// The chunked array must hold what a deque holds after the same pushes and writes, at
// every index and across every chunk's edge, whatever the element's size.
template <typename T, std::size_t Shift>
void HoldsWhatADequeHolds() {
    ChunkedArray<T, Shift> chunked;
    std::deque<T> plain;
    EXPECT_TRUE(chunked.empty());
    std::uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525U + 1013904223U;
        return seed >> 4;
    };
    const std::size_t chunk = std::size_t{1} << Shift;
    for (std::size_t n = 0; n < 5 * chunk + 3; ++n) {
        const auto value = static_cast<T>(next());
        chunked.push_back(value);
        plain.push_back(value);
        // A write to an element already there, now and then one at a chunk's edge.
        if (n % 5 == 0) {
            const std::size_t k = n % 3 == 0 ? (n / chunk) * chunk : next() % plain.size();
            const auto changed = static_cast<T>(next());
            chunked[k] = changed;
            plain[k] = changed;
        }
        ASSERT_EQ(chunked.size(), plain.size());
        ASSERT_EQ(chunked.back(), plain.back());
    }
    const ChunkedArray<T, Shift>& read = chunked;
    for (std::size_t k = 0; k < plain.size(); ++k) {
        ASSERT_EQ(read[k], plain[k]) << "at " << k;
    }
    EXPECT_FALSE(chunked.empty());
}

TEST(ChunkedArray, HoldsWhatADequeHolds) {
    HoldsWhatADequeHolds<std::uint8_t, 3>();
    HoldsWhatADequeHolds<std::uint16_t, 4>();
    HoldsWhatADequeHolds<std::int32_t, 5>();
    HoldsWhatADequeHolds<std::uint32_t, 10>();
}

// Elements stay where they are while the array grows: a reference taken early still
// names the element.
TEST(ChunkedArray, ElementsNeverMove) {
    ChunkedArray<std::int32_t, 2> array;
    array.push_back(41);
    const std::int32_t* first = &array[0];
    for (int n = 0; n < 100; ++n) {
        array.push_back(n);
    }
    EXPECT_EQ(first, &array[0]);
    EXPECT_EQ(*first, 41);
}

}  // namespace
}  // namespace vorlane
