#pragma once

#include <span>

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_curve_measure.h"
#include "geometry/kernel/geo_tolerance.h"

// Lengths, signed areas and nearest points of edges, contours and regions.

// Bounds in the edge's direction (null: the edge's own start / end).
double GetEdgeLength(GeoEdge* edge, const GeoParam* from, const GeoParam* to);
// Along the contour, without wrap-around (0 when `to` comes first).
double GetContourLength(const GeoContour* contour, const GeoContourPos* from, const GeoContourPos* to);
GeoParam EdgeNormaliseParam(const GeoEdge* edge, const GeoParam& param);
bool EdgeCurvature(const GeoEdge* edge, const GeoParam& param, double* out);
bool NearestPointOnEdge(const GeoEdge* edge, const GeoPoint& point, GeoParam* param, GeoPoint* foot);
bool NearestPointOnContour(const GeoContour* contour, const GeoPoint& point, bool withEnds, GeoContourPos* position,
                           GeoPoint* foot);
// Consecutive edges of a contour, count of them from first in list order, and
// a box holding each of their curves' boxes (every box, when one is not a
// box); any: some edge has a curve.
struct GeoEdgeStretch {
  GeoBox box;
  GeoNode* first;
  int count;
  bool any;
};
// NearestPointOnContour of a contour whose edges the stretches cover in list
// order, passing over the stretches beyond reach: the same answer.
bool NearestPointOnStretches(const GeoContour* contour, std::span<const GeoEdgeStretch> stretches, const GeoPoint& point,
                             bool withEnds, GeoContourPos* position, GeoPoint* foot);
GeoNode* NearestContourInList(const GeoList* contours, const GeoPoint& point, bool withEnds, GeoContourPos* position,
                              GeoPoint* foot);
GeoNode* NearestContourOfRegion(const GeoRegion* region, const GeoPoint& point, bool withEnds,
                                GeoContourPos* position, GeoPoint* foot);
double EdgeSignedArea(const GeoEdge* edge, const GeoPoint& reference);
// Positive when counter-clockwise; about the centre of the bounds.
double ContourSignedArea(const GeoContour* contour);
double ContourListSignedArea(const GeoList* contours);

// A closed contour's orientation told from its chords alone, one edge at a
// time in any order: each line's exact term about the reference point, each
// arc's chord, its segment bounded by the box of its chord and height. Side()
// gives 0 (counter-clockwise), 1 (clockwise) or -1 where the arcs' segments
// could turn the sign (or an edge of another kind was added).
class ChordSides {
 public:
  explicit ChordSides(const GeoPoint& reference) : o_(reference) {}
  [[gnu::always_inline]] void Add(const GeoEdge* edge) {
    const GeoCurve* k = edge->curve;
    if (!k || !k->geom) return;
    if (k->kind == GeoKindLine) {
      // EdgeSignedArea: exact and cheap.
      const double a = LineAreaTerm(*static_cast<const GeoLine*>(k->geom), k->start.t, k->end.t, o_);
      Sum(edge->sense < 0 ? -a : a);
      return;
    }
    AddOther(edge);
  }
  int Side() const;

 private:
  void Sum(double t) {
    chords_ += t;
    spread_ += std::fabs(t);
  }
  // Inline too, with only plain values passed out: the walks keep the sums
  // in registers.
  [[gnu::always_inline]] void AddOther(const GeoEdge* edge) {
    const GeoCurve* k = edge->curve;
    if (k->kind != GeoKindArc) {
      undecided_ = true;
      return;
    }
    const GeoArc* arc = static_cast<const GeoArc*>(k->geom);
    if (arc->isPoint) return;
    const double bulge = std::fabs(arc->bulge);
    if (bulge <= GeoEps) {
      // Measured as its chord line, as ArcAreaTerm does.
      const double t = LineAreaTerm(GeoLine{arc->x0, arc->y0, arc->x1, arc->y1}, k->start.t, k->end.t, o_);
      Sum(edge->sense < 0 ? -t : t);
      return;
    }
    // A part of an arc up to a half circle cuts off less than the arc's
    // whole segment, which lies in the box of its chord and height.
    if (bulge > 1 || k->start.t < -GeoEps || k->end.t > 1 + GeoEps) {
      undecided_ = true;
      return;
    }
    const double dx = arc->x1 - arc->x0, dy = arc->y1 - arc->y0;
    arcs_ += bulge * (dx * dx + dy * dy) / 2;
    GeoPoint a{arc->x0, arc->y0}, e{arc->x1, arc->y1};
    if (k->start.t != 0 || k->end.t != 1) {
      if (!PartEnds(edge, &a, &e)) {
        undecided_ = true;
        return;
      }
    } else if (edge->sense < 0) {
      const GeoPoint swap = a;
      a = e;
      e = swap;
    }
    Sum(((a.x - o_.x) * (e.y - o_.y) - (a.y - o_.y) * (e.x - o_.x)) / 2);
  }
  // The ends of a trimmed arc's edge in its direction.
  static bool PartEnds(const GeoEdge* edge, GeoPoint* a, GeoPoint* e);
  GeoPoint o_;
  double chords_ = 0, spread_ = 0, arcs_ = 0;
  bool undecided_ = false;
};
