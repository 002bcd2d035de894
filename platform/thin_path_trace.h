// The runs of pixels of a one-pixel solid path as the painter strokes it,
// for the canvas's writers of such paths in copy mode and in the mix modes.
#pragma once

#include "thin_line.h"

#include <QPoint>
#include <QPointF>
#include <QSize>

#include <span>
#include <vector>

namespace platform {

// Calls put(run) for the runs of pixels that the painter's one-pixel
// stroke of the path through points (device pixels once offset is added)
// sets on a device of the given size, a pixel once or more. False, with
// nothing put, for a path that the painter draws nothing of.
template <typename Put>
bool TraceThinPath(QSize device, std::span<const QPoint> points, QPoint offset, Put put)
{
    // The path as the painter keeps it: a point equal to the one before is
    // left out.
    thread_local std::vector<QPoint> path;
    path.clear();
    for (const QPoint& p : points) {
        const QPoint at = p + offset;
        if (path.empty() || path.back() != at)
            path.push_back(at);
    }
    if (path.size() < 2)
        return false;
    ThinLineTracer tracer(device);
    if (path.front() == path.back())
        tracer.BeginClosedPath(QPointF(path[path.size() - 2]), QPointF(path.back()));
    else
        tracer.BeginOpenPath();
    ThinRun run;
    for (std::size_t i = 1; i < path.size(); ++i)
        if (tracer.Piece(path[i - 1], path[i], run))
            put(run);
    return true;
}

} // namespace platform
