// A sequence that grows at its end only, kept in chunks of a fixed size that never move:
// an element is found with a shift and a mask, and growing never copies what is there,
// so a large index grows without the peak of a vector's reallocation.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace vorlane {

template <typename T, std::size_t ChunkShift = 10>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T>, "the elements are plain numbers");

  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t k) { return chunks_[k >> ChunkShift][k & kMask]; }
    const T& operator[](std::size_t k) const { return chunks_[k >> ChunkShift][k & kMask]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(const T& value) {
        if ((size_ >> ChunkShift) == chunks_.size()) [[unlikely]] {
            AddChunk();
        }
        chunks_[size_ >> ChunkShift][size_ & kMask] = value;
        ++size_;
    }

  private:
    [[gnu::noinline]] void AddChunk() {
        chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
    }

    static constexpr std::size_t kChunk = std::size_t{1} << ChunkShift;
    static constexpr std::size_t kMask = kChunk - 1;
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace vorlane
