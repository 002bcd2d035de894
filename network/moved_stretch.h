// The part of a new order (new index -> old index) that differs from the
// old one: from the first to the last index whose item changed, so that the
// items before and after it can be left alone.
#pragma once

#include <span>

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

} // namespace network
