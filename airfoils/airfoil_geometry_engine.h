#pragma once
// Numeric work object for airfoil contours: parametric splines in arc length,
// measuring (thickness, camber, leading-edge radius), reshaping and
// re-panelling. A contour runs from the trailing edge over the upper surface
// to the leading edge and back along the lower surface, in chord units.
// All arrays are 1-based (index 0 unused), as the algorithms are written.

#include <vector>

// Spline tools on 1-based arrays of n values v over the parameter s.
// A failed solve leaves the derivatives as they were.
bool SolveTridiagonal(double* a, const double* b, double* c, double* d, int n);
double SplineValue(double t, const double* v, const double* vp, const double* s, int n);
double SplineDeriv(double t, const double* v, const double* vp, const double* s, int n);
// Point and tangent of the curve (x(s), y(s)) at t, with one interval search
// for both; interval (start it at 0) carries the last interval to the next call.
void SplinePointAndTangent(double t, const double* x, const double* xp, const double* y, const double* yp,
                           const double* s, int n, int& interval, double& px, double& py, double& dx, double& dy);
double SplineDeriv2(double t, const double* v, const double* vp, const double* s, int n);
double SplineCurvature(double t, const double* x, const double* xp, const double* y, const double* yp,
                       const double* s, int n);
void SplineAveragedSlopes(const double* v, double* vp, const double* s, int n);

// One closed contour with its splines and landmarks.
struct AirfoilContour {
  explicit AirfoilContour(int capacity);
  void Clear();
  int Capacity() const { return capacity; }

  int capacity;
  int n = 0;
  std::vector<double> x, y, s, xp, yp;
  double sle = 0.0, xle = 0.0, yle = 0.0;
  double xte = 0.0, yte = 0.0;
  double chord = 0.0;
  // Where the two surfaces meet, when the contour came from an airfoil that
  // says so; the chord line runs from it to the trailing edge.
  bool hasNose = false;
  double xnose = 0.0, ynose = 0.0;
};

class CAirfoilGeometryEngine {
 public:
  static constexpr int kBufferCapacity = 603;
  // The current airfoil takes at most 300 points from the buffer and one
  // more (an inserted corner) from the re-panelling.
  static constexpr int kMaxCopyPoints = 300;
  static constexpr int kCurrentCapacity = 301;
  static constexpr int kMinPanelNodes = 4;
  static constexpr int kMaxPanelNodes = 300;
  static constexpr int kMaxSplinePoints = 600;

  CAirfoilGeometryEngine();
  CAirfoilGeometryEngine(const CAirfoilGeometryEngine&) = delete;
  CAirfoilGeometryEngine& operator=(const CAirfoilGeometryEngine&) = delete;

  void Initialise();

  // Splines the buffer, measures it and copies it to the current airfoil.
  // 0 with fewer than 3 buffer points.
  int SetBufferGeometry();

  // Measurement of the buffer airfoil.
  void GeometryParameters();
  void GetCamber();
  void GetCamber(const AirfoilContour& c);
  // Maximum of y over x (signed); false when it cannot be computed.
  // The chord line's start: the nose when the contour has one, else the
  // leading edge; and its y at x (it ends at the trailing edge).
  static void ChordStart(const AirfoilContour& c, double& x, double& y);
  static double ChordLineY(const AirfoilContour& c, double x);
  // Index of the nose point in the contour; 0 when it has none.
  static int NoseIndex(const AirfoilContour& c);
  static bool GetMax(const double* x, const double* y, int n, double& xMax, double& yMax);

  // Shape changes of the buffer airfoil (chord units).
  void SetThicknessCamber(double camber, double thickness);
  void MoveMaxima(double camberPosition, double thicknessPosition);
  void SetLeadingEdgeRadius(double radius, double blend);
  void SetTrailingEdgeGap(double gap, double blend);
  void ScaleLeadingEdge(double factor, double blend);

  // Re-panelling: buffer in, current out. False (current untouched unless
  // the buffer is missing) when the request cannot be met.
  bool PanGen();

  bool abcopy();

  // Contour tools.
  static void ArcLength(const double* x, const double* y, double* s, int n);
  static bool SplineSegments(const double* v, double* vp, const double* s, int n);
  static bool splind(const double* v, double* vp, const double* s, int n, double startCode, double endCode);
  static double FindLeadingEdge(const AirfoilContour& c);
  static double FindLeftmostPoint(const AirfoilContour& c);
  static double FindOppositePoint(const AirfoilContour& c, double si);
  static void SortWithTolerance(double tolerance, double* x, double* y, int& n);
  // Arc length, splines and landmarks; false when the splines are refused.
  static bool SplineContour(AirfoilContour& c);

  AirfoilContour& Buffer() { return buffer_; }
  AirfoilContour& Current() { return current_; }
  const AirfoilContour& Buffer() const { return buffer_; }
  const AirfoilContour& Current() const { return current_; }

  // Results of GeometryParameters (chord units).
  struct Geometry {
    double leRadius = 0.0;
    double thickness = 0.0, thicknessX = 0.0;
    double camber = 0.0, camberX = 0.0;
    double chord = 0.0;
  };
  const Geometry& Results() const { return geometry_; }

  // Camber line and half-thickness line of the last GetCamber (1-based).
  int camberCount = 0, thicknessCount = 0;
  std::vector<double> xCamber, yCamber, xThickness, yThickness;

  // Re-panelling parameters.
  int NodeCount = 140;
  double CurvatureAttraction = 1.0;
  double TrailingEdgeRatio = 0.15;
  double RefinementRatio = 0.2;
  double UpperRefineFrom = 1.0, UpperRefineTo = 1.0;
  double LowerRefineFrom = 1.0, LowerRefineTo = 1.0;

  // Flap hinge and flags: set up for the caller, read by no operation here.
  double FlapHingeX = 1.0, FlapHingeY = 0.0;
  bool FlapOn = false, FlapHingeInside = false;
  double FlapDeflection = 0.0;

  static constexpr double kPi = 3.14159265358979323846;
  static constexpr double kDegree = kPi / 180.0;

 private:
  void RestoreDefaults();
  void Remeasure();

  AirfoilContour buffer_;
  AirfoilContour current_;
  Geometry geometry_;
};
