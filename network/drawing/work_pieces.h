// The pieces DrawWork splits each work into, kept from one paint to the
// next: the crossing search that cuts the solid pieces and places the
// jump-over arcs is the dearest part of a repaint and gives the same result
// as long as nothing it reads has changed.
//
// A work's pieces follow from its shortened line, the columns of its
// earliest start and finish, whether it is a dummy, has an interval or is
// critical (which decides the drawing order), the idle columns, and the
// same of the works drawn before it. Every ordered drawing of the works
// compares these inputs of every work with the ones the kept pieces were
// made from, and drops all kept pieces when any differs, so no edit can
// leave a stale piece.
#pragma once

#include "network/drawing/network_add_draw.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace network {

// What a work's pieces are made from.
struct WorkPieceInputs {
    TPointList shortened;
    int finishX = 0;
    int startX = 0;
    bool dummy = false;
    bool interval = false;
    bool critical = false;
    friend bool operator==(const WorkPieceInputs&, const WorkPieceInputs&) = default;
};

// The pieces of one work in one block, as a repaint reads them one after
// the other: the wave, dotted and solid pieces (pairs of ends, the solid
// ones already cut at the crossings), then the crossings, each its point
// followed by its kind (1 on a vertical piece) as x; and whether the work
// ends in an arrowhead.
struct WorkPieces {
    bool known = false;
    bool arrow = false;
    // Where the dotted pieces, the solid pieces and the crossings start.
    std::uint32_t dotted = 0;
    std::uint32_t solid = 0;
    std::uint32_t crossings = 0;
    TPointList points;

    void Keep(const TPointList& wave, const TPointList& dotted, const TPointList& solid,
              const TPointList& crossings, const std::vector<int>& kinds);
    std::span<const QPoint> Wave() const { return {points.data(), dotted}; }
    std::span<const QPoint> Dotted() const { return {points.data() + dotted, solid - dotted}; }
    std::span<const QPoint> Solid() const { return {points.data() + solid, crossings - solid}; }
    // The crossings' points and kinds in turn.
    std::span<const QPoint> Crossings() const { return {points.data() + crossings, points.size() - crossings}; }
};

// The duration text of a work and the two values it shows.
struct KeptValueText {
    bool known = false;
    float continueTime = 0.0f;
    float diapause = 0.0f;
    QString text;
};

// What the canvas keeps of a work's name, measured in the text box and
// drawn in a box that may be wider, and of its duration text (see
// platform::TextMemo).
struct WorkTextMemos {
    platform::TextMemo measuredName;
    platform::TextMemo name;
    platform::TextMemo value;
};

struct TVYRNetworkAddDraw::PieceCache {
    std::vector<TOffsetColumn> columns;
    std::vector<WorkPieceInputs> inputs;
    std::vector<WorkPieces> pieces;
    std::vector<KeptValueText> values;
    std::vector<WorkTextMemos> texts;
    // What the canvas keeps of each node's number.
    std::vector<platform::TextMemo> numbers;
};

} // namespace network
