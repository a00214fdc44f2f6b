/*
 * Works out how a point being entered is pulled onto guides or object snaps, and what is shown
 * beside the cursor. The Add...Tracking functions fill a list of guides, and SnapToTracking then
 * moves a point onto them and marks the guides it used. SearchForOSnap passes the marker search on
 * to the display layer. UpdateCursorFeedback builds the tip text and the reference lines after a
 * move; AddReferenceEntities turns those lines into entities in a separate call. Nothing is kept
 * here between calls: the state lives in the lists and structures the caller passes in.
 */
#include "drawing_view/object_snap_search.h"

#include <numbers>
#include <cmath>
#include <cstdio>

#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/string_table.h"

namespace drawing_view {
namespace tid = platform::text_id;
using display::CSnapTrackLine;
using display::TrackKind;
using display::TrackShape;

namespace {

// Serves both as a distance in drawing units and as an angle in radians.
constexpr double kTiny = 1e-7;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Below this angle the angle label sits beside the 0-degree line.
constexpr double kSmallLabelAngle = 0.15707963267948966;

std::string Format(const char* format, double a, double b = 0.0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// Foot of p on the guide (the unbounded line, or the circle).
CPoint2D FootOn(const CSnapTrackLine& line, const CPoint2D& p) {
  if (line.shape == TrackShape::kCircle) {
    const double d = std::hypot(p.x - line.first.x, p.y - line.first.y);
    // The centre is equally far from the whole circle and gives no direction, so the point at 0
    // degrees is taken; dividing by d would fail here.
    if (d < kTiny) return CPoint2D(line.first.x + line.radius, line.first.y);
    return CPoint2D(line.first.x + (p.x - line.first.x) * line.radius / d,
                    line.first.y + (p.y - line.first.y) * line.radius / d);
  }
  const double dx = line.second.x - line.first.x, dy = line.second.y - line.first.y;
  const double l2 = dx * dx + dy * dy;
  if (l2 <= 0) return line.first;
  // The parameter is not clamped to 0..1, so the foot may lie beyond either defining point. That
  // is what makes the guide unbounded.
  const double t = ((p.x - line.first.x) * dx + (p.y - line.first.y) * dy) / l2;
  return CPoint2D(line.first.x + t * dx, line.first.y + t * dy);
}

double DistanceTo(const CPoint2D& a, const CPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Crossings of a straight guide with a straight guide or a circle.
std::vector<CPoint2D> Crossings(const CSnapTrackLine& a, const CSnapTrackLine& b) {
  std::vector<CPoint2D> out;
  if (a.shape == TrackShape::kCircle && b.shape == TrackShape::kCircle) return out;
  // From here on a is straight. The pair of circles has already returned, so this swap calls
  // itself no more than once.
  if (a.shape == TrackShape::kCircle) return Crossings(b, a);
  const double ax = a.second.x - a.first.x, ay = a.second.y - a.first.y;
  if (b.shape == TrackShape::kStraight) {
    const double bx = b.second.x - b.first.x, by = b.second.y - b.first.y;
    const double det = ax * by - ay * bx;
    // The determinant is compared with the product of both lengths, so the test depends on the
    // angle between the guides and not on their scale. The tiny addend keeps the limit above zero
    // when a guide has no length, so that case also ends here instead of dividing by zero.
    if (std::fabs(det) < 1e-12 * (std::hypot(ax, ay) * std::hypot(bx, by) + 1e-300)) return out;
    const double t = ((b.first.x - a.first.x) * by - (b.first.y - a.first.y) * bx) / det;
    out.emplace_back(a.first.x + t * ax, a.first.y + t * ay);
    return out;
  }
  const CPoint2D foot = FootOn(a, b.first);
  const double d = DistanceTo(foot, b.first);
  if (d > b.radius) return out;
  // Half the chord, by Pythagoras: radius 5 with the foot 3 from the centre gives 4, so the
  // crossings lie 4 to both sides of the foot. A line that just touches the circle gives the same
  // point twice.
  const double half = std::sqrt(b.radius * b.radius - d * d), l = std::hypot(ax, ay);
  if (l <= 0) return out;
  out.emplace_back(foot.x + ax / l * half, foot.y + ay / l * half);
  out.emplace_back(foot.x - ax / l * half, foot.y - ay / l * half);
  return out;
}

void Mark(CSnapTrackLine& line, bool active) {
  // The flag and the entity's colour are set together so that they cannot disagree.
  line.highlighted = active;
  line.entity.SetColor(active ? display::kTrackLineHighlightColour : display::kTrackLineColour);
}

}  // namespace

void AddDirectionTracking(display::SmartTrackList& list, const CPoint2D& at, double lastSegmentAngle, bool clear) {
  if (clear) list.RemoveAll();
  // Angles are in radians. When the last segment is itself horizontal or vertical, these two
  // guides fall on the ortho ones below; nothing here filters such duplicates.
  list.AddRay(at, lastSegmentAngle, TrackKind::kTangent);
  list.AddRay(at, lastSegmentAngle + std::numbers::pi / 2, TrackKind::kPerpendicular);
  list.AddRay(at, 0.0, TrackKind::kOrtho);
  list.AddRay(at, std::numbers::pi / 2, TrackKind::kOrtho);
}

void AddOrthoTracking(display::SmartTrackList& list, const CPoint2D& at, bool clear) {
  if (clear) list.RemoveAll();
  list.AddRay(at, 0.0, TrackKind::kOrtho);
  list.AddRay(at, std::numbers::pi / 2, TrackKind::kOrtho);
}

void Add45Tracking(display::SmartTrackList& list, const CPoint2D& at, bool clear) {
  if (clear) list.RemoveAll();
  list.AddRay(at, std::numbers::pi / 4, TrackKind::kFortyFive);
  list.AddRay(at, 3 * std::numbers::pi / 4, TrackKind::kFortyFive);
}

void AddEntityTangentTracking(display::SmartTrackList& list, const CQvxCurves& entities, const CPoint2D& at,
                              bool clear) {
  if (clear) list.RemoveAll();
  std::vector<int32_t> ids;
  // The list has already been emptied if asked, so finding no entity can leave it without guides.
  if (entities.CollectEntitiesAt(at.x, at.y, kTiny, ids, nullptr, nullptr, nullptr, false) == 0) return;
  for (int32_t id : ids) {
    const CQvxCurve* e = entities.FindById(id);
    double fx = 0, fy = 0, angle = 0;
    if (!e || !e->NearestPointAndTangent(at.x, at.y, fx, fy, angle)) continue;
    // The guides start at the nearest point on the entity, not at the given point, so they touch
    // the curve exactly. An entity that yields no tangent is skipped.
    list.AddRay(CPoint2D(fx, fy), angle, TrackKind::kTangent);
    list.AddRay(CPoint2D(fx, fy), angle + std::numbers::pi / 2, TrackKind::kPerpendicular);
  }
}

bool SnapToTracking(display::SmartTrackList& list, CPoint2D& point, double pickBox, std::string& label) {
  const double radius = 2 * pickBox;
  double best = radius;
  // Distances to the guides are measured from this copy, because point itself moves during the
  // loop. Measuring from the moved point would make the result depend on the order of the guides.
  const CPoint2D given = point;
  int chosen = -1;
  std::vector<int> hit;
  bool moved = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    CSnapTrackLine& line = list.GetAt(i);
    // Clears the highlight left by the previous call; the guides used this time are marked again
    // below.
    Mark(line, false);
    const double d = DistanceTo(FootOn(line, given), given);
    if (d < radius) hit.push_back(i);
    if (d < best) {
      point = FootOn(line, given);
      chosen = i;
      best = DistanceTo(point, given);
      moved = true;
    }
  }
  label.clear();
  // Crossings are tried for exactly two hits. With three or more, the point stays on the nearest
  // guide and that guide alone is marked.
  if (hit.size() == 2) {
    CSnapTrackLine& a = list.GetAt(hit[0]);
    CSnapTrackLine& b = list.GetAt(hit[1]);
    Mark(a, true);
    Mark(b, true);
    const std::vector<CPoint2D> crossings = Crossings(a, b);
    const CPoint2D* nearest = nullptr;
    for (const CPoint2D& c : crossings)
      if (!nearest || DistanceTo(c, point) < DistanceTo(*nearest, point)) nearest = &c;
    // A circle can offer two crossings; the nearer one counts. The distance runs from the point
    // already moved onto its guide, so nearly parallel guides that meet far away do not drag the
    // cursor there.
    if (nearest && DistanceTo(*nearest, point) < radius) {
      point = *nearest;
      moved = true;
    }
    // Both kinds go in at once: a kind name never holds a field of its own.
    const std::string once = platform::FormatText(tid::kTrackIntersection, CSnapTrackLine::GetKindName(a));
    label = platform::FormatText(once, CSnapTrackLine::GetKindName(b));
  } else if (chosen >= 0) {
    Mark(list.GetAt(chosen), true);
    label = CSnapTrackLine::GetKindName(list.GetAt(chosen));
  }
  return moved;
}

bool SearchForOSnap(const CQvxCurves& onScreen, const OSnapSearch& search, display::CSnapMarkerList& markers,
                    display::CollectionSnapState& state) {
  if (!search.pointPrompt || search.modes == 0) {
    // An empty list stays unchanged, so an idle view does not repaint.
    if (markers.GetCount() > 0) markers.DeleteAll();
    return false;
  }
  // With object snap switched off, the markers already in the list are left as they are.
  if (!search.objectSnapOn) return false;
  display::CollectionSnapRequest request;
  request.query.x = search.cursor.x;
  request.query.y = search.cursor.y;
  request.query.aperture = search.aperture;
  request.query.mask = search.modes;
  request.query.fromX = search.lastPoint.x;
  request.query.fromY = search.lastPoint.y;
  request.query.deferred = search.deferred;
  request.drawn = search.drawn;
  request.objectSnapOn = search.objectSnapOn;
  request.viewRect = search.viewRect;
  return display::CollectionObjectSnap(onScreen, request, markers, state);
}

std::string SnapTipText(const SnapTipState& s) {
  const double d = DistanceTo(s.lastPoint, s.cursor);
  // Direction from the last point to the cursor, from -180 to 180 degrees.
  const double angle = std::atan2(s.cursor.y - s.lastPoint.y, s.cursor.x - s.lastPoint.x) * kDegreesPerRadian;
  std::string first;
  if (s.deferredPerpendicular)
    first = platform::LoadText(tid::kSnapDeferredPerpendicular);
  else if (s.deferredTangent)
    first = platform::LoadText(tid::kSnapDeferredTangent);
  // An object snap outranks the other modes and is the one case that keeps a deferred prefix
  // before its own name. Each branch below replaces the prefix; it stands alone when none of them
  // applies.
  if (s.snapType != 0) {
    if (!first.empty()) first += " - ";
    first += display::SnapModeName(static_cast<display::SnapMode>(s.snapType));
  } else if (s.ortho) {
    first = platform::LoadText(tid::kTipOrtho);
  } else if (s.polar) {
    first = platform::LoadText(tid::kTipPolar);
  } else if (s.smartPolar) {
    first = platform::LoadText(tid::kSmartPolarSnapTip);
    if (!s.trackingLabel.empty()) first += " (" + s.trackingLabel + ")";
  } else if (s.parallel) {
    first = platform::LoadText(tid::kParallelObjectSnapTip);
  }
  std::string second;
  if (s.radial) {
    second = platform::LoadText(tid::kRadialSnapTip);
    if (!first.empty()) second += " / ";
  }
  // The radial text goes in front of everything else. With a radial and an ortho snap the tip
  // reads radial text, " / ", ortho text, " : " and then the distance and angle; with neither text
  // the colon is left out.
  if (!first.empty() || !second.empty()) first += " : ";
  return second + first + Format("%.4lf < %.2lf\xC2\xB0", d, angle);
}

ReferenceLines BuildReferenceLines(const CPoint2D& previous, const CPoint2D& cursor, double visibleWidth) {
  ReferenceLines r;
  const double g = DistanceTo(previous, cursor);
  const double l = 0.05 * visibleWidth;
  // A visible width of 100 gives l = 5, so nothing is shown until the segment is longer than 0.5.
  // Written as a negation, the test also rejects a distance that is not a number.
  if (!(l / 10 < g)) return r;
  r.shown = true;
  r.length = g;
  const double a = std::atan2(cursor.y - previous.y, cursor.x - previous.x);
  r.angleDegrees = a * kDegreesPerRadian;
  r.zeroPoint = CPoint2D(previous.x + g, previous.y);
  r.hasZeroLine = std::fabs(a) > kTiny;
  if (a > kTiny) {
    r.hasArc = true;
    r.arcStart = 0;
    r.arcSweep = a;
  } else if (a < -kTiny) {
    // Below the 0-degree line the arc starts at the cursor's direction and runs up to 0, so the
    // sweep stays positive: -30 degrees gives start -30 and sweep 30.
    r.hasArc = true;
    r.arcStart = a;
    r.arcSweep = -a;
  }
  double oa = a + std::numbers::pi / 2;
  // Puts the dimension line on the side of the segment away from the angle arc: at 45 degrees the
  // offset points to 135, at -45 to 225. A horizontal segment to the right gets it below.
  if (a < kTiny) oa += std::numbers::pi;
  const CPoint2D o(l * std::cos(oa), l * std::sin(oa));
  r.offsetFrom = CPoint2D(previous.x + o.x, previous.y + o.y);
  r.offsetTo = CPoint2D(cursor.x + o.x, cursor.y + o.y);
  r.lengthAnchor = CPoint2D((r.offsetFrom.x + r.offsetTo.x) / 2, (r.offsetFrom.y + r.offsetTo.y) / 2);
  // The label sits on the arc at half the angle. For a small angle it would cover the lines there,
  // so it goes next to the end of the 0-degree line, on the side opposite the segment.
  if (std::fabs(a) >= kSmallLabelAngle)
    r.angleAnchor = CPoint2D(previous.x + g * std::cos(a / 2), previous.y + g * std::sin(a / 2));
  else
    r.angleAnchor = CPoint2D(r.zeroPoint.x, r.zeroPoint.y + (a > 0 ? -l / 3 : l / 3));
  r.angleLabelRight = 2 * l >= g;
  return r;
}

void AddReferenceEntities(const ReferenceLines& r, const CPoint2D& previous, const CPoint2D& cursor,
                          CQvxCurves& out) {
  // previous and cursor must be the same points the lines were built from, or the extension lines
  // will not meet their offsets.
  if (!r.shown) return;
  const auto add = [&out](const std::function<bool(CQvxCurve&)>& make) {
    const int index = out.AddNew();
    CQvxCurve& e = *out.GetAt(index);
    // The entity joins the collection before it is given a shape, so a failed shape has to be
    // taken out again.
    if (!make(e)) {
      out.RemoveById(e.GetId());
      return;
    }
    CQvxCurve::SelectEntity(e, true, 0);
  };
  if (r.hasZeroLine) add([&](CQvxCurve& e) { return e.MakeSegment(previous, r.zeroPoint, drawing::kKindLine); });
  if (r.hasArc)
    add([&](CQvxCurve& e) { return e.MakeArcEntity(previous, r.length, r.arcStart, r.arcSweep, 1); });
  add([&](CQvxCurve& e) { return e.MakeSegment(previous, r.offsetFrom, drawing::kKindLine); });
  add([&](CQvxCurve& e) { return e.MakeSegment(cursor, r.offsetTo, drawing::kKindLine); });
  add([&](CQvxCurve& e) { return e.MakeSegment(r.offsetFrom, r.offsetTo, drawing::kKindLine); });
  for (const CPoint2D& p : {r.zeroPoint, r.offsetFrom, r.offsetTo})
    add([&](CQvxCurve& e) { return e.MakePoint(p, 0, 0, 1.0, "", 0); });
}

CursorFeedback UpdateCursorFeedback(const CursorFeedbackInput& in) {
  CursorFeedback out;
  // A drag of the selection keeps its feedback while menus are open.
  if (!in.feedbackOn && in.commandCode != 6) return out;
  if (in.pointStage == 0) return out;
  // These two commands show nothing until some geometry exists.
  if ((in.commandCode == 0 || in.commandCode == 5) && !in.drawnHasGeometry && !in.windowHasGeometry) return out;
  // Steps that draw their own feedback show no tip.
  if (in.ownFeedback) return out;
  if (in.commandCode == 10) return out;
  if (in.showTip) {
    CursorTipSpec tip;
    tip.text = SnapTipText(in.tip);
    // An estimate of 7 pixels per byte plus padding; the degree sign counts as two bytes. A text
    // of 20 bytes gives 150, so with deviceX = 700 in a window 800 wide the tip moves left to 560.
    const int width = 7 * static_cast<int>(tip.text.size()) + 10;
    tip.x = in.deviceX + width > in.windowWidth ? in.deviceX - 7 * static_cast<int>(tip.text.size())
                                                : in.deviceX + 10;
    tip.y = in.deviceY + 10;
    out.tips.push_back(tip);
  }
  if (!in.showReferenceLines || !in.drawnHasGeometry) return out;
  out.reference = BuildReferenceLines(in.previousPoint, in.tip.cursor, in.visibleWidth);
  // Without a conversion to device pixels the reference lines are still returned, just without
  // their two labels.
  if (!out.reference.shown || !in.toDevice) return out;
  int x = 0, y = 0;
  in.toDevice(out.reference.lengthAnchor, x, y);
  out.tips.push_back({1, Format("%.4lf", out.reference.length), x - 25, y - 10});
  in.toDevice(out.reference.angleAnchor, x, y);
  out.tips.push_back({1, Format("%.2lf\xC2\xB0", out.reference.angleDegrees),
                      out.reference.angleLabelRight ? x + 5 : x - 15, y - 10});
  return out;
}

}  // namespace drawing_view
