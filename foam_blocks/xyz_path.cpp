// The block's wire path in space: each side's 2D path placed at its station,
// the block turned and oriented for the machine, and the wire lines carried
// onto the carriage planes.

#include <algorithm>
#include <cmath>

#include "foam_blocks/block_owner.h"
#include "foam_blocks/foam_block.h"
#include "geometry/matrix3d.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "wing/station.h"
#include "wing/wing_panel.h"
#include "wing/wing_settings.h"

namespace {

using namespace path_flag;

// From this inclination up a station plane is reached along the wire; below
// it a rotation of the section is close enough and keeps the points' spacing.
constexpr double kProjectInclinationRad = 0.0698131700797731819;  // 4 degrees
// Inclinations below this are none.
constexpr double kNoInclinationRad = 1e-7;
// A wire whose run across the planes is below this is parallel to them.
constexpr double kParallelWire = 1e-7;

// What SectionToXYZ reads of one end station.
struct StationFrame {
  double span = 0.0;
  // Holds the leading edge's y. Both the points and the twist axis are measured from it, so the
  // two stay in register.
  double reference = 0.0;  // subtracted from the section x to give the 3D y
  double inclination = 0.0;
  double twist = 0.0;
  double twistX = 0.0, twistHeight = 0.0;  // twist axis: chordwise position and height
  // "AngleVertApplicato" is the station plane's inclination, used where the
  // section is stood up; the per-side tilt of the transform stays 0, which
  // keeps the joint stations within 1 um of the section's thickness.
  double tilt = 0.0;
  double heightOffset = 0.0;

  // Leaves tilt at its default of 0, so the rotation about y built from it in SectionToXYZ moves
  // nothing; the other fields come from the station.
  static StationFrame Of(const CCentina& station) {
    StationFrame f;
    f.span = station.GetNominalSpanPosition();
    f.reference = station.PuntoLE.y;
    f.inclination = station.Section.VerticalAngle;
    f.twist = station.Section.WashoutAngle;
    f.twistX = station.Section.WashoutPivot.x;
    f.twistHeight = station.Section.WashoutPivot.y;
    f.heightOffset = station.Section.ElevationMM;
    return f;
  }
};

CBox3D SurfaceBox(const CPathPointArray& path) { return path.GetBoundsMasked(kSurface); }

// SurfaceBox(path)'s low corner (xmin, ymin, zmin), without the high one.
CPoint3D SurfaceLowCorner(const CPathPointArray& path) {
  // A path without surface points gives the origin, which OrientBlock then turns into a shift of
  // nothing.
  CPoint3D low(0.0, 0.0, 0.0);
  bool any = false;
  for (int i = 0; i < path.GetSize(); ++i) {
    const CPathPoint& p = path[i];
    if ((p.kind & kSurface) == 0) continue;
    // The first surface point seeds the corner. Started from the zeros instead, a path running
    // from x 120 to x 130 would report 0 as its low edge.
    if (!any) {
      low = CPoint3D(p.x, p.y, p.z);
      any = true;
      continue;
    }
    low.x = std::min(low.x, p.x);
    low.y = std::min(low.y, p.y);
    low.z = std::min(low.z, p.z);
  }
  return low;
}

// SurfaceBox(path).xmin (or .xmax), without the other sides.
double SurfaceEdgeX(const CPathPointArray& path, bool right) {
  double x = 0.0;
  bool any = false;
  for (int i = 0; i < path.GetSize(); ++i) {
    const CPathPoint& p = path[i];
    if ((p.kind & kSurface) == 0) continue;
    // The first surface point is taken as it is, so the starting 0 never competes with real
    // coordinates; a path without surface points returns 0.
    x = !any ? p.x : right ? std::max(x, p.x) : std::min(x, p.x);
    any = true;
  }
  return x;
}

void ShowPathError() {
  platform::UI().ShowMessage(
      {platform::MessageKind::Error, platform::LoadText(platform::text_id::kXYZPathError), "", platform::Buttons::Ok});
}

// Both lists of a pair through one transform.
void TransformPair(std::array<CPathPointArray, 2>& pair, const CMatrix3D& m) {
  for (auto& list : pair) list.Transform(m);
}

}  // namespace

// Puts p1 + t * (p2 - p1) into the plane's equation and solves for t. The line is endless: t below
// 0 or above 1 carries the point beyond the segment. From (0, 0, 0) to (100, 10, 0) with normal
// (1, 0, 0) and a plane at x = -50, den is 100, t is -0.5 and the result is (-50, -5, 0). On
// false, result is left untouched.
bool CBlocco::IntersectLinePlane(CPoint3D& result, const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& n,
                                 const CPoint3D& planePoint) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y, dz = p2.z - p1.z;
  const double den = n.x * dx + n.y * dy + n.z * dz;
  // den is the wire's run along the normal, negative when the wire points against it, hence the
  // absolute value. Dividing by a run near 0 would throw the point out to huge coordinates.
  if (std::abs(den) < kParallelWire) return false;
  const double t = -(n.x * (p1.x - planePoint.x) + n.y * (p1.y - planePoint.y) + n.z * (p1.z - planePoint.z)) / den;
  result = CPoint3D(p1.x + t * dx, p1.y + t * dy, p1.z + t * dz);
  return true;
}

namespace {

// The wire line through each pair of points carried to the planes x =
// planeX[k]: hit(k, y, z, words) for each plane in turn, pair by pair, the
// points moved by shift first when given (as ShiftPair moves them). False at
// the first wire parallel to the planes. The sums are IntersectLinePlane's
// with the normal (1, 0, 0), term by term; what does not depend on the
// plane is worked out once a pair.
template <typename Hit>
bool CarryToPlanes(const CPathPointArray& side0, const CPathPointArray& side1, const double* planeX, int planes,
                   const double* shift, Hit&& hit) {
  const CPoint3D normal(1.0, 0.0, 0.0);
  // The count comes from side0 alone, so callers must have checked that both lists are equally
  // long before side1 is indexed with it.
  const int n = side0.GetSize();
  for (int i = 0; i < n; ++i) {
    const CPathPoint& words = side0[i];
    // Copies, so the shift below moves the wire without touching the caller's lists.
    CPoint3D a = words, b = side1[i];
    if (shift) {
      a.x += shift[0], a.y += shift[1], a.z += shift[2];
      b.x += shift[0], b.y += shift[1], b.z += shift[2];
    }
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double den = normal.x * dx + normal.y * dy + normal.z * dz;
    // Pairs before this one have already been handed to hit, so a caller must throw away what it
    // gathered when the result is false.
    if (std::abs(den) < kParallelWire) return false;
    // The planes' points are (planeX[k], 0, 0).
    const double ny = normal.y * (a.y - 0.0), nz = normal.z * (a.z - 0.0);
    for (int k = 0; k < planes; ++k) {
      const double t = -(normal.x * (a.x - planeX[k]) + ny + nz) / den;
      hit(k, a.y + t * dy, a.z + t * dz, words);
    }
  }
  return true;
}

}  // namespace

// Clears the output lists before the first check, so a mismatch in length leaves them empty rather
// than holding an earlier result. Two empty sides count as success and give empty lists.
bool CBlocco::ProjectToPlanes(const CPathPointArray& side0, const CPathPointArray& side1, const double* planeX,
                              CPointArray* const* out, int planes) {
  for (int k = 0; k < planes; ++k) out[k]->RemoveAll();
  if (side0.GetSize() != side1.GetSize()) return false;
  const bool ok = CarryToPlanes(side0, side1, planeX, planes, nullptr,
                                [&](int k, double y, double z, const CPathPoint& words) {
                                  // On a plane of constant x the point's y becomes the 2D x and
                                  // its z the 2D y. The point words are side0's on all planes, so
                                  // the lists stay matched index by index and word by word.
                                  CPoint2D p(y, z);
                                  CopyWords(words, p);
                                  out[k]->Add(p);
                                });
  // A part of a path would be cut as if it were all of it.
  if (!ok)
    for (int k = 0; k < planes; ++k) out[k]->RemoveAll();
  return ok;
}

bool CBlocco::ProjectToCarriagePlanes(const CPathPointArray& side0, const CPathPointArray& side1, double leftX,
                                      double rightX, double extraLeft, double extraRight, CPointArray& left,
                                      CPointArray& right) {
  // The extras push the planes outward: with leftX 0, rightX 600 and extras of 50 and 70 they
  // stand at -50 and 670, and the wire lines are extended to reach them.
  const double planeX[2] = {leftX - extraLeft, rightX + extraRight};
  CPointArray* const out[2] = {&left, &right};
  return ProjectToPlanes(side0, side1, planeX, out, 2);
}

// True with default rectangles is possible: it means the wires could be carried but no point
// matched the mask. A mismatch in length or a parallel wire gives false, also with default
// rectangles.
bool CBlocco::ProjectedBoundsMasked(const CPathPointArray& side0, const CPathPointArray& side1, double leftX,
                                    double rightX, double shiftX, int mask, CRectD bounds[2]) {
  bounds[0] = bounds[1] = CRectD();
  if (side0.GetSize() != side1.GetSize()) return false;
  const double planeX[2] = {leftX, rightX};
  const double shift[3] = {shiftX, 0.0, 0.0};
  bool any[2] = {false, false};
  // Gathered apart from bounds, so a parallel wire met halfway does not leave a partial box with
  // the caller.
  CRectD found[2];
  // As CPointArray::GetBoundsMasked of the projected lists, without them.
  const bool ok = CarryToPlanes(side0, side1, planeX, 2, shift, [&](int k, double x, double y, const CPathPoint& words) {
    // Tested after the wire has been carried, so a parallel wire fails the call even when its own
    // point is outside the mask.
    if ((words.kind & mask) == 0) return;
    CRectD& r = found[k];
    if (!any[k]) {
      r.left = r.right = x;
      r.top = r.bottom = y;
      any[k] = true;
      return;
    }
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
    // top is the larger y here and bottom the smaller; SetHeightsAndEnds relies on the same sense
    // when it adds the upper space to top.
    r.top = std::max(r.top, y);
    r.bottom = std::min(r.bottom, y);
  });
  if (!ok) return false;
  bounds[0] = found[0];
  bounds[1] = found[1];
  return true;
}

// Changes pair in place, one side after the other. A false return can leave side 0 already moved,
// so callers must not go on with the pair.
bool CBlocco::PlaceOnStationPlanes(std::array<CPathPointArray, 2>& pair, const CCentina& root, const CCentina& tip,
                                   double xOffset0, double xOffset1, bool shaping) const {
  double inclination[2] = {root.Section.VerticalAngle, tip.Section.VerticalAngle};
  // The inclinations trade sides as well as sign here, and the loop below negates them once more.
  // Root 2 and tip 5 degrees become -5 and -2, then 5 and 2. RotateBlock later swaps the two lists
  // of this shaping pair.
  if (TOP_DOWN && shaping) {
    const double a0 = inclination[0];
    inclination[0] = -inclination[1];
    inclination[1] = -a0;
  }
  const CCentina* stations[2] = {&root, &tip};
  const double offsets[2] = {xOffset0, xOffset1};
  for (int s = 0; s < 2; ++s) {
    const double a = TOP_DOWN ? -inclination[s] : inclination[s];
    // The turning axis runs along y through this point, at height 0. The offset is included
    // because the section's points already stand at span plus offset.
    const CPoint3D axis(stations[s]->GetNominalSpanPosition() + offsets[s], stations[s]->PuntoLE.y, 0.0);
    if (ReachedAlongWire(s, a)) {
      // Wires are formed from points of equal index, so this branch needs equal lengths; the
      // rotation below treats its list alone and does not.
      if (pair[0].GetSize() != pair[1].GetSize()) return false;
      const CPoint3D normal(std::cos(a), 0.0, std::sin(a));
      // When side 1 is worked, side 0 may already hold moved points. They still lie on the same
      // wires, so the lines through the pairs are unchanged.
      CPathPointArray moved;
      for (int i = 0; i < pair[s].GetSize(); ++i) {
        CPoint3D hit;
        if (!IntersectLinePlane(hit, pair[0][i], pair[1][i], normal, axis)) return false;
        // Starts as a copy of the side's own point to keep its words; just the position is
        // replaced.
        CPathPoint q(pair[s][i]);
        q.x = hit.x;
        q.y = hit.y;
        q.z = hit.z;
        moved.Add(q);
      }
      pair[s] = moved;
    } else if (std::abs(a) > kNoInclinationRad) {
      CMatrix3D m;
      m.RotateYAbout(-a, axis, false);
      pair[s].Transform(m);
    }
  }
  return true;
}

bool CBlocco::IsJointEnd(int side) const {
  if (!project || PanelIndex < 0) return false;
  // The first split of a panel touches the panel before it, which the first panel does not have.
  if (side == 0) return SplitIndex == 0 && PanelIndex > 0;
  // The comparison with the last body panel comes first, so the panel list is not indexed for
  // later panels. With 10 stations in the panel, side 1 is a joint at SplitIndex 8, since 8 + 2 =
  // 10.
  const auto& panels = project->Pannelli.items;
  return PanelIndex < project->Pannelli.LastBodyPanelIndex() &&
         SplitIndex + 2 == panels[static_cast<size_t>(PanelIndex)]->Centine.GetSize();
}

bool CBlocco::ReachedAlongWire(int side, double inclination) const {
  // A joint face is turned whatever its inclination: reached along each
  // block's own wire, the two faces of a joint would differ with the panels'
  // taper and could not both keep the joint section's height.
  return std::abs(inclination) >= kProjectInclinationRad && !IsJointEnd(side);
}

// Describes the end plane as PlaceOnStationPlanes uses it without shaping and offsets. up lies in
// that plane: its product with the normal (cos a, 0, sin a) is 0. The outputs are not written when
// the station is missing.
bool CBlocco::EndPlane(int side, CPoint3D& axis, CPoint3D& up, bool& alongWire) const {
  const CCentina* station = GetSection(side);
  if (!station) return false;
  const double a = TOP_DOWN ? -station->Section.VerticalAngle : station->Section.VerticalAngle;
  axis = CPoint3D(station->GetNominalSpanPosition(), station->PuntoLE.y, 0.0);
  up = CPoint3D(-std::sin(a), 0.0, std::cos(a));
  alongWire = ReachedAlongWire(side, a);
  return true;
}

bool CBlocco::SectionToXYZ(const CPointArray& side0, const CPointArray& side1, std::array<CPathPointArray, 2>& out,
                           double xOffset0, double xOffset1, bool shaping) const {
  out[0].RemoveAll();
  out[1].RemoveAll();
  const CCentina* stations[2] = {GetSection(0), GetSection(1)};
  if (!stations[0] || !stations[1]) return false;
  StationFrame f[2] = {StationFrame::Of(*stations[0]), StationFrame::Of(*stations[1])};
  const CPointArray* in[2] = {&side0, &side1};
  const double offsets[2] = {xOffset0, xOffset1};
  for (int s = 0; s < 2; ++s) {
    out[s].Reserve(in[s]->GetSize());
    for (int i = 0; i < in[s]->GetSize(); ++i) {
      const CPoint2D& p = (*in[s])[i];
      CPathPoint& q = *out[s].AddNew();
      q.x = f[s].span + offsets[s];
      // The section's x runs against the 3D y: with a reference of 200, section x 30 lands at y
      // 170.
      q.y = f[s].reference - p.x;
      q.z = p.y;
      CopyWords(p, q);
    }
  }
  // The sections must stand on their planes before the twist and the lift, because the inclined
  // planes are set up from the untwisted stations. On failure out may hold a partly placed pair.
  if (!PlaceOnStationPlanes(out, *stations[0], *stations[1], xOffset0, xOffset1, shaping)) return false;
  for (int s = 0; s < 2; ++s) {
    // For a top-down block that is not being side-shaped, the pivot's chordwise place and the
    // signs of tilt and lift change. The twist keeps its sign.
    const bool flip = TOP_DOWN && !shaping;
    // The unflipped form maps the twist axis as the points were mapped, reference minus section x,
    // so the pivot falls on the same spot of the section.
    const double chordwise = flip ? f[s].twistX : f[s].reference - f[s].twistX;
    const double tilt = flip ? -f[s].tilt : f[s].tilt;
    const double lift = flip ? -f[s].heightOffset : f[s].heightOffset;
    const CPoint3D pivot(f[s].span, chordwise, f[s].twistHeight);
    CMatrix3D m;
    m.RotateYAbout(-tilt, pivot, false);
    m.RotateXAbout(-f[s].twist, pivot, false);
    m.Translate(0.0, 0.0, lift, false);
    out[s].Transform(m);
  }
  return true;
}

// Measures its angles on the wing paths and applies them to the XYZ pairs, so it has to run after
// SectionToXYZ and before OrientBlock, whose flips would change the meaning of the signs.
bool CBlocco::RotateBlock() {
  const double length = GetLength();
  const double tolerance = CurrentWingSettings().TollMM;
  // Without a length the atan2 calls would read a small height difference as a turn of up to 90
  // degrees, so the measured angles stay 0. The panel's own dihedral is still applied.
  const bool hasLength = length > tolerance;
  enum YMode { KeepDihedral = 0, MeanLine = 1, UpperSurface = 2, LowerSurface = 3 };
  enum ZMode { None = 0, AlongMeanLine = 1, LeadingEdge = 2, TrailingEdge = 3 };
  double ay = 0.0, az = 0.0;
  switch (Strategy.TipoRotazioneAsseY) {
    case MeanLine: ay = PanelDihedralAngle; break;
    case UpperSurface:
      // Root top at 30 and tip top at 47.5 over a length of 1000 give -atan2(-17.5, 1000), about
      // 0.0175 rad.
      if (hasLength) ay = -std::atan2(UpperWingPath[0].GetBounds().zmax - UpperWingPath[1].GetBounds().zmax, length);
      break;
    case LowerSurface:
      if (hasLength) ay = -std::atan2(LowerWingPath[0].GetBounds().zmin - LowerWingPath[1].GetBounds().zmin, length);
      break;
    default: break;
  }
  if (hasLength) {
    const CBox3D b0 = UpperWingPath[0].GetBounds(), b1 = UpperWingPath[1].GetBounds();
    switch (Strategy.TipoRotazioneAsseZ) {
      case AlongMeanLine: az = std::atan2(b0.Center().y - b1.Center().y, length); break;
      case LeadingEdge: az = std::atan2(b0.ymax - b1.ymax, length); break;
      case TrailingEdge: az = std::atan2(b0.ymin - b1.ymin, length); break;
      default: break;
    }
  }
  const auto rotation = [](double y, double z) {
    CMatrix3D m;
    m.RotateY(y, false);
    m.RotateZ(z, false);
    return m;
  };
  const double sign = TOP_DOWN ? -1.0 : 1.0;
  const CMatrix3D m = rotation(sign * ay, sign * az);
  TransformPair(XYZPath, m);
  TransformPair(ShapingXYZPath, m);
  // The side-shaping pair takes the angles without the top-down sign; for such a block it is
  // mirrored below instead.
  TransformPair(SideShapingXYZPath, rotation(ay, az));
  if (TOP_DOWN) {
    auto& pair = SideShapingXYZPath;
    // Negating x reverses the order of the sides, so the points are swapped too: x of 100 and 700
    // become -100 and -700, and list 0 receives -700, again the lower one.
    for (int i = 0; i < std::min(pair[0].GetSize(), pair[1].GetSize()); ++i) {
      pair[0][i].x = -pair[0][i].x;
      pair[1][i].x = -pair[1][i].x;
      std::swap(pair[0][i], pair[1][i]);
    }
    if (pair[0].GetSize() > 0) {
      // The turned side-shaping path hangs below the block's lower line.
      const double dz = -1.2 * Strategy.LowerSpaceMM - pair[0].GetBounds().zmin;
      // One dz, measured on side 0, serves both lists and so keeps their heights relative to each
      // other. With a lower space of 10 and a lowest z of 3 it is -12 - 3 = -15.
      for (auto& list : pair) list.SetZMasked(dz, ~0, true);
    }
  }
  return true;
}

bool CBlocco::OrientBlock() {
  if (XYZPath[0].GetSize() != XYZPath[1].GetSize()) return false;
  std::array<CPathPointArray, 2>* pairs[3] = {&XYZPath, &ShapingXYZPath, &SideShapingXYZPath};
  // Cut direction and top-down each call for a mirrored y, so together they cancel out.
  const bool mirror = (Strategy.TipoCutDir != 0) != (TOP_DOWN != 0);
  if (mirror)
    for (auto* pair : pairs)
      for (auto& list : *pair)
        for (int i = 0; i < list.GetSize(); ++i) list[i].y = -list[i].y;
  // The sides change places when exactly one of mirror and LEFT holds. Negating x and swapping the
  // lists go together, which keeps list 0 on the low-x side; LeftIndex and RightIndex record the
  // exchange.
  if (mirror != (LEFT != 0)) {
    std::swap(LeftIndex, RightIndex);
    for (auto* pair : pairs) {
      for (int i = 0; i < std::min((*pair)[0].GetSize(), (*pair)[1].GetSize()); ++i) {
        (*pair)[0][i].x = -(*pair)[0][i].x;
        (*pair)[1][i].x = -(*pair)[1][i].x;
        std::swap((*pair)[0][i], (*pair)[1][i]);
      }
    }
  }
  // Taken after the flips, since they move the low corner.
  const CPoint3D b0 = SurfaceLowCorner(XYZPath[0]), b1 = SurfaceLowCorner(XYZPath[1]);
  CMatrix3D m;
  // x comes from list 0, the low-x side, while y and z take the lower of both. Corners (-600, 5,
  // 12) and (0, -20, 8) give a move of (600, 20, -8). All three pairs get this one move and so
  // stay in register.
  m.Translate(-b0.x, -std::min(b0.y, b1.y), -std::min(b0.z, b1.z), false);
  for (auto* pair : pairs) TransformPair(*pair, m);
  return true;
}

bool CBlocco::SetHeightsAndEnds() {
  const CWingSettings& w = CurrentWingSettings();
  const double safeX = project ? project->FoamValues.SafeXMM : CProjectFoamValues().SafeXMM;
  const double up = Strategy.UpperSpaceMM, down = Strategy.LowerSpaceMM;
  const CBox3D z0 = SurfaceBox(XYZPath[0]), z1 = SurfaceBox(XYZPath[1]);
  const CCentina* stations[2] = {GetSection(0), GetSection(1)};
  // Each side's y is its own reference minus x, so equal 3D y needs different section x. With
  // references 200 and 180 the shift is 20: home 150 on side 0 is 130 on side 1, and both give y
  // 50.
  const double refShift = stations[0] && stations[1] ? stations[0]->PuntoLE.y - stations[1]->PuntoLE.y : 0.0;
  // True exactly when OrientBlock did not mirror y. Then y falls as the section's x grows, and the
  // home end, placed at the lowest y further down, is the right one.
  const bool homeAtRight = (TOP_DOWN != 0) == (Strategy.TipoCutDir != 0);

  // Each 2D pair takes its heights and ends from the boxes of a reference pair.
  const std::pair<std::array<CPointArray, 2>*, const std::array<CPointArray, 2>*> lists[4] = {
      {&XYPath, &XYPath}, {&XYPathKerf, &XYPathKerf}, {&ShapingCutPath, &XYPath}, {&ShapingCutPathCopy, &XYPathKerf}};
  // Two reference pairs serve the four: each box is taken once.
  CRectD boxes[4][2];
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s < 2; ++s)
      boxes[k][s] = k >= 2 ? boxes[k - 2][s] : (*lists[k].second)[s].GetBoundsMasked(kSurface);
  for (int k = 0; k < 4; ++k) {
    const CRectD& b0 = boxes[k][0];
    const CRectD& b1 = boxes[k][1];
    // Raises the side that sits lower in space. With tops at z 40 and 55, e0 is 15 and e1 is 0, so
    // the upper line clears the higher side as seen from either section.
    const double e0 = std::max(0.0, z1.zmax - z0.zmax), e1 = std::max(0.0, z0.zmax - z1.zmax);
    const double home = homeAtRight ? std::max(b0.right, b1.right) : std::min(b0.left, b1.left);
    // The far end stands safeX beyond the section; the home end lies on its edge without that gap.
    const double far = homeAtRight ? std::min(b0.left, b1.left) - safeX : std::max(b0.right, b1.right) + safeX;
    for (int s = 0; s < 2; ++s) {
      CPointArray& list = (*lists[k].first)[s];
      const double shift = s == 1 ? refShift : 0.0;
      list.SetYMasked(std::max(b0.top, b1.top) + up + w.SafeYTemporaneoMM, kSafeHeight, false);
      list.SetYMasked(std::max(b0.top + up + e0, b1.top + up + e1), kUpperLine, false);
      list.SetYMasked(std::min(b0.bottom, b1.bottom) - down, kLowerLine, false);
      list.SetXMasked(home - shift, kHomeEnd, false);
      list.SetXMasked(far - shift, kFarEnd, false);
    }
  }
  const double zTop = std::max(z0.zmax, z1.zmax);
  for (auto* pair : {&XYZPath, &ShapingXYZPath}) {
    for (auto& list : *pair) {
      list.SetZMasked(zTop + up + w.SafeYTemporaneoMM, kSafeHeight, false);
      list.SetZMasked(zTop + up, kUpperLine, false);
      // OrientBlock has put the lowest surface point at z 0, so the lower line is simply the space
      // below it.
      list.SetZMasked(-down, kLowerLine, false);
      list.SetYMasked(std::min(z0.ymin, z1.ymin), kHomeEnd, false);
      list.SetYMasked(std::max(z0.ymax, z1.ymax) + safeX, kFarEnd, false);
    }
  }
  Strategy.CutShellHorType = 0;
  // Recorded last, from the oriented path; the third box spans both sides.
  XYZBox[0] = SurfaceBox(XYZPath[0]);
  XYZBox[1] = SurfaceBox(XYZPath[1]);
  XYZBox[2].SetUnion(XYZBox[0], XYZBox[1]);
  return true;
}

bool CBlocco::BuildXYZFullPath() {
  for (auto* pair : {&XYZPath, &ShapingXYZPath, &SideShapingXYZPath})
    for (auto& list : *pair) list.RemoveAll();
  // OrientBlock swaps these two, so a rebuild must start from the same order or the sides would
  // alternate from call to call.
  LeftIndex = 0;
  RightIndex = 1;
  std::array<CPointArray, 2>* lists[4] = {&XYPath, &XYPathKerf, &ShapingCutPath, &ShapingCutPathCopy};
  for (int s = 0; s < 2; ++s) {
    // The first end point of XYPath sets every end point's x of that side.
    double endX[2] = {0.0, 0.0};
    bool found[2] = {false, false};
    for (int i = 0; i < XYPath[s].GetSize(); ++i) {
      const CPoint2D& p = XYPath[s][i];
      for (int e = 0; e < 2; ++e) {
        // Later end points of the same kind are ignored; without any, the end's x is left as it
        // was in all four lists.
        if (!found[e] && (p.classWord & (e == 0 ? kHomeEnd : kFarEnd))) {
          endX[e] = p.x;
          found[e] = true;
        }
      }
    }
    for (auto* pair : lists) {
      CPointArray& list = (*pair)[s];
      // Line heights are unknown until the block is turned, so they go in as 0 and
      // SetHeightsAndEnds puts in the real ones.
      list.SetYMasked(0.0, kUpperLine | kLowerLine, false);
      if (found[0]) list.SetXMasked(endX[0], kHomeEnd, false);
      if (found[1]) list.SetXMasked(endX[1], kFarEnd, false);
    }
  }
  const bool main = SectionToXYZ(XYPathKerf[0], XYPathKerf[1], XYZPath, 0.0, 0.0, false);
  SectionToXYZ(ShapingCutPathCopy[0], ShapingCutPathCopy[1], ShapingXYZPath, 0.0, 0.0, false);
  const double k = project ? project->FoamValues.KerfShapingMM : CProjectFoamValues().KerfShapingMM;
  // Both ends move outward by half the shaping kerf: a root distance of 5 with a kerf of 1.2 gives
  // -5.6, and a tip distance of 8 gives 8.6.
  SectionToXYZ(SideShapingPath[0], SideShapingPath[1], SideShapingXYZPath,
               -(Strategy.RootShapingDistanceMM + k / 2.0), Strategy.TipShapingDistanceMM + k / 2.0, true);
  // The order matters: orienting uses the turned points, and the heights use the zeroed low
  // corner. The first failure stops the chain, and all three pairs are then emptied so that no
  // half-built path remains.
  const bool ok = main && RotateBlock() && OrientBlock() && SetHeightsAndEnds();
  if (!ok) {
    for (auto* pair : {&XYZPath, &ShapingXYZPath, &SideShapingXYZPath})
      for (auto& list : *pair) list.RemoveAll();
    LeftIndex = 0;
    RightIndex = 1;
    ShowPathError();
  }
  return ok;
}

bool CBlocco::BuildCarriagePaths() {
  // Reads list 0 as the low-x side, as OrientBlock leaves it, so this has to follow
  // BuildXYZFullPath. The planes touch the block's outermost surface points.
  const double left = SurfaceEdgeX(XYZPath[0], false), right = SurfaceEdgeX(XYZPath[1], true);
  const bool main =
      ProjectToCarriagePlanes(XYZPath[0], XYZPath[1], left, right, 0.0, 0.0, CarriagePath[0], CarriagePath[1]);
  // Called whether or not the main path succeeded, so the shaping lists are refreshed in both
  // cases. They use the main path's planes, keeping both cuts in the same carriage coordinates.
  const bool shaping = ProjectToCarriagePlanes(ShapingXYZPath[0], ShapingXYZPath[1], left, right, 0.0, 0.0,
                                               ShapingCarriagePath[0], ShapingCarriagePath[1]);
  return main && shaping;
}
