#pragma once

// Process-wide tolerances of the curve kernel. Every kernel function reads
// them directly; the drawing model sets them from the extents of the drawing.
// GeoAbsTol is always GeoEps times the model size.

extern double GeoEps;       // relative: parameters, weights, determinants
extern double GeoAbsTol;    // absolute: coordinates and distances
extern double GeoFineTol;   // GeoEps / 100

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
