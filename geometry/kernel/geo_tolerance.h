#pragma once

// Process-wide tolerances of the curve kernel. Every kernel function reads
// them directly; the drawing model sets them from the extents of the drawing.
// GeoAbsTol is always GeoEps times the model size.

extern double GeoEps;       // relative: parameters, weights, determinants
extern double GeoAbsTol;    // absolute: coordinates and distances
extern double GeoFineTol;   // GeoEps / 100

// Multiples of the tolerances that recur, each used as k * GeoAbsTol (or
// k * GeoEps where named so).

// How far an offset piece's end may lie from the next piece's start, or from
// its own start to close: each offset edge is computed on its own, so their
// shared ends differ by much more than the tolerance.
constexpr double kOffsetClosingReach = 100;
// A piece start this near an end meets it exactly: no nearer one is looked for.
constexpr double kOffsetExactMeet = 0.1;
// Split points and ends of raw offset runs this close are one point: crossings
// computed from either edge agree only to about this.
constexpr double kOffsetPointTol = 10;
// Open offset results whose ends and tangents agree to this are one contour.
constexpr double kOffsetTangentJoin = 1000;
// A piece this short with a side known at one end keeps that side untested:
// too short to hold a point clear of its ends.
constexpr double kOffsetShortPiece = 1000;
// Times GeoEps, taken as a length: region booleans snap, chain and drop
// pieces within this, the precision of the crossings they cut at.
constexpr double kBooleanSnap = 10;

// GeoAbsTol scales with eps so the model size is kept.
void SetLinearTolerance(double eps);
// GeoAbsTol becomes GeoEps * size.
void SetToleranceScale(double size);
double GetLinearTolerance();
double GetToleranceScale();

// Restores the three tolerances to the start-up values (1e-12, 1e-11, 1e-14).
void ResetGeoTolerances();

// Saves the tolerances on construction and restores them on destruction, so a
// temporary change can never leak out of the code that made it.
class ScopedGeoTolerance {
 public:
  ScopedGeoTolerance() : eps_(GeoEps), absTol_(GeoAbsTol), fineTol_(GeoFineTol) {}
  // Saves, then sets GeoEps to eps keeping the model size.
  explicit ScopedGeoTolerance(double eps) : ScopedGeoTolerance() { SetLinearTolerance(eps); }
  ~ScopedGeoTolerance() {
    GeoEps = eps_;
    GeoAbsTol = absTol_;
    GeoFineTol = fineTol_;
  }
  ScopedGeoTolerance(const ScopedGeoTolerance&) = delete;
  ScopedGeoTolerance& operator=(const ScopedGeoTolerance&) = delete;

 private:
  double eps_;
  double absTol_;
  double fineTol_;
};
