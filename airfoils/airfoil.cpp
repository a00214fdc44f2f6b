#include "airfoils/airfoil.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "airfoils/airfoil_geometry_engine.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace {

constexpr double kEndTolerance = 0.01;
// A node this close to the leading edge (fraction of the contour's length) is
// the leading edge; the engine finds it to about this precision.
constexpr double kLeadingEdgeNodeTolerance = 1e-5;
// Surfaces handed to the engine are thinned below this many points.
constexpr int kEngineSurfacePoints = 125;
// One surface in the chord frame, splined over its arc length.
struct SurfaceSpline {
  std::vector<double> x, y, s, xp, yp;
  int n = 0;
  bool Build() {
    n = static_cast<int>(x.size());
    if (n < 2) return false;
    s.assign(n, 0.0);
    xp.assign(n, 0.0);
    yp.assign(n, 0.0);
    // The engine's splines are 1-based.
    CAirfoilGeometryEngine::ArcLength(x.data() - 1, y.data() - 1, s.data() - 1, n);
    return CAirfoilGeometryEngine::SplineSegments(x.data() - 1, xp.data() - 1, s.data() - 1, n) &&
           CAirfoilGeometryEngine::SplineSegments(y.data() - 1, yp.data() - 1, s.data() - 1, n);
  }
  double Length() const { return s[n - 1]; }
  void At(double t, double& px, double& py, double& dx, double& dy) const {
    SplinePointAndTangent(t, x.data() - 1, xp.data() - 1, y.data() - 1, yp.data() - 1, s.data() - 1, n, interval, px,
                          py, dx, dy);
  }
  mutable int interval = 0;
};

// Vertex of the parabola through three samples around the best one, so the
// maximum falls between points rather than on one.
void PeakBetweenSamples(const std::vector<double>& xs, const std::vector<double>& vs, size_t k, double& x, double& v) {
  x = xs[k];
  v = vs[k];
  if (k == 0 || k + 1 >= xs.size()) return;
  const double x0 = xs[k - 1], x1 = xs[k], x2 = xs[k + 1];
  const double v0 = vs[k - 1], v1 = vs[k], v2 = vs[k + 1];
  const double d01 = (v1 - v0) / (x1 - x0), d12 = (v2 - v1) / (x2 - x1);
  const double a = (d12 - d01) / (x2 - x0);
  if (!(x0 < x1 && x1 < x2) || !(a != 0.0) || !std::isfinite(a)) return;
  const double b = d01 - a * (x0 + x1);
  const double xv = -b / (2.0 * a);
  if (!(xv >= x0 && xv <= x2)) return;
  x = xv;
  v = v1 + (xv - x1) * (d01 + a * (xv - x0));
}

}  // namespace

std::string CutToCharacters(std::string_view text, int n) {
  size_t i = 0;
  int count = 0;
  while (i < text.size() && count < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = 1;
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    i = std::min(text.size(), i + len);
    ++count;
  }
  return std::string(text.substr(0, i));
}

CAirfoil::CAirfoil() = default;
CAirfoil::~CAirfoil() = default;

bool CAirfoil::ReadFromSettings(CSettingsFile& file, std::string_view section) {
  file.GetString(Nome, section, "Nome", "");
  file.GetString(Note, section, "Note", "");
  MaxSpessore = file.GetDouble(section, "MaxSpessore", 0.0);
  MaxSpessoreSuCorda = file.GetDouble(section, "MaxSpessoreSuCorda", 0.0);
  MaxCamber = file.GetDouble(section, "MaxCamber", 0.0);
  MaxCamberSuCorda = file.GetDouble(section, "MaxCamberSuCorda", 0.0);
  const bool upper = XYSup.LoadSettings(file, section, "XYSup");
  const bool lower = XYInf.LoadSettings(file, section, "XYInf");
  return upper && lower;
}

bool CAirfoil::WriteToSettings(CSettingsFile& file, std::string_view section) const {
  bool ok = file.WriteString(section, "Nome", Nome);
  ok = file.WriteString(section, "Note", Note) && ok;
  ok = file.WriteDouble(section, "MaxSpessore", MaxSpessore) && ok;
  ok = file.WriteDouble(section, "MaxSpessoreSuCorda", MaxSpessoreSuCorda) && ok;
  ok = file.WriteDouble(section, "MaxCamber", MaxCamber) && ok;
  ok = file.WriteDouble(section, "MaxCamberSuCorda", MaxCamberSuCorda) && ok;
  ok = XYSup.SaveSettings(file, section, "XYSup") && ok;
  ok = XYInf.SaveSettings(file, section, "XYInf") && ok;
  return ok;
}

int CAirfoil::Validate(bool& hardError, bool checkEnds) const {
  hardError = false;
  int result = 1;
  auto fail = [&](const std::string& text, bool hard) {
    platform::ShowWarning(text);
    result = 0;
    hardError = hardError || hard;
  };
  if (Nome.empty()) fail(platform::LoadText(platform::text_id::kInsertAirfoilName), true);
  if (XYSup.GetSize() < 3) fail(platform::LoadText(platform::text_id::kYouMustHaveAtLeast3), true);
  if (XYInf.GetSize() < 3) fail(platform::LoadText(platform::text_id::kYouMustHaveAtLeast3), true);
  if (!hardError && checkEnds) {
    const int nu = XYSup.GetSize();
    const int nl = XYInf.GetSize();
    if (std::fabs(XYSup[0].x) > kEndTolerance)
      fail(platform::LoadText(platform::text_id::kFirstUpperXNotEqualTo), false);
    if (std::fabs(XYInf[0].x) > kEndTolerance)
      fail(platform::LoadText(platform::text_id::kFirstXLowerCoordinateNotEqual), false);
    // An open trailing edge on a cambered section stands across the chord's
    // end: each of its points may lie off x = 100 by up to half the gap, while
    // their midpoint must still be at the end of the chord.
    const CPoint2D& ue = XYSup[nu - 1];
    const CPoint2D& le = XYInf[nl - 1];
    const double midOff = std::fabs(0.5 * (ue.x + le.x) - 100.0);
    const double endTolerance = kEndTolerance + 0.5 * std::hypot(ue.x - le.x, ue.y - le.y);
    auto endOff = [&](const CPoint2D& p) {
      const double off = std::fabs(p.x - 100.0);
      return off > endTolerance || (midOff > kEndTolerance && off > kEndTolerance);
    };
    if (endOff(ue)) fail(platform::LoadText(platform::text_id::kLastXUpperCoordinateNotEqual), false);
    if (endOff(le)) fail(platform::LoadText(platform::text_id::kLastXLowerCoordinateNotEqual), false);
  }
  return result;
}

bool CAirfoil::IsNormalised() const {
  const int nu = XYSup.GetSize();
  const int nl = XYInf.GetSize();
  if (nu <= 2 || nl <= 2) return true;
  const CPoint2D& u0 = XYSup[0];
  const CPoint2D& un = XYSup[nu - 1];
  const CPoint2D& l0 = XYInf[0];
  const CPoint2D& ln = XYInf[nl - 1];
  // The trailing edge is its midpoint: the two points of an open trailing edge
  // on a cambered section lie either side of x = 100.
  return std::fabs(u0.x) <= kEndTolerance && std::fabs((un.x + ln.x) / 2.0 - 100.0) <= kEndTolerance &&
         std::fabs((u0.y + l0.y) / 2.0) <= kEndTolerance && std::fabs(l0.x) <= kEndTolerance &&
         std::fabs((un.y + ln.y) / 2.0) <= kEndTolerance;
}

void CAirfoil::Normalise() {
  const int nu = XYSup.GetSize();
  const int nl = XYInf.GetSize();
  if (nu < 3 || nl < 3 || IsNormalised()) return;
  const double xLE = std::min(XYSup[0].x, XYInf[0].x);
  const double yLE = (XYSup[0].y + XYInf[0].y) / 2.0;
  const double xTE = (XYSup[nu - 1].x + XYInf[nl - 1].x) / 2.0;
  const double yTE = (XYSup[nu - 1].y + XYInf[nl - 1].y) / 2.0;
  // A chord of no length cannot be stretched to 100: leave the points.
  if (!(std::fabs(xTE - xLE) > 1e-7)) return;
  const double g = 100.0 / (xTE - xLE);
  auto map = [&](CPointArray& list) {
    for (int i = 0; i < list.GetSize(); ++i) {
      CPoint2D& p = list[i];
      const double x = g * (p.x - xLE);
      p.y = g * (p.y - (100.0 - x) * yLE / 100.0 - x * yTE / 100.0);
      p.x = x;
    }
    list.DropSplineCache();
  };
  map(XYInf);
  map(XYSup);
  const CPoint2D firstUpper = XYSup[0];
  if (std::fabs(XYSup[0].x) > kEndTolerance) XYSup.InsertAt(0, XYInf[0]);
  if (std::fabs(XYInf[0].x) > kEndTolerance) XYInf.InsertAt(0, firstUpper);
}

void CAirfoil::ComputeMaxima() {
  MaxSpessore = 0.0;
  MaxSpessoreSuCorda = 30.0;
  MaxCamber = 0.0;
  MaxCamberSuCorda = 30.0;
  const int nl = XYInf.GetSize();
  if (XYSup.GetSize() < 2 || nl < 2) return;
  // Upper minus lower, and their mean, at the x of every lower point.
  std::vector<double> xs(nl), ts(nl), cs(nl);
  for (int i = 0; i < nl; ++i) {
    const CPoint2D& p = XYInf[i];
    const double yU = XYSup.InterpolateYAtX(p.x);
    xs[i] = p.x;
    ts[i] = yU - p.y;
    cs[i] = 0.5 * (yU + p.y);
  }
  double bestT = 0.0, bestC = 0.0, xT = 0.0, xC = 0.0;
  int kT = -1, kC = -1;
  for (int i = 0; i < nl; ++i) {
    if (ts[i] > bestT) bestT = ts[kT = i];
    if (cs[i] > bestC) bestC = cs[kC = i];
  }
  // Between the samples, so the figures do not hang on where the points fall.
  if (kT >= 0) PeakBetweenSamples(xs, ts, static_cast<size_t>(kT), xT, bestT);
  if (kC >= 0) PeakBetweenSamples(xs, cs, static_cast<size_t>(kC), xC, bestC);
  const double chord = std::fabs(XYInf[nl - 1].x - XYInf[0].x);
  if (!(chord > 0.0)) return;
  MaxSpessore = bestT / chord * 100.0;
  MaxSpessoreSuCorda = xT / chord * 100.0;
  MaxCamber = bestC / chord * 100.0;
  MaxCamberSuCorda = xC / chord * 100.0;
}

double CAirfoil::TrailingEdgeGap() const {
  const int nu = XYSup.GetSize();
  const int nl = XYInf.GetSize();
  if (nu < 3 || nl < 3) return -1.0;
  return XYSup[nu - 1].y - XYInf[nl - 1].y;
}

double CAirfoil::RelativeTrailingEdgeGap() const {
  const double gap = TrailingEdgeGap();
  const int nu = XYSup.GetSize();
  const int nl = XYInf.GetSize();
  if (nu < 3 || nl < 3) return gap;
  const double chord = std::max(XYSup[nu - 1].x, XYInf[nl - 1].x) - std::min(XYSup[0].x, XYInf[0].x);
  return chord > 1e-7 ? gap / chord : gap;
}

double CAirfoil::LeadingEdgeRadius() const {
  if (XYSup.GetSize() < 3 || XYInf.GetSize() < 3) return -1.0;
  // The curvature radius at the nose of the spline the engine fits, the
  // figure the modification dialog shows; a circle through points further
  // back, or the thickness form's radius, is off on a thin cambered section.
  CAirfoil copy = *this;
  auto engine = std::make_unique<CAirfoilGeometryEngine>();
  copy.PrepareEngine(*engine);
  const double radius = engine->Results().leRadius;
  return radius > 0.0 ? 100.0 * radius : -1.0;
}

bool CAirfoil::IsTitleLine(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  const size_t first = copy.find_first_not_of(" \t\r\n\f\v");
  return first != std::string::npos;
}

// ---- engine drive ----

bool CAirfoil::LoadIntoEngine(CAirfoilGeometryEngine& engine, bool toBuffer) {
  if (XYSup.IsEmpty() || XYInf.IsEmpty()) return false;
  // The engine takes a thinned copy; the airfoil keeps its own points.
  CPointArray upper = XYSup, lower = XYInf;
  if (lower.GetSize() >= kEngineSurfacePoints) lower.Thin(kEngineSurfacePoints);
  if (upper.GetSize() >= kEngineSurfacePoints) upper.Thin(kEngineSurfacePoints);
  AirfoilContour& c = toBuffer ? engine.Buffer() : engine.Current();
  const int nu = upper.GetSize();
  const int nl = lower.GetSize();
  const bool skipFirstLower = std::fabs(lower[0].y - upper[0].y) <= 1e-6;
  const int total = nu + nl - (skipFirstLower ? 1 : 0);
  if (total > c.Capacity()) {
    c.n = 0;
    return false;
  }
  int n = 0;
  auto put = [&](const CPoint2D& p) {
    ++n;
    c.x[n] = p.x * 0.01;
    c.y[n] = p.y * 0.01;
  };
  for (int i = nu - 1; i >= 0; --i) put(upper[i]);
  for (int i = skipFirstLower ? 1 : 0; i < nl; ++i) put(lower[i]);
  // A point repeated at either end adds an edge of no length, on which no
  // spline can start or end; inner repeats are corners and stay.
  auto same = [&](int a, int b) { return c.x[a] == c.x[b] && c.y[a] == c.y[b]; };
  while (n >= 3 && same(1, 2)) {
    for (int i = 1; i < n; ++i) {
      c.x[i] = c.x[i + 1];
      c.y[i] = c.y[i + 1];
    }
    --n;
  }
  while (n >= 3 && same(n, n - 1)) --n;
  c.n = n;
  // The airfoil's own nose, where both lists begin, starts its chord line.
  c.hasNose = true;
  c.xnose = upper[0].x * 0.01;
  c.ynose = upper[0].y * 0.01;
  return true;
}

void CAirfoil::ReadFromEngine(const CAirfoilGeometryEngine& engine, bool fromBuffer) {
  const AirfoilContour& c = fromBuffer ? engine.Buffer() : engine.Current();
  const double length = c.n >= 4 ? c.s[c.n] - c.s[1] : 0.0;
  if (length > 0.0 && c.sle > c.s[1] && c.sle < c.s[c.n]) {
    SplitContour(c, CPoint2D(c.xle, c.yle));
    return;
  }
  XYSup.RemoveAll();
  XYInf.RemoveAll();
  bool lower = false;
  for (int i = 1; i <= c.n; ++i) {
    const double x = c.x[i] * 100.0;
    const double y = c.y[i] * 100.0;
    if (!lower && i > 1 && c.x[i] > c.x[i - 1]) lower = true;
    if (lower) XYInf.AddPoint(x, y);
    else XYSup.InsertPoint(0, x, y);
  }
  if (!XYSup.IsEmpty()) XYInf.InsertAt(0, XYSup[0]);
}

void CAirfoil::SplitContour(const AirfoilContour& c, const CPoint2D& leadingEdge) {
  XYSup.RemoveAll();
  XYInf.RemoveAll();
  // The node nearest the leading edge becomes the shared nose; when the edge
  // falls between nodes that node moves onto it, so the surfaces hold the
  // contour's nodes and no more.
  int nearest = 1;
  auto distance = [&](int i) { return std::hypot(c.x[i] - leadingEdge.x, c.y[i] - leadingEdge.y); };
  for (int i = 2; i <= c.n; ++i) {
    if (distance(i) < distance(nearest)) nearest = i;
  }
  const double tolerance = kLeadingEdgeNodeTolerance * (c.s[c.n] - c.s[1]);
  const CPoint2D le = distance(nearest) > tolerance ? CPoint2D(leadingEdge.x * 100.0, leadingEdge.y * 100.0)
                                                    : CPoint2D(c.x[nearest] * 100.0, c.y[nearest] * 100.0);
  for (int i = 1; i < nearest; ++i) XYSup.InsertPoint(0, c.x[i] * 100.0, c.y[i] * 100.0);
  for (int i = nearest + 1; i <= c.n; ++i) XYInf.AddPoint(c.x[i] * 100.0, c.y[i] * 100.0);
  XYSup.InsertAt(0, le);
  XYInf.InsertAt(0, le);
}

void CAirfoil::PrepareEngine(CAirfoilGeometryEngine& engine) {
  engine.Initialise();
  LoadIntoEngine(engine, true);
  engine.FlapHingeX = 1.0;
  engine.FlapHingeY = 0.0;
  engine.FlapOn = false;
  engine.FlapHingeInside = false;
  engine.FlapDeflection = 0.0;
  engine.SetBufferGeometry();
}

bool CAirfoil::Repanel(int nodes, float attraction, float teRatio, float refineRatio, float upperFrom, float upperTo,
                       float lowerFrom, float lowerTo) {
  // Loading thins long surfaces in place; a refused request must leave
  // the airfoil exactly as it came.
  const CPointArray upper = XYSup, lower = XYInf;
  auto engine = std::make_unique<CAirfoilGeometryEngine>();
  PrepareEngine(*engine);
  LoadIntoEngine(*engine, false);
  engine->CurvatureAttraction = attraction;
  engine->TrailingEdgeRatio = teRatio;
  engine->RefinementRatio = refineRatio;
  engine->UpperRefineFrom = upperFrom;
  engine->UpperRefineTo = upperTo;
  engine->LowerRefineFrom = lowerFrom;
  engine->LowerRefineTo = lowerTo;
  engine->NodeCount = nodes;
  if (!engine->PanGen() || engine->Current().n < 3) {
    XYSup = upper;
    XYInf = lower;
    return false;
  }
  // The nodes lie on the splined contour, which passes through the airfoil's
  // own leading edge: split there, where both surfaces began.
  const AirfoilContour& current = engine->Current();
  const bool sharedNose = upper[0].x == lower[0].x && upper[0].y == lower[0].y;
  if (sharedNose && current.n >= 4) SplitContour(current, CPoint2D(upper[0].x * 0.01, upper[0].y * 0.01));
  else ReadFromEngine(*engine, false);
  return true;
}

void CAirfoil::Resample(int n, bool viaEngine) {
  if (viaEngine) {
    Repanel(2 * n, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f);
    return;
  }
  if (XYInf.GetSize() >= n) XYInf.Thin(n);
  if (XYSup.GetSize() >= n) XYSup.Thin(n);
}

void CAirfoil::MeasureShape(double& thickness, double& thicknessPosition, double& camber, double& camberPosition,
                            double& leRadius, double& relativeTeGap) {
  thickness = thicknessPosition = camber = camberPosition = leRadius = 0.0;
  auto engine = std::make_unique<CAirfoilGeometryEngine>();
  PrepareEngine(*engine);
  LoadIntoEngine(*engine, true);
  engine->GetCamber();
  double x = 0.0, y = 0.0;
  if (CAirfoilGeometryEngine::GetMax(engine->xThickness.data(), engine->yThickness.data(), engine->thicknessCount, x,
                                     y)) {
    thickness = 2.0 * y;
    thicknessPosition = x;
  }
  if (CAirfoilGeometryEngine::GetMax(engine->xCamber.data(), engine->yCamber.data(), engine->camberCount, x, y)) {
    camber = y;
    camberPosition = x;
  }
  leRadius = engine->Results().leRadius;
  relativeTeGap = RelativeTrailingEdgeGap();
}

void CAirfoil::ApplyShape(double thickness, double thicknessPosition, double camber, double camberPosition,
                          double leRadius, double teGap) {
  double t0, tp0, c0, cp0, r0, g0;
  MeasureShape(t0, tp0, c0, cp0, r0, g0);
  auto engine = std::make_unique<CAirfoilGeometryEngine>();
  PrepareEngine(*engine);
  LoadIntoEngine(*engine, true);
  int noseIndex = 0;
  {
    const AirfoilContour& b = engine->Buffer();
    const double nx = XYSup.IsEmpty() ? 0.0 : XYSup[0].x * 0.01, ny = XYSup.IsEmpty() ? 0.0 : XYSup[0].y * 0.01;
    for (int i = 1; i <= b.n && noseIndex == 0; ++i) {
      if (b.x[i] == nx && b.y[i] == ny) noseIndex = i;
    }
  }
  auto differs = [](double a, double b) { return std::fabs(a - b) > 0.0001; };
  // The engine reshapes by its own measures of the section: hand it the
  // requested change relative to the measured figures.
  auto ownMaxima = [&](double& ot, double& otx, double& oc, double& ocx) {
    engine->GetCamber();
    double x = 0.0, y = 0.0;
    ot = otx = oc = ocx = 0.0;
    if (CAirfoilGeometryEngine::GetMax(engine->xThickness.data(), engine->yThickness.data(), engine->thicknessCount,
                                       x, y)) {
      ot = 2.0 * y;
      otx = x;
    }
    if (CAirfoilGeometryEngine::GetMax(engine->xCamber.data(), engine->yCamber.data(), engine->camberCount, x, y)) {
      oc = y;
      ocx = x;
    }
  };
  auto scaled = [](double requested, double measured, double own) {
    return std::fabs(measured) > 1e-12 ? own * requested / measured : requested;
  };
  bool changed = false;
  if (differs(thickness, t0) || differs(camber, c0)) {
    double ot, otx, oc, ocx;
    ownMaxima(ot, otx, oc, ocx);
    engine->SetThicknessCamber(scaled(camber, c0, oc), scaled(thickness, t0, ot));
    changed = true;
  }
  if (differs(thicknessPosition, tp0) || differs(camberPosition, cp0)) {
    double ot, otx, oc, ocx;
    ownMaxima(ot, otx, oc, ocx);
    engine->MoveMaxima(camberPosition > 0.0 ? ocx + camberPosition - cp0 : camberPosition,
                       thicknessPosition > 0.0 ? otx + thicknessPosition - tp0 : thicknessPosition);
    changed = true;
  }
  if (differs(leRadius, r0)) {
    engine->SetLeadingEdgeRadius(leRadius, 0.25);
    changed = true;
  }
  if (differs(teGap, g0)) {
    engine->SetTrailingEdgeGap(teGap, 0.33);
    changed = true;
  }
  if (changed && engine->Buffer().n >= 3) {
    // The shape changes move the buffer's points but keep their order: the
    // point that was the leading edge still is.
    const AirfoilContour& b = engine->Buffer();
    if (noseIndex >= 2 && noseIndex < b.n && b.n >= 4) SplitContour(b, CPoint2D(b.x[noseIndex], b.y[noseIndex]));
    else ReadFromEngine(*engine, true);
  }
}
