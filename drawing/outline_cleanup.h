#pragma once
// Glyph outlines of exploded text made into strokes for engraving: outlines
// traced twice and outlines that run out and back along one path become
// single open paths in a target collection.

#include <vector>

#include "drawing/qvx_curves.h"
#include "geometry/path_segment.h"

namespace drawing {

// The strokes of an engraving font's glyphs: coincident outlines merged,
// retraced outlines opened, then retraced segments removed, into target.
void CleanEngravingOutlines(CQvxCurves& outlines, CQvxCurves& target);
// Of each pair of outlines with the same extents (both enclosing more than
// ten squared tolerances), one goes to target as a polyline; both leave the
// collection.
void MergeCoincidentOutlines(CQvxCurves& outlines, CQvxCurves& target);
// A polyline copy of the entity's display curve in target, arcs fitted.
void AddOutlineAsPolyline(CQvxCurves& target, const CQvxCurve& entity);
// The indices of the segments where the path turns back on itself (the last
// segment precedes the first).
std::vector<int> FindCusps(const std::vector<CPathSegment>& segments);
// An outline of two segments becomes a straight line in target; one with
// exactly two cusps becomes the open path between them. Both leave the
// collection; any other outline stays.
void OpenRetracedOutlines(CQvxCurves& outlines, CQvxCurves& target);

// Outlines of fewer than 25 segments become open strokes in target: long
// straight segments are split where another long one meets them, of two
// segments tracing one path both ways the later stays, and the rest is
// joined into polylines. Longer outlines stay in the collection.
void RemoveRetracedSegments(CQvxCurves& outlines, CQvxCurves& target);
// Joins the open entities whose ends meet within t (also the distance the
// extents are widened by for the search) end to end into polylines; lines,
// arcs and polylines are the pieces that join a chain, and only they are
// ever deleted from the collection.
void JoinChains(CQvxCurves& c, double t);
// Every outline leaves the collection for target: one of two segments, and
// one whose turning (1 clockwise) differs from orientation, loses its last
// vertex; then the pieces are joined.
void OpenByOrientation(CQvxCurves& outlines, CQvxCurves& target, int orientation);

}  // namespace drawing
