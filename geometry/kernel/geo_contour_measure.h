#pragma once

#include "geometry/kernel/geo_contour.h"
#include "geometry/kernel/geo_contour_curve_measure.h"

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
  void AddOther(const GeoEdge* edge);
  GeoPoint o_;
  double chords_ = 0, spread_ = 0, arcs_ = 0;
  bool undecided_ = false;
};
