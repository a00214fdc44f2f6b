#include "airfoils/airfoil.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "airfoils/airfoil_geometry_engine.h"
#include "platform/settings_file.h"
#include "platform/user_interaction.h"

namespace {

constexpr double kEndTolerance = 0.01;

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
  auto fail = [&](const char* text, bool hard) {
    platform::ShowWarning(text);
    result = 0;
    hardError = hardError || hard;
  };
  if (Nome.empty()) fail("Insert airfoil name", true);
  if (XYSup.GetSize() < 3) fail("You must have at least 3 coordinates", true);
  if (XYInf.GetSize() < 3) fail("You must have at least 3 coordinates", true);
  if (!hardError && checkEnds) {
    const int nu = XYSup.GetSize();
    const int nl = XYInf.GetSize();
    if (std::fabs(XYSup[0].x) > kEndTolerance) fail("First upper X not equal to zero", false);
    if (std::fabs(XYInf[0].x) > kEndTolerance) fail("First X lower coordinate  not equal to 0.", false);
    if (std::fabs(XYSup[nu - 1].x - 100.0) > kEndTolerance) fail("Last X upper coordinate  not equal to 100.", false);
    if (std::fabs(XYInf[nl - 1].x - 100.0) > kEndTolerance) fail("Last X lower coordinate  not equal to 100.", false);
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
  return std::fabs(u0.x) <= kEndTolerance && std::fabs(un.x - 100.0) <= kEndTolerance &&
         std::fabs((u0.y + l0.y) / 2.0) <= kEndTolerance && std::fabs(l0.x) <= kEndTolerance &&
         std::fabs(ln.x - 100.0) <= kEndTolerance && std::fabs((un.y + ln.y) / 2.0) <= kEndTolerance;
}

void CAirfoil::Normalise() {
  const int nu = XYSup.GetSize();
  const int nl = XYInf.GetSize();
  if (nu < 3 || nl < 3 || IsNormalised()) return;
  const double xLE = std::min(XYSup[0].x, XYInf[0].x);
  const double yLE = (XYSup[0].y + XYInf[0].y) / 2.0;
  const double xTE = std::max(XYSup[nu - 1].x, XYInf[nl - 1].x);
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
  double bestT = 0.0, xT = 0.0, bestC = 0.0, xC = 0.0;
  for (int i = 0; i < nl; ++i) {
    const CPoint2D& p = XYInf[i];
    const double yU = XYSup.SplineYAtX(p.x, i == 0);
    const double t = yU - p.y;
    const double c = (yU + p.y) / 2.0;
    if (t > bestT) {
      bestT = t;
      xT = p.x;
    }
    if (c > bestC) {
      bestC = c;
      xC = p.x;
    }
  }
  const double chord = std::fabs(XYInf[nl - 1].x - XYInf[0].x);
  if (!(chord > 1e-7)) return;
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
  const int nu = XYSup.GetSize();
  const int nl = XYInf.GetSize();
  if (nu < 3 || nl < 3) return -1.0;
  const int k = std::max(1, (nu + nl) / 30);
  struct Line {
    double m, b;
  };
  auto bisector = [](const CPoint2D& p0, const CPoint2D& p1) {
    const double xm = (p0.x + p1.x) / 2.0;
    const double ym = (p0.y + p1.y) / 2.0;
    const double a = std::fabs(p1.x - p0.x) < 0.00001 ? 0.0
                                                      : std::atan2(p1.y - p0.y, p1.x - p0.x) + CAirfoilGeometryEngine::kPi / 2.0;
    const double m = std::tan(a);
    return Line{m, ym - m * xm};
  };
  double sum = 0.0;
  int count = 0;
  const CPoint2D& u0 = XYSup[0];
  const CPoint2D& l0 = XYInf[0];
  for (int i = 1; i <= k && i < nu && i < nl; ++i) {
    const CPoint2D& ui = XYSup[i];
    const CPoint2D& li = XYInf[i];
    const Line a = bisector(u0, ui);
    const Line b = bisector(l0, li);
    if (std::fabs(a.m - b.m) <= 0.00001) continue;
    const double xc = (b.b - a.b) / (a.m - b.m);
    const double yc = a.m * xc + a.b;
    if (!std::isfinite(xc) || !std::isfinite(yc)) continue;
    sum += std::hypot(u0.x - xc, u0.y - yc) + std::hypot(ui.x - xc, ui.y - yc) + std::hypot(l0.x - xc, l0.y - yc) +
           std::hypot(li.x - xc, li.y - yc);
    count += 4;
  }
  // No pair of bisectors crossed: no radius to show.
  return count > 0 ? sum / count : -1.0;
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
  Resample(125, false);
  AirfoilContour& c = toBuffer ? engine.Buffer() : engine.Current();
  const int nu = XYSup.GetSize();
  const int nl = XYInf.GetSize();
  const bool skipFirstLower = std::fabs(XYInf[0].y - XYSup[0].y) <= 1e-6;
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
  for (int i = nu - 1; i >= 0; --i) put(XYSup[i]);
  for (int i = skipFirstLower ? 1 : 0; i < nl; ++i) put(XYInf[i]);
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
  return true;
}

void CAirfoil::ReadFromEngine(const CAirfoilGeometryEngine& engine, bool fromBuffer) {
  const AirfoilContour& c = fromBuffer ? engine.Buffer() : engine.Current();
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
  ReadFromEngine(*engine, false);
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
  auto differs = [](double a, double b) { return std::fabs(a - b) > 0.0001; };
  bool changed = false;
  if (differs(thickness, t0) || differs(camber, c0)) {
    engine->SetThicknessCamber(camber, thickness);
    changed = true;
  }
  if (differs(thicknessPosition, tp0) || differs(camberPosition, cp0)) {
    engine->MoveMaxima(camberPosition, thicknessPosition);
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
  if (changed && engine->Buffer().n >= 3) ReadFromEngine(*engine, true);
}
