/*
 * Records lines, arcs, circles, fills, pen changes and characters as float offsets from one double
 * origin, then replays them on a painter or turns the geometry into curve entities. The dashed
 * builders scale a linetype with PrepareDashPattern and cut the path into ordinary lines and arcs,
 * so replay needs no linetype. For a path of several pieces, prepare the pattern, call
 * BeginDashRun, then feed the pieces in order; lastElement_ and consumed_ carry the phase across
 * them. Item order matters in replay too, because the pen, its position and the flood border pass
 * from one item to the next.
 */
#include "display/display_list.h"
#include "display/text_entity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "display/drawing_context.h"
#include "drawing/linetype.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"

namespace display {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Own pattern lengths below this many "TollUnits" are drawn as plain lines.
constexpr double kShortPatternTolerances = 10.0;
// Arcs step by at most this angle when replayed.
constexpr double kMostReplayArcStep = 0.785;
// A step never takes less than this part of the sweep (at most 1000 steps).
constexpr double kLeastArcStepPart = 0.001;

// Shared by all lists and kept between Draw calls, so a fill can stop at a border that an earlier
// list painted. Lines of both kinds and boundary arcs set it; plain arcs and circles leave it
// alone.
uint32_t g_floodBoundary = 0;

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

// Long enough to show and a number at all (NaN passes every comparison).
bool IsDrawnPattern(const drawing::Linetype& lt) {
  // The length is compared in drawing units before the entity's scale is applied. An infinite
  // length would pass this first test, so the finite test is needed to reject it.
  return lt.patternLength >= kShortPatternTolerances * GetDisplaySettings().toleranceUnits &&
         std::isfinite(lt.patternLength);
}

}  // namespace

uint32_t GetFloodBoundaryColour() { return g_floodBoundary; }

// ---------------------------------------------------------------- building

void CDisplayList::TouchOrigin(double x, double y) {
  // The first point fixes the origin for later ones. Call this before OffX and OffY, or the stored
  // offsets would refer to an origin that is about to change.
  if (originSet_) return;
  originX_ = x;
  originY_ = y;
  originSet_ = true;
}

// The reference points into items_ and goes stale at the next append, so callers fill it at once.
// Fields they leave alone stay zero.
DisplayPrimitive& CDisplayList::Push(PrimitiveType type, int16_t colour) {
  DisplayPrimitive& p = items_.emplace_back();
  p.type = static_cast<uint8_t>(type);
  p.colour = colour;
  return p;
}

// Storing differences keeps precision far from zero: a first line from (500000.125, 0) to
// (500010.125, 0) is held as x1 = 0 and x2 = 10.
void CDisplayList::AddLine(double x1, double y1, double x2, double y2, int16_t colour, bool boundary) {
  TouchOrigin(x1, y1);
  DisplayPrimitive& p = Push(boundary ? PrimitiveType::BoundaryLine : PrimitiveType::Line, colour);
  p.x1 = OffX(x1);
  p.y1 = OffY(y1);
  p.x2 = OffX(x2);
  p.y2 = OffY(y2);
}

// Holds an end point but no start: the line begins wherever the item before it left the pen.
// Inserting or removing items in front of it therefore changes its shape.
void CDisplayList::AddLineTo(double x, double y) {
  TouchOrigin(x, y);
  DisplayPrimitive& p = Push(PrimitiveType::LineTo, kKeepPen);
  p.x2 = OffX(x);
  p.y2 = OffY(y);
}

// Only the centre is relative to the origin. The radius and both angles are stored as plain
// values, and the sign of the sweep gives the direction.
void CDisplayList::AddArc(double cx, double cy, double radius, double start, double sweep, int16_t colour,
                          bool boundary) {
  TouchOrigin(cx, cy);
  DisplayPrimitive& p = Push(boundary ? PrimitiveType::BoundaryArc : PrimitiveType::Arc, colour);
  p.x1 = OffX(cx);
  p.y1 = OffY(cy);
  p.x2 = static_cast<float>(start);
  p.y2 = static_cast<float>(sweep);
  p.v = static_cast<float>(radius);
}

void CDisplayList::AddCircle(double cx, double cy, double radius, int16_t colour) {
  TouchOrigin(cx, cy);
  DisplayPrimitive& p = Push(PrimitiveType::Circle, colour);
  p.x1 = OffX(cx);
  p.y1 = OffY(cy);
  p.v = static_cast<float>(radius);
}

// Width and height are sizes, not positions, so they are stored without the origin. Draw uses them
// to skip regions that come out too small on the device.
void CDisplayList::AddFloodFill(double x, double y, int16_t colour, double width, double height) {
  TouchOrigin(x, y);
  DisplayPrimitive& p = Push(PrimitiveType::FloodFill, colour);
  p.x1 = OffX(x);
  p.y1 = OffY(y);
  p.x2 = static_cast<float>(width);
  p.y2 = static_cast<float>(height);
}

// Carries no point, so it leaves the origin unset when it is the first item of a list.
void CDisplayList::AddPenChange(int16_t colour, int16_t lineweight) {
  DisplayPrimitive& p = Push(PrimitiveType::PenChange, colour);
  p.v = static_cast<float>(lineweight);
}

// Bypasses Push, so the colour keeps its default kEntityColour and the character takes the
// context's colour unless an override is set.
void CDisplayList::AddChar(char32_t code, double x, double y, double angle) {
  if (code < 8) return;
  TouchOrigin(x, y);
  DisplayPrimitive& p = items_.emplace_back();
  p.type = static_cast<uint8_t>(PrimitiveType::FirstCharacter);
  p.x1 = OffX(x);
  p.y1 = OffY(y);
  p.x2 = static_cast<float>(code);
  p.v = static_cast<float>(angle);
}

// Offsets are copied unchanged, which works because the origin comes with them. Items already in
// this list would be read against the new origin, so call it on an empty list. The dash pattern
// and walk state are not copied.
void CDisplayList::CopyFrom(const CDisplayList& other) {
  originX_ = other.originX_;
  originY_ = other.originY_;
  originSet_ = other.originSet_;
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

// Drops the items but keeps the origin, the prepared pattern and the walk state, so points added
// afterwards are still offsets from the old origin.
void CDisplayList::RemoveAll() { items_.clear(); }

// ---------------------------------------------------------------- patterns

void CDisplayList::PrepareDashPattern(const drawing::Linetype& lt, double pathLength, double scale) {
  // With adjustment on, the period is stretched or shrunk so that a whole number of periods fits
  // the path. For a pattern of 4 at scale 1 on a path of 10.5, 2.625 rounds to 3 periods of 3.5,
  // and the elements are scaled by 0.875. A path shorter than half a period still gets one.
  // Callers pass -1 as the path length to switch the fitting off.
  const double c = scale * lt.scale;
  const double own = lt.patternLength;
  double factor = c;
  patternLength_ = c * own;
  if (lt.adjustPatternLength && pathLength > kDisplayCoincidence && patternLength_ > kDisplayCoincidence) {
    const double n = std::max(1.0, std::round(pathLength / patternLength_));
    patternLength_ = pathLength / n;
    factor = patternLength_ / own;
  }
  pattern_.clear();
  // A negative advance (only a damaged file has one) would walk backwards
  // forever; a pattern that is no number, or does not advance, draws plain.
  double walked = 0.0;
  for (const auto& e : lt.elements) {
    pattern_.push_back({std::max(0.0, e.x) * factor, e.y * factor, e.pen});
    walked += pattern_.back().advance;
    // A bad offset does not show in the sum of advances, so it turns the sum into NaN and makes
    // the test below drop the whole pattern.
    if (!std::isfinite(pattern_.back().offset)) walked = std::numeric_limits<double>::quiet_NaN();
  }
  if (!std::isfinite(walked) || walked <= kDisplayCoincidence || !std::isfinite(patternLength_) ||
      patternLength_ <= kDisplayCoincidence)
    pattern_.clear();
}

DashMode CDisplayList::DashModeOf(const drawing::Linetype* lt) {
  // The order matters: a solid linetype is plain even when it has no elements, while a non-solid
  // one with fewer than two strokes nothing.
  if (!lt || lt->solid) return DashMode::Plain;
  if (lt->elements.size() < 2) return DashMode::Nothing;
  if (!IsDrawnPattern(*lt)) return DashMode::Plain;
  return DashMode::Dashed;
}

bool CDisplayList::TooFineFor(double length) const {
  // Written as a negated >= so that a NaN length also counts as too fine. A period of 0.001 covers
  // lengths up to 100; anything longer is stroked plainly.
  return pattern_.empty() || !(patternLength_ * kMostDashPeriods >= length);
}

// ---------------------------------------------------------------- the walk

void CDisplayList::BeginDashRun(double x, double y, int16_t colour) {
  curX_ = x;
  curY_ = y;
  // With -1 here, NextElement returns 0 and the run opens with the pattern's first element. The
  // pattern itself is not touched and must already be prepared.
  lastElement_ = -1;
  consumed_ = 0.0;
  firstPrimitive_ = true;
  prevOffValid_ = false;
  prevElementDown_ = false;
  runColour_ = colour;
}

void CDisplayList::CloseDashRun(double x, double y) {
  // A run that has passed no boundary of a two-dimensional pattern has no offset point to join, so
  // nothing is drawn and just the walk point moves.
  if (prevOffValid_) {
    prevElementDown_ = true;
    AddOffsetLine(x, y);
  }
  curX_ = x;
  curY_ = y;
}

// Joins the previous offset point to a new one (two-dimensional patterns).
void CDisplayList::AddOffsetLine(double x, double y) {
  // After a gap the pen is not at the previous offset point, so the stroke needs a line with its
  // own start. Consecutive drawn elements continue from the pen with AddLineTo.
  if (firstPrimitive_ || !prevElementDown_) {
    AddLine(prevOffX_, prevOffY_, x, y, runColour_);
  } else {
    AddLineTo(x, y);
  }
  firstPrimitive_ = false;
}

// Passes the end of a pattern element at the offset point (x, y): joined to
// the previous one when the element draws, and kept for the next.
void CDisplayList::PassOffsetBoundary(double x, double y, bool down) {
  // The first boundary of a run has nothing to join to and is only remembered.
  if (down && prevOffValid_) AddOffsetLine(x, y);
  prevOffX_ = x;
  prevOffY_ = y;
  prevOffValid_ = true;
  prevElementDown_ = down;
}

// Finishes the element left open by the previous piece, lays down whole elements, then starts one
// that the end cuts off. With 3 drawn and 1 blank, a piece of length 5 gives dashes 0 to 3 and 4
// to 5 and leaves consumed_ at 1; a following piece of length 2 completes that dash.
void CDisplayList::DashLineTo(double qx, double qy, bool twoD, bool last) {
  if (pattern_.empty()) return;
  const double dx = qx - curX_, dy = qy - curY_;
  // Returns before the division by length below. The walk point stays where it was, so the next
  // piece is measured from there.
  if (std::fabs(dx) + std::fabs(dy) < kDisplayCoincidence) return;
  const double length = std::hypot(dx, dy);
  const double ux = dx / length, uy = dy / length;
  double remaining = length;
  // A boundary of the 2D pattern: the point moved sideways by the ending
  // element's offset.
  auto boundary = [&](double bx, double by, const DashElement& e) {
    PassOffsetBoundary(bx - uy * e.offset, by + ux * e.offset, e.down);
  };
  int e = NextElement();
  bool inside = false;
  if (consumed_ > kDisplayCoincidence) {
    const double rest = Element(e).advance - consumed_;
    if (remaining < rest) {
      // The open dash was drawn up to the walk point, so the pen is already there and AddLineTo
      // extends it without a seam.
      if (!twoD && Element(e).down) AddLineTo(qx, qy);
      consumed_ += remaining;
      curX_ = qx;
      curY_ = qy;
      inside = true;
    } else {
      const double bx = curX_ + rest * ux, by = curY_ + rest * uy;
      if (twoD) {
        boundary(bx, by, Element(e));
      } else if (Element(e).down) {
        AddLineTo(bx, by);
      }
      curX_ = bx;
      curY_ = by;
      lastElement_ = e;
      remaining -= rest;
      consumed_ = 0.0;
    }
  }
  if (!inside) {
    e = NextElement();
    // An element that ends exactly at the end of the piece is not closed here. It stays open with
    // consumed_ equal to its full advance, and the next piece closes it with a rest of 0.
    while (Element(e).advance < remaining) {
      const DashElement& el = Element(e);
      const double bx = curX_ + el.advance * ux, by = curY_ + el.advance * uy;
      if (twoD) {
        boundary(bx, by, el);
      } else if (el.down) {
        AddLine(curX_, curY_, bx, by, runColour_);
      }
      curX_ = bx;
      curY_ = by;
      remaining -= el.advance;
      lastElement_ = e;
      e = NextElement();
    }
    if (!twoD && Element(e).down) AddLine(curX_, curY_, qx, qy, runColour_);
    curX_ = qx;
    curY_ = qy;
    consumed_ = remaining;
  }
  // On the last piece, the drawn element that the end cuts off is still joined to its offset point
  // there. Earlier pieces leave this out because the next piece carries the element on.
  if (twoD && last && Element(NextElement()).down && prevOffValid_) {
    const double off = Element(NextElement()).offset;
    prevElementDown_ = true;
    AddOffsetLine(qx - uy * off, qy + ux * off);
  }
}

// Same walk as DashLineTo, measured along the arc. It does not read the walk point, so the arc
// must start where the previous piece ended.
void CDisplayList::DashArc(double cx, double cy, double radius, double start, double sweep, double endX,
                           double endY, bool twoD, bool last) {
  if (pattern_.empty()) return;
  const double arcLength = std::fabs(radius * sweep);
  if (arcLength < kDisplayCoincidence) return;
  // Signed angle per unit of arc length: radius 2 with a sweep of -pi has length 2 pi and gives
  // -0.5.
  const double perUnit = sweep / arcLength;
  // A positive offset lies to the left of the direction of travel, as in DashLineTo. On a
  // counterclockwise arc left is towards the centre, so the offset shortens the radius.
  const double sideSign = sweep > 0 ? -1.0 : 1.0;
  double angle = start;
  double remaining = arcLength;
  auto boundary = [&](double a, const DashElement& el) {
    const double r = radius + sideSign * el.offset;
    PassOffsetBoundary(cx + r * std::cos(a), cy + r * std::sin(a), el.down);
  };
  int e = NextElement();
  bool inside = false;
  if (consumed_ > kDisplayCoincidence) {
    const double rest = Element(e).advance - consumed_;
    if (remaining < rest) {
      if (!twoD && Element(e).down) AddArc(cx, cy, radius, angle, remaining * perUnit, runColour_);
      consumed_ += remaining;
      inside = true;
    } else {
      const double span = rest * perUnit;
      if (twoD) {
        boundary(angle + span, Element(e));
      } else if (Element(e).down) {
        AddArc(cx, cy, radius, angle, span, runColour_);
      }
      angle += span;
      lastElement_ = e;
      remaining -= rest;
      consumed_ = 0.0;
    }
  }
  if (!inside) {
    e = NextElement();
    while (Element(e).advance < remaining) {
      const DashElement& el = Element(e);
      const double span = el.advance * perUnit;
      if (twoD) {
        // A zero sweep would be replayed as a single pixel with a thin pen and would mark the list
        // as collapsed, which stops the flood fills after it.
        boundary(angle + span, el);
      } else if (el.down && std::fabs(span) > 0.0) {
        AddArc(cx, cy, radius, angle, span, runColour_);
      }
      angle += span;
      remaining -= el.advance;
      lastElement_ = e;
      e = NextElement();
    }
    if (!twoD && Element(e).down) AddArc(cx, cy, radius, angle, remaining * perUnit, runColour_);
    consumed_ = remaining;
  }
  // The caller's end point is used rather than one computed from the angles, so rounding does not
  // shift the start of the next piece.
  curX_ = endX;
  curY_ = endY;
  if (twoD && last && Element(NextElement()).down && prevOffValid_) {
    const double a = start + sweep;
    const double r = radius + sideSign * Element(NextElement()).offset;
    prevElementDown_ = true;
    AddOffsetLine(cx + r * std::cos(a), cy + r * std::sin(a));
  }
}

// ---------------------------------------------------------------- dashed shapes

void CDisplayList::AddLineDashed(double x1, double y1, double x2, double y2, const drawing::Linetype* lt,
                                 double scale, int16_t colour) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  // Prepared whatever the linetype: its symbols are scaled by the pattern.
  if (lt) PrepareDashPattern(*lt, lt->adjustPatternLength ? length : -1.0, scale);
  const DashMode mode = DashModeOf(lt);
  if (mode == DashMode::Nothing) return;
  if (mode == DashMode::Dashed) {
    // A pattern too fine for the line, or one that was emptied while being prepared, falls through
    // to the plain line below.
    if (!TooFineFor(length)) {
      BeginDashRun(x1, y1, colour);
      DashLineTo(x2, y2, lt->twoDimensional != 0, true);
      return;
    }
  }
  AddLine(x1, y1, x2, y2, colour);
}

// Continues a run and prepares nothing itself: it relies on the pattern and walk state left by
// PrepareDashPattern and BeginDashRun. It passes last as false, so a two-dimensional run still has
// to be ended by the caller.
void CDisplayList::AddLineToDashed(double x, double y, const drawing::Linetype* lt) {
  if (!lt || lt->solid || !IsDrawnPattern(*lt) || pattern_.empty()) {
    AddLineTo(x, y);
    // The walk point follows the plain line too, so a dashed piece after it starts in the right
    // place.
    curX_ = x;
    curY_ = y;
    return;
  }
  DashLineTo(x, y, lt->twoDimensional != 0, false);
}

void CDisplayList::AddCircleDashed(double cx, double cy, double radius, const drawing::Linetype* lt, double scale,
                                   int16_t colour) {
  if (lt) PrepareDashPattern(*lt, lt->adjustPatternLength ? 2.0 * std::numbers::pi * radius : -1.0, scale);
  const DashMode mode = DashModeOf(lt);
  if (mode == DashMode::Nothing) return;
  if (mode == DashMode::Dashed) {
    // Walked as an arc from angle 0 through a full turn, with the pattern starting at angle 0.
    AddArcDashed(cx, cy, radius, 0.0, kTwoPi, lt, scale, colour);
    return;
  }
  AddCircle(cx, cy, radius, colour);
}

void CDisplayList::AddArcDashed(double cx, double cy, double radius, double start, double sweep,
                                const drawing::Linetype* lt, double scale, int16_t colour) {
  // Each call starts the pattern afresh and leaves the state of a running dash walk alone,
  // although it replaces the prepared pattern.
  const double arcLength = std::fabs(radius * sweep);
  const bool dashed = lt && !lt->solid && lt->elements.size() >= 2 && IsDrawnPattern(*lt);
  double roundLength = 0.0;  // what one round of the walk below advances
  if (dashed) {
    PrepareDashPattern(*lt, lt->adjustPatternLength ? arcLength : -1.0, scale);
    // The sum starts at 1 because the one-dimensional walk below skips element 0. If the remaining
    // elements hardly advance, that walk would take too many rounds or never end, even when the
    // full period is long enough.
    for (size_t i = 1; i < pattern_.size(); ++i) roundLength += pattern_[i].advance;
  }
  if (!dashed || arcLength < kDisplayCoincidence || TooFineFor(arcLength) ||
      roundLength * kMostDashPeriods < arcLength) {
    AddArc(cx, cy, radius, start, sweep, colour);
    return;
  }
  const double perUnit = sweep / arcLength;
  const double end = start + sweep;
  const double dir = Sign(sweep);
  const int count = static_cast<int>(pattern_.size());
  // Cuts the last element at the end of the arc, whichever way the sweep runs.
  auto clampAtEnd = [&](double a) { return dir > 0 ? std::min(a, end) : std::max(a, end); };
  if (lt->twoDimensional != 0) {
    double angle = start;
    bool started = false;
    double px = 0, py = 0;
    // Joins the offset points with straight chords. The offset is added outwards from the centre
    // for both sweep directions, and the first point is only remembered. Elements that do not
    // advance add no point.
    for (int i = 0; dir * (end - angle) > kDisplayCoincidence; i = (i + 1) % count) {
      const DashElement& el = Element(i);
      const double next = clampAtEnd(angle + el.advance * perUnit);
      if (std::fabs(next - angle) > kDisplayCoincidence) {
        const double r = radius + el.offset;
        const double x = cx + r * std::cos(next), y = cy + r * std::sin(next);
        if (started && el.down) AddLine(px, py, x, y, colour);
        started = true;
        px = x;
        py = y;
      }
      angle = next;
    }
    return;
  }
  // The first element (the period's start) is passed over on every round.
  double angle = start;
  for (int i = 1; dir * (end - angle) > kDisplayCoincidence; i = i + 1 < count ? i + 1 : 1) {
    const DashElement& el = Element(i);
    const double next = clampAtEnd(angle + el.advance * perUnit);
    if (el.down) AddArc(cx, cy, radius, angle, next - angle, colour);
    angle = next;
  }
}

void CDisplayList::AddHatchLineDashed(double x1, double y1, double x2, double y2, const drawing::Linetype* lt,
                                      double scale, int16_t colour, double phase) {
  const DashMode mode = DashModeOf(lt);
  double length = std::hypot(x2 - x1, y2 - y1);
  if (mode != DashMode::Dashed || length < kDisplayCoincidence) {
    if (mode != DashMode::Nothing) AddLine(x1, y1, x2, y2, colour);
    return;
  }
  PrepareDashPattern(*lt, lt->adjustPatternLength ? length : -1.0, scale);
  if (TooFineFor(length)) {
    AddLine(x1, y1, x2, y2, colour);
    return;
  }
  const bool twoD = lt->twoDimensional != 0;
  if (twoD) {
    const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
    // Both ends move outwards by one whole period, so the phase at the new start is the same as at
    // the old one.
    x1 -= ux * patternLength_;
    y1 -= uy * patternLength_;
    x2 += ux * patternLength_;
    y2 += uy * patternLength_;
  }
  const double period = patternLength_;
  // Reduces the phase to 0 up to the period; startPhase is then how far into the pattern the line
  // begins. With period 4, phase 10 gives t = 2 and a start at 2, and phase -1 gives t = 3 and a
  // start at 1. Phase 0 gives a start at 4, the very end of the pattern, so the walk closes the
  // last element at once and opens with element 0.
  double t = phase - period * std::trunc(phase / period);
  if (t < 0) t += period;
  double startPhase = period - std::fabs(t);
  BeginDashRun(x1, y1, colour);
  // Find the element that holds the starting phase.
  const int count = static_cast<int>(pattern_.size());
  for (int i = 0; i < count; ++i) {
    if (startPhase < Element(i).advance || i == count - 1) {
      // Set one back so that NextElement returns i; consumed_ marks the part of it that lies
      // before the line's start.
      lastElement_ = i - 1;
      consumed_ = std::max(0.0, startPhase);
      break;
    }
    startPhase -= Element(i).advance;
  }
  // A zero-length line puts the pen at the start. If the line begins inside a drawn element,
  // DashLineTo continues it with AddLineTo, which has no start of its own.
  AddLine(x1, y1, x1, y1, colour);
  DashLineTo(x2, y2, twoD, true);
}

// ---------------------------------------------------------------- conversion

void CDisplayList::ExplodeToEntities(CQvxCurves& target, int16_t defaultColour, int16_t layer,
                                     int16_t defaultLineweight) const {
  const double tolerance = GetDisplaySettings().toleranceUnits;
  // Colour and lineweight come from the defaults and the pen changes passed so far; the colour
  // stored with a single line or arc is not used.
  int16_t colour = defaultColour, lineweight = defaultLineweight;
  double penX = originX_, penY = originY_;
  auto add = [&]() -> CQvxCurve& {
    CQvxCurve& e = *target.GetAt(target.AddNew());
    e.SetLayer(layer);
    e.SetColor(colour);
    e.SetLineweight(lineweight);
    return e;
  };
  auto addLine = [&](double x1, double y1, double x2, double y2) {
    // Lines within tolerance on both axes make no entity, but the cases below still move the pen,
    // so a chain of tiny steps does not lose its position.
    if (std::fabs(x2 - x1) <= tolerance && std::fabs(y2 - y1) <= tolerance) return;
    CQvxCurve& e = add();
    e.SetKind(drawing::kKindLine);
    e.SetAsLine(CPoint2D(x1, y1), CPoint2D(x2, y2));
  };
  for (const DisplayPrimitive& p : items_) {
    const double x1 = originX_ + p.x1, y1 = originY_ + p.y1, x2 = originX_ + p.x2, y2 = originY_ + p.y2;
    switch (p.Type()) {
      case PrimitiveType::Line:
      case PrimitiveType::BoundaryLine:
        addLine(x1, y1, x2, y2);
        penX = x2;
        penY = y2;
        break;
      case PrimitiveType::LineTo:
        addLine(penX, penY, x2, y2);
        penX = x2;
        penY = y2;
        break;
      case PrimitiveType::Arc:
      case PrimitiveType::BoundaryArc:
        add().MakeArcEntity(CPoint2D(x1, y1), p.v, p.x2, p.y2, p.y2 < 0 ? -1 : 1);
        // Moves the pen to the end of the arc, where a following LineTo has to begin.
        penX = x1 + p.v * std::cos(p.x2 + p.y2);
        penY = y1 + p.v * std::sin(p.x2 + p.y2);
        break;
      case PrimitiveType::Circle:
        add().MakeCircle(CPoint2D(x1, y1), p.v);
        break;
      case PrimitiveType::PenChange:
        colour = p.colour < 0 ? defaultColour : p.colour;
        lineweight = p.v < 0 ? defaultLineweight : static_cast<int16_t>(p.v);
        break;
      case PrimitiveType::FloodFill:
      case PrimitiveType::FirstCharacter:
        break;
    }
  }
}

// ---------------------------------------------------------------- replay

namespace {

// Sets the start pixel of a primitive that collapsed and moves the pen there.
void CollapseToPixel(Painter& painter, DevicePoint p, ColorRef colour) {
  painter.SetPixel(p.x, p.y, colour);
  // A LineTo may follow, and it starts from the painter's current position.
  painter.MoveTo(p.x, p.y);
}

// The arc as device lines; false when it collapsed to its start pixel.
bool ReplayArc(CDrawingContext& dc, double cx, double cy, double radius, double start, double sweep) {
  Painter& painter = dc.GetPainter();
  const DevicePoint first = dc.ToDevice(cx + radius * std::cos(start), cy + radius * std::sin(start));
  const double rPixels = std::fabs(radius * dc.mapping->scaleX);
  // Below a radius of two pixels the arc becomes one pixel whatever its sweep or pen width. This
  // also keeps the argument of acos below at 0.75 or more.
  if ((dc.GetPenWidth() < 2 && std::fabs(sweep) < kDisplayCoincidence) || rPixels < 2.0) {
    CollapseToPixel(painter, first, dc.GetPenColour());
    return false;
  }
  // The angle whose chord strays half a pixel from the true arc. At 100 pixels it is about 0.2,
  // roughly 32 steps for a circle; at 2 pixels it would be about 1.45, so the cap of 0.785
  // applies.
  double step = 2.0 * std::acos(1.0 - 0.5 / rPixels);
  step = std::max(std::min(step, kMostReplayArcStep), std::fabs(sweep) * kLeastArcStepPart);
  step *= Sign(sweep);
  painter.MoveTo(first.x, first.y);
  const double end = start + sweep;
  for (double a = start + step; sweep > 0 ? a < end : a > end; a += step) {
    const DevicePoint p = dc.ToDevice(cx + radius * std::cos(a), cy + radius * std::sin(a));
    painter.LineTo(p.x, p.y);
  }
  // The steps rarely land on the end angle, so the loop stops short of it and the exact end point
  // is drawn separately.
  const DevicePoint last = dc.ToDevice(cx + radius * std::cos(end), cy + radius * std::sin(end));
  painter.LineTo(last.x, last.y);
  return true;
}

}  // namespace

void CDisplayList::Draw(CDrawingContext& dc, const CQvxCurve* entity) const {
  if (!dc.painter || !dc.mapping) return;
  Painter& painter = dc.GetPainter();
  penStyle_ = static_cast<int>(dc.GetPenStyle());
  if (!dc.palette) dc.palette = &GetProgramPalette();
  // Taken before the loop because boundaries select a solid pen; the primitives after them get
  // this style back.
  const PenStyle style = dc.GetPenStyle();
  // Once set it holds for the rest of the list: an outline shrunk to a pixel no longer encloses
  // its region, and a fill could spread beyond it.
  bool collapsed = false;
  for (const DisplayPrimitive& p : items_) {
    const PrimitiveType type = p.Type();
    const bool boundary = type == PrimitiveType::BoundaryLine || type == PrimitiveType::BoundaryArc;
    if (type != PrimitiveType::LineTo && type != PrimitiveType::FloodFill && type != PrimitiveType::PenChange) {
      // An override recolours even primitives that ask to keep the pen; -1 means there is none.
      if (dc.overrideColour != -1 || p.colour != kKeepPen) {
        ColorRef colour;
        if (dc.overrideColour != -1) {
          colour = static_cast<ColorRef>(dc.overrideColour);
        } else {
          colour = p.colour < 0 ? dc.displayListColour : dc.palette->GetPaletteColor(p.colour);
        }
        PenStyle s = style;
        if (boundary) {
          // Shifts red by one so that the border differs from ordinary strokes of the same colour,
          // and the fill can look for exactly this value. Full red 255 becomes 254 and black gets
          // red 1. The solid style leaves no gaps in the border.
          colour = (colour & ~0xFFu) | static_cast<ColorRef>(RedOf(colour) == 0 ? 1 : RedOf(colour) - 1);
          s = PenStyle::Solid;
        }
        dc.SelectPen(s, dc.GetPenWidth(), colour);
      }
    }
    const double x1 = originX_ + p.x1, y1 = originY_ + p.y1;
    switch (type) {
      case PrimitiveType::Line:
      case PrimitiveType::BoundaryLine: {
        g_floodBoundary = dc.GetPenColour();
        const DevicePoint a = dc.ToDevice(x1, y1);
        // The offsets are subtracted directly since the origin cancels out. A pen two pixels or
        // wider still draws the line, however short it is.
        if (dc.GetPenWidth() < 2 && dc.mapping->PixelsX(std::fabs(p.x2 - p.x1) + std::fabs(p.y2 - p.y1)) < 2) {
          CollapseToPixel(painter, a, dc.GetPenColour());
          if (boundary) collapsed = true;
        } else {
          const DevicePoint b = dc.ToDevice(originX_ + p.x2, originY_ + p.y2);
          painter.MoveTo(a.x, a.y);
          painter.LineTo(b.x, b.y);
        }
        break;
      }
      case PrimitiveType::LineTo: {
        const DevicePoint b = dc.ToDevice(originX_ + p.x2, originY_ + p.y2);
        painter.LineTo(b.x, b.y);
        break;
      }
      case PrimitiveType::Arc:
      case PrimitiveType::BoundaryArc:
        if (boundary) g_floodBoundary = dc.GetPenColour();
        if (!ReplayArc(dc, x1, y1, p.v, p.x2, p.y2)) collapsed = true;
        break;
      case PrimitiveType::Circle:
        if (!ReplayArc(dc, x1, y1, p.v, 0.0, 2.0 * std::numbers::pi)) collapsed = true;
        break;
      case PrimitiveType::FloodFill: {
        // The fill depends on finding border pixels of exactly the boundary colour, so it is
        // skipped after a collapse, when fills are disabled or when the painter is not in plain
        // copy mode.
        if (collapsed || !dc.fillEnabled || !painter.PlainCopyMode()) break;
        const double w = dc.mapping->PixelsX(p.x2);
        const double h = dc.mapping->PixelsY(p.y2);
        const DevicePoint seed = dc.ToDevice(x1, y1);
        // Regions three pixels or less across are left unfilled, and so is one whose seed falls on
        // the border itself.
        if (w > 3 && h > 3 && painter.GetPixel(seed.x, seed.y) != g_floodBoundary) {
          // A negative colour fills with the border's own colour, so border and area match.
          const ColorRef fill = p.colour < 0 ? g_floodBoundary : dc.palette->GetPaletteColor(p.colour);
          painter.FloodFill(seed.x, seed.y, g_floodBoundary, fill);
        }
        break;
      }
      case PrimitiveType::PenChange: {
        const ColorRef colour = p.colour < 0 ? dc.displayListColour : dc.palette->GetPaletteColor(p.colour);
        int width;
        if (p.v < 0) {
          // Without an entity there is no width to resolve, and 0 is used.
          width = entity ? dc.ResolvePenWidth(*entity) : 0;
        } else {
          // A stored 25 means 0.25 mm, which is turned into drawing units and then into device
          // pixels. Later primitives reuse the width through GetPenWidth.
          width = dc.mapping->LengthToDeviceX(dc.MillimetresToUnits(p.v * 0.01));
        }
        // The override colour returns with the next primitive that sets the pen.
        const int64_t keep = dc.overrideColour;
        dc.overrideColour = -1;
        dc.SelectPen(dc.GetPenStyle(), width, colour);
        dc.overrideColour = keep;
        break;
      }
      case PrimitiveType::FirstCharacter:
        DrawCharacter(dc, p.Code(), x1, y1, p.v);
        break;
    }
  }
}

}  // namespace display
