#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/kernel/geo_types.h"

#include "geometry/kernel/geo_contour.h"

// Union, intersection and difference of regions, computed on the
// boundaries: both operands are cut at their mutual crossings, each piece is
// classified against the other operand, the pieces bounding the result are
// chained and nested again. Results are appended to the output list (a new
// list when null); the caller frees the regions with FreeRegion.

// Times GeoEps, taken as a length: pieces whose points lie this near another
// piece run along it (the snapped curves agree only to their rounding).
constexpr double kCoincidentPieceTol = 200;

// A boundary piece cut from a source edge.
struct SplitCurve {
  GeoEdge* source;
  GeoCurve* curve;       // owned until handed to a result
  GeoCurve* remembered;  // identity only, to find the piece again
  // The piece before it on its contour, when the two meet at a vertex that
  // the other operand's boundary neither crosses nor touches: both lie on
  // the same side of it. Null otherwise.
  SplitCurve* joins;
  SplitCurve* joinedBy;  // the piece that joins this one
  int side;  // 0 until classified, then 1 inside or 2 outside
  // A distance that every curve of the other operand stays farther than
  // from this piece, known from the cut; 0 when unknown.
  double clear;
  int contour;  // the place of its source's contour in the operand
};

// A contour of an operand that no edge of the other comes near, so that
// neither snaps, cuts nor matches change it: it is classified whole by one
// ray and its curves go to the result as the cut would have made them.
struct UntouchedContour {
  GeoContour* contour;
  int place;  // in its region's contour list
  int side;   // 0 until classified, then 1 inside or 2 outside
  GeoBox box;  // of its curves
};
using UntouchedContours = std::vector<UntouchedContour>;

struct BooleanOperand {
  GeoRegion* source;  // edited in place: callers pass copies
  GeoList* pieces;    // not classified yet
  GeoList* inside;
  GeoList* outside;
  GeoList* same;      // on the other boundary, running the same way
  GeoList* opposite;  // on the other boundary, running against it
};

// A crossing (kind 1) or overlap (kind 2) of the curve of itemA with that of itemB.
struct SplitEvent {
  std::int32_t kind;
  double a1;
  double a2;  // -1 for a crossing
  GeoEdge* itemA;
  GeoEdge* itemB;
  double b1;
  double b2;  // -1 for a crossing
  GeoPoint p1;
  GeoPoint p2;
  SplitEvent* next;  // further events merged into this one
};

struct SplitCurveEvents {
  GeoEdge* item;
  GeoList* events;  // of SplitEvent chains
};

GeoList* UniteTwoRegions(const GeoRegion* a, const GeoRegion* b, GeoList* out);
GeoList* IntersectTwoRegions(const GeoRegion* a, const GeoRegion* b, GeoList* out);
GeoList* SubtractTwoRegions(const GeoRegion* a, const GeoRegion* b, GeoList* out);
// The union of the region with all regions of the list, merged until no two
// results overlap.
GeoList* UniteRegionWithList(const GeoRegion* region, const GeoList* regions, GeoList* out);
GeoList* IntersectRegionWithList(const GeoRegion* region, const GeoList* regions, GeoList* out);
GeoList* SubtractRegionList(const GeoRegion* region, const GeoList* regions, GeoList* out);

// Ray casting in +x; an ambiguous ray is retried rotated by 2.1 degrees, at
// most kPointInCurvesMaxRetries times; still ambiguous then gives outside.
constexpr int kPointInCurvesMaxRetries = 16;
PointSide PointInCurves(const GeoList* curves, const GeoPoint& point);

// The curves of a list sorted into horizontal bands, for many PointInCurves
// tests against one list that stays unchanged meanwhile: the first ray meets
// only the curves of its band, and of the lines across the band it counts
// those it surely crosses without meeting them. The answers are those of the
// plain list.
class CurveBands {
 public:
  explicit CurveBands(const GeoList* curves);
  // The same over curves not in a list; curves() then lists them only when
  // there are no bands. Below kBandCrossedLineCurves curves the lines that
  // rays cross for certain are visited as the others (as quick among few).
  explicit CurveBands(std::vector<GeoCurve*> curves);
  static constexpr int kBandCrossedLineCurves = 256;
  const GeoList* curves() const { return curves_; }
  bool banded() const { return bands_ > 0; }
  // With bands: the first ray of PointInCurves from p (its crossing count,
  // -1 when ambiguous, -2 when p lies on a curve).
  int CastRay(const GeoPoint& p) const;
  // With bands: the curves (by their place in the list, ascending) whose
  // boxes may meet the ray of retry `attempt` from p, a superset of those
  // the retry walks; null when p lies too far out for the tables (then every
  // curve may). The tables are built on first use, so one CurveBands is not
  // for several threads.
  const std::vector<int>* RetryCandidates(int attempt, const GeoPoint& p) const;
  GeoCurve* curve(int k) const { return all_[k]; }
  int count() const { return static_cast<int>(all_.size()); }

 private:
  void Build(std::vector<GeoCurve*>& curves);
  int Band(double y) const;
  double BandLow(int k) const;
  double BandHigh(int k) const;
  // The curves by their height across the ray of one retry, turned about the origin.
  struct TurnedBands {
    double y0 = 0, height = 1, eps = 0;
    int bands = 0;
    std::vector<int> start;
    std::vector<int> members;
    std::vector<int> answer;
  };
  void BuildTurnedBands(int attempt, TurnedBands* t) const;
  std::vector<GeoCurve*> all_;
  double reach_ = 0;  // largest coordinate of any box
  mutable std::vector<std::unique_ptr<TurnedBands>> turned_;

  const GeoList* curves_ = nullptr;
  GeoListPtr owned_;
  double y0_ = 0, height_ = 0;
  int bands_ = 0;  // 0: no bands, the whole list
  std::vector<int> start_;
  std::vector<GeoCurve*> members_;
  // Of each band's members, those from crossedFrom_ on are lines crossed by
  // every ray across the band from left of their bound (bounds_, ascending,
  // from boundStart_), at the tolerances of the time they were sorted.
  std::vector<int> crossedFrom_;
  std::vector<int> boundStart_;
  std::vector<double> bounds_;
  double eps_ = 0, absTol_ = 0;
  int crossedLinesFrom_ = 0;  // curves from which crossed lines are sorted out
};
PointSide PointInCurves(const CurveBands& bands, const GeoPoint& point);

// The cell of a coordinate along one axis of a uniform grid of n cells of the
// given width from the origin: monotone, clamped to the grid (NaN to cell 0).
inline int GridCell(double v, double origin, double width, int n) {
  const double f = (v - origin) / width;
  if (!(f > 0)) return 0;
  if (f >= n) return n - 1;
  return static_cast<int>(f);
}

// The cells of a uniform grid over a width × height extent, of about the
// given side (at least one, at most maxPerAxis per axis), and their size.
inline void FitGridCells(double width, double height, double side, double maxPerAxis, int* nx, int* ny, double* w,
                         double* h) {
  *nx = static_cast<int>(std::clamp(std::ceil(width / std::fmax(side, 1e-300)), 1.0, maxPerAxis));
  *ny = static_cast<int>(std::clamp(std::ceil(height / std::fmax(side, 1e-300)), 1.0, maxPerAxis));
  *w = std::fmax(width / *nx, 1e-300);
  *h = std::fmax(height / *ny, 1e-300);
}

// Boxes (numbered in the order given) on a grid, for the pairs of curves
// whose boxes may meet: a query lists, in ascending order, every box that
// meets the query box grown by the margin (and some more), so a walk over
// the answers in place of the whole list sees the same boxes in the same
// order once the caller's own box test has run.
class CurveBoxIndex {
 public:
  explicit CurveBoxIndex(const std::vector<GeoBox>& boxes);
  void Query(const GeoBox& box, double margin, std::vector<int>* out) const;
  int size() const { return count_; }

 private:
  // Monotone in x (and y), clamped to the grid; inline, as every query asks four.
  int CellX(double x) const { return GridCell(x, x0_, w_, nx_); }
  int CellY(double y) const { return GridCell(y, y0_, h_, ny_); }

  int count_ = 0;
  double x0_ = 0, y0_ = 0, w_ = 1, h_ = 1;
  int nx_ = 0, ny_ = 0;
  std::vector<int> start_;
  std::vector<int> members_;
  std::vector<int> everywhere_;  // boxes that are not finite
  mutable std::vector<unsigned> seen_;
  mutable unsigned stamp_ = 0;
};

PointSide ClassifyPointAgainstOperand(const BooleanOperand* operand, const GeoPoint& point);
void ClassifyPieces(BooleanOperand* a, BooleanOperand* b);
// The same with the untouched contours of both operands: a's are given
// their sides, b's count for the rays as b's pieces do.
void ClassifyPieces(BooleanOperand* a, BooleanOperand* b, UntouchedContours* untouchedA,
                    const UntouchedContours* untouchedB);
GeoNode* FindCoincidentPiece(const SplitCurve* piece, const GeoList* others, bool* sameDirection);
void RemoveShortEdges(GeoRegion* region);

BooleanOperand* NewBooleanOperand(GeoRegion* region);
void FreeBooleanOperand(BooleanOperand* operand);
SplitCurve* NewSplitCurve(GeoEdge* source, GeoCurve* curve);
void FreeSplitCurve(SplitCurve* piece);
SplitEvent* NewSplitEvent(int kind, double a1, double a2, GeoEdge* itemA, GeoEdge* itemB, double b1, double b2,
                          const GeoPoint& p1, const GeoPoint& p2);
void FreeSplitEventChain(SplitEvent* event);
bool CompareSplitEvents(const void* a, const void* b);
SplitEvent* LastSplitEvent(SplitEvent* event);
SplitEvent* ChainSplitEvent(SplitEvent* e, SplitEvent* f);
SplitCurveEvents* NewSplitCurveEvents(GeoEdge* item);
void FreeSplitCurveEvents(SplitCurveEvents* record);

// Preparation: snapping and cutting.
void PrepareBooleanOperands(BooleanOperand* a, BooleanOperand* b);
// The edge indexes of both operands the preparation made, kept for
// UntouchedContourApart when asked for; freed by FreeBooleanEdgeIndexes.
struct BooleanEdgeIndexes;
// The same, leaving each operand's untouched contours (listed in their
// order) as they are, without pieces.
void PrepareBooleanOperands(BooleanOperand* a, BooleanOperand* b, UntouchedContours* untouchedA,
                            UntouchedContours* untouchedB, BooleanEdgeIndexes** kept = nullptr);
void FreeBooleanEdgeIndexes(BooleanEdgeIndexes* kept);
// Whether no other contour of the untouched contour's own operand (a when
// ofA) comes near it either: its curves then chain with none but each other.
bool UntouchedContourApart(const BooleanEdgeIndexes* kept, bool ofA, const UntouchedContour& u);
void SnapEdgesToContour(GeoList* edges, const GeoContour* contour, double tol);
void SnapJointsToRegion(BooleanOperand* a, const BooleanOperand* b, double tol);
void CutEdgeAtRegion(GeoEdge* edge, const GeoRegion* region, GeoList* pieces);
// ChainCurvesWithStarts without a start curve (starts may be null, as for
// ChainCurves), for result curves whose ends pair off: each end lies within
// tol of at most one other end, of another curve, and farther than tol and
// GeoAbsTol from all others, so the nearest-end growth always takes the
// partner of one of the chain's ends and gives these contours. Null, the
// list untouched, when the ends do not pair off so, a curve would be split,
// or the list is longer than BooleanShortcuts allows.
GeoList* ChainPairedCurves(GeoList* curves, double tol, std::vector<int>* starts);
// Past this many curves the general chaining's index is as quick (measured
// at 20 000 curves it is a little quicker).
constexpr int kBooleanPairedChainCurves = 4096;
// The booleans' shortcuts, each giving what the general way gives; tests
// turn them off to compare.
struct BooleanShortcuts {
  // Result lists of at most this many curves go through ChainPairedCurves.
  int pairedChainCurves = kBooleanPairedChainCurves;
  // A cut edge's pieces count as clear of the other operand when the boxes
  // its index lists all lie beyond the clearance, not only when it lists none.
  bool exactClearance = true;
};
BooleanShortcuts GetBooleanShortcuts();
void SetBooleanShortcuts(const BooleanShortcuts& shortcuts);
// Merges overlapping regions of the list (which it consumes) until no two overlap.
GeoList* UniteOverlappingRegions(GeoList* regions, GeoList* out);
