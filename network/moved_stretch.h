// The part of a new order (new index -> old index) that differs from the
// old one: from the first to the last index whose item changed, so that the
// items before and after it can be left alone.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace network {

struct MovedStretch {
    explicit MovedStretch(std::span<const int> order)
    {
        std::size_t begin = 0;
        std::size_t end = order.size();
        while (begin < end && order[begin] == static_cast<int>(begin))
            ++begin;
        while (end > begin && order[end - 1] == static_cast<int>(end - 1))
            --end;
        first = static_cast<int>(begin);
        stretch = order.subspan(begin, end - begin);
    }

    int first;
    std::span<const int> stretch;
};

// Puts the value at index stretch[i] to first + i for every i: gathered
// into scratch, then copied back over the stretch.
template <typename T>
void ReorderStretch(std::vector<T>& values, int first, std::span<const int> stretch, std::vector<T>& scratch)
{
    scratch.resize(stretch.size());
    const T* const from = values.data();
    T* const to = scratch.data();
    for (std::size_t i = 0; i < stretch.size(); ++i)
        to[i] = from[static_cast<std::size_t>(stretch[i])];
    std::copy(scratch.begin(), scratch.end(), values.begin() + first);
}

} // namespace network
