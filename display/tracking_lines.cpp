/*
 * Builds a view's temporary snap guides and keeps them in a list that refuses duplicates.
 * AddSegment, AddRay and AddCircle fill a local record and pass it to Add, which asks ExistsEqual
 * first and then has AddCopy store a copy with its drawable entity rebuilt. ExistsEqual also
 * applies the grid angle to the record, so the comparison and the stored copy both see the turned
 * guide. Calling AddCopy directly skips both the turn and the duplicate test.
 */
#include "display/tracking_lines.h"

#include <cmath>
#include <numbers>

#include "geometry/kernel/geo_tolerance.h"
#include "platform/string_table.h"

namespace display {

namespace {

// Two guides coincide when they agree to this, in drawing units and radians.
constexpr double kSameGuide = 1e-7;

// Direction from the second point towards the first.
double Direction(const CSnapTrackLine& line) {
  return std::atan2(line.first.y - line.second.y, line.first.x - line.second.x);
}

// Distance of p from the unbounded line through the guide's two points.
double DistanceFromLine(const CSnapTrackLine& line, const CPoint2D& p) {
  // The cross product over the guide's length gives the perpendicular distance: for a guide from
  // (0,0) to (10,0) and p at (3,4) it is |3*0 - 4*10| / 10 = 4. Coincident points give no
  // direction to divide by, so the plain distance to the first point is used.
  const double dx = line.second.x - line.first.x, dy = line.second.y - line.first.y;
  const double length = std::hypot(dx, dy);
  if (length <= 0) return std::hypot(p.x - line.first.x, p.y - line.first.y);
  return std::fabs((p.x - line.first.x) * dy - (p.y - line.first.y) * dx) / length;
}

}  // namespace

void CSnapTrackLine::BuildEntity() {
  entity.Reset(false, false);
  if (shape == TrackShape::kCircle)
    entity.MakeCircle(first, radius);
  else
    entity.MakeSegment(first, second, drawing::kKindConstructionLine);
  CQvxCurve::SelectEntity(entity, true, 0);
  entity.SetColor(kTrackLineColour);
}

std::string CSnapTrackLine::GetKindName(const CSnapTrackLine& line) {
  namespace id = platform::text_id;
  switch (line.kind) {
    case TrackKind::kCircle:
      return platform::LoadText(id::kEntityCircle);
    case TrackKind::kOrtho:
      return platform::LoadText(id::kTrackOrtho);
    case TrackKind::kPerpendicular:
      return platform::LoadText(id::kTrackPerpendicular);
    case TrackKind::kTangent:
      return platform::LoadText(id::kTrackTangent);
    case TrackKind::kFortyFive:
      return platform::LoadText(id::kTrackFortyFive);
  }
  return {};
}

bool SmartTrackList::ExistsEqual(CSnapTrackLine& n) const {
  // The guide turns about its first point. The sum of |dx| and |dy| equals its length as long as
  // it runs along an axis: at a grid angle of pi/6, (0,0)-(10,0) gets the second point (8.66, 5).
  // The caller's record is changed, so a second call would turn it again.
  if (n.shape == TrackShape::kStraight && n.kind == TrackKind::kOrtho && std::fabs(gridAngle_) > kSameGuide) {
    const double dx = n.second.x - n.first.x, dy = n.second.y - n.first.y;
    const double phi = std::atan2(dy, dx), l = std::fabs(dx) + std::fabs(dy);
    n.second = CPoint2D(n.first.x + l * std::cos(phi + gridAngle_), n.first.y + l * std::sin(phi + gridAngle_));
  }
  for (const auto& s : lines_) {
    if (s->shape != n.shape) continue;
    if (n.shape == TrackShape::kCircle) {
      if (std::hypot(s->first.x - n.first.x, s->first.y - n.first.y) < kSameGuide &&
          std::fabs(s->radius - n.radius) < kSameGuide)
        return true;
      continue;
    }
    // Kind is not compared: a tangent guide lying on an Ortho one is refused too.
    if (DistanceFromLine(*s, n.first) > kSameGuide) continue;
    // Guides on one line may point opposite ways, so a turn near 0 and one near pi both count as
    // equal.
    double turn = Direction(n) - Direction(*s);
    drawing::NormalizeIntoRange(turn, 0, std::numbers::pi);
    if (std::fabs(turn) <= kSameGuide || std::fabs(turn - std::numbers::pi) <= kSameGuide) return true;
  }
  return false;
}

int SmartTrackList::AddCopy(const CSnapTrackLine& line) {
  auto copy = std::make_unique<CSnapTrackLine>();
  copy->shape = line.shape;
  copy->kind = line.kind;
  copy->first = line.first;
  copy->second = line.second;
  copy->radius = line.radius;
  copy->highlighted = line.highlighted;
  copy->entity.CopyFrom(line.entity);
  copy->BuildEntity();
  lines_.push_back(std::move(copy));
  return GetCount() - 1;
}

int SmartTrackList::Add(CSnapTrackLine& line) { return ExistsEqual(line) ? -1 : AddCopy(line); }

int SmartTrackList::AddSegment(const CPoint2D& first, const CPoint2D& second, TrackKind kind) {
  CSnapTrackLine line;
  line.kind = kind;
  line.first = first;
  line.second = second;
  return Add(line);
}

int SmartTrackList::AddRay(const CPoint2D& through, double angle, TrackKind kind) {
  // The length only has to keep the two points apart, since the guide is drawn unbounded.
  const double l = GetToleranceScale();
  return AddSegment(through, CPoint2D(through.x + l * std::cos(angle), through.y + l * std::sin(angle)), kind);
}

int SmartTrackList::AddCircle(const CPoint2D& centre, double radius) {
  CSnapTrackLine line;
  line.shape = TrackShape::kCircle;
  line.kind = TrackKind::kCircle;
  line.first = centre;
  line.radius = radius;
  return Add(line);
}

}  // namespace display
