// A hash of a key made of integers, for the canvas's caches of figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct IntKeyHash {
    std::size_t operator()(const std::vector<int>& key) const
    {
        // Four chains side by side: each step of one chain waits for the
        // multiplication before it, which would hold a long key up.
        constexpr std::uint64_t Prime = 0x100000001B3ull;
        std::uint64_t lanes[4] = {key.size(), 1, 2, 3};
        std::size_t i = 0;
        for (; i + 4 <= key.size(); i += 4)
            for (std::size_t lane = 0; lane < 4; ++lane)
                lanes[lane] = lanes[lane] * Prime ^ static_cast<std::uint32_t>(key[i + lane]);
        for (; i < key.size(); ++i)
            lanes[0] = lanes[0] * Prime ^ static_cast<std::uint32_t>(key[i]);
        return static_cast<std::size_t>(((lanes[0] * Prime ^ lanes[1]) * Prime ^ lanes[2]) * Prime ^ lanes[3]);
    }
};

} // namespace platform
