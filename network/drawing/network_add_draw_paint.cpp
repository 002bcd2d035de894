/*
 * Paints a network diagram, in which works are drawn as polylines between numbered node circles,
 * onto a canvas. It keeps a paint pass that caches each work's geometry, spatial grids, split
 * pieces and text layouts from one paint to the next. BeginPaintPass and EndPaintPass nest by
 * depth. The outermost begin either keeps the previous pass, when KeyStays finds every drawing
 * input unchanged, or marks its caches for rebuilding; the outermost end stores the pass for the
 * next paint. Within a pass, Geometry bends, offsets and shortens each polyline once. DrawWorks
 * orders works critical first, and KeptPieces splits each line into wave, dotted and solid pieces,
 * cutting jump-arc gaps where it crosses works ranked before it. On the control's own canvas,
 * grids of paint boxes and node circles limit drawing to what can reach the clip area; outside a
 * pass every method recomputes what it needs from the work and its nodes.
 */
#include "network/drawing/network_add_draw.h"

#include "network/drawing/paint_pass.h"
#include "network/drawing/work_pieces.h"
#include "platform/numbers.h"
#include "platform/prefetch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace network {

namespace {

// A rectangle given by its left, top, right and bottom edges, right and
// bottom outside it (as the canvas's figures take them).
QRect Ltrb(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    // QRect's right() and bottom() are inclusive, so the exclusive edges are stepped back by one;
    // for coordinates ScreenCoordinate passes unchanged, Ltrb(0, 0, 10, 5) is a rect 10 wide and 5
    // high, and equal top and bottom give a height of 0.
    return QRect(QPoint(ScreenCoordinate(left), ScreenCoordinate(top)),
                 QPoint(ScreenCoordinate(right) - 1, ScreenCoordinate(bottom) - 1));
}

// The exclusive right edge, one past QRect::right(); for an inverted rect it is still left plus
// the (negative) width.
int RightEdge(const QRect& rect) { return rect.left() + rect.width(); }
int BottomEdge(const QRect& rect) { return rect.top() + rect.height(); }

// A zero-length piece has equal x and so also counts as vertical.
bool IsVerticalPiece(QPoint a, QPoint b) { return a.x() == b.x(); }

// The radius of a jump-over arc, and how far past it the arc's pixels can
// lie (its box is moved by two pixels off the crossing, and the pen).
constexpr int kJumpArcRadius = 5;
constexpr int kArcMargin = 4;
// The most characters of a node's number.
constexpr std::int64_t kMostNumberCharacters = 11;
// How far a wavy line's pixels lie from its row: its amplitude and pen.
constexpr int kWaveMargin = 3;

// Whether the box of segment a-b grown by margin meets rect.
bool SegmentMeets(QPoint a, QPoint b, std::int64_t margin, const QRect& rect)
{
    // The sums are done in 64 bits so that a margin added near the int limits cannot overflow;
    // rect's right and bottom are inclusive, so a box that only touches the rect still meets it.
    // For example, segment (0,0)-(10,0) with margin 2 meets a rect whose left is 12.
    return std::int64_t{std::min(a.x(), b.x())} - margin <= rect.right()
           && std::int64_t{std::max(a.x(), b.x())} + margin >= rect.left()
           && std::int64_t{std::min(a.y(), b.y())} - margin <= rect.bottom()
           && std::int64_t{std::max(a.y(), b.y())} + margin >= rect.top();
}

// True when every character of text is one whose glyph is at most a
// full-width character wide (letters, digits, punctuation, CJK), so that
// the text's width is bounded by its length.
bool HasCommonGlyphs(const QString& text)
{
    // An empty text passes, because all_of over an empty range is true.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x0600 || (u >= 0x2000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

// Leaves font set on the canvas; callers that draw text afterwards set their own font again. w is
// the width of a CJK glyph, h the height of a digit, and most twice the largest of those sizes and
// the widths of W and @, which serves as a per-character bound elsewhere.
WorkTextMetrics MeasureText(platform::Canvas& canvas, const platform::TFont& font)
{
    canvas.Font = font;
    WorkTextMetrics metrics;
    metrics.w = canvas.TextWidth(QStringLiteral("国"));
    metrics.h = canvas.TextHeight(QStringLiteral("8"));
    metrics.most = 2 * std::max({metrics.w, canvas.TextWidth(QStringLiteral("W")), canvas.TextWidth(QStringLiteral("@")),
                                 canvas.TextHeight(QStringLiteral("国"))});
    return metrics;
}

// The text box of a work: its first horizontal stretch, kept clear of the
// node circles and of the bend lines. A work drawn as a single vertical
// line has none; its texts then sit right of the line at its middle, in a
// box as wide as the node circle.
QRect WorkTextRect(const TPointList& p, int radius, int bendWidth)
{
    // k is 1 when the first segment is vertical, so the box goes on the second segment, the first
    // horizontal stretch.
    const int k = p[0].x() == p[1].x() ? 1 : 0;
    // Only a lone vertical segment (k is 1 with two points) falls through to the box beside the
    // line.
    if (k == 0 || p.size() > 2) {
        const std::size_t next = std::size_t(k) + 1;
        // A stretch that starts at a bend keeps clear of the bend line's width, and one that
        // starts at the node keeps clear of the circle's radius.
        const std::int64_t left = std::int64_t{p[std::size_t(k)].x()} + (k == 1 ? bendWidth : radius);
        // The stretch ends at a node only when next is the last point. For example, points
        // (0,0),(100,0) with radius 10 give Ltrb(10, 0, 90, 0), a box 80 wide and 0 high on the
        // row.
        const std::int64_t right = std::int64_t{p[next].x()} - (next + 1 == p.size() ? radius : bendWidth);
        return Ltrb(left, p[std::size_t(k)].y(), right, p[next].y());
    }
    // A box 2 * radius wide, starting bendWidth right of the line, at the middle height between
    // the two nodes.
    const std::int64_t left = std::int64_t{p[0].x()} + bendWidth;
    const std::int64_t middle = (std::int64_t{p[0].y()} + p[1].y()) / 2;
    return Ltrb(left, middle, left + 2 * std::int64_t{radius}, middle);
}

} // namespace

// Nested begins only count. Only the outermost sets the pass up, so DrawWorks and DrawNodes share
// the pass that PaintNetwork opened.
void TVYRNetworkAddDraw::BeginPaintPass()
{
    // The post-increment lets the call that takes the depth from 0 to 1 set the pass up; every
    // deeper call returns at once.
    if (m_passDepth++ > 0)
        return;
    // Reusing the kept pass keeps its geometry, grids and pieces for the key check below; a fresh
    // pass starts with none.
    m_pass = m_keptPass ? std::move(m_keptPass) : std::make_unique<PaintPass>();
    PaintPass& pass = *m_pass;
    // These flags are per pass even when the key stays. makingRank -1 means no kept pieces are
    // being made, and the works' font metrics are measured again on the next request.
    pass.ordered = false;
    pass.makingRank = -1;
    pass.metricsKnown = false;
    // When every input in the key is unchanged, the geometry, handle list, grids and node
    // positions of the kept pass remain in use as they are.
    if (KeyStays()) {
        // The handles follow the kept polylines, as they followed the
        // polylines when these were made.
        for (const int i : pass.handled)
            ShowHandles(pass.works[std::size_t(i)].handlePoints, *Works().Items(i));
        return;
    }
    // The vector follows the current work count, and clearing known makes Geometry recompute each
    // work lazily on first use.
    pass.works.resize(std::size_t(Works().Count()));
    for (WorkGeometry& geometry : pass.works) {
        geometry.known = false;
        geometry.solidKnown = false;
        geometry.boxKnown = false;
    }
    // The handle list is rebuilt as Geometry meets selected works, and each grid and the piece
    // check are rebuilt on their next use.
    pass.handled.clear();
    pass.gridBuilt = false;
    pass.piecesChecked = false;
    pass.boxesBuilt = false;
    pass.nodesBuilt = false;
}

// An end without a matching begin, at depth 0, does nothing. When the depth returns to 0, m_pass
// becomes null, so the methods below take their recompute-everything branches until the next
// begin.
void TVYRNetworkAddDraw::EndPaintPass()
{
    if (m_passDepth > 0 && --m_passDepth == 0)
        m_keptPass = std::move(m_pass);
}

// Compares every input that decides the drawing with the copy stored in the previous pass, storing
// the new values as it goes. It returns true only when a previous key existed and every part
// matched.
bool TVYRNetworkAddDraw::KeyStays()
{
    PaintPass& pass = *m_pass;
    DrawingKey& key = pass.key;
    // On the first pass keyKnown is false, so the result is false whatever the comparisons find.
    bool same = pass.keyKnown;
    pass.keyKnown = true;
    // Only operator== is needed from each key type. A mismatch overwrites the kept copy, so the
    // next pass compares against this one.
    const auto keep = [&same](auto& kept, const auto& now) {
        if (!(kept == now)) {
            kept = now;
            same = false;
        }
    };
    // Bit for bit, so that a time that is not a number compares equal to
    // itself.
    const auto keepTimes = [&same](std::vector<float>& kept, const std::vector<float>& now) {
        // Sizes are compared first, so memcmp reads only within both buffers, and an empty vector
        // is never passed to memcmp.
        if (kept.size() != now.size()
            || (!now.empty() && std::memcmp(kept.data(), now.data(), now.size() * sizeof(float)) != 0)) {
            kept = now;
            same = false;
        }
    };
    // Every keep call runs, even after a mismatch, so that each kept value is brought up to date
    // before the next pass.
    keep(key.works, Works().ChangeRevision());
    keep(key.nodes, Nodes().ChangeRevision());
    keep(key.offsetPoints, OffsetPointsRevision());
    keepTimes(key.earliest, EarliestTimes());
    keepTimes(key.latest, LatestTimes());
    keep(key.columns, m_offsetColumns);
    keep(key.startJinDu, m_startJinDu);
    keep(key.smallWidth, m_smallWidth);
    keep(key.smallDate, m_smallDate);
    keep(key.smallLineSpace, m_smallLineSpace);
    keep(key.topLineID, m_topLineID);
    keep(key.topLinePosition, m_topLinePosition);
    keep(key.exporting, m_exporting);
    return same;
}

bool TVYRNetworkAddDraw::HasBothNodes(const TWorkItem& work) const
{
    // Both end nodes are looked up by their new IDs; a work missing either one has no line.
    return Nodes().FindByNewID(work.PriorNode()) && Nodes().FindByNewID(work.NextNode());
}

void TVYRNetworkAddDraw::Paint() { PaintNetwork(); }

// Does nothing without a control canvas.
void TVYRNetworkAddDraw::PaintNetwork()
{
    if (!m_canvas)
        return;
    // The node circles are filled with the control's colour, also after
    // rows drawn with a clear brush.
    m_canvas->Brush = platform::TBrush{m_color, platform::TBrushStyle::bsSolid};
    // This outer begin makes DrawWorks and DrawNodes share one pass; their own begin calls only
    // nest inside it.
    BeginPaintPass();
    const QPoint origin = GetOrigin();
    DrawWorks(*m_canvas, origin);
    DrawNodes(*m_canvas, origin);
    EndPaintPass();
}

void TVYRNetworkAddDraw::DrawWorks(platform::Canvas& canvas, QPoint origin)
{
    // Opens a pass of its own when called outside PaintNetwork, for example when painting onto
    // another canvas.
    BeginPaintPass();
    TWorks& works = Works();
    // The earlier value is restored at the end, so a call nested inside an ordered draw does not
    // clear the flag for its caller.
    const bool ordered = m_pass->ordered;
    // The kept-piece inputs are checked once per pass, and not from inside an ordered draw that
    // has already checked them.
    if (!ordered && !m_pass->piecesChecked) {
        CheckKeptPieces();
        m_pass->piecesChecked = true;
    }
    // While ordered is set, KeptPieces builds and returns cached pieces. Their crossings then
    // follow the rank order that CheckKeptPieces laid down, which matches the drawing order built
    // below.
    m_pass->ordered = true;
    // The kept inputs hold every work's critical flag as of now. On the
    // screen only the works whose paint boxes meet the clip area are
    // looked at; their kept pieces cross the works drawn before them by
    // their places in the order.
    const std::vector<WorkPieceInputs>& inputs = m_pieces->inputs;
    // The control's own canvas counts as the screen. Any other canvas, such as one for printing or
    // export, gets every work drawn without culling.
    const bool screen = &canvas == m_canvas;
    std::optional<ScreenClipKept> kept;
    if (screen)
        kept.emplace(m_pass->screenClip, canvas);
    // screenClip is read only after the ScreenClipKept on it has been made. Subtracting origin
    // moves the clip into network coordinates, where the paint boxes live.
    const std::vector<int>* shown = screen ? &ShownWorks(canvas, m_pass->screenClip->translated(-origin)) : nullptr;
    std::vector<int>& order = m_pass->drawOrder;
    order.clear();
    // Critical works go first and the rest after, matching the ranks, so that each work's gaps are
    // cut for the works drawn before it.
    for (const bool critical : {true, false}) {
        if (shown) {
            for (const int i : *shown)
                if (inputs[std::size_t(i)].critical == critical)
                    order.push_back(i);
        } else {
            // Off the screen every work is drawn, still in critical-first order.
            for (int i = 0; i < works.Count(); ++i)
                if (inputs[std::size_t(i)].critical == critical)
                    order.push_back(i);
        }
    }
    // Each work's item, geometry, pieces and text memos lie in blocks of
    // their own, far outside the cache in a large network: they are asked
    // for some works ahead, and what they point to (the points, the texts
    // and their layouts) a few works later.
    constexpr std::size_t WorkAhead = 8;
    constexpr std::size_t PointsAhead = 4;
    // The prefetches are only hints and change nothing that is drawn. The bounds checks keep the
    // look-ahead inside the order.
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + WorkAhead < order.size())
            PrefetchWork(order[k + WorkAhead]);
        if (k + PointsAhead < order.size())
            PrefetchWorkData(order[k + PointsAhead]);
        const int i = order[k];
        DrawWorkOf(canvas, *works.Items(i), origin, inputs[std::size_t(i)].critical);
    }
    // Ends the ScreenClipKept before the drawn flags are set and the pass is closed.
    kept.reset();
    // Every work is flagged drawn, including those culled off screen, because outside a pass
    // CrossingCandidates takes only works with the flag set.
    for (int i = 0; i < works.Count(); ++i)
        works.Items(i)->SetDrawn(true);
    m_pass->ordered = ordered;
    EndPaintPass();
}

// Each cache is checked against its own size, because the geometry and piece vectors can be
// shorter than the work list, or absent.
void TVYRNetworkAddDraw::PrefetchWork(int index) const
{
    const std::size_t i = std::size_t(index);
    platform::PrefetchBytes(Works().Items(index), sizeof(TWorkItem));
    if (i < m_pass->works.size())
        platform::PrefetchBytes(&m_pass->works[i], sizeof(WorkGeometry));
    if (!m_pieces)
        return;
    if (i < m_pieces->pieces.size())
        platform::PrefetchBytes(&m_pieces->pieces[i], sizeof(WorkPieces));
    if (i < m_pieces->values.size())
        platform::PrefetchBytes(&m_pieces->values[i], sizeof(KeptValueText));
    if (i < m_pieces->texts.size())
        platform::PrefetchBytes(&m_pieces->texts[i], sizeof(WorkTextMemos));
}

// __builtin_prefetch is a GCC/Clang hint that never faults, so a stale or null pointer only wastes
// the hint.
void TVYRNetworkAddDraw::PrefetchWorkData(int index) const
{
    const std::size_t i = std::size_t(index);
    __builtin_prefetch(Works().Items(index)->Caption().constData());
    if (i < m_pass->works.size())
        __builtin_prefetch(m_pass->works[i].shortened.data());
    if (!m_pieces)
        return;
    if (i < m_pieces->pieces.size())
        __builtin_prefetch(m_pieces->pieces[i].points.data());
    if (i < m_pieces->values.size())
        __builtin_prefetch(m_pieces->values[i].text.constData());
    if (i < m_pieces->texts.size())
        for (const platform::TextMemo* memo :
             {&m_pieces->texts[i].measuredName, &m_pieces->texts[i].name, &m_pieces->texts[i].value}) {
            __builtin_prefetch(memo->Layout);
            __builtin_prefetch(memo->Text.constData());
        }
}

// Builds a grid of paint boxes once per pass, and again whenever the works' font metrics differ
// from those the boxes were built with, since the boxes depend on text size. It returns the works
// whose boxes meet clip.
const std::vector<int>& TVYRNetworkAddDraw::ShownWorks(platform::Canvas& canvas, const QRect& clip)
{
    PaintPass& pass = *m_pass;
    const WorkTextMetrics metrics = WorksFontMetrics(canvas);
    if (!pass.boxesBuilt || !(pass.boxMetrics == metrics)) {
        pass.boxesBuilt = true;
        pass.boxMetrics = metrics;
        TWorks& works = Works();
        // Paint boxes reach well past their lines: 256-pixel cells.
        pass.boxGrid = WorkGrid(works.Count(), 8);
        // A work with a font of its own is measured on each canvas anew.
        const QRect everywhere(QPoint(-kScreenLimit, -kScreenLimit), QPoint(kScreenLimit, kScreenLimit));
        for (int i = 0; i < works.Count(); ++i) {
            TWorkItem& work = *works.Items(i);
            WorkGeometry& geometry = Geometry(work);
            geometry.boxKnown = false;
            // Works without a line go into no grid, so on the screen they are never returned.
            if (geometry.polyline.size() < 2)
                continue;
            // Only works using the parent font get a real box here. The rest go in with the
            // everywhere box, so they are always returned and then tested by WorkMayShow on the
            // canvas in hand.
            if (work.ParentFont()) {
                geometry.box = PaintBox(canvas, work, geometry);
                geometry.boxKnown = true;
            }
            pass.boxGrid.Insert(i, geometry.boxKnown ? geometry.box : everywhere);
        }
    }
    // Query refills pass.shown, so the returned reference holds its contents only until the next
    // query.
    pass.boxGrid.Query(clip, pass.shown);
    return pass.shown;
}

// Off the screen, every node is drawn in list order. On the screen, a grid of node boxes built
// once per pass picks the nodes near the clip area.
void TVYRNetworkAddDraw::DrawNodes(platform::Canvas& canvas, QPoint origin)
{
    // Every node circle is outlined with a solid one-pixel pen, whatever the works left on the
    // canvas.
    canvas.Pen.Width = 1;
    canvas.Pen.Style = platform::TPenStyle::psSolid;
    // Any canvas other than the control's own takes every node.
    if (&canvas != m_canvas) {
        // As for the works (see DrawWorks): each node's item is asked for
        // some nodes ahead, its number's memo and text a few nodes later.
        constexpr int NodeAhead = 8;
        constexpr int NumberAhead = 4;
        const int count = Nodes().Count();
        for (int i = 0; i < count; ++i) {
            if (i + NodeAhead < count)
                platform::PrefetchBytes(Nodes().Items(i + NodeAhead), sizeof(TNodeItem));
            if (m_pieces && std::size_t(i + NumberAhead) < m_pieces->numbers.size()) {
                const platform::TextMemo& memo = m_pieces->numbers[std::size_t(i + NumberAhead)];
                __builtin_prefetch(memo.Text.constData());
                __builtin_prefetch(memo.Image);
            }
            DrawNode(canvas, *Nodes().Items(i), origin);
        }
        return;
    }
    // On the screen only the nodes whose circles, numbers or flag meet the
    // clip area. A number is centred on its circle: the grid of circles is
    // asked for the clip area grown by half the widest number and its
    // height.
    BeginPaintPass();
    PaintPass& pass = *m_pass;
    if (!pass.nodesBuilt) {
        pass.nodesBuilt = true;
        pass.nodeGrid = WorkGrid(Nodes().Count());
        pass.nodePositions.resize(std::size_t(Nodes().Count()));
        // Taking the absolute radius keeps the boxes from being inverted whatever the sign of the
        // setting.
        const std::int64_t r = std::llabs(std::int64_t{ScreenCoordinate(Nodes().Radii())});
        for (int i = 0; i < Nodes().Count(); ++i) {
            const QPoint p = GetNodePosition(Nodes().Items(i));
            pass.nodePositions[std::size_t(i)] = p;
            // The flag of the last node reaches four radii from its centre.
            const std::int64_t reach = i == Nodes().Count() - 1 ? 4 * r : r;
            // The +1 is needed because Ltrb's right and bottom are exclusive, so the box still
            // covers p.x() + reach.
            pass.nodeGrid.Insert(i, Ltrb(p.x() - reach, p.y() - reach, p.x() + reach + 1, p.y() + reach + 1));
        }
    }
    {
        const ScreenClipKept kept(pass.screenClip, canvas);
        const QRect clip = pass.screenClip->translated(-origin);
        // Measuring with the node font also leaves that font on the canvas.
        const WorkTextMetrics numbers = MeasureText(canvas, Nodes().Font());
        // For example, with most = 20 and h = 12, wide is 11 * 20 / 2 + 12 + 1 = 123 and high is
        // 21.
        const std::int64_t wide = kMostNumberCharacters * std::int64_t{numbers.most} / 2 + numbers.h + 1;
        const std::int64_t high = std::int64_t{numbers.most} + 1;
        pass.nodeGrid.Query(Ltrb(std::int64_t{clip.left()} - wide, std::int64_t{clip.top()} - high,
                                 std::int64_t{clip.left()} + clip.width() + wide,
                                 std::int64_t{clip.top()} + clip.height() + high),
                            pass.found);
        // The node positions cached with the grid are drawn, which saves looking each position up
        // again.
        for (const int i : pass.found)
            DrawNodeAt(canvas, *Nodes().Items(i), origin, pass.nodePositions[std::size_t(i)]);
    }
    EndPaintPass();
}

// Redraws one node at once on the control canvas, with the brush set to the control's colour.
void TVYRNetworkAddDraw::NodeSelectChanged(TNodeItem* node)
{
    if (!m_canvas || !node)
        return;
    m_canvas->Brush.Color = m_color;
    DrawNode(*m_canvas, *node, GetOrigin());
}

// Clearing every drawn flag means a redraw outside a paint pass finds no crossing candidates, so
// the selected work is drawn without jump gaps.
void TVYRNetworkAddDraw::WorkSelectChanged(TWorkItem* work)
{
    for (int i = 0; i < Works().Count(); ++i)
        Works().Items(i)->SetDrawn(false);
    if (!m_canvas || !work)
        return;
    m_canvas->Brush.Color = m_color;
    DrawWork(*m_canvas, *work, GetOrigin());
}

platform::TColor TVYRNetworkAddDraw::GetWorkColor(const TWorkItem& work) const
{
    return WorkColor(IsKeyWork(work));
}

int TVYRNetworkAddDraw::GetWorkPenWidth(const TWorkItem& work) const
{
    return WorkPenWidth(IsKeyWork(work));
}

// Critical works take the key line colour and width, and the rest the plain ones.
platform::TColor TVYRNetworkAddDraw::WorkColor(bool critical) const
{
    return critical ? Works().KeyLineColor() : Works().LineColor();
}

int TVYRNetworkAddDraw::WorkPenWidth(bool critical) const
{
    return critical ? Works().KeyLineWidth() : Works().LineWidth();
}

TPointList TVYRNetworkAddDraw::ComputeWorkPolyline(TWorkItem& work)
{
    TPointList points;
    FillWorkPolyline(work, points);
    return points;
}

// Handles are shown only when both nodes exist, the work is selected and no export is running.
// They get the points before the line offset is applied.
void TVYRNetworkAddDraw::FillWorkPolyline(TWorkItem& work, TPointList& points)
{
    if (BendWorkPolyline(work, points) && work.Selected() && !m_exporting)
        ShowHandles(points, work);
    ApplyLineOffset(points);
}

// Returns false with an empty list when the start node is missing, or with only the start point
// when the end node is missing.
bool TVYRNetworkAddDraw::BendWorkPolyline(TWorkItem& work, TPointList& points)
{
    const TNodeItem* start = Nodes().FindByNewID(work.PriorNode());
    if (!start) {
        points.clear();
        return false;
    }
    const QPoint p0 = GetNodePosition(start);
    const TNodeItem* end = Nodes().FindByNewID(work.NextNode());
    if (!end) {
        points.assign({p0});
        return false;
    }
    const QPoint p1 = GetNodePosition(end);
    const std::int64_t rowStep = m_smallLineSpace;
    // The bend row is Offset rows of m_smallLineSpace from the start's row. For example, a start y
    // of 100, Offset 2 and a step of 30 give a row at 160.
    const int bendRow = ScreenCoordinate(p0.y() + work.Offset() * rowStep);
    // A nonzero offset whose row differs from the end's row gives four points: down to the bend
    // row, across it, then to the end.
    if (work.Offset() != 0 && bendRow != p1.y()) {
        points = {p0, QPoint(p0.x(), bendRow), QPoint(p1.x(), bendRow), p1};
    } else if (p0.x() != p1.x() && p0.y() != p1.y()) {
        // A diagonal dummy work bends at the height midway between its nodes, giving four points.
        if (work.IsVirtual()) {
            const int middle = int((std::int64_t{p0.y()} + p1.y()) / 2);
            points = {p0, QPoint(p0.x(), middle), QPoint(p1.x(), middle), p1};
        } else {
            // With HorizontalLine set, the corner lies at the start's x, so the line runs
            // vertically first and then horizontally; otherwise it runs horizontally first.
            points = {p0, work.HorizontalLine() ? QPoint(p0.x(), p1.y()) : QPoint(p1.x(), p0.y()), p1};
        }
    } else {
        // Nodes on one row or one column, or an offset row that equals the end's row while the
        // nodes are aligned, give a straight line.
        points = {p0, p1};
    }
    return true;
}

// Only bent lines (three or more points) are moved. A vertical first segment shifts right by the
// offset and a vertical last segment shifts left. For example, a shift of 3 turns
// (50,0),(50,40),(120,40),(120,80) into (53,0),(53,40),(117,40),(117,80).
void TVYRNetworkAddDraw::ApplyLineOffset(TPointList& points) const
{
    if (points.size() > 2) {
        const int shift = ScreenCoordinate(Works().LineOffset());
        if (points[0].x() == points[1].x()) {
            points[0].rx() = ScreenCoordinate(std::int64_t{points[0].x()} + shift);
            points[1].rx() = ScreenCoordinate(std::int64_t{points[1].x()} + shift);
        }
        const std::size_t n = points.size();
        if (points[n - 2].x() == points[n - 1].x()) {
            points[n - 2].rx() = ScreenCoordinate(std::int64_t{points[n - 2].x()} - shift);
            points[n - 1].rx() = ScreenCoordinate(std::int64_t{points[n - 1].x()} - shift);
        }
    }
}

// Computes a work's geometry on first request in a pass and keeps it. The vector grows when a
// work's index lies past it, as happens for a work added after the pass began.
TVYRNetworkAddDraw::WorkGeometry& TVYRNetworkAddDraw::Geometry(TWorkItem& work)
{
    const std::size_t index = std::size_t(work.Index());
    if (index >= m_pass->works.size())
        m_pass->works.resize(index + 1);
    WorkGeometry& geometry = m_pass->works[index];
    if (!geometry.known) {
        geometry.known = true;
        // The same condition as in FillWorkPolyline. The index is recorded so that a later pass
        // whose key stays can show these handles again from handlePoints.
        if (BendWorkPolyline(work, geometry.polyline) && work.Selected() && !m_exporting) {
            geometry.handlePoints = geometry.polyline;
            m_pass->handled.push_back(int(index));
            ShowHandles(geometry.polyline, work);
        }
        ApplyLineOffset(geometry.polyline);
        FinishGeometry(geometry);
    }
    return geometry;
}

// The text box is taken from the unshortened polyline, and the bounds from the shortened one. A
// line of fewer than two points is marked not drawn and gets nothing else.
void TVYRNetworkAddDraw::FinishGeometry(WorkGeometry& geometry) const
{
    const TPointList& p = geometry.polyline;
    geometry.shortened = p;
    geometry.drawn = p.size() >= 2;
    if (!geometry.drawn)
        return;
    ShortenPolyline(geometry.shortened);
    geometry.bounds = PolylineBounds(geometry.shortened);
    geometry.direction = ArrowDirection(p);
    geometry.end = p.back();
    geometry.textRect = WorkTextRect(p, ScreenCoordinate(Nodes().Radii()), ScreenCoordinate(Works().KeyLineWidth()));
}

TPointList TVYRNetworkAddDraw::GetWorkPolyline(TWorkItem& work)
{
    if (m_pass)
        return Geometry(work).polyline;
    return ComputeWorkPolyline(work);
}

// The direction of the last segment: 0 rightwards, 1 leftwards, 2 downwards and 3 upwards. Lines
// of fewer than two points give 0.
int TVYRNetworkAddDraw::ArrowDirection(const TPointList& polyline)
{
    if (polyline.size() < 2)
        return 0;
    const QPoint a = polyline[polyline.size() - 2];
    const QPoint b = polyline.back();
    // A segment with equal y, including a zero-length one, counts as horizontal; it is leftwards
    // only when the end's x is smaller.
    if (a.y() == b.y())
        return b.x() < a.x() ? 1 : 0;
    return a.y() < b.y() ? 2 : 3;
}

// Moves the start out of its node circle by the radius, and pulls the end back by the arrow width
// plus the radius, so the arrowhead ends at the circle.
void TVYRNetworkAddDraw::ShortenPolyline(TPointList& polyline) const
{
    if (polyline.size() < 2)
        return;
    // The direction is taken before the start is moved, from the full line.
    const int direction = ArrowDirection(polyline);
    const std::int64_t radius = ScreenCoordinate(Nodes().Radii());
    QPoint& first = polyline[0];
    const QPoint second = polyline[1];
    // A vertical first segment moves the start along y toward the second point; a zero-length one
    // is left as it is.
    if (first.x() == second.x()) {
        if (second.y() != first.y())
            first.ry() = ScreenCoordinate(first.y() + (second.y() > first.y() ? radius : -radius));
    } else {
        first.rx() = ScreenCoordinate(first.x() + (second.x() > first.x() ? radius : -radius));
    }
    // back is the arrow width plus the node radius, the distance the end is pulled back along the
    // last segment.
    const std::int64_t back = std::int64_t{ScreenCoordinate(Works().ArrowWidth())} + radius;
    QPoint& last = polyline.back();
    const QPoint before = polyline[polyline.size() - 2];
    switch (direction) {
    // The clamp stops the end at the previous point. For example, an end at (200,50) with back 18
    // becomes (182,50), but with the previous point at (190,50) it stops there.
    case 0: last.rx() = int(std::max<std::int64_t>(last.x() - back, before.x())); break;
    case 1: last.rx() = int(std::min<std::int64_t>(last.x() + back, before.x())); break;
    case 2: last.ry() = int(std::max<std::int64_t>(last.y() - back, before.y())); break;
    default: last.ry() = int(std::min<std::int64_t>(last.y() + back, before.y())); break;
    }
}

// Fills each list with point pairs, one pair per segment. Vertical pieces are solid. Horizontal
// pieces are dotted before the start of an interval or inside an offset column, solid up to the
// earliest finish, and wavy after it. noGaps keeps only the solid part that reaches the finish and
// skips column cutting.
void TVYRNetworkAddDraw::SplitWorkPolyline(const TWorkItem& work, const TPointList& polyline, TPointList& wave,
                                           TPointList& dotted, TPointList& solid, bool noGaps) const
{
    wave.clear();
    dotted.clear();
    solid.clear();
    if (polyline.size() < 2)
        return;
    const auto add = [](TPointList& list, QPoint a, QPoint b) { list.insert(list.end(), {a, b}); };
    // Every segment of a dummy work is dotted.
    if (work.IsVirtual()) {
        for (std::size_t i = 0; i + 1 < polyline.size(); ++i)
            add(dotted, polyline[i], polyline[i + 1]);
        return;
    }
    // The x of the work's earliest finish, where solid changes to wave.
    const int finishX = TimeToX(ShiftTime(GetWorkEarliestFinish(work), true));
    const bool interval = work.Diapause() > 0.0f;
    const int startX = interval ? TimeToX(ShiftTime(GetWorkEarliestStart(work), true)) : 0;
    bool pastFinish = false;
    // Once one piece has passed the finish, every later horizontal piece is wave. With noGaps a
    // piece that straddles the finish keeps its solid part, drops the rest and does not set
    // pastFinish.
    const auto splitAtFinish = [&](QPoint a, QPoint b) {
        if (pastFinish) {
            add(wave, a, b);
        } else if (b.x() <= finishX) {
            add(solid, a, b);
        } else if (a.x() < finishX) {
            const QPoint finish(finishX, a.y());
            add(solid, a, finish);
            if (!noGaps) {
                add(wave, finish, b);
                pastFinish = true;
            }
        } else {
            add(wave, a, b);
            pastFinish = true;
        }
    };
    TPointList pieces;
    TPointList rests;
    TPointList out;
    std::vector<std::size_t> meeting;
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        QPoint a = polyline[i];
        const QPoint b = polyline[i + 1];
        if (IsVerticalPiece(a, b)) {
            add(solid, a, b);
            continue;
        }
        // With a positive Diapause, the part of a horizontal piece left of the earliest start is
        // dotted, and the rest carries on from startX.
        if (interval && a.x() < startX) {
            if (b.x() <= startX) {
                add(dotted, a, b);
                continue;
            }
            const QPoint start(startX, a.y());
            add(dotted, a, start);
            a = start;
        }
        if (noGaps || m_offsetColumns.empty()) {
            splitAtFinish(a, b);
            continue;
        }
        // The piece is cut by each offset column its x range meets. Each column spans From to To
        // on this piece's row.
        pieces = {a, b};
        m_columnIndex.Meeting(std::min(a.x(), b.x()), std::max(a.x(), b.x()), meeting);
        for (const std::size_t c : meeting) {
            const TOffsetColumn& column = m_offsetColumns[c];
            const QPoint c1(column.From, a.y());
            const QPoint c2(column.To, a.y());
            rests.clear();
            for (std::size_t k = 0; k + 1 < pieces.size(); k += 2) {
                const QPoint p = pieces[k];
                const QPoint q = pieces[k + 1];
                // A false result or a single point is taken as no overlap, and an empty result as
                // the piece lying wholly inside the column, which is then dotted.
                if (!SegmentOverlap(p, q, c1, c2, out) || out.size() == 1) {
                    add(rests, p, q);
                } else if (out.empty()) {
                    add(dotted, p, q);
                } else if (out.size() == 2) {
                    QPoint lo = p;
                    QPoint hi = q;
                    OrderPoints(lo, hi);
                    if (out[0] == lo)
                        add(dotted, out[1], hi);
                    else
                        add(dotted, lo, out[0]);
                    add(rests, out[0], out[1]);
                } else {
                    add(dotted, out[1], out[2]);
                    add(rests, out[0], out[1]);
                    add(rests, out[2], out[3]);
                }
            }
            // What is left outside this column goes on to be cut by the next column.
            pieces.swap(rests);
        }
        // The pieces left after all columns are split at the finish like an uncut piece.
        for (std::size_t k = 0; k + 1 < pieces.size(); k += 2)
            splitAtFinish(pieces[k], pieces[k + 1]);
    }
}

// The split with noGaps is made once per work and pass; its wave and dotted parts are thrown away.
const TPointList& TVYRNetworkAddDraw::NoGapSolid(TWorkItem& work)
{
    WorkGeometry& geometry = Geometry(work);
    if (!geometry.solidKnown) {
        geometry.solidKnown = true;
        TPointList wave;
        TPointList dotted;
        SplitWorkPolyline(work, geometry.shortened, wave, dotted, geometry.noGapSolid, true);
    }
    return geometry.noGapSolid;
}

// Within a pass the cached pieces are used; outside one the line is rebuilt, shortened and split
// here.
void TVYRNetworkAddDraw::AppendNoGapSolid(TWorkItem& work, TPointList& out)
{
    if (m_pass) {
        const TPointList& pieces = NoGapSolid(work);
        out.insert(out.end(), pieces.begin(), pieces.end());
        return;
    }
    TPointList polyline = ComputeWorkPolyline(work);
    ShortenPolyline(polyline);
    TPointList wave;
    TPointList dotted;
    TPointList pieces;
    SplitWorkPolyline(work, polyline, wave, dotted, pieces, true);
    out.insert(out.end(), pieces.begin(), pieces.end());
}

// Compares each work's inputs to its kept pieces against the stored copy, then ranks the works
// critical first for the crossing order.
void TVYRNetworkAddDraw::CheckKeptPieces()
{
    if (!m_pieces)
        m_pieces = std::make_unique<PieceCache>();
    PieceCache& cache = *m_pieces;
    TWorks& works = Works();
    const std::size_t count = std::size_t(works.Count());
    // Another column set, or another work count, marks everything as changed.
    bool same = cache.columns == m_offsetColumns && cache.inputs.size() == count;
    if (!same) {
        cache.columns = m_offsetColumns;
        cache.inputs.resize(count);
    }
    WorkPieceInputs now;
    for (std::size_t i = 0; i < count; ++i) {
        TWorkItem& work = *works.Items(int(i));
        now.shortened = Geometry(work).shortened;
        now.dummy = work.IsVirtual();
        now.interval = work.Diapause() > 0.0f;
        now.critical = IsKeyWork(work);
        // The finish and start x only matter for drawn non-dummy works. They are zeroed otherwise,
        // so that changing times on those works does not force a rebuild.
        const bool drawn = now.shortened.size() >= 2 && !now.dummy;
        now.finishX = drawn ? TimeToX(ShiftTime(GetWorkEarliestFinish(work), true)) : 0;
        now.startX = drawn && now.interval ? TimeToX(ShiftTime(GetWorkEarliestStart(work), true)) : 0;
        // The swap stores the new inputs. The old ones land in now, which the next iteration
        // overwrites.
        if (!(cache.inputs[i] == now)) {
            std::swap(cache.inputs[i], now);
            same = false;
        }
    }
    // Any change clears every work's kept pieces, because each work's gaps depend on the lines of
    // the works ranked before it.
    if (!same) {
        cache.pieces.clear();
        cache.pieces.resize(count);
    }
    // The value and text memos are only resized, not cleared; KeptValueTextOf checks its own
    // inputs before using a kept value.
    cache.values.resize(count);
    cache.texts.resize(count);
    std::vector<int>& rank = m_pass->rank;
    rank.resize(count);
    int next = 0;
    // For example, works 0 to 3 with critical flags F, T, F, T get ranks 2, 0, 3, 1.
    for (const bool critical : {true, false})
        for (std::size_t i = 0; i < count; ++i)
            if (cache.inputs[i].critical == critical)
                rank[i] = next++;
}

// Stores all lists in one vector, with dotted, solid and crossings marking where each section
// begins; the wave section starts at 0.
void WorkPieces::Keep(const TPointList& wave, const TPointList& dottedPieces, const TPointList& solidPieces,
                      const TPointList& crossingPoints, const std::vector<int>& kinds)
{
    points.clear();
    points.reserve(wave.size() + dottedPieces.size() + solidPieces.size() + 2 * crossingPoints.size());
    points.insert(points.end(), wave.begin(), wave.end());
    dotted = std::uint32_t(points.size());
    points.insert(points.end(), dottedPieces.begin(), dottedPieces.end());
    solid = std::uint32_t(points.size());
    points.insert(points.end(), solidPieces.begin(), solidPieces.end());
    crossings = std::uint32_t(points.size());
    for (std::size_t i = 0; i < crossingPoints.size(); ++i)
        points.insert(points.end(), {crossingPoints[i], QPoint(kinds[i], 0)});
}

// Returns null outside an ordered draw, so callers make their pieces themselves.
const WorkPieces* TVYRNetworkAddDraw::KeptPieces(TWorkItem& work, const WorkGeometry& geometry)
{
    const std::size_t index = std::size_t(work.Index());
    if (!m_pass || !m_pass->ordered || !m_pieces || index >= m_pieces->pieces.size())
        return nullptr;
    WorkPieces& kept = m_pieces->pieces[index];
    if (!kept.known) {
        kept.known = true;
        // makingRank makes CrossingCandidates count exactly the works ranked before this one,
        // whatever has been drawn so far. The kept pieces therefore do not depend on which works
        // the clip let through.
        m_pass->makingRank = m_pass->rank[index];
        // A null reach cuts the whole line, so the kept pieces serve any later clip.
        MakePieces(work, geometry, nullptr, kept);
        m_pass->makingRank = -1;
    }
    return &kept;
}

// A non-null reach limits the crossing test to solid pieces whose bounds meet it; the others are
// kept uncut.
void TVYRNetworkAddDraw::MakePieces(TWorkItem& work, const WorkGeometry& geometry, const QRect* reach,
                                    WorkPieces& pieces)
{
    TPointList wave;
    TPointList dotted;
    TPointList solid;
    TPointList crossings;
    std::vector<int> kinds;
    SplitWorkPolyline(work, geometry.shortened, wave, dotted, solid, false);
    BuildCrossings(solid, crossings, kinds, reach);
    // The arrow is decided from the lists after crossing gaps are cut, before they are packed by
    // Keep.
    pieces.arrow = NeedArrowHead(solid, dotted, geometry.shortened.back(), wave);
    pieces.Keep(wave, dotted, solid, crossings, kinds);
}

// Outside a pass, every work flagged drawn is rebuilt and tested against bounds. Inside a pass, a
// segment grid built once answers for near, and each hit is then tested against bounds.
void TVYRNetworkAddDraw::CrossingCandidates(const QRect& bounds, const QRect& near, std::vector<TWorkItem*>& out)
{
    out.clear();
    TWorks& works = Works();
    if (!m_pass) {
        for (int i = 0; i < works.Count(); ++i) {
            TWorkItem& other = *works.Items(i);
            if (!other.Drawn())
                continue;
            TPointList polyline = ComputeWorkPolyline(other);
            if (polyline.size() < 2)
                continue;
            ShortenPolyline(polyline);
            if (RectsMeet(bounds, PolylineBounds(polyline)))
                out.push_back(&other);
        }
        return;
    }
    // Each segment of a shortened polyline goes into the grid with its own bounds, so a long bent
    // line is found only near its segments.
    if (!m_pass->gridBuilt) {
        m_pass->gridBuilt = true;
        m_pass->grid = WorkGrid(works.Count());
        for (int i = 0; i < works.Count(); ++i) {
            const TPointList& line = Geometry(*works.Items(i)).shortened;
            if (line.size() >= 2)
                for (std::size_t k = 0; k + 1 < line.size(); ++k)
                    m_pass->grid.Insert(i, PolylineBounds({line[k], line[k + 1]}));
        }
    }
    m_pass->grid.Query(near, m_pass->found);
    const int before = m_pass->makingRank;
    for (const int i : m_pass->found) {
        TWorkItem& other = *works.Items(i);
        // While kept pieces are being made, only works ranked before that work count as drawn;
        // otherwise the work's Drawn flag decides.
        const bool drawn = before >= 0 ? m_pass->rank[std::size_t(i)] < before : other.Drawn();
        if (drawn && RectsMeet(bounds, Geometry(other).bounds))
            out.push_back(&other);
    }
}

// Replaces solid with its pieces cut around every crossing with another work's no-gap solid line.
// Each crossing point and kind is appended to crossPoints and crossKinds.
void TVYRNetworkAddDraw::BuildCrossings(TPointList& solid, TPointList& crossPoints, std::vector<int>& crossKinds,
                                        const QRect* reach)
{
    if (solid.size() < 2)
        return;
    // Every drawn work whose bounds meet those of the whole solid line is
    // tested; in a paint pass only those with a line near the piece are
    // looked at, as no other can meet it.
    const QRect bounds = PolylineBounds(solid);
    std::vector<TWorkItem*> candidates;
    TPointList others;
    // Outside a pass the candidates are gathered once, for the whole solid line's bounds.
    if (!m_pass) {
        CrossingCandidates(bounds, bounds, candidates);
        for (TWorkItem* other : candidates)
            AppendNoGapSolid(*other, others);
    }
    TPointList result;
    TPointList working;
    TPointList next;
    TPointList out;
    const auto add = [](TPointList& list, QPoint a, QPoint b) {
        list.insert(list.end(), {a, b});
    };
    for (std::size_t s = 0; s + 1 < solid.size(); s += 2) {
        working = {solid[s], solid[s + 1]};
        // A piece whose bounds miss reach is kept whole and not tested.
        if (reach && !PolylineBounds(working).intersects(*reach)) {
            result.insert(result.end(), working.begin(), working.end());
            continue;
        }
        // Within a pass the candidates are gathered per piece, through the grid.
        if (m_pass) {
            CrossingCandidates(bounds, PolylineBounds(working), candidates);
            others.clear();
            for (TWorkItem* other : candidates)
                AppendNoGapSolid(*other, others);
        }
        // A segment whose bounds miss the piece's meets none of its parts.
        const QRect piece = PolylineBounds(working);
        // The loop stops once every part of the piece has been dropped.
        for (std::size_t o = 0; o + 1 < others.size() && !working.empty(); o += 2) {
            const QPoint o1 = others[o];
            const QPoint o2 = others[o + 1];
            if (std::max(o1.x(), o2.x()) < piece.left() || std::min(o1.x(), o2.x()) > piece.right()
                || std::max(o1.y(), o2.y()) < piece.top() || std::min(o1.y(), o2.y()) > piece.bottom())
                continue;
            next.clear();
            for (std::size_t k = 0; k + 1 < working.size(); k += 2) {
                const QPoint a = working[k];
                const QPoint b = working[k + 1];
                if (!SegmentOverlap(a, b, o1, o2, out)) {
                    add(next, a, b);
                    continue;
                }
                // An empty result drops the part, and results of two or four points keep their
                // pairs.
                if (out.empty())
                    continue;
                if (out.size() == 2) {
                    add(next, out[0], out[1]);
                    continue;
                }
                if (out.size() == 4) {
                    add(next, out[0], out[1]);
                    add(next, out[2], out[3]);
                    continue;
                }
                const QPoint x = out[0];
                // A meeting point at an end of either segment, such as a shared node or a T joint,
                // is not a crossing, so the part is kept whole.
                if (x == a || x == b || x == o1 || x == o2) {
                    add(next, a, b);
                    continue;
                }
                const bool vertical = IsVerticalPiece(a, b);
                crossPoints.push_back(x);
                crossKinds.push_back(vertical ? 1 : 0);
                // A gap of 5 pixels either side of x in the piece's own
                // direction; a rest that would run past the piece's end (a
                // crossing within 5 pixels of it) is empty and dropped.
                const int along = vertical ? x.y() : x.x();
                const int from = vertical ? a.y() : a.x();
                const int to = vertical ? b.y() : b.x();
                const int step = to > from ? 5 : -5;
                const auto at = [&](int v) { return vertical ? QPoint(x.x(), v) : QPoint(v, x.y()); };
                // For example, a horizontal piece from x 0 to 100 crossed at 50 keeps 0-45 and
                // 55-100. Crossed at 3, it keeps only 8-100.
                if (step > 0 ? along - step > from : along - step < from)
                    add(next, a, at(along - step));
                if (step > 0 ? along + step < to : along + step > to)
                    add(next, at(along + step), b);
            }
            // The parts left after this segment are then tested against the next one.
            working.swap(next);
        }
        result.insert(result.end(), working.begin(), working.end());
    }
    solid.swap(result);
}

// Returns true when any list ends at the shortened line's end. Otherwise it returns true only when
// there is no solid piece but both dotted and wave pieces exist.
bool TVYRNetworkAddDraw::NeedArrowHead(const TPointList& solid, const TPointList& dotted, QPoint endPoint,
                                       const TPointList& wave)
{
    for (const TPointList* list : {&solid, &dotted, &wave})
        if (!list->empty() && list->back() == endPoint)
            return true;
    return solid.empty() && !dotted.empty() && !wave.empty();
}

// The corners are inclusive, so a horizontal segment gives a rect one pixel high. An empty list
// gives a null QRect.
QRect TVYRNetworkAddDraw::PolylineBounds(const TPointList& polyline)
{
    if (polyline.empty())
        return {};
    int left = polyline[0].x();
    int right = left;
    int top = polyline[0].y();
    int bottom = top;
    for (const QPoint& p : polyline) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Returns the shortened line's bounds, or an empty rect for a work without a line.
QRect TVYRNetworkAddDraw::GetWorkBounds(TWorkItem& work)
{
    if (m_pass) {
        const WorkGeometry& geometry = Geometry(work);
        return geometry.shortened.size() >= 2 ? geometry.bounds : QRect();
    }
    TPointList polyline = ComputeWorkPolyline(work);
    if (polyline.size() < 2)
        return {};
    ShortenPolyline(polyline);
    return PolylineBounds(polyline);
}

// Two rects meet when a corner of one lies strictly inside the other, or when each spans the other
// in one direction, as a cross does. For example, a vertical line's bounds (5,0)-(5,20) meet a
// horizontal one's (0,10)-(20,10). Rects that only share an edge, such as (0,0)-(10,10) and
// (10,0)-(20,10), do not meet.
bool TVYRNetworkAddDraw::RectsMeet(const QRect& a, const QRect& b)
{
    const auto strictlyInside = [](int x, int y, const QRect& r) {
        return r.left() < x && x < r.right() && r.top() < y && y < r.bottom();
    };
    const auto cornerInside = [&](const QRect& r, const QRect& other) {
        return strictlyInside(r.left(), r.top(), other) || strictlyInside(r.right(), r.top(), other)
               || strictlyInside(r.left(), r.bottom(), other) || strictlyInside(r.right(), r.bottom(), other);
    };
    const auto spansHorizontally = [](const QRect& r, const QRect& other) {
        return r.left() <= other.left() && other.right() <= r.right();
    };
    const auto spansVertically = [](const QRect& r, const QRect& other) {
        return r.top() <= other.top() && other.bottom() <= r.bottom();
    };
    return cornerInside(a, b) || cornerInside(b, a) || (spansHorizontally(a, b) && spansVertically(b, a))
           || (spansHorizontally(b, a) && spansVertically(a, b));
}

// Within a pass, a work using the parent font shares the measurement made once for the pass. A
// work with its own font, or any work outside a pass, is measured now.
WorkTextMetrics TVYRNetworkAddDraw::TextMetricsOf(platform::Canvas& canvas, const TWorkItem& work)
{
    if (!work.ParentFont() || !m_pass)
        return MeasureText(canvas, work.ParentFont() ? Works().Font() : work.Font());
    return WorksFontMetrics(canvas);
}

// Needs a pass to be open, since it reads and fills m_pass.
const WorkTextMetrics& TVYRNetworkAddDraw::WorksFontMetrics(platform::Canvas& canvas)
{
    if (!m_pass->metricsKnown) {
        m_pass->worksFont = MeasureText(canvas, Works().Font());
        m_pass->metricsKnown = true;
    }
    return m_pass->worksFont;
}

// Within a pass the recorded screen clip is used when one is held; otherwise the canvas's clip
// rect.
QRect TVYRNetworkAddDraw::ScreenClip(platform::Canvas& canvas) const
{
    return m_pass && m_pass->screenClip ? *m_pass->screenClip : canvas.ClipRect();
}

QRect TVYRNetworkAddDraw::PaintBox(platform::Canvas& canvas, const TWorkItem& work, const WorkGeometry& geometry)
{
    // A box that holds everything DrawWork can paint for the work: its lines
    // with pen, arcs and arrowhead, and its texts at their largest.
    const std::int64_t radius = ScreenCoordinate(Nodes().Radii());
    // margin covers the pen, the arrowhead's height and width, and the node radius, plus 8 pixels.
    const std::int64_t margin = std::int64_t{ScreenCoordinate(GetWorkPenWidth(work))} + 8
                                + ScreenCoordinate(Works().ArrowHeight()) + ScreenCoordinate(Works().ArrowWidth())
                                + radius;
    // Both the full polyline and the shortened bounds are taken, so the box covers the line
    // wherever its pieces end.
    QRect box = PolylineBounds(geometry.polyline).united(geometry.bounds);
    box = QRect(QPoint(ScreenCoordinate(box.left() - margin), ScreenCoordinate(box.top() - margin)),
                QPoint(ScreenCoordinate(box.right() + margin), ScreenCoordinate(box.bottom() + margin)));
    // A dummy work without a diapause draws no text, so its box is the lines alone.
    if (!(work.IsVirtual() && work.Diapause() <= 0.0f)) {
        // Text with glyphs outside the common ranges has no width bound, so the box covers the
        // whole screen range.
        if (!HasCommonGlyphs(work.Caption()))
            return QRect(QPoint(-kScreenLimit, -kScreenLimit), QPoint(kScreenLimit, kScreenLimit));
        const QRect& text = geometry.textRect;
        const WorkTextMetrics metrics = TextMetricsOf(canvas, work);
        // Neither text is wider than its characters at twice the widest
        // common glyph, and the name has at most one line per character.
        const std::int64_t characters = std::max(work.Caption().size(), KeptValueTextOf(work).size()) + 1;
        const std::int64_t wide = characters * metrics.most + metrics.w;
        const std::int64_t gap = std::llabs(std::int64_t{Works().CapInterval()});
        const std::int64_t above = (characters + 1) * metrics.most + gap;
        const std::int64_t below = gap + 2 * std::int64_t{metrics.most};
        box = box.united(QRect(QPoint(ScreenCoordinate(text.left() - wide), ScreenCoordinate(text.top() - above)),
                               QPoint(ScreenCoordinate(std::int64_t{text.right()} + wide),
                                      ScreenCoordinate(text.top() + below))));
    }
    return box;
}

// The stored box is used only when it was built this pass with the metrics now in force; otherwise
// the box is computed for this canvas.
bool TVYRNetworkAddDraw::WorkMayShow(platform::Canvas& canvas, const TWorkItem& work, const WorkGeometry& geometry,
                                     const QRect& clip)
{
    if (geometry.boxKnown && m_pass && m_pass->boxMetrics == WorksFontMetrics(canvas))
        return geometry.box.intersects(clip);
    return PaintBox(canvas, work, geometry).intersects(clip);
}

TVYRNetworkAddDraw::WorkGeometry TVYRNetworkAddDraw::SingleGeometry(TWorkItem& work)
{
    WorkGeometry single;
    single.polyline = ComputeWorkPolyline(work);
    FinishGeometry(single);
    return single;
}

// Returns an empty rect for a work missing a node. Without a control canvas, MeasureCanvas is used
// to measure the text.
QRect TVYRNetworkAddDraw::WorkPaintBox(TWorkItem& work)
{
    if (!HasBothNodes(work))
        return {};
    platform::Canvas& canvas = m_canvas ? *m_canvas : MeasureCanvas();
    if (m_pass)
        return PaintBox(canvas, work, Geometry(work));
    return PaintBox(canvas, work, SingleGeometry(work));
}

void TVYRNetworkAddDraw::DrawWork(platform::Canvas& canvas, TWorkItem& work, QPoint origin)
{
    DrawWorkOf(canvas, work, origin, IsKeyWork(work));
}

// critical is passed in so that DrawWorks can use the flag kept in the piece inputs, rather than
// asking IsKeyWork again.
void TVYRNetworkAddDraw::DrawWorkOf(platform::Canvas& canvas, TWorkItem& work, QPoint origin, bool critical)
{
    // Outside a paint pass everything is computed here, and the crossings
    // test every drawn work.
    WorkGeometry single;
    if (!m_pass)
        single = SingleGeometry(work);
    const WorkGeometry& geometry = m_pass ? Geometry(work) : single;
    // A work without both its nodes has no line to draw (its polyline
    // has a point at most).
    if (!geometry.drawn)
        return;
    const bool screen = &canvas == m_canvas;
    const platform::TColor workColor = WorkColor(critical);
    const int penWidth = WorkPenWidth(critical);
    QRect reach;
    QRect clip;
    if (screen) {
        clip = ScreenClip(canvas).translated(-origin);
        // A work whose paint box misses the clip is skipped before any pieces are made.
        if (!WorkMayShow(canvas, work, geometry, clip))
            return;
        // What a piece far enough outside the clip area can still paint
        // there: a jump-over arc, or the arrowhead after the piece.
        const int margin = ScreenCoordinate(std::int64_t{ScreenCoordinate(penWidth)} + 16
                                            + ScreenCoordinate(Works().ArrowHeight())
                                            + ScreenCoordinate(Works().ArrowWidth())
                                            + ScreenCoordinate(Nodes().Radii()));
        reach = QRect(QPoint(ScreenCoordinate(std::int64_t{clip.left()} - margin),
                             ScreenCoordinate(std::int64_t{clip.top()} - margin)),
                      QPoint(ScreenCoordinate(std::int64_t{clip.right()} + margin),
                             ScreenCoordinate(std::int64_t{clip.bottom()} + margin)));
    }
    const int direction = geometry.direction;
    const QPoint end = geometry.end;
    QRect textRect = geometry.textRect;
    // A selected work's lines are aqua only on the screen; the arrowhead still takes the work
    // colour.
    const platform::TColor color = screen && work.Selected() ? platform::clAqua : workColor;
    canvas.Pen.Width = penWidth;
    canvas.Pen.Mode = platform::TPenMode::pmCopy;
    canvas.Pen.Color = color;
    // The pieces are the kept ones where they may be kept, else made here.
    WorkPieces made;
    const WorkPieces* pieces = KeptPieces(work, geometry);
    if (!pieces) {
        // Pieces made here on the screen are cut only near the clip area; elsewhere, every piece
        // is cut.
        MakePieces(work, geometry, screen ? &reach : nullptr, made);
        pieces = &made;
    }
    const bool arrow = pieces->arrow;
    const auto at = [origin](QPoint p) {
        return QPoint(ScreenCoordinate(std::int64_t{p.x()} + origin.x()),
                      ScreenCoordinate(std::int64_t{p.y()} + origin.y()));
    };
    const std::span<const QPoint> solid = pieces->Solid();
    const std::span<const QPoint> dotted = pieces->Dotted();
    const std::span<const QPoint> wave = pieces->Wave();
    const std::span<const QPoint> crossings = pieces->Crossings();
    // On the screen what cannot reach the clip area is not drawn: a line
    // paints within its pen's width of its ends, a jump-over arc within a
    // few pixels of its radius of the crossing, and the arrowhead within
    // its size of the line's end.
    const auto shows = [&](QPoint a, QPoint b, std::int64_t margin) {
        return !screen || SegmentMeets(a, b, margin, clip);
    };
    // Lines are tested against the clip within the pen width plus two pixels.
    const std::int64_t lineMargin = std::llabs(std::int64_t{ScreenCoordinate(penWidth)}) + 2;
    for (std::size_t i = 0; i + 1 < solid.size(); i += 2)
        if (shows(solid[i], solid[i + 1], lineMargin))
            DrawSolidLine(canvas, at(solid[i]), at(solid[i + 1]));
    for (std::size_t i = 0; i + 1 < dotted.size(); i += 2)
        if (shows(dotted[i], dotted[i + 1], lineMargin))
            DrawDottedLine(canvas, at(dotted[i]), at(dotted[i + 1]));
    if (!wave.empty()) {
        // Wave pieces take the works' wave colour, and the line colour is restored afterwards for
        // the arcs.
        canvas.Pen.Color = Works().WaveLineColor();
        for (std::size_t i = 0; i + 1 < wave.size(); i += 2)
            if (shows(wave[i], wave[i + 1], kWaveMargin))
                DrawWaveLine(canvas, at(wave[i]), at(wave[i + 1]));
        canvas.Pen.Color = color;
    }
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        if (shows(crossings[i], crossings[i], kJumpArcRadius + kArcMargin))
            DrawJumpArc(canvas, at(crossings[i]), crossings[i + 1].x() == 1, kJumpArcRadius);
    if (arrow) {
        canvas.Pen.Color = workColor;
        const int height = ScreenCoordinate(Works().ArrowHeight());
        const int width = ScreenCoordinate(Works().ArrowWidth());
        const int back = ScreenCoordinate(Nodes().Radii());
        const std::int64_t size = std::llabs(std::int64_t{height}) + std::llabs(std::int64_t{width})
                                  + std::llabs(std::int64_t{back}) + 2;
        if (shows(end, end, size))
            DrawArrowHead(canvas, at(end), direction, height, width, back);
    }
    // The text box is kept in network coordinates and moved onto the canvas only here.
    textRect.translate(origin);
    DrawWorkText(canvas, work, textRect);
}

// A dummy work shows only its diapause. Other works show their duration, followed by the diapause
// in brackets when it is positive; for example "5(2)" when FloatToStr gives "5" and "2".
QString TVYRNetworkAddDraw::WorkValueText(const TWorkItem& work)
{
    if (work.IsVirtual())
        return platform::FloatToStr(work.Diapause());
    QString value = platform::FloatToStr(work.ContinueTime());
    if (work.Diapause() > 0.0f)
        value += QStringLiteral("(") + platform::FloatToStr(work.Diapause()) + QStringLiteral(")");
    return value;
}

QString TVYRNetworkAddDraw::KeptValueTextOf(const TWorkItem& work)
{
    const std::size_t index = std::size_t(work.Index());
    if (!m_pieces || index >= m_pieces->values.size())
        return WorkValueText(work);
    KeptValueText& kept = m_pieces->values[index];
    // The text is formatted again only when the duration or diapause differ from those it was made
    // from.
    if (!kept.known || kept.continueTime != work.ContinueTime() || kept.diapause != work.Diapause())
        kept = KeptValueText{true, work.ContinueTime(), work.Diapause(), WorkValueText(work)};
    return kept.text;
}

void TVYRNetworkAddDraw::DrawWorkText(platform::Canvas& canvas, const TWorkItem& work, const QRect& r)
{
    const bool dummy = work.IsVirtual();
    // A dummy work with no diapause has no text.
    if (dummy && work.Diapause() == 0.0f)
        return;
    const WorkTextMetrics metrics = TextMetricsOf(canvas, work);
    canvas.Font = work.ParentFont() ? Works().Font() : work.Font();
    const int w = metrics.w;
    const int h = metrics.h;
    const QString& name = work.Caption();
    const QString value = KeptValueTextOf(work);
    // The canvas finds the layouts of a work's texts drawn before from what
    // it kept of them with the work.
    WorkTextMemos scratch;
    const std::size_t index = std::size_t(work.Index());
    // Without a cache, a local memo set holds the layouts for this call only.
    WorkTextMemos& memos = m_pieces && index < m_pieces->texts.size() ? m_pieces->texts[index] : scratch;
    std::int64_t left = r.left();
    std::int64_t right = RightEdge(r);
    // A box narrower than one glyph is widened by a glyph's width. For example, a width of 8 with
    // w = 12 becomes 21.
    if (right - left < w) {
        left -= w / 2;
        right += w / 2 + 1;
    }
    // A stretch shorter than a node circle (half a day at the default
    // scale) leaves no room at all: the texts get a box of their own width
    // centred on the stretch.
    if (right - left < w) {
        const std::int64_t centre = (std::int64_t{r.left()} + RightEdge(r)) / 2;
        const std::int64_t width =
            std::max(w, canvas.KeptTextExtent(dummy ? value : name, dummy ? memos.value : memos.measuredName).width());
        left = centre - width / 2;
        right = left + width;
    }
    const std::int64_t y = r.top();
    const std::int64_t gap = Works().CapInterval();
    // TextPosition 0 aligns left, 2 aligns right, and any other value centres.
    unsigned align = platform::dt::Center;
    if (Works().TextPosition() == 0)
        align = platform::dt::Left;
    else if (Works().TextPosition() == 2)
        align = platform::dt::Right;
    // On the screen a text that cannot reach the clip area is neither
    // measured nor drawn: each is at most a character of twice the widest
    // common glyph per character wide, the name one such line per
    // character high. One whose box, measured, misses the clip area is not
    // drawn, as it is drawn clipped to its box.
    const bool screen = &canvas == m_canvas;
    const QRect clip = screen ? ScreenClip(canvas) : QRect();
    // Text with uncommon glyphs, or any text off the screen, is always measured and drawn.
    const auto mayShow = [&](const QString& text, std::int64_t top, std::int64_t bottom) {
        if (!screen || !HasCommonGlyphs(text))
            return true;
        const std::int64_t reach = std::max<std::int64_t>(right, left + std::int64_t{text.size()} * metrics.most);
        return Ltrb(left, top, reach + 1, bottom + 1).intersects(clip);
    };
    // The name sits above the row, ending gap pixels above it, and its height is bounded by one
    // line per character plus one.
    if (!dummy && mayShow(name, y - gap - (std::int64_t{name.size()} + 1) * metrics.most, y - gap)) {
        QRect measured = Ltrb(left, 0, right, 0);
        // The CalcRect call wraps the name within the box width and returns its height, without
        // drawing.
        const int height = canvas.DrawKeptText(name, measured, platform::dt::CalcRect | platform::dt::WordBreak | align,
                                               memos.measuredName);
        QRect box = Ltrb(left, y - height - gap, right, y - gap);
        // When one word is wider than the box, the box takes the measured horizontal extent.
        if (measured.width() > right - left)
            box = Ltrb(measured.left(), box.top(), RightEdge(measured), BottomEdge(box));
        if (!screen || box.intersects(clip))
            canvas.DrawKeptText(name, box, platform::dt::WordBreak | align, memos.name);
    }
    // The value sits on a single line starting gap pixels below the row.
    if (!mayShow(value, y + gap, y + gap + metrics.most))
        return;
    QRect measured = Ltrb(left, y + gap, right, y + gap + h);
    canvas.DrawKeptText(value, measured, platform::dt::CalcRect | platform::dt::SingleLine | align, memos.value);
    QRect box = Ltrb(left, measured.top(), right, BottomEdge(measured));
    if (measured.width() > right - left)
        box = Ltrb(measured.left(), box.top(), RightEdge(measured), BottomEdge(box));
    if (!screen || box.intersects(clip))
        canvas.DrawKeptText(value, box, platform::dt::VCenter | align, memos.value);
}

void TVYRNetworkAddDraw::DrawNode(platform::Canvas& canvas, TNodeItem& node, QPoint origin)
{
    DrawNodeAt(canvas, node, origin, GetNodePosition(&node));
}

// The pen is aqua for a selected node on the screen. Otherwise it takes the key line colour when
// the node's earliest and latest times are equal, and the plain line colour when they differ.
void TVYRNetworkAddDraw::DrawNodeAt(platform::Canvas& canvas, TNodeItem& node, QPoint origin, QPoint position)
{
    const bool screen = &canvas == m_canvas;
    if (screen && node.Selected())
        canvas.Pen.Color = platform::clAqua;
    else if (GetNodeEarliest(&node) == GetNodeLatest(&node))
        canvas.Pen.Color = Works().KeyLineColor();
    else
        canvas.Pen.Color = Works().LineColor();
    const std::int64_t cx = ScreenCoordinate(std::int64_t{origin.x()} + position.x());
    const std::int64_t cy = ScreenCoordinate(std::int64_t{origin.y()} + position.y());
    const std::int64_t r = ScreenCoordinate(Nodes().Radii());
    const QRect square = Ltrb(cx - r, cy - r, cx + r, cy + r);
    canvas.Font = Nodes().Font();
    const QString number = QString::number(node.Number());
    // The canvas finds the number's width and image from what it kept of
    // them with the node.
    if (!m_pieces)
        m_pieces = std::make_unique<PieceCache>();
    std::vector<platform::TextMemo>& memos = m_pieces->numbers;
    // The memos follow the current node count, indexed by each node's index.
    memos.resize(std::size_t(Nodes().Count()));
    platform::TextMemo& memo = memos[std::size_t(node.Index())];
    const QSize size = canvas.KeptTextExtent(number, memo);
    const std::int64_t textLeft = cx - size.width() / 2;
    const std::int64_t textTop = cy - size.height() / 2;
    // Only the last node in the list carries the flag, and only while the flag is shown.
    const bool flagged = m_showRedFlag && &node == Nodes().Items(Nodes().Count() - 1);
    if (screen) {
        // The circle with its pen (and the flag, which reaches four times
        // as far), and the number with a line's height of room for glyphs
        // that reach past its advance.
        const std::int64_t a = (flagged ? 4 : 1) * (std::llabs(r) + 1);
        const std::int64_t h = size.height();
        const QRect clip = ScreenClip(canvas);
        // A node is skipped only when both its circle box and its number box miss the clip.
        if (!Ltrb(cx - a, cy - a, cx + a + 1, cy + a + 1).intersects(clip)
            && !Ltrb(textLeft - h, textTop - h, textLeft + size.width() + h, textTop + 2 * h).intersects(clip))
            return;
    }
    // Ellipse takes exclusive right and bottom edges, hence RightEdge and BottomEdge.
    canvas.Ellipse(square.left(), square.top(), RightEdge(square), BottomEdge(square));
    canvas.KeptTextOut(int(textLeft), int(textTop), number, memo);
    if (!flagged)
        return;
    const std::int64_t x0 = cx + r;
    const std::int64_t y0 = cy;
    const auto at = [](std::int64_t x, std::int64_t y) { return QPoint(ScreenCoordinate(x), ScreenCoordinate(y)); };
    // For example, with r = 10 and x0 = cx + 10, the points are (cx+20, cy-20), (cx+40, cy-20),
    // (cx+35, cy-10), (cx+15, cy-10) and (cx+10, cy).
    const std::array<QPoint, 5> flag{at(x0 + r, y0 - 2 * r), at(x0 + 3 * r, y0 - 2 * r),
                                     at(x0 + 2 * r + r / 2, y0 - r), at(x0 + r / 2, y0 - r), at(x0, y0)};
    // Off the screen the flag's outline is black.
    if (!screen)
        canvas.Pen.Color = platform::clBlack;
    // The brush colour is restored after the flag, so later node circles keep their fill.
    const platform::TColor brush = canvas.Brush.Color;
    canvas.Brush.Color = m_redFlagColor;
    canvas.Polygon(flag);
    canvas.Brush.Color = brush;
}

} // namespace network
