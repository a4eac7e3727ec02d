// The block numbers of one grid slot: the first few inside the slot itself, so that a query
// reads a slot's line and then its blocks, without a third line (a heap array) between them;
// a crowded slot keeps them all on the heap instead. The part of std::vector's interface the
// grid uses.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SlotBlocks {
public:
    static constexpr size_t kInline = 7;  // with the slot's entry count, one cache line

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const std::uint32_t* data() const { return count <= kInline ? inline_ : heap.data(); }
    std::uint32_t* data() { return count <= kInline ? inline_ : heap.data(); }
    std::uint32_t operator[](size_t i) const { return data()[i]; }
    std::uint32_t& operator[](size_t i) { return data()[i]; }
    std::uint32_t back() const { return data()[count - 1]; }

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
        assert(count > 0 && "no block to give back");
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
    std::vector<std::uint32_t> heap;  // every block once there are more than kInline
};

}  // namespace engine
