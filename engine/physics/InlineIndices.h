// A short list of 32-bit indices whose first N live inside the object itself, all of them on
// the heap once there are more: the grid's slots keep their block numbers so (a query reads a
// slot's line and then its blocks, without a heap array between them), and its items the pool
// indices of their entries (a move reads the item and then its entries). The part of
// std::vector's interface the grid uses.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <size_t N>
class InlineIndices {
public:
    static constexpr size_t kInline = N;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const std::uint32_t* data() const { return count <= kInline ? inline_ : heap.data(); }
    std::uint32_t* data() { return count <= kInline ? inline_ : heap.data(); }
    std::uint32_t operator[](size_t i) const { return data()[i]; }
    std::uint32_t& operator[](size_t i) { return data()[i]; }
    std::uint32_t back() const { return data()[count - 1]; }

    void clear() {
        count = 0;
        heap.clear();
    }

    void push_back(std::uint32_t block) {
        if (count < kInline) {
            inline_[count++] = block;
            return;
        }
        if (count == kInline)
            heap.assign(inline_, inline_ + kInline);  // moving out: all of them, so data() stays one array
        heap.push_back(block);
        ++count;
    }
    void pop_back() {
        assert(count > 0 && "nothing to take off the list");
        if (count > kInline) {
            heap.pop_back();
            if (--count == kInline) {
                std::copy_n(heap.begin(), kInline, inline_);
                heap.clear();
            }
            return;
        }
        --count;
    }

private:
    std::uint32_t count = 0;
    std::uint32_t inline_[kInline] = {};
    std::vector<std::uint32_t> heap;  // every index once there are more than kInline
};

}  // namespace engine
