// Walks over all the shapes of a plan that ask memory for what they read
// some shapes ahead. The shapes of a large plan and their grab handles lie
// far outside the cache, each in blocks of its own: a walk over thousands
// of them that reads a few bytes of each waits on memory at every shape
// otherwise.
#pragma once

#include "grab_handles.h"
#include "vyr_map_com.h"

#include <cstddef>

namespace siteplan {

// How much of each shape a walk reads: the shape's first bytes alone, its
// grab handles' container too, or also the points of their last placing.
enum class TWalkReads { Shape, Handles, Placing };

// Calls visit(k) for k from 0 to count - 1, where visit reads the shape
// at(k).
template <typename At, typename Visit>
void WalkShapes(std::size_t count, TWalkReads reads, At at, Visit visit)
{
    // Each stage reads what the one before asked for: a shape holds the
    // address of its handles, the handles that of their placing's points.
    constexpr std::size_t ShapeAhead = 12;
    constexpr std::size_t HandlesAhead = 6;
    constexpr std::size_t PlacingAhead = 3;
    for (std::size_t k = 0; k < count; ++k) {
        if (k + ShapeAhead < count)
            at(k + ShapeAhead).Prefetch();
        if (reads != TWalkReads::Shape && k + HandlesAhead < count)
            if (const TGrabHandles* handles = at(k + HandlesAhead).GrabHandles())
                handles->Prefetch();
        if (reads == TWalkReads::Placing && k + PlacingAhead < count)
            if (const TGrabHandles* handles = at(k + PlacingAhead).GrabHandles())
                handles->PrefetchPlacing();
        visit(k);
    }
}

} // namespace siteplan
