/*
 * Builds the holes cut into a wing section, from their parameters to finished region outlines. The
 * setters and Load store parameters and then call BuildOutline, which clips a Shaped hole to its
 * container, adds webs and rounding, mirrors the result and derives areaMMQ and valid from what is
 * left. The outlines are thus derived data, rebuilt from scratch each time, and are not saved.
 * CShapes owns a list of holes; its CutInto rebuilds the valid ones against the given outlines
 * before subtracting them all at once.
 */
#include "wing/shapes.h"

#include <algorithm>

#include <cmath>
#include <numbers>

#include "drawing/entity_offset.h"
#include "drawing/entity_payloads.h"
#include "drawing/geos_operations.h"
#include "drawing/linear_tolerance.h"
#include "drawing/qvx_curves.h"
#include "geometry/kernel/geo_curve_query.h"
#include "drawing/region_booleans.h"
#include "drawing/entity_transforms.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "wing/wing_settings.h"

namespace {
using platform::text::StrFormat;

// A side shortened this much per try when a corner is too low.
constexpr double kShrinkFactor = 0.66;
// Points of an ellipse outline; finer than the foam wire follows.
constexpr int kEllipsePoints = 72;

// How far a rib-mode cut reaches past the container's edges.
constexpr double kRibReachMM = 10.0;
// Corner rounding below this radius is not worth the two offsets.
constexpr double kMinRoundingMM = 0.2;
// Webs and rounding only where the hole is this many walls wide and high.
constexpr double kWebbedWalls = 3.0;
// Band ends of the webs: enough segments that the buffered ends stay round.
constexpr int kBandQuadrantSegments = 8;

// The web lines of a web kind between the corners A, B, C, D.
std::vector<std::pair<CPoint2D, CPoint2D>> WebLines(int webKind, const CPointArray& v) {
  // Needs four corners; BuildOutline turns away holes with fewer before this is reached. A web
  // kind that matches none of the tests gives no lines.
  const CPoint2D a = v[0], b = v[1], c = v[2], d = v[3];
  const auto mid = [](const CPoint2D& p, const CPoint2D& q) { return CPoint2D((p.x + q.x) / 2, (p.y + q.y) / 2); };
  std::vector<std::pair<CPoint2D, CPoint2D>> lines;
  const bool diagonalAC = webKind == 1 || webKind == 5 || webKind == 7;
  const bool diagonalBD = webKind == 2 || webKind == 5 || webKind == 7;
  const bool across = webKind == 3 || webKind == 6 || webKind == 7;
  const bool upDown = webKind == 4 || webKind == 6 || webKind == 7;
  if (diagonalAC) lines.emplace_back(a, c);
  if (diagonalBD) lines.emplace_back(b, d);
  if (across) lines.emplace_back(mid(d, a), mid(c, b));
  if (upDown) lines.emplace_back(mid(b, a), mid(d, c));
  // Kind 8 joins the midpoints of neighbouring sides into a closed diamond. Corners (0,0),
  // (100,0), (100,40), (0,40) give (50,0), (100,20), (50,40), (0,20).
  if (webKind == 8) {
    const CPoint2D ab = mid(a, b), bc = mid(b, c), cd = mid(c, d), da = mid(d, a);
    lines = {{ab, bc}, {bc, cd}, {cd, da}, {da, ab}};
  }
  return lines;
}

// The region with its corners rounded to radius r: shrunk by r and grown
// back; a region too thin to shrink retries with a smaller radius.
void RoundCorners(CQvxCurve& piece, double r) {
  // Each failed shrink lowers r, so the loop ends at the latest when r falls under kMinRoundingMM.
  // Starting from 5 it tries 3.3, 2.18 and so on down to 0.27, and gives up at 0.18 with the piece
  // unchanged.
  for (;;) {
    const CRectD box = piece.GetExtents();
    if (r < kMinRoundingMM || box.Width() < 2 * r || box.Height() < 2 * r) return;
    CQvxCurves inner;
    if (drawing::OffsetRegion(piece, inner, -r, false) && inner.GetCount() > 0) {
      CQvxCurves outer;
      // The piece is replaced only after both offsets succeed; if growing back fails, it keeps its
      // sharp corners.
      if (drawing::OffsetRegion(*inner.GetAt(0), outer, r, false) && outer.GetCount() > 0)
        piece.CopyFrom(*outer.GetAt(0));
      return;
    }
    r *= 0.66;
  }
}

// Returns null when the source cannot be made into a region, and callers have to test for that.
std::unique_ptr<CQvxCurve> RegionFrom(const CQvxCurve& source) {
  auto region = std::make_unique<CQvxCurve>(-1);
  if (!region->MakeRegion(source, false, false, 0)) return nullptr;
  return region;
}
}  // namespace

// The members take their defaults first, then the assignment below does the copying, so both ways
// of copying stay alike.
CShape::CShape(const CShape& other) { *this = other; }

CShape& CShape::operator=(const CShape& other) {
  // Without this test a self-assignment would clear the outlines it is about to copy.
  if (this == &other) return *this;
  // The copy refers to the same container list as the original, while the outlines further down
  // are duplicated one by one because each hole owns its own.
  containerList = other.containerList;
  containerEntity = other.containerEntity;
  kind = other.kind;
  PcMM = other.PcMM;
  ThicknessMM = other.ThicknessMM;
  Value1MM = other.Value1MM;
  Value2MM = other.Value2MM;
  Angolo = other.Angolo;
  TipoWeb = other.TipoWeb;
  vertices = other.vertices;
  radiusX = other.radiusX;
  radiusY = other.radiusY;
  AlsoXMirrored = other.AlsoXMirrored;
  AlsoYMirrored = other.AlsoYMirrored;
  ModoAsseSimmetria = other.ModoAsseSimmetria;
  RibMode = other.RibMode;
  MODO_FOAM_CUTTING = other.MODO_FOAM_CUTTING;
  InOut = other.InOut;
  valid = other.valid;
  clipped = other.clipped;
  areaMMQ = other.areaMMQ;
  outlines.clear();
  for (const auto& o : other.outlines) {
    outlines.push_back(std::make_unique<CQvxCurve>(-1));
    outlines.back()->CopyFrom(*o);
  }
  return *this;
}

void CShape::SetCornerRadii(double r) {
  radiusX.fill(r);
  radiusY.fill(r);
}

// Corners run from a at the lower start over b at the lower end and c above it to d above a. On a
// refusal the earlier corners and outlines stay, but kind, thickness, web kind and rib mode have
// already taken the new values.
bool CShape::SetFromCorners(CPoint2D a, CPoint2D b, CPoint2D c, CPoint2D d, double t, int webKind,
                            ShapeKind shapeKind, int ribMode) {
  TipoWeb = webKind;
  kind = static_cast<int>(shapeKind);
  ThicknessMM = t;
  RibMode = ribMode;
  for (;;) {
    const double startHeight = d.y - a.y, endHeight = c.y - b.y;
    // Both long sides must be at least t long, and at least one end t high. Since every try
    // shortens the sides, this also ends the loop for a positive t when no usable height is found.
    if (c.x - d.x < t || b.x - a.x < t || (startHeight < t && endHeight < t)) return false;
    if (startHeight >= t / 2 && endHeight >= t / 2) break;
    // The moving corners slide along their sides, so the low end gains height.
    const auto towards = [](const CPoint2D& keep, CPoint2D& move) {
      move = CPoint2D(keep.x + (move.x - keep.x) * kShrinkFactor, keep.y + (move.y - keep.y) * kShrinkFactor);
    };
    // With t 4, a (0,0), b (100,0), c (100,20) and d (0,1) the start is only 1 high, under t / 2.
    // One step moves a to (34,0) and d to (34,7.46), and the hole is accepted.
    if (startHeight < t / 2) {
      towards(b, a);
      towards(c, d);
    } else {
      towards(a, b);
      towards(d, c);
    }
  }
  vertices.RemoveAll();
  for (const CPoint2D& p : {a, b, c, d}) vertices.Add(p);
  // The corner radii start out equal to the wall thickness, replacing any set before.
  SetCornerRadii(t);
  SyncParameters();
  valid = 1;
  BuildOutline();
  return valid != 0;
}

void CShape::SetRectangle(const CPoint2D& centre, double width, double height, double angle) {
  SetCentred(ShapeKind::Rectangle, centre, width, height, angle);
}

// Width and height are full sizes and the angle is in radians, as BuildOutline passes it to cos
// and sin. The outline is built at once, so other settings that shape it have to be in place
// before this call.
void CShape::SetCentred(ShapeKind shapeKind, const CPoint2D& centre, double width, double height, double angle) {
  kind = static_cast<int>(shapeKind);
  PcMM = centre;
  Value1MM = width;
  Value2MM = height;
  Angolo = angle;
  valid = 1;
  BuildOutline();
}

void CShape::SetEllipse(const CPoint2D& centre, double width, double height, double angle) {
  SetCentred(ShapeKind::Ellipse, centre, width, height, angle);
}

// For holes with corners PcMM is the first corner, and the two values are the size of the box
// around all corners. Other kinds are left alone, since there these fields are the input.
void CShape::SyncParameters() {
  if (!HasCorners() || vertices.GetSize() == 0) return;
  PcMM = vertices[0];
  const CRectD box = vertices.GetBounds();
  Value1MM = box.Width();
  Value2MM = box.Height();
}

// False for kinds without corners. Setting mode 0, repeating the current mode or leaving mode 3
// only stores the number, and the outlines stay as last built.
bool CShape::SetSymmetryMode(int mode) {
  if (!HasCorners()) return false;
  // Mode 3 holes keep their corners whatever mode comes next.
  if (ModoAsseSimmetria != 3 && mode != ModoAsseSimmetria && mode != 0) {
    SyncParameters();
    ModoAsseSimmetria = mode;
    const double hw = Value1MM / 2, hh = Value2MM / 2;
    const CPoint2D c = PcMM;
    return SetFromCorners({c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}, {c.x - hw, c.y + hh},
                          ThicknessMM, TipoWeb, static_cast<ShapeKind>(kind), RibMode);
  }
  ModoAsseSimmetria = mode;
  return true;
}

// The half sizes passed here are doubled again in UpdateFromEntity: a width of 30 goes out as 15
// and comes back as 30.
bool CShape::MakeShapeEntity(CQvxCurve& out) const {
  if (kind == static_cast<int>(ShapeKind::Rectangle) || kind == static_cast<int>(ShapeKind::Ellipse))
    return out.MakeEllipse(PcMM, Value1MM / 2, Value2MM / 2, Angolo);
  if (!HasCorners() || vertices.GetSize() < 4) return false;
  CSmartShapeData data;
  data.style = ModoAsseSimmetria;
  for (int i = 0; i < 4; ++i) {
    data.corners[static_cast<size_t>(i)] = vertices[i];
    // Slots 0 to 3 hold the X radii and 4 to 7 the Y radii. BuildOutline and UpdateFromEntity use
    // the same layout, so the three must change together.
    data.cornerValues[static_cast<size_t>(i)] = radiusX[static_cast<size_t>(i)];
    data.cornerValues[static_cast<size_t>(4 + i)] = radiusY[static_cast<size_t>(i)];
  }
  return out.MakeSmartShape(data);
}

// Takes over the parameters only; the outlines, area and valid flag still describe the old shape
// until BuildOutline runs. When it returns false nothing has been changed.
bool CShape::UpdateFromEntity(const CQvxCurve& entity) {
  if (kind == static_cast<int>(ShapeKind::Rectangle) || kind == static_cast<int>(ShapeKind::Ellipse)) {
    GeoPoint c{};
    double a = 0, b = 0, theta = 0;
    if (entity.GetKind() != drawing::kKindEllipse || !QuerySplineCurve(entity.GetCurve(), &c, &a, &b, &theta))
      return false;
    PcMM = CPoint2D(c.x, c.y);
    Value1MM = 2 * a;
    Value2MM = 2 * b;
    Angolo = theta;
    return true;
  }
  const CSmartShapeData* data = entity.GetSmartShapeData();
  if (!HasCorners() || !data) return false;
  vertices.RemoveAll();
  for (const CPoint2D& p : data->corners) vertices.Add(p);
  for (size_t i = 0; i < 4; ++i) {
    radiusX[i] = data->cornerValues[i];
    radiusY[i] = data->cornerValues[4 + i];
  }
  SyncParameters();
  return true;
}

// An outline of exactly the minimum area stays. The flags can only be lowered here, so a hole that
// was already invalid does not become valid again.
void CShape::RemoveSmallOutlines(double minimumAreaMMQ) {
  std::erase_if(outlines, [&](const auto& o) { return o->GetArea() < minimumAreaMMQ; });
  areaMMQ = 0.0;
  for (const auto& o : outlines) areaMMQ += o->GetArea();
  const bool any = !outlines.empty();
  valid = valid && any;
  clipped = clipped && any;
}

// Measures from the leftmost to the rightmost edge, gaps included: pieces spanning 0 to 10 and 30
// to 50 give 50.
double CShape::OutlinesWidth() const {
  if (outlines.empty()) return 0.0;
  double left = outlines[0]->GetExtents().left, right = outlines[0]->GetExtents().right;
  for (const auto& o : outlines) {
    const CRectD box = o->GetExtents();
    left = std::min(left, box.left);
    right = std::max(right, box.right);
  }
  return right - left;
}

// The order of the steps matters: webs are cut before mirroring so the copies carry them too, and
// area and validity come last because they count the final outlines.
void CShape::BuildOutline() {
  outlines.clear();
  areaMMQ = 0.0;
  // Drops back to 0 only for a Shaped hole whose clipping produced nothing, so for other kinds a 1
  // does not mean that any clipping took place.
  clipped = 1;
  std::unique_ptr<CQvxCurve> region;
  if (kind == static_cast<int>(ShapeKind::Rectangle) || kind == static_cast<int>(ShapeKind::Ellipse)) {
    const double hw = Value1MM / 2, hh = Value2MM / 2;
    std::vector<CPoint2D> corners;
    if (kind == static_cast<int>(ShapeKind::Rectangle)) {
      corners = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    } else {
      for (int i = 0; i <= kEllipsePoints; ++i) {
        // The modulo brings point 72 back to angle 0, so the last point equals the first exactly
        // instead of missing it by rounding.
        const double u = 2 * std::numbers::pi * (i % kEllipsePoints) / kEllipsePoints;
        corners.emplace_back(hw * std::cos(u), hh * std::sin(u));
      }
    }
    const double ca = std::cos(Angolo), sa = std::sin(Angolo);
    const bool turned = std::fabs(Angolo) > 1e-7;
    CQvxCurve polyline(-1);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const CPoint2D& c = corners[i];
      // The turn is made about the shape's own centre, before PcMM is added. Angles up to 1e-7 are
      // skipped, which keeps upright coordinates free of rounding.
      const CPoint2D p = turned ? CPoint2D(c.x * ca - c.y * sa, c.x * sa + c.y * ca) : c;
      const CPoint2D at(PcMM.x + p.x, PcMM.y + p.y);
      if (i == 0)
        polyline.StartPolyline(at);
      else
        polyline.AddVertex(at);
    }
    polyline.ClosePolyline();
    region = RegionFrom(polyline);
  } else if (HasCorners()) {
    if (vertices.GetSize() < 4) {
      valid = 0;
      return;
    }
    CSmartShapeData data;
    data.style = ModoAsseSimmetria;
    for (int i = 0; i < 4; ++i) {
      data.corners[i] = vertices[i];
      data.cornerValues[i] = radiusX[i];
      data.cornerValues[4 + i] = radiusY[i];
    }
    CQvxCurve entity(-1);
    // If the entity cannot be made, no outline is added and the last line of this function marks
    // the hole invalid.
    if (entity.MakeSmartShape(data)) {
      if (kind == static_cast<int>(ShapeKind::Shaped)) ClipToContainer(entity);
      // Nothing clipped: the raw shape stands.
      if (outlines.empty()) {
        if (kind == static_cast<int>(ShapeKind::Shaped)) clipped = 0;
        region = RegionFrom(entity);
      }
    }
  } else {
    valid = 0;
    return;
  }
  if (region) outlines.push_back(std::move(region));
  if (HasCorners() && !outlines.empty()) AddWebsAndRound();

  const auto mirrorAll = [this](const CPoint2D& p1, const CPoint2D& p2) {
    // The count is fixed before copies are appended, otherwise the loop would mirror its own
    // results. With both flags set one outline becomes four: (30,5) gives (-30,5), and then
    // (30,-5) and (-30,-5).
    const std::size_t n = outlines.size();
    for (std::size_t i = 0; i < n; ++i) {
      auto copy = std::make_unique<CQvxCurve>(-1);
      copy->CopyFrom(*outlines[i]);
      if (drawing::MirrorEntity(*copy, p1, p2)) outlines.push_back(std::move(copy));
    }
  };
  // The first call mirrors across the vertical line x = 0, the second across the horizontal line y
  // = 0 and includes the copies just made.
  if (AlsoXMirrored) mirrorAll({0, 10}, {0, -10});
  if (AlsoYMirrored) mirrorAll({10, 0}, {-10, 0});

  if (MODO_FOAM_CUTTING && outlines.size() > 1) {
    // The wire cuts one closed outline: the largest.
    std::stable_sort(outlines.begin(), outlines.end(),
                     [](const auto& l, const auto& r) { return l->GetArea() < r->GetArea(); });
    // The sort is ascending, so the last entry is the largest; among equal areas the one built
    // last stays.
    outlines.erase(outlines.begin(), outlines.end() - 1);
  }
  for (const auto& o : outlines) areaMMQ += o->GetArea();
  valid = MODO_FOAM_CUTTING ? outlines.size() == 1 : !outlines.empty();
}

// Adds the clipped pieces to outlines, or nothing at all if a step fails or the container is too
// thin for the inset. BuildOutline reads an empty result as the sign to use the raw shape.
void CShape::ClipToContainer(const CQvxCurve& shapeEntity) {
  // The container as regions, inset by the wall thickness.
  CQvxCurves containers, inset;
  const auto addContainer = [&](const CQvxCurve& c) {
    if (c.GetKind() == drawing::kKindRegion) {
      containers.AddCopy(c, nullptr, -998);
    } else if (auto r = RegionFrom(c)) {
      containers.AddCopy(*r, nullptr, -998);
    }
  };
  // A single container entity takes precedence over the list.
  if (containerEntity) {
    addContainer(*containerEntity);
  } else if (containerList) {
    for (int i = 0; i < containerList->GetCount(); ++i) addContainer(*containerList->GetAt(i));
  }
  if (containers.GetCount() == 0) return;
  // Insetting the container rather than the hole keeps a wall of ThicknessMM along the container's
  // edge, whatever the hole's form.
  for (int i = 0; i < containers.GetCount(); ++i) drawing::OffsetRegion(*containers.GetAt(i), inset, -ThicknessMM, false);
  if (inset.GetCount() == 0) return;

  std::unique_ptr<CQvxCurve> cutter;
  if (RibMode) {
    // Through the whole height: the shape's width, past both container edges.
    CRectD span = containers.GetAt(0)->GetExtents();
    for (int i = 1; i < containers.GetCount(); ++i) {
      const CRectD b = containers.GetAt(i)->GetExtents();
      // Only the vertical reach is merged, as the sides come from the shape. Containers from -12
      // to 18 give a band from -22 to 28, which the intersection then trims to the inset.
      span.top = std::max(span.top, b.top);
      span.bottom = std::min(span.bottom, b.bottom);
    }
    const CRectD own = shapeEntity.GetExtents();
    CQvxCurve band(-1);
    band.StartPolyline({own.left, span.bottom - kRibReachMM});
    band.AddVertex({own.right, span.bottom - kRibReachMM});
    band.AddVertex({own.right, span.top + kRibReachMM});
    band.AddVertex({own.left, span.top + kRibReachMM});
    band.ClosePolyline();
    cutter = RegionFrom(band);
  } else {
    cutter = RegionFrom(shapeEntity);
  }
  if (!cutter) return;
  CQvxCurves source, pieces;
  source.AddCopy(*cutter, nullptr, -998);
  drawing::IntersectRegions(pieces, source, inset);
  for (int i = 0; i < pieces.GetCount(); ++i) {
    auto piece = std::make_unique<CQvxCurve>(-1);
    piece->CopyFrom(*pieces.GetAt(i));
    outlines.push_back(std::move(piece));
  }
}

// Works on all outlines together: the area test takes their sum, and a single outline that is too
// small leaves every one without webs and rounding.
void CShape::AddWebsAndRound() {
  const double t = ThicknessMM;
  double area = 0.0;
  CQvxCurves lines;
  for (const auto& o : outlines) area += o->GetArea();
  if (area > CurrentWingSettings().AreaMinimaAlleggPerApplicareSparMMQ)
    for (const auto& [p, q] : WebLines(TipoWeb, vertices)) lines.GetAt(lines.AddNew())->MakeSegment(p, q, drawing::kKindLine);
  for (const auto& o : outlines) {
    const CRectD box = o->GetExtents();
    // With walls of 4 an outline of 50 by 11 stops here, because 11 is less than 12.
    if (box.Width() < kWebbedWalls * t || box.Height() < kWebbedWalls * t) return;
  }
  CQvxCurves bands;
  // The buffer reaches t / 2 to each side of a line, which makes the web as thick as the wall.
  if (lines.GetCount() > 0) drawing::BufferEntities(bands, lines, t / 2, kBandQuadrantSegments, false);
  std::vector<std::unique_ptr<CQvxCurve>> pieces;
  for (const auto& o : outlines) {
    CQvxCurves cut;
    if (bands.GetCount() > 0) {
      // A web can split an outline into several pieces, so each result is rounded and kept as an
      // outline of its own.
      drawing::SubtractFromEntity(cut, *o, bands);
    } else {
      cut.AddCopy(*o, nullptr, -998);
    }
    for (int i = 0; i < cut.GetCount(); ++i) {
      auto piece = std::make_unique<CQvxCurve>(-1);
      piece->CopyFrom(*cut.GetAt(i));
      // A wall of 8 gives a radius of 4; walls under 2 still start at 1.
      RoundCorners(*piece, std::max(t / 2, 1.0));
      pieces.push_back(std::move(piece));
    }
  }
  // If the webs leave nothing over, the outlines stay as they were.
  if (!pieces.empty()) outlines = std::move(pieces);
}

// Kind is read first because it decides which other keys apply. The hole is invalid until its data
// has been read and built, so an unknown kind or an incomplete corner list stays invalid and
// CShapes::Load drops it.
void CShape::Load(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  const auto key = [&](const char* name) { return prefix + name; };
  kind = file.GetInt(section, key("TipoGeom"), kind);
  AlsoXMirrored = file.GetInt(section, key("AlsoXMirrored"), 0);
  AlsoYMirrored = file.GetInt(section, key("AlsoYMirrored"), 0);
  MODO_FOAM_CUTTING = file.GetInt(section, key("MODO_FOAM_CUTTING"), MODO_FOAM_CUTTING);
  // InOut gets section and prefix joined as its section name; Save has to join them the same way.
  InOut.Load(file, section + prefix);
  valid = 0;
  if (kind == 1 || kind == 2) {
    PcMM.x = file.GetDouble(section, key("PcMM.x"), 0.0);
    PcMM.y = file.GetDouble(section, key("PcMM.y"), 0.0);
    Value1MM = file.GetDouble(section, key("Value1MM"), 10.0);
    Value2MM = file.GetDouble(section, key("Value2MM"), 10.0);
    Angolo = file.GetDouble(section, key("Angolo"), 0.0);
    valid = 1;
    BuildOutline();
  } else if (HasCorners()) {
    ThicknessMM = file.GetDouble(section, key("ThicknessMM"), 10.0);
    TipoWeb = file.GetInt(section, key("TipoWeb"), 0);
    ModoAsseSimmetria = file.GetInt(section, key("ModoAsseSimmetria"), 0);
    RibMode = file.GetInt(section, key("RibMode"), 0);
    CPointArray read;
    // A failed read may leave some points behind; emptying the list makes the count test below
    // reject them.
    if (!read.LoadSettings(file, section, key("Shape_Vertici"))) read.RemoveAll();
    for (int i = 0; i < 4; ++i) {
      radiusX[i] = file.GetDouble(section, prefix + StrFormat("Shape_FilletRadiusX%i", i), 5.0);
      radiusY[i] = file.GetDouble(section, prefix + StrFormat("Shape_FilletRadiusY%i", i), 5.0);
    }
    // Only a hole from exactly four corners can be built again.
    if (read.GetSize() == 4) {
      vertices = read;
      SyncParameters();
      valid = 1;
      BuildOutline();
    }
  }
}

// Key names and the split by kind must match Load. A hole with corners that does not have exactly
// four is written without them and will not load as valid.
void CShape::Save(CSettingsFile& file, const std::string& section, const std::string& prefix) const {
  const auto key = [&](const char* name) { return prefix + name; };
  file.WriteInt(section, key("TipoGeom"), kind);
  file.WriteInt(section, key("AlsoXMirrored"), AlsoXMirrored);
  file.WriteInt(section, key("AlsoYMirrored"), AlsoYMirrored);
  file.WriteInt(section, key("MODO_FOAM_CUTTING"), MODO_FOAM_CUTTING);
  InOut.Save(file, section + prefix);
  if (kind == 1 || kind == 2) {
    file.WriteDouble(section, key("PcMM.x"), PcMM.x);
    file.WriteDouble(section, key("PcMM.y"), PcMM.y);
    file.WriteDouble(section, key("Value1MM"), Value1MM);
    file.WriteDouble(section, key("Value2MM"), Value2MM);
    file.WriteDouble(section, key("Angolo"), Angolo);
    return;
  }
  file.WriteDouble(section, key("ThicknessMM"), ThicknessMM);
  file.WriteInt(section, key("TipoWeb"), TipoWeb);
  file.WriteInt(section, key("ModoAsseSimmetria"), ModoAsseSimmetria);
  file.WriteInt(section, key("RibMode"), RibMode);
  if (vertices.GetSize() == 4) {
    vertices.SaveSettings(file, section, key("Shape_Vertici"));
    for (int i = 0; i < 4; ++i) {
      file.WriteDouble(section, prefix + StrFormat("Shape_FilletRadiusX%i", i), radiusX[i]);
      file.WriteDouble(section, prefix + StrFormat("Shape_FilletRadiusY%i", i), radiusY[i]);
    }
  }
}

// The list keeps ownership. The returned pointer survives further additions, since only the
// unique_ptr entries move, and ends with the removal of the item.
CShape* CShapes::AddNew() {
  items.push_back(std::make_unique<CShape>());
  return items.back().get();
}

void CShapes::RemoveInvalid() {
  std::erase_if(items, [](const std::unique_ptr<CShape>& s) { return !s->valid; });
}

void CShapes::CopyFrom(const CShapes& other) {
  if (&other == this) return;
  items.clear();
  for (const auto& s : other.items) items.push_back(std::make_unique<CShape>(*s));
}

// Holes without outlines measure 0 and so go first; among equal widths the earliest is removed.
void CShapes::RemoveNarrowest() {
  if (items.empty()) return;
  std::size_t narrowest = 0;
  for (std::size_t i = 1; i < items.size(); ++i)
    if (items[i]->OutlinesWidth() < items[narrowest]->OutlinesWidth()) narrowest = i;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(narrowest));
}

void CShapes::CutInto(CQvxCurves& outlineList, int16_t fillColour,
                      const std::function<void(int, int)>& progress) {
  // Without holes the outlines are not even recoloured, and no progress is reported.
  if (items.empty()) return;
  constexpr int kSteps = 3;
  const auto report = [&](int step) {
    if (progress) progress(step, kSteps);
  };
  report(0);
  CQvxCurves cutters;
  for (const auto& shape : items) {
    if (!shape->valid) continue;
    // Each hole is clipped to the outlines as they are before any cut, so its result does not
    // depend on the other holes. The pointer stays set afterwards, so the list has to outlive any
    // later rebuild of the hole.
    shape->containerList = &outlineList;
    shape->BuildOutline();
    for (const auto& o : shape->outlines) cutters.AddCopy(*o, nullptr, -998);
  }
  report(1);
  if (outlineList.GetCount() > 0) {
    // The result goes into a separate list because outlineList is still an input; it is emptied
    // only once the subtraction is done.
    CQvxCurves result;
    drawing::SubtractRegions(result, outlineList, cutters);
    outlineList.RemoveAll();
    for (int i = 0; i < result.GetCount(); ++i) outlineList.AddCopy(*result.GetAt(i), nullptr, -998);
  }
  report(2);
  for (int i = 0; i < outlineList.GetCount(); ++i) {
    CQvxCurve& e = *outlineList.GetAt(i);
    e.SetRegionFillColor(fillColour);
    e.FitArcs(drawing::CurrentLinearTolerance());
  }
  report(kSteps);
}

// Prefix Holes and index 2 give Holes_#2, to which each hole appends its key names directly, as in
// Holes_#2TipoGeom.
std::string CShapes::ItemPrefix(const std::string& prefix, int index) {
  return StrFormat("%s_#%i", prefix.c_str(), index);
}

void CShapes::Load(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  items.clear();
  // A negative count loads nothing and a large one stops at kMaxItems.
  const int n = std::clamp(file.GetInt(section, prefix + "_NumItems", 0), 0, kMaxItems);
  for (int i = 0; i < n; ++i) AddNew()->Load(file, section, ItemPrefix(prefix, i));
  RemoveInvalid();
}

void CShapes::Save(CSettingsFile& file, const std::string& section, const std::string& prefix) {
  // Dropping invalid holes first keeps the stored count and the item numbers without gaps. It also
  // changes the list itself, so pointers to those holes end here.
  RemoveInvalid();
  file.WriteInt(section, prefix + "_NumItems", GetSize());
  for (int i = 0; i < GetSize(); ++i) items[i]->Save(file, section, ItemPrefix(prefix, i));
}
