#include "display/linetype_drawing.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "display/display_list.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "drawing/drawing_tables.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"

namespace display {

using namespace drawing;

namespace {
constexpr double kTiny = 1e-7;

double PathLength(const std::vector<CPathSegment>& segments) {
  double length = 0.0;
  for (const CPathSegment& s : segments) {
    length += s.arc ? std::fabs(s.radius * s.sweep) : std::hypot(s.ex - s.sx, s.ey - s.sy);
  }
  return length;
}

// Dashes along the pieces of one path; the pattern runs on across vertices.
void DashPath(const std::vector<CPathSegment>& segments, const GeoCurve* curve, CDisplayList& list,
              const Linetype& lt, double scale, bool closed) {
  if (segments.empty()) return;
  const double length = PathLength(segments);
  const DashMode mode = CDisplayList::DashModeOf(&lt);
  if (mode == DashMode::Nothing) return;
  if (mode == DashMode::Dashed) list.PrepareDashPattern(lt, lt.adjustPatternLength ? length : -1.0, scale);
  if (mode == DashMode::Plain || list.PatternLength() * kMostDashPeriods < length) {
    AddCurveToDisplayList(curve, list, ListTransform{}, kEntityColour, false);
    return;
  }
  const bool twoD = LinetypeIsTwoDimensional(lt);
  list.BeginDashRun(segments.front().sx, segments.front().sy, kEntityColour);
  for (size_t i = 0; i < segments.size(); ++i) {
    const CPathSegment& s = segments[i];
    const bool last = i + 1 == segments.size();
    if (s.arc) {
      list.DashArc(s.cx, s.cy, s.radius, s.startAngle, s.sweep, s.ex, s.ey, twoD, last);
    } else {
      list.DashLineTo(s.ex, s.ey, twoD, last);
    }
  }
  if (twoD && closed && LinetypeAllPenDown(lt)) list.CloseDashRun(segments.front().sx, segments.front().sy);
}
}  // namespace

bool LinetypeIsPlain(const Linetype& lt) { return lt.solid != 0; }

void ListTransform::Apply(double& x, double& y) const {
  if (std::fabs(cosine - 1.0) > kTiny || std::fabs(sine) > kTiny) {
    const double rx = x - pivotX, ry = y - pivotY;
    x = pivotX + rx * cosine - ry * sine;
    y = pivotY + rx * sine + ry * cosine;
  }
  if (std::fabs(scale - 1.0) > kTiny) {
    x *= scale;
    y *= scale;
  }
  if (std::fabs(dx) > kTiny || std::fabs(dy) > kTiny) {
    x += dx;
    y += dy;
  }
}

void AddCurveToDisplayList(const GeoCurve* curve, CDisplayList& list, const ListTransform& t, int16_t colour,
                           bool boundary) {
  static std::vector<CPathSegment> segments;
  if (!CurveSegments(curve, segments) || segments.empty()) return;
  const double turn = t.Angle();
  const bool whole = segments.size() == 1 && segments[0].arc &&
                     std::fabs(std::fabs(segments[0].sweep) - 2.0 * std::numbers::pi) < kTiny;
  bool first = true;
  for (const CPathSegment& s : segments) {
    if (s.arc) {
      double cx = s.cx, cy = s.cy;
      t.Apply(cx, cy);
      const double r = s.radius * std::fabs(t.scale);
      if (whole && !boundary) {
        list.AddCircle(cx, cy, r, colour);
      } else {
        list.AddArc(cx, cy, r, s.startAngle + turn, s.sweep, colour, boundary);
      }
      first = false;
      continue;
    }
    double sx = s.sx, sy = s.sy, ex = s.ex, ey = s.ey;
    t.Apply(sx, sy);
    t.Apply(ex, ey);
    if (first) {
      list.AddLine(sx, sy, ex, ey, colour, boundary);
      first = false;
    } else {
      list.AddLineTo(ex, ey);
    }
  }
}

void AddEntityToDisplayList(CQvxCurve& entity, CDisplayList& list, const ListTransform& t) {
  const int16_t colour = entity.GetColor();
  switch (entity.GetKind()) {
    case kKindLine:
    case kKindArc:
    case kKindPolyline:
    case kKindCircle:
      AddCurveToDisplayList(entity.GetDisplayCurve(), list, t, colour, false);
      break;
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape:
      AddCurveToDisplayList(entity.GetCurve(0), list, t, colour, false);
      break;
    case kKindRegion: {
      const CRegionData* region = entity.GetRegionData();
      AddCurveToDisplayList(entity.GetDisplayCurve(), list, t, colour, true);
      if (!region) break;
      for (const auto& loop : region->loops) {
        if (loop) AddCurveToDisplayList(loop->GetDisplayCurve(), list, t, colour, true);
      }
      double sx = region->seedX, sy = region->seedY;
      t.Apply(sx, sy);
      const CRectD e = entity.GetExtents();
      list.AddFloodFill(sx, sy, region->fillColour, e.Width() * std::fabs(t.scale), e.Height() * std::fabs(t.scale));
      break;
    }
    default:
      break;
  }
}

bool BuildLinetypeList(CQvxCurve& entity, CDrawingContext& dc, const Linetype& lt, CDisplayList& list) {
  const double scale = entity.GetLinetypeScale() * dc.linetypeScale / dc.unitFactor * dc.drawingScale;
  const int kind = entity.GetKind();
  std::vector<CPathSegment> segments;
  switch (kind) {
    case kKindLine:
      if (CurveSegments(entity.GetDisplayCurve(), segments) && !segments.empty()) {
        const CPathSegment& s = segments.front();
        list.AddLineDashed(s.sx, s.sy, s.ex, s.ey, &lt, scale, kEntityColour);
      }
      break;
    case kKindCircle:
      if (CurveSegments(entity.GetDisplayCurve(), segments) && !segments.empty()) {
        const CPathSegment& s = segments.front();
        list.AddCircleDashed(s.cx, s.cy, s.radius, &lt, scale, kEntityColour);
      }
      break;
    case kKindRegion: {
      CurveSegments(entity.GetDisplayCurve(), segments);
      DashPath(segments, entity.GetDisplayCurve(), list, lt, scale, true);
      if (const CRegionData* region = entity.GetRegionData()) {
        for (const auto& loop : region->loops) {
          if (!loop) continue;
          CurveSegments(loop->GetDisplayCurve(), segments);
          DashPath(segments, loop->GetDisplayCurve(), list, lt, scale, true);
        }
      }
      break;
    }
    default: {
      const GeoCurve* curve = entity.GetCurve(0);
      if (CurveSegments(curve, segments)) DashPath(segments, curve, list, lt, scale, entity.IsClosed());
      break;
    }
  }
  return true;
}

int DrawWithLinetype(CQvxCurve& entity, CDrawingContext& dc, const Linetype& lt) {
  auto* list = dynamic_cast<CDisplayList*>(entity.GetDisplayCache());
  if (!list) {
    auto built = std::make_unique<CDisplayList>();
    // A failed build leaves nothing cached, so that it is never replayed half made.
    if (!BuildLinetypeList(entity, dc, lt, *built)) return 0;
    list = built.get();
    entity.SetDisplayCache(std::move(built));
  }
  list->Draw(dc, &entity);
  return 1;
}

}  // namespace display
