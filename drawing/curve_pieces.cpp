/*
 * Cuts an entity at given curve positions and adds the pieces to a collection as new entities.
 * Lines, circles and ellipses are rebuilt from their own geometry, text, rasters, attributes and
 * print areas are refused, and the rest is cut as a path of line and arc segments.
 * SplitAtPositions makes this choice and only adds pieces; SplitEntity calls it and then retires
 * the source. Positions must come in order along the curve, as nothing here sorts them.
 */
#include "drawing/curve_pieces.h"

#include <cmath>
#include <numbers>

#include "drawing/entity_map_transform.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_build.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_curve_length.h"
#include "geometry/kernel/geo_curve_query.h"

namespace drawing {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Distance(const GeoPoint& a, const GeoPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool Same(const GeoPoint& a, const GeoPoint& b) { return Distance(a, b) < kCoincident; }

// Centre, radius and direction matter only for an arc. A positive direction runs counterclockwise,
// with growing angles.
struct Segment {
  bool arc = false;
  GeoPoint start{}, end{}, centre{};
  double radius = 0;
  int direction = 1;
};

// The query yields a segment's end but not its start, so the start is the end of the segment
// before, or the path's start point for segment 0.
bool ReadSegment(const GeoCurve* curve, int i, Segment& s) {
  bool arc = false;
  double startAngle = 0, sweep = 0;
  if (!QueryPolylineSegment(curve, i, &arc, &s.centre, &s.end, &s.radius, &startAngle, &sweep, &s.direction))
    return false;
  s.arc = arc;
  if (i == 0) {
    CPoint2D p;
    if (!GetPathStartPoint(curve, p)) return false;
    s.start = GeoPoint{p.x, p.y};
    return true;
  }
  bool previousArc = false;
  return QueryPolylineSegment(curve, i - 1, &previousArc, nullptr, &s.start, nullptr, nullptr, nullptr, nullptr);
}

GeoPoint LastPoint(const GeoCurve* piece) {
  CPoint2D p;
  GetPathEndPoint(piece, p);
  return GeoPoint{p.x, p.y};
}

// The piece grows by the part of the segment from its last point to to.
void AddPart(GeoCurve* piece, const Segment& s, const GeoPoint& to) {
  // Growing from the piece's own last point keeps the parts joined. A cut that falls on a vertex
  // leaves nothing to add.
  const GeoPoint from = LastPoint(piece);
  if (Same(from, to)) return;
  if (!s.arc) {
    PolylineAddPoint(piece, to);
    return;
  }
  // The partial arc rule: the sweep in the segment's direction, through its middle.
  const double a0 = std::atan2(from.y - s.centre.y, from.x - s.centre.x);
  // The end angle is moved by a turn where needed so that it lies ahead in the arc's direction.
  // Counterclockwise from 170 to -170 degrees, the end becomes 190, the sweep 20 and the middle
  // point lies at 180. Without this the sweep would be -340 and the middle point at 0, on the far
  // side of the circle.
  double a1 = std::atan2(to.y - s.centre.y, to.x - s.centre.x);
  if (s.direction > 0 && a1 < a0) a1 += kTwoPi;
  if (s.direction < 0 && a1 > a0) a1 -= kTwoPi;
  double w = a1 - a0;
  if (std::fabs(w) > kTwoPi) w = (std::fabs(w) - kTwoPi) * s.direction;
  const GeoPoint via{s.centre.x + s.radius * std::cos(a0 + w / 2), s.centre.y + s.radius * std::sin(a0 + w / 2)};
  PolylineAddArc(piece, via, to);
}

void AddWhole(GeoCurve* piece, const Segment& s) { AddPart(piece, s, s.end); }

// A path of n segments has n + 1 vertices.
int SegmentCount(const GeoCurve* curve) { return GetPolylineVertexCount(curve) - 1; }

bool PointAt(const GeoCurve* curve, const GeoParam& position, GeoPoint& p) {
  return GetCurvePoint(curve, position, &p);
}

}  // namespace

// Returns the rest of the segment that holds the position, followed by the segments after it. Null
// comes back when the position or its segment cannot be read.
GeoCurvePtr CurveFromPoint(const GeoCurve* curve, const GeoParam& position) {
  GeoPoint p{};
  Segment s;
  const int k = position.span;
  if (!curve || !PointAt(curve, position, p) || !ReadSegment(curve, k, s)) return nullptr;
  GeoCurvePtr piece = NewPolylineAt(p);
  if (!piece) return nullptr;
  AddPart(piece.get(), s, s.end);
  for (int i = k + 1; i < SegmentCount(curve); ++i) {
    if (!ReadSegment(curve, i, s)) break;
    AddWhole(piece.get(), s);
  }
  return piece;
}

GeoCurvePtr CurveToPoint(const GeoCurve* curve, const GeoParam& position) {
  GeoPoint p{};
  CPoint2D start;
  if (!curve || !PointAt(curve, position, p) || !GetPathStartPoint(curve, start)) return nullptr;
  GeoCurvePtr piece = NewPolylineAt(GeoPoint{start.x, start.y});
  if (!piece) return nullptr;
  const int k = position.span;
  // The parameter counts segments, so segment k spans k to k + 1. A position with span 2 and t = 3
  // lies at the end of segment 2: the loop adds segments 0 to 2 whole, and the last step then
  // finds the point already reached. With t = 2.4 it adds 0 and 1, then part of 2.
  const bool atSegmentEnd = std::fabs(position.t - (k + 1)) < kCoincident;
  Segment s;
  for (int i = 0; i < k + (atSegmentEnd ? 1 : 0); ++i) {
    if (!ReadSegment(curve, i, s)) return nullptr;
    AddWhole(piece.get(), s);
  }
  if (ReadSegment(curve, k, s)) AddPart(piece.get(), s, p);
  return piece;
}

// Walks forward only, so second must not lie before first. For spans 1 and 4 the piece is the rest
// of segment 1, segments 2 and 3 whole, and segment 4 up to the second point.
GeoCurvePtr CurveBetweenPoints(const GeoCurve* curve, const GeoParam& first, const GeoParam& second) {
  GeoPoint a{}, b{};
  const int i = first.span, j = second.span;
  if (!curve || !PointAt(curve, first, a) || !PointAt(curve, second, b)) return nullptr;
  // Two cuts at one place enclose nothing; the caller skips the null piece.
  if (i == j && Same(a, b)) return nullptr;
  GeoCurvePtr piece = NewPolylineAt(a);
  if (!piece) return nullptr;
  Segment s;
  if (!ReadSegment(curve, i, s)) return nullptr;
  if (i == j) {
    AddPart(piece.get(), s, b);
    return piece;
  }
  AddPart(piece.get(), s, s.end);
  for (int k = i + 1; k < j; ++k) {
    if (!ReadSegment(curve, k, s)) return nullptr;
    AddWhole(piece.get(), s);
  }
  if (ReadSegment(curve, j, s)) AddPart(piece.get(), s, b);
  return piece;
}

namespace {

void Emit(CQvxCurve& piece, const CQvxCurve& source, bool select) {
  piece.CopyStyle(source);
  CQvxCurve::SelectEntity(piece, select, 1);
}

// The entity joins the collection before it has any shape, so the caller must give it one or take
// it out again.
CQvxCurve* NewPiece(CQvxCurves& target) { return target.GetAt(target.AddNew()); }

double AngleOf(const GeoPoint& p, const GeoPoint& c) { return std::atan2(p.y - c.y, p.x - c.x); }

// The cuts are strung between the line's two ends, so n cuts give up to n + 1 lines: cuts at 3 and
// 7 on a line from 0 to 10 give 0 to 3, 3 to 7 and 7 to 10. The points are worked out before any
// line is added, so a position that fails leaves the target unchanged.
bool SplitLine(const CQvxCurve& e, CQvxCurves& target, const std::vector<GeoParam>& positions, bool select) {
  CPoint2D s, t;
  if (!e.GetEndPoint(0, s) || !e.GetEndPoint(1, t)) return false;
  std::vector<CPoint2D> points{s};
  for (const GeoParam& p : positions) {
    GeoPoint g{};
    if (!PointAt(e.GetCurve(), p, g)) return false;
    points.emplace_back(g.x, g.y);
  }
  points.push_back(t);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const CPoint2D &a = points[i], &b = points[i + 1];
    // Drops the empty piece left by a cut at an end or by a repeated position.
    if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) <= kCoincident) continue;
    CQvxCurve* piece = NewPiece(target);
    piece->MakeSegment(a, b, kKindLine);
    Emit(*piece, e, select);
  }
  return true;
}

// A circle has no ends, so n cuts give n arcs, the last running from the last cut round to the
// first.
bool SplitCircle(const CQvxCurve& e, CQvxCurves& target, const std::vector<GeoParam>& positions, bool select) {
  GeoPoint c{};
  double r = 0;
  int direction = 1;
  if (!QueryArcCurve(e.GetCurve(), &c, &r, nullptr, nullptr, &direction)) return false;
  std::vector<double> angles;
  for (const GeoParam& p : positions) {
    GeoPoint g{};
    if (!PointAt(e.GetCurve(), p, g)) return false;
    angles.push_back(AngleOf(g, c));
  }
  const size_t n = angles.size();
  for (size_t k = 0; k < n; ++k) {
    double sweep = angles[(k + 1) % n] - angles[k];
    // Counterclockwise cuts at 90 and 270 degrees differ by 180 and then by -180, which becomes
    // 180 here, so the two arcs make up the full turn.
    NormalizeIntoRange(sweep, 0, kTwoPi);
    if (sweep < kCoincident) sweep += kTwoPi;  // one position: the whole turn
    CQvxCurve* piece = NewPiece(target);
    piece->MakeArcEntity(CPoint2D(c.x, c.y), r, angles[k], sweep * (direction < 0 ? -1 : 1), direction);
    Emit(*piece, e, select);
  }
  return true;
}

bool SplitEllipse(const CQvxCurve& e, CQvxCurves& target, const std::vector<GeoParam>& positions, bool select) {
  GeoPoint c{};
  double a = 0, b = 0, rotation = 0;
  if (!QuerySplineCurve(e.GetCurve(), &c, &a, &b, &rotation)) return false;
  std::vector<double> angles;
  for (const GeoParam& p : positions) {
    GeoPoint g{};
    if (!PointAt(e.GetCurve(), p, g)) return false;
    // Measured from the ellipse's own axis, hence less its rotation.
    angles.push_back(AngleOf(g, c) - rotation);
  }
  const CEllipticalArcData* arc = e.GetKind() == kKindEllipticalArc ? e.GetEllipticalArcData() : nullptr;
  // The flags say whether an end is an ellipse parameter or an angle seen from the centre. The two
  // differ: with half axes 2 and 1, parameter 45 degrees is the point (1.41, 0.71), seen at about
  // 26.6 degrees. An arc's stored ends are parameters, the cuts are angles.
  auto add = [&](double from, bool fromIsParameter, double to, bool toIsParameter) {
    CQvxCurve* piece = NewPiece(target);
    // When the shape is refused, the entity just added is still the last one, so RemoveLast takes
    // back exactly that one.
    if (piece->MakeEllipticalArc(CPoint2D(c.x, c.y), std::fabs(a), std::fabs(b), rotation, from, to, fromIsParameter,
                                 toIsParameter))
      Emit(*piece, e, select);
    else
      target.RemoveLast();
  };
  if (!arc) {
    // A full ellipse is treated as a ring: the last piece ends at the first cut.
    for (size_t k = 0; k < angles.size(); ++k) {
      double to = angles[(k + 1) % angles.size()];
      NormalizeIntoRange(to, angles[k], angles[k] + kTwoPi);
      add(angles[k], false, to, false);
    }
    return true;
  }
  // An elliptical arc keeps its own two ends, so n cuts give up to n + 1 pieces. Taking the first
  // and last angle relies on the caller having refused an empty list.
  add(arc->start, true, angles.front(), false);
  for (size_t k = 0; k + 1 < angles.size(); ++k) {
    double to = angles[k + 1];
    NormalizeIntoRange(to, angles[k], angles[k] + kTwoPi);
    add(angles[k], false, to, false);
  }
  add(angles.back(), false, arc->end, true);
  return true;
}

}  // namespace

bool SplitAtPositions(const CQvxCurve& e, CQvxCurves* target, const std::vector<GeoParam>& positions, bool select,
                      bool keepOpen) {
  if (!target) return false;
  const bool closed = e.IsClosed() && !keepOpen;
  // One cut divides an open entity, but a closed one needs two to fall apart. With keepOpen a
  // closed entity is treated as open, and one cut is enough.
  if (positions.size() < (closed ? 2u : 1u)) return false;
  switch (e.GetKind()) {
    case kKindLine:
      return SplitLine(e, *target, positions, select);
    case kKindCircle:
      return SplitCircle(e, *target, positions, select);
    case kKindEllipse:
    case kKindEllipticalArc:
      return SplitEllipse(e, *target, positions, select);
    case kKindText:
    case kKindCurveText:
    case kKindRichText:
    case kKindRaster:
    case kKindAttribute:
    case kKindPrintArea:
      return false;
    default:
      break;
  }
  const GeoCurve* curve = e.GetDisplayCurve();
  if (!curve) return false;
  std::vector<GeoCurvePtr> pieces;
  GeoCurvePtr head = CurveToPoint(curve, positions.front());
  for (size_t i = 0; i + 1 < positions.size(); ++i) pieces.push_back(CurveBetweenPoints(curve, positions[i], positions[i + 1]));
  GeoCurvePtr tail = CurveFromPoint(curve, positions.back());
  // A closed entity keeps the piece across its closing point whole.
  if (closed && tail && head) {
    // For a closed square cut at 0.5 and 2.5, the tail from 2.5 to the closing point takes on the
    // head from there to 0.5, leaving two pieces instead of three.
    AppendCurve(head.get(), tail.get());
    head.reset();
  }
  if (head) pieces.insert(pieces.begin(), std::move(head));
  pieces.push_back(std::move(tail));
  for (const GeoCurvePtr& piece : pieces) {
    // Cuts at an end or on top of each other give null or zero-length pieces, which are left out.
    // The result is true even if no piece remains.
    if (!piece || GetCurveLength(piece.get()) <= kCoincident) continue;
    CQvxCurve* added = target->GetAt(target->AddNewWithCurve(e.GetLayer(), e.GetColor(), e.GetLinetype(),
                                                             e.GetLineweight(), e.GetLinetypeScale(), piece.get()));
    if (added) CQvxCurve::SelectEntity(*added, select, 1);
  }
  return true;
}

bool SplitEntity(CQvxCurve& e, CQvxCurves* collection, const std::vector<GeoParam>& positions, CUndoStep* undo) {
  if (!collection) return false;
  const int before = collection->GetCount();
  // Comparing the counts catches a split that reported success but added nothing; retiring the
  // source then would lose the entity.
  if (!SplitAtPositions(e, collection, positions, false, false) || collection->GetCount() == before) return false;
  // Comes last because the pieces take their shape and style from the source.
  RetireSource(e, collection, undo);
  return true;
}

}  // namespace drawing
