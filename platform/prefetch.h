// Asks memory for a block ahead of reading it, so that walks over items far
// apart in memory wait for several at once instead of one after another.
#pragma once

#include <cstddef>

namespace platform {

// Every cache line of the bytes from at on.
inline void PrefetchBytes(const void* at, std::size_t bytes)
{
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(static_cast<const char*>(at) + offset);
}

} // namespace platform
