/*
 * Paints a stored drawing through a display::Painter and computes the boxes used to leave out
 * entities beyond the clip area. DxfPaintDrawing copies the view into a context and hands the
 * model's entities to DxfPaintEntity, which culls, sets the pen and turns stroked shapes into
 * LineRun::To calls. Block references come back to DxfPaintEntity through PaintBlock with a
 * combined placement. The context carries the pen last set, the dash position and the stack of
 * open blocks, so a run has to begin with a move and block pushes and pops have to pair up.
 */
#include "dxf/dxf_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dxf/dxf_text_painter.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180.0;

// About one chord per 5 pixels of circumference, within these limits per turn.
constexpr double kChordsPerPixel = 0.2;
constexpr int kMinChords = 8;
constexpr int kMaxChords = 100;
// Dash patterns shorter than this on screen are drawn solid.
constexpr double kMinPatternPixels = 5.0;
// Patterned segments shorter than this (drawing units) are not drawn.
constexpr double kMinPatternSegment = 0.001;
// A bound on the dashes of one segment, so a pattern of zero-length
// elements cannot walk forever.
constexpr int kMaxDashesPerSegment = 200000;
// Steps this close to the end angle are the end itself (rounding of k × step).
constexpr double kAngleSlack = 1e-12;
// A sweep beyond one turn only draws over itself; files with absurd angles
// must not cost millions of chords.
constexpr double kMaxSweep = 2 * std::numbers::pi;
// Block references nest no deeper than this; deeper means a malformed file.
constexpr int kMaxBlockDepth = 64;
// Device coordinates are kept well inside int so that truncation is defined.
constexpr double kDeviceLimit = 1e9;

const DxfLinetypeRecord* kNoLinetype = nullptr;

}  // namespace

// ---------------------------------------------------------------- palette

const std::array<ColorRef, 256>& DxfColorPalette() {
  // Built on the first call and shared by later ones.
  static const std::array<ColorRef, 256> palette = [] {
    std::array<ColorRef, 256> p{};
    p[0] = MakeRgb(255, 255, 255);
    p[1] = MakeRgb(255, 0, 0);
    p[2] = MakeRgb(255, 255, 0);
    p[3] = MakeRgb(0, 255, 0);
    p[4] = MakeRgb(0, 255, 255);
    p[5] = MakeRgb(0, 0, 255);
    p[6] = MakeRgb(255, 0, 255);
    p[7] = MakeRgb(255, 255, 255);
    p[8] = MakeRgb(128, 128, 128);
    p[9] = MakeRgb(192, 192, 192);
    constexpr double kValues[5] = {255, 204, 153, 127, 76};
    // Indexes 10 to 249 are a hue wheel: the tens give the hue in steps of 15 degrees, the last
    // digit the brightness. Index 34 has hue 30 and v 153, so f is 0.5 and the colour is (153, 76,
    // 0) after truncation.
    for (int i = 10; i < 250; ++i) {
      const double hue = (i / 10 - 1) * 15.0;
      const double v = kValues[(i % 10) / 2];
      const int sector = static_cast<int>(hue / 60.0);
      const double f = hue / 60.0 - sector;
      const double q = v * (1 - f), t = v * f;
      double r = 0, g = 0, b = 0;
      switch (sector) {
        case 0: r = v, g = t, b = 0; break;
        case 1: r = q, g = v, b = 0; break;
        case 2: r = 0, g = v, b = t; break;
        case 3: r = 0, g = q, b = v; break;
        case 4: r = t, g = 0, b = v; break;
        default: r = v, g = 0, b = q; break;
      }
      // Odd indexes are the paler twin of the even one before, each channel moved halfway to v: 35
      // becomes (153, 114, 76).
      if (i % 2 == 1) {
        r = (v + r) / 2, g = (v + g) / 2, b = (v + b) / 2;
      }
      p[i] = MakeRgb(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }
    constexpr int kGreys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i) p[250 + i] = MakeRgb(kGreys[i], kGreys[i], kGreys[i]);
    return p;
  }();
  return palette;
}

// ---------------------------------------------------------------- view

void DxfGetView(DxfStore* store, DxfView& view) {
  // Without a stored view the caller's struct keeps what it held, so it should be filled
  // beforehand.
  if (const DxfView* v = DxfStoreView(store)) view = *v;
}

int DxfSetView(DxfStore* store, const DxfView& view) {
  DxfView* v = DxfStoreView(store);
  if (!v) return 0;
  *v = view;
  // With a zero scale the right and top edges stay as the caller gave them, because the divisions
  // below would have no meaning.
  const double s = DxfViewScale(view);
  if (s != 0) {
    // The far edges follow from the pixel size: 800 pixels with scales 2 and 5 and an origin of 10
    // give 10 + 80 = 90.
    v->rightX = (view.right - view.left) / view.scale2 / view.scale1 + view.originX;
    v->topY = (view.bottom - view.top) / view.scale2 / view.scale1 + view.originY;
  }
  return 1;
}

namespace {

int Truncate(double v) {
  // NaN is the one value unequal to itself. It has to be caught first, since clamp would let it
  // through and converting it to int is undefined.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kDeviceLimit, kDeviceLimit));
}

}  // namespace

display::DevicePoint DxfToDevice(const DxfView& view, double x, double y) {
  const double s = DxfViewScale(view);
  // Drawing y grows upwards and device y downwards, hence the subtraction from bottom. With left
  // 0, bottom 600, origin (0, 0) and scale 2, the point (10, 20) lands on (20, 560).
  return {view.left + Truncate((x - view.originX) * s), view.bottom - Truncate((y - view.originY) * s)};
}

void DxfPlace(const DxfPlacement& p, double x, double y, double& outX, double& outY) {
  // The order is scale, rotate, then offset. With scale 2, rotation 90 and offset (10, 0), the
  // point (3, 0) becomes (6, 0), then (0, 6), then (10, 6).
  const double r = p.rotation * kDegree;
  const double c = std::cos(r), s = std::sin(r);
  outX = p.offsetX + p.scaleX * x * c - p.scaleY * y * s;
  outY = p.offsetY + p.scaleX * x * s + p.scaleY * y * c;
}

// ---------------------------------------------------------------- colour and pen

int DxfResolveColourIndex(const DxfStore* store, const DxfEntityHeader& header) {
  // The result is a palette index from 0 to 255, or -1 when the layer hides the entity.
  int colour = header.colour;
  if (const DxfLayerRecord* layer = DxfStoreLayerById(store, header.layerId)) {
    if (layer->on == 0 || (layer->flags & 1) != 0 || layer->colour < 0) return -1;
    // Both 256 and 0 take the layer's colour. PaintBlock has already replaced the 0 of a block's
    // entities with the colour of the reference, so a 0 that still arrives here falls back to the
    // layer.
    if (colour == 256 || colour == 0) colour = layer->colour;
  } else if (colour >= 256) {
    colour = 0;
  }
  return (colour >= 0 && colour <= 255) ? colour : 0;
}

bool DxfPrepareEntityPen(DxfPaintContext& ctx, const DxfEntityHeader& header, ColorRef& colour) {
  const int index = DxfResolveColourIndex(ctx.store, header);
  // On a hidden layer neither the pen nor the caller's colour is touched, and the entity must not
  // be drawn.
  if (index < 0) return false;
  const bool dark = ctx.view.darkBackground == 1;
  constexpr ColorRef kBlack = MakeRgb(0, 0, 0), kWhite = MakeRgb(255, 255, 255);
  colour = DxfColorPalette()[static_cast<size_t>(index)];
  // One chain, so that a colour swapped for the background is not swapped back by the next test.
  // Palette white turns black on a light background and stays white on a dark one.
  if (ctx.view.monochrome == 1) {
    colour = dark ? kWhite : kBlack;
  } else if (colour == kBlack && dark) {
    colour = kWhite;
  } else if (colour == kWhite && !dark) {
    colour = kBlack;
  }

  int width = 0;
  if (ctx.view.showLineweights == 1) {
    // A positive constant width wins over the lineweight.
    double millimetres = header.constantWidth;
    if (millimetres <= 0) {
      int lineweight = header.lineweight;
      // -1 defers to the layer. Lineweights count hundredths of a millimetre, so 50 is 0.5 mm; at
      // a view scale of 8 and a divisor of 2 that makes a pen 2 pixels wide. Other negative values
      // end as width 0 through the max below.
      if (lineweight == -1) {
        const DxfLayerRecord* layer = DxfStoreLayerById(ctx.store, header.layerId);
        lineweight = layer ? layer->lineweight : 0;
      }
      millimetres = lineweight / 100.0;
    }
    if (ctx.view.lineweightDivisor > 0)
      width = std::max(0, Truncate(millimetres * DxfViewScale(ctx.view) / ctx.view.lineweightDivisor));
  }
  // The painter is called only when colour or width differs from the pen last set here. Code that
  // gives the painter another pen has to update ctx.pen too, or a later entity would keep the
  // wrong one.
  if (ctx.pen.colour != static_cast<int64_t>(colour) || ctx.pen.width != width) {
    ctx.painter->SetPen(display::PenStyle::Solid, width, colour);
    ctx.pen.colour = colour;
    ctx.pen.width = width;
    ++ctx.pen.changes;
  }
  return true;
}

// ---------------------------------------------------------------- line drawer

namespace {

// Strokes one entity given in its own coordinates. It holds references, so it must not outlive the
// context or the placement. The current point and dash phase live in ctx.line, where the next move
// resets them.
struct LineRun {
  DxfPaintContext& ctx;
  const DxfLinetypeRecord* linetype;
  double scale;  // the entity's linetype scale
  const DxfPlacement& placement;

  display::DevicePoint Map(double x, double y) const {
    double px, py;
    DxfPlace(placement, x, y, px, py);
    return DxfToDevice(ctx.view, px, py);
  }

  // The absolute value keeps a negative linetype scale from giving a negative length.
  double PatternLength() const { return linetype ? std::fabs(scale * linetype->patternLength) : 0.0; }

  // With move set it starts a run; otherwise it draws from the current point to (x, y), solid or
  // dashed. Dashes are measured before placement, so they grow and shrink with the block they are
  // in.
  void To(double x, double y, bool move) {
    DxfLinetypeState& st = ctx.line;
    display::Painter& painter = *ctx.painter;
    if (move) {
      st.x = x, st.y = y, st.phase = 0;
      const display::DevicePoint d = Map(x, y);
      painter.MoveTo(d.x, d.y);
      // Decided once per run, so an outline does not change between dashed and solid on its way. A
      // pattern of 2 units at 2 pixels per unit is 4 pixels long and is drawn solid.
      st.patternOn = linetype && linetype->elementCount > 0 &&
                     PatternLength() * DxfViewScale(ctx.view) >= kMinPatternPixels;
      return;
    }
    if (!st.patternOn) {
      const display::DevicePoint d = Map(x, y);
      painter.LineTo(d.x, d.y);
      st.x = x, st.y = y;
      return;
    }
    const double dx = x - st.x, dy = y - st.y;
    const double length = std::hypot(dx, dy);
    // The current point stays where it was, so tiny steps add up: of three steps of 0.0004 in one
    // direction, the third measures 0.0012 from the kept point and is drawn.
    if (length < kMinPatternSegment) return;
    // The walk follows the axis with the larger change. That keeps the divisor major away from
    // zero and the slope r between -1 and 1.
    const bool alongY = std::fabs(dx) <= std::fabs(dy);
    const double major = alongY ? dy : dx, minor = alongY ? dx : dy;
    const double r = minor / major;
    // Turns a length along the line into one along the major axis. For dx 3 and dy 4, r is 0.75
    // and k is 0.8, so 5 units of line are 4 units of y.
    const double k = 1.0 / std::sqrt(1.0 + r * r);
    const double sign = major > 0 ? 1.0 : -1.0;
    const double startMajor = alongY ? st.y : st.x, startMinor = alongY ? st.x : st.y;
    const double targetMajor = alongY ? y : x;

    // The clamp keeps the element index inside the record's array whatever count it states.
    const int n = std::clamp<int>(linetype->elementCount, 0, dxf::kMaxLinetypeElements);
    auto element = [&](int i) { return scale * linetype->elements[static_cast<size_t>(i)]; };
    const double pattern = PatternLength();
    // Finds the element in which the last segment stopped. With elements 3 and -1, length 4 and
    // phase 3.5, the first uses up 3 and the walk resumes 0.5 into the gap. The pattern length
    // cannot be zero here, as the pixel test at the move would have turned dashes off.
    double rest = std::fmod(st.phase, pattern);
    int i = 0;
    while (i < n && rest >= std::fabs(element(i))) {
      rest -= std::fabs(element(i));
      ++i;
    }
    // The elements may add up to less than the stated pattern length; the pattern then starts
    // over.
    if (i == n) i = 0, rest = 0;

    // Gives the point on the line for a position on the major axis, with x and y put back in their
    // places.
    auto pointAt = [&](double m) {
      const double mi = startMinor + (m - startMajor) * r;
      return alongY ? Map(mi, m) : Map(m, mi);
    };
    // The first element ends early by the part already used, and later ones get their full length.
    double end = startMajor + sign * (std::fabs(element(i)) - rest) * k;
    // Handles the elements that end before the target; the one that contains the target is
    // finished after the loop.
    for (int steps = 0; sign * (targetMajor - end) > 0 && steps < kMaxDashesPerSegment; ++steps) {
      const display::DevicePoint d = pointAt(end);
      if (element(i) >= 0) {
        painter.LineTo(d.x, d.y);
      } else {
        painter.MoveTo(d.x, d.y);
        // With a hairline pen a pixel marks the end of a gap, so an element of length zero that
        // follows it shows as a dot.
        if (ctx.pen.width == 0) painter.SetPixel(d.x, d.y, static_cast<ColorRef>(ctx.pen.colour));
      }
      i = (i + 1) % n;
      end += sign * std::fabs(element(i)) * k;
    }
    // The painter ends up exactly at the target, with the pen down in a dash and up otherwise, so
    // the next segment joins there.
    const display::DevicePoint d = Map(x, y);
    if (element(i) > 0) {
      painter.LineTo(d.x, d.y);
    } else {
      painter.MoveTo(d.x, d.y);
    }
    // The phase carries over corners: after a segment of length 10 with a pattern of 4 it has
    // moved on by 2.
    st.phase = std::fmod(st.phase + length, pattern);
    st.x = x, st.y = y;
  }

  // Chords for a full turn. A radius of 50 pixels has a circumference of about 314, which gives 63
  // chords; from about 500 pixels on the upper limit holds.
  int Chords(double circumference) const {
    const double n = std::ceil(circumference * std::fabs(placement.scaleX) * DxfViewScale(ctx.view) * kChordsPerPixel);
    // NaN would pass through clamp and make the conversion to int undefined.
    if (!(n == n)) return kMinChords;
    return static_cast<int>(std::clamp(n, static_cast<double>(kMinChords), static_cast<double>(kMaxChords)));
  }

  // Counter-clockwise from a0 to a1 (radians).
  void Arc(double cx, double cy, double radius, double a0, double a1, bool move) {
    // An end before the start is raised by whole turns: 350 to 10 degrees becomes 350 to 370, a
    // sweep of 20.
    if (a1 < a0) a1 += std::ceil((a0 - a1) / kTwoPi) * kTwoPi;
    a1 = std::min(a1, a0 + kMaxSweep);
    const double step = kTwoPi / Chords(kTwoPi * std::fabs(radius));
    To(cx + radius * std::cos(a0), cy + radius * std::sin(a0), move);
    // Angles are computed from k and not summed up, so rounding does not build up. The end point
    // is drawn on its own, since the sweep is seldom a whole number of steps.
    for (int k = 1; a0 + k * step < a1 - kAngleSlack; ++k)
      To(cx + radius * std::cos(a0 + k * step), cy + radius * std::sin(a0 + k * step), false);
    To(cx + radius * std::cos(a1), cy + radius * std::sin(a1), false);
  }

  void Ellipse(const DxfEllipseData& e, bool move) {
    // The major axis is a vector from the centre, and the ratio gives the minor half-axis from its
    // length.
    const double a = std::hypot(e.majorAxis.x, e.majorAxis.y), b = a * e.ratio;
    const double phi = std::atan2(e.majorAxis.y, e.majorAxis.x);
    const double c = std::cos(phi), s = std::sin(phi);
    // t is the ellipse parameter and not the angle seen from the centre. The point is found on an
    // unrotated ellipse, then turned by phi and moved to the centre.
    auto at = [&](double t, bool m) {
      const double u = a * std::cos(t), v = b * std::sin(t);
      To(e.centre.x + u * c - v * s, e.centre.y + u * s + v * c, m);
    };
    const double t0 = e.startParam;
    double t1 = e.endParam;
    if (t1 < t0) t1 += std::ceil((t0 - t1) / kTwoPi) * kTwoPi;
    t1 = std::min(t1, t0 + kMaxSweep);
    // pi * (a + b) approximates the circumference and is exact when both half-axes are equal.
    const double step = kTwoPi / Chords(std::numbers::pi * (std::fabs(a) + std::fabs(b)));
    at(t0, move);
    for (int k = 1; t0 + k * step < t1 - kAngleSlack; ++k) at(t0 + k * step, false);
    at(t1, false);
  }

  // A polyline arc from p1 to p2 about a centre; the first point continues the run.
  void BulgeArc(double cx, double cy, double radius, double x1, double y1, double x2, double y2, bool ccw) {
    // Both angles come from atan2 and lie within one turn of each other, so the corrections below
    // add a single turn at most.
    double a0 = std::atan2(y1 - cy, x1 - cx), a1 = std::atan2(y2 - cy, x2 - cx);
    const double step = kTwoPi / Chords(kTwoPi * radius);
    To(x1, y1, false);
    if (ccw) {
      if (a1 < a0) a1 += std::ceil((a0 - a1) / kTwoPi) * kTwoPi;
      for (int k = 1; a0 + k * step < a1 - kAngleSlack; ++k)
        To(cx + radius * std::cos(a0 + k * step), cy + radius * std::sin(a0 + k * step), false);
    } else {
      // Clockwise arcs count down, so here the start is raised above the end.
      if (a0 < a1) a0 += std::ceil((a1 - a0) / kTwoPi) * kTwoPi;
      for (int k = 1; a0 - k * step > a1 + kAngleSlack; ++k)
        To(cx + radius * std::cos(a0 - k * step), cy + radius * std::sin(a0 - k * step), false);
    }
    // The given vertex closes the arc, not one computed from centre and radius, so the next
    // segment joins without a rounding gap.
    To(x2, y2, false);
  }
};

struct BulgeGeometry {
  double cx, cy, radius;
  bool ccw;
};

// The bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise. It
// must not be zero, since sin(theta / 2) is the divisor; callers ask IsBulged first. From (0, 0)
// to (2, 0) with bulge 1, theta is pi, the radius 1 and the centre (1, 0).
BulgeGeometry BulgeArcOf(double x1, double y1, double x2, double y2, double bulge) {
  const double theta = 4 * std::atan(bulge);
  const double h = std::hypot(x2 - x1, y2 - y1) / 2;
  // Keeps its sign until the centre is found: for a negative bulge the minus sign puts the centre
  // on the right side of the chord.
  const double radius = h / std::sin(theta / 2);
  const double alpha = std::atan2(y2 - y1, x2 - x1) + (std::numbers::pi - theta) / 2;
  return {x1 + radius * std::cos(alpha), y1 + radius * std::sin(alpha), std::fabs(radius), bulge > 0};
}

// Bulges below 0.0001 in size count as straight: 0.00009 gives 0.9, which truncates to 0. This
// also keeps huge radii out of BulgeArcOf.
bool IsBulged(double bulge) { return std::trunc(bulge * 10000) != 0; }

// The list in file order.
template <typename T>
std::vector<T> InFileOrder(const std::vector<T>& list, const DxfEntityHeader& header) {
  // Works on a copy, so the stored list is left as it is. Order matters because a vertex carries
  // the bulge of the segment that leaves it.
  std::vector<T> out(list);
  if (header.fileOrder == 1) std::reverse(out.begin(), out.end());
  return out;
}

// One stretch of a polyline, with the bulge of its starting vertex.
struct Segment {
  DxfVertex from, to;
  double bulge;
};

// The segments a polyline draws: a polyface mesh (flag word 64) leaves out
// its second to fourth vertices; a closed one returns to the first.
std::vector<Segment> PolylineSegments(const DxfEntityHeader& header, const DxfPolylineData& p) {
  std::vector<DxfVertex> v = InFileOrder(p.vertices, header);
  std::vector<Segment> out;
  if (v.empty()) return out;
  if (p.flags == 64) {
    std::vector<DxfVertex> kept{v[0]};
    // Of six vertices, the first, fifth and sixth remain. The fourth vertex's bulge moves to the
    // first, as it belongs to the segment that leads to the fifth. With fewer than five, one
    // vertex and no segment is left.
    if (v.size() >= 5) {
      kept[0].bulge = v[3].bulge;
      kept.insert(kept.end(), v.begin() + 4, v.end());
    }
    v = std::move(kept);
  }
  for (size_t i = 1; i < v.size(); ++i) out.push_back({v[i - 1], v[i], v[i - 1].bulge});
  // The closing segment takes the last vertex's bulge. A single vertex is left out, as it would be
  // joined to itself.
  if ((p.flags & 1) != 0 && v.size() > 1) out.push_back({v.back(), v.front(), v.back().bulge});
  return out;
}

// ---------------------------------------------------------------- spline

constexpr double kTangentGiven = 1e-6;
constexpr double kSamePoint = 1e-8;
constexpr int kSplineSweeps = 10;
constexpr int kPointsPerSegment = 10;

struct P2 {
  double x, y;
};

// Returns points on a smooth curve through the given points, with fit points taken before control
// points. Helper segments may be added at the ends to shape the tangents; skipFront and skipBack
// tell how many points at each end the caller must leave undrawn.
std::vector<P2> SplinePoints(const DxfEntityHeader& header, const DxfSplineData& s, int& skipFront, int& skipBack) {
  skipFront = skipBack = 0;
  const std::vector<DxfPoint3>& source = s.fitPoints.empty() ? s.controlPoints : s.fitPoints;
  std::vector<DxfPoint3> given = InFileOrder(source, header);
  if (given.size() < 2) return {};
  std::vector<P2> p;
  for (const DxfPoint3& q : given) p.push_back({q.x, q.y});
  const size_t m = p.size();
  if ((s.flags & 1) != 0) {
    // The neighbours across the join become helper ends, so the curve bends there as it does at
    // inner points. For A, B, C, A they are C in front and B at the back.
    const P2 before = p[m - 2], after = p[1];
    p.insert(p.begin(), before);
    p.push_back(after);
    skipFront = skipBack = kPointsPerSegment;
  } else {
    if (std::fabs(s.startTangent.x) > kTangentGiven) {
      // The helper lies one length of the first segment behind the start, against the tangent.
      const double l = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
      p.insert(p.begin(), P2{p[0].x - l * s.startTangent.x, p[0].y - l * s.startTangent.y});
      skipFront = kPointsPerSegment;
    }
    if (std::fabs(s.endTangent.x) > kTangentGiven) {
      const size_t n = p.size();
      const double l = std::hypot(p[n - 1].x - p[n - 2].x, p[n - 1].y - p[n - 2].y);
      p.push_back(P2{p[n - 1].x + l * s.endTangent.x, p[n - 1].y + l * s.endTangent.y});
      skipBack = kPointsPerSegment;
    }
  }
  const size_t n = p.size();
  // d holds the chords. r is the length of a segment divided by that of the next; it stays 1 for
  // the last one and before a segment of length zero.
  std::vector<P2> d(n - 1);
  std::vector<double> len(n - 1), r(n - 1, 1.0);
  for (size_t i = 0; i + 1 < n; ++i) {
    d[i] = {p[i + 1].x - p[i].x, p[i + 1].y - p[i].y};
    len[i] = std::hypot(d[i].x, d[i].y);
  }
  for (size_t i = 0; i + 2 < n; ++i) r[i] = len[i + 1] > 0 ? len[i] / len[i + 1] : 1.0;

  // Tridiagonal rows: lower, diagonal, upper, right side (x and y).
  std::vector<double> lower(n, 0), diag(n, 0), upper(n, 0);
  std::vector<P2> rhs(n);
  // The unknowns are the tangents t at the points. The first and last rows ask for zero curvature
  // at the ends, the rows between for equal curvature on both sides of a point. Two points give t
  // equal to the chord, hence a straight line.
  diag[0] = 2, upper[0] = r[0], rhs[0] = {3 * d[0].x, 3 * d[0].y};
  for (size_t i = 1; i + 1 < n; ++i) {
    const double q = r[i - 1];
    lower[i] = 1, diag[i] = 2 * q * (q + 1), upper[i] = q * q * r[i];
    rhs[i] = {3 * (q * q * d[i].x + d[i - 1].x), 3 * (q * q * d[i].y + d[i - 1].y)};
  }
  lower[n - 1] = 1, diag[n - 1] = 2 * r[n - 2], rhs[n - 1] = {3 * d[n - 2].x, 3 * d[n - 2].y};
  // A segment of length zero makes q, and with it the diagonal, zero; 1 keeps the divisions below
  // defined.
  for (double& g : diag)
    if (g == 0) g = 1;
  std::vector<P2> t(n);
  for (size_t i = 0; i < n; ++i) t[i] = {rhs[i].x / diag[i], rhs[i].y / diag[i]};
  // Solves the rows by repeated approximation, not exactly. Each sweep reads just the values of
  // the sweep before, so the new ones have to go into a separate vector.
  for (int sweep = 0; sweep < kSplineSweeps; ++sweep) {
    std::vector<P2> next(n);
    for (size_t i = 0; i < n; ++i) {
      P2 v = rhs[i];
      if (i > 0) v.x -= lower[i] * t[i - 1].x, v.y -= lower[i] * t[i - 1].y;
      if (i + 1 < n) v.x -= upper[i] * t[i + 1].x, v.y -= upper[i] * t[i + 1].y;
      next[i] = {v.x / diag[i], v.y / diag[i]};
    }
    t = std::move(next);
  }

  std::vector<P2> out;
  for (size_t i = 0; i + 1 < n; ++i) {
    // A segment ends on the start of the next, which is therefore not added again. The skip counts
    // rest on this: a helper segment in front fills indexes 0 to 9, and index 10 is the true
    // start.
    if (out.empty() || std::fabs(out.back().x - p[i].x) >= kSamePoint || std::fabs(out.back().y - p[i].y) >= kSamePoint)
      out.push_back(p[i]);
    for (int k = 1; k <= kPointsPerSegment; ++k) {
      const double u = k / static_cast<double>(kPointsPerSegment);
      // Cubic weights: at u = 0 the point is p[i], at u = 1 it is p[i + 1]. r[i] rescales the end
      // tangent, which is measured in the next segment's parameter, to this segment's.
      const double h1 = 3 * u * u - 2 * u * u * u, h2 = u * (u - 1) * (u - 1), h3 = u * u * (u - 1) * r[i];
      out.push_back({p[i].x + h1 * d[i].x + h2 * t[i].x + h3 * t[i + 1].x,
                     p[i].y + h1 * d[i].y + h2 * t[i].y + h3 * t[i + 1].y});
    }
  }
  return out;
}

// ---------------------------------------------------------------- boxes

void Widen(GeoBox& box, double x, double y, bool& any) {
  // The first point replaces the box, so that its initial zeros do not pull the origin in.
  if (!any) {
    box = {x, y, x, y};
    any = true;
    return;
  }
  box.xmin = std::min(box.xmin, x), box.ymin = std::min(box.ymin, y);
  box.xmax = std::max(box.xmax, x), box.ymax = std::max(box.ymax, y);
}

// The exact box of a counter-clockwise arc from a0 through a sweep (radians).
void ArcBox(double cx, double cy, double radius, double a0, double sweep, GeoBox& box, bool& any) {
  Widen(box, cx + radius * std::cos(a0), cy + radius * std::sin(a0), any);
  Widen(box, cx + radius * std::cos(a0 + sweep), cy + radius * std::sin(a0 + sweep), any);
  sweep = std::min(sweep, kMaxSweep);
  // Besides its ends an arc can be extreme only at multiples of 90 degrees, and five tries cover a
  // full turn. From 30 degrees with a sweep of 100, 90 is inside and adds the top; 180 is not.
  const double first = std::ceil(a0 / (std::numbers::pi / 2)) * (std::numbers::pi / 2);
  for (int k = 0; k < 5; ++k) {
    const double a = first + k * (std::numbers::pi / 2);
    if (a < a0 + sweep) Widen(box, cx + radius * std::cos(a), cy + radius * std::sin(a), any);
  }
}

const DxfEntityList* BlockEntities(DxfStore* store, int index) {
  const DxfEntityList* list = DxfStoreEntities(store, index);
  return (list && !list->empty()) ? list : nullptr;
}

int InsertBlockIndex(DxfStore* store, const DxfInsertData& insert) {
  // An insert marks a missing block id with -1, a dimension with 0; both then look the block up by
  // name.
  return insert.blockId != -1 ? DxfStoreBlockIndex(store, static_cast<uint32_t>(insert.blockId))
                              : DxfStoreBlockIndexByName(store, insert.blockName);
}

int DimensionBlockIndex(DxfStore* store, const DxfDimensionData& dim) {
  return dim.blockId != 0 ? DxfStoreBlockIndex(store, dim.blockId) : DxfStoreBlockIndexByName(store, dim.blockName);
}

// Returns false and leaves the box alone if the entity gives no extent, as for points, ellipses,
// texts and dimensions, which have no case here. The stack holds the blocks being measured and is
// back to its old state on return.
bool Bounds(DxfStore* store, const DxfEntityHeader& header, const DxfPayload& payload, GeoBox& box,
            std::vector<int>& stack) {
  bool any = false;
  switch (header.kind) {
    case DxfStoreKind::Line:
      if (const auto* l = DxfPayloadIf<DxfLineData>(payload)) {
        Widen(box, l->start.x, l->start.y, any);
        Widen(box, l->end.x, l->end.y, any);
      }
      break;
    case DxfStoreKind::Circle:
      if (const auto* c = DxfPayloadIf<DxfCircleData>(payload)) {
        Widen(box, c->centre.x - c->radius, c->centre.y - c->radius, any);
        Widen(box, c->centre.x + c->radius, c->centre.y + c->radius, any);
      }
      break;
    case DxfStoreKind::Arc:
      if (const auto* a = DxfPayloadIf<DxfArcData>(payload)) {
        // From 350 to 10 degrees the difference is -340, which becomes a sweep of 20.
        double sweep = (a->endAngle - a->startAngle) * kDegree;
        if (sweep < 0) sweep += kTwoPi;
        ArcBox(a->centre.x, a->centre.y, a->radius, a->startAngle * kDegree, sweep, box, any);
      }
      break;
    case DxfStoreKind::Solid:
      if (const auto* s = DxfPayloadIf<DxfSolidData>(payload))
        for (const DxfPoint3& c : s->corners) Widen(box, c.x, c.y, any);
      break;
    case DxfStoreKind::Spline:
      if (const auto* s = DxfPayloadIf<DxfSplineData>(payload))
        for (const DxfPoint3& c : s->controlPoints) Widen(box, c.x, c.y, any);
      break;
    case DxfStoreKind::Leader:
      if (const auto* l = DxfPayloadIf<DxfLeaderData>(payload))
        for (const DxfVertex& v : l->vertices) Widen(box, v.x, v.y, any);
      break;
    case DxfStoreKind::Polyline:
      if (const auto* p = DxfPayloadIf<DxfPolylineData>(payload)) {
        for (const DxfVertex& v : p->vertices) Widen(box, v.x, v.y, any);
        // The vertices alone miss the part of an arc that swells beyond its chord, so bulged
        // segments add their own box.
        for (const Segment& s : PolylineSegments(header, *p)) {
          if (!IsBulged(s.bulge)) continue;
          const BulgeGeometry g = BulgeArcOf(s.from.x, s.from.y, s.to.x, s.to.y, s.bulge);
          double a0 = std::atan2(s.from.y - g.cy, s.from.x - g.cx), a1 = std::atan2(s.to.y - g.cy, s.to.x - g.cx);
          // ArcBox runs counter-clockwise, so a clockwise arc is measured from its other end.
          if (!g.ccw) std::swap(a0, a1);
          double sweep = a1 - a0;
          if (sweep < 0) sweep += kTwoPi;
          ArcBox(g.cx, g.cy, g.radius, a0, sweep, box, any);
        }
      }
      break;
    case DxfStoreKind::Insert: {
      const auto* ins = DxfPayloadIf<DxfInsertData>(payload);
      if (!ins) break;
      const int index = InsertBlockIndex(store, *ins);
      const DxfEntityList* list = index >= 0 ? BlockEntities(store, index) : nullptr;
      if (!list || std::find(stack.begin(), stack.end(), index) != stack.end() ||
          static_cast<int>(stack.size()) >= kMaxBlockDepth)
        break;
      const DxfPoint3 base = DxfStoreBlockAt(store, index)->base;
      stack.push_back(index);
      GeoBox inner{};
      bool innerAny = false;
      for (const DxfStoredEntity& e : *list) {
        GeoBox b{};
        if (e.header.deleted || !Bounds(store, e.header, e.payload, b, stack)) continue;
        // Corners are taken relative to the base point and then scaled. A negative scale swaps low
        // and high, which Widen sorts out: 0 to 2 with base 1 and scale -3 gives 3 and -3.
        Widen(inner, (b.xmin - base.x) * ins->scaleX, (b.ymin - base.y) * ins->scaleY, innerAny);
        Widen(inner, (b.xmax - base.x) * ins->scaleX, (b.ymax - base.y) * ins->scaleY, innerAny);
      }
      stack.pop_back();
      if (!innerAny) break;
      if (std::fabs(ins->rotation) > 1.0) {
        const double r = ins->rotation * kDegree, c = std::cos(r), s = std::sin(r);
        const GeoBox unrotated = inner;
        innerAny = false;
        // Turns the four corners and boxes them again, which may give a box larger than the
        // contents need.
        for (double x : {unrotated.xmin, unrotated.xmax})
          for (double y : {unrotated.ymin, unrotated.ymax}) Widen(inner, x * c - y * s, x * s + y * c, innerAny);
      }
      Widen(box, inner.xmin + ins->insertion.x, inner.ymin + ins->insertion.y, any);
      Widen(box, inner.xmax + ins->insertion.x, inner.ymax + ins->insertion.y, any);
      break;
    }
    default:
      break;
  }
  return any;
}

}  // namespace

bool DxfEntityBounds(DxfStore* store, const DxfEntityHeader& header, const DxfPayload& payload, GeoBox& box) {
  std::vector<int> stack;
  return Bounds(store, header, payload, box, stack);
}

// ---------------------------------------------------------------- entities

namespace {

// True if the entity's box lies wholly outside the clip area; one without a box counts as visible.
// The placement's rotation is not applied here. PaintBlock, whose placements can be rotated,
// passes nested as true and so bypasses this test.
bool Culled(const DxfPaintContext& ctx, const DxfEntityHeader& header, const DxfPayload& payload,
            const DxfPlacement& placement) {
  GeoBox b{};
  std::vector<int> stack = ctx.blockStack;
  if (!Bounds(ctx.store, header, payload, b, stack)) return false;
  double x0 = placement.offsetX + placement.scaleX * b.xmin, x1 = placement.offsetX + placement.scaleX * b.xmax;
  double y0 = placement.offsetY + placement.scaleY * b.ymin, y1 = placement.offsetY + placement.scaleY * b.ymax;
  // A negative scale turns the box round, and the comparison below needs low before high.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const DxfView& v = ctx.view;
  return x1 < v.clipXMin || x0 > v.clipXMax || y1 < v.clipYMin || y0 > v.clipYMax;
}

void FillTriangle(DxfPaintContext& ctx, const std::array<display::DevicePoint, 3>& corners, ColorRef colour) {
  const int ring = 3;
  ctx.painter->SetBrush(colour);
  ctx.painter->PolyPolygon(corners, std::span<const int>(&ring, 1));
  // Goes back to the no-brush state that DxfPaintDrawing sets up.
  ctx.painter->SetNoBrush();
}

void PaintBlock(DxfPaintContext& ctx, int index, int colourIndex, const DxfPlacement& placement) {
  const DxfEntityList* list = index >= 0 ? BlockEntities(ctx.store, index) : nullptr;
  if (!list) return;
  // A block inside itself is drawn once; nesting stops at a depth a drawing never needs.
  if (std::find(ctx.blockStack.begin(), ctx.blockStack.end(), index) != ctx.blockStack.end() ||
      static_cast<int>(ctx.blockStack.size()) >= kMaxBlockDepth)
    return;
  ctx.blockStack.push_back(index);
  for (const DxfStoredEntity& e : *list) {
    if (e.header.colour == 0) {
      // The colour is replaced in a copy, so the block in the store keeps its 0 and can take
      // another colour at its next reference.
      DxfEntityHeader header = e.header;
      header.colour = static_cast<int16_t>(colourIndex);
      DxfPaintEntity(ctx, header, e.payload, placement, true);
    } else {
      DxfPaintEntity(ctx, e.header, e.payload, placement, true);
    }
  }
  // Without this pop a second reference to the same block would be taken for a block inside
  // itself.
  ctx.blockStack.pop_back();
}

}  // namespace

void DxfPaintEntity(DxfPaintContext& ctx, const DxfEntityHeader& header, const DxfPayload& payload,
                    const DxfPlacement& placement, bool nested) {
  if (header.deleted || header.paperSpace >= 1) return;
  if (!nested && Culled(ctx, header, payload, placement)) return;
  if (header.kind == DxfStoreKind::Text) {
    if (const auto* t = DxfPayloadIf<DxfTextData>(payload)) DxfPaintText(ctx, header, *t, placement);
    return;
  }
  if (header.kind == DxfStoreKind::MText) {
    if (const auto* t = DxfPayloadIf<DxfTextData>(payload)) DxfPaintMText(ctx, header, *t, placement);
    return;
  }
  ColorRef colour = 0;
  // An insert on a hidden layer ends here with all its contents, so the colour index handed to
  // PaintBlock below is not negative.
  if (!DxfPrepareEntityPen(ctx, header, colour)) return;

  uint32_t linetypeId = header.linetypeId;
  if (linetypeId == 0)
    if (const DxfLayerRecord* layer = DxfStoreLayerById(ctx.store, header.layerId)) linetypeId = layer->linetypeId;
  // A zero id on both entity and layer leaves the linetype null, which LineRun draws solid.
  const DxfLinetypeRecord* linetype = linetypeId ? DxfStoreLinetypeById(ctx.store, linetypeId) : kNoLinetype;
  LineRun run{ctx, linetype, header.linetypeScale, placement};
  display::Painter& painter = *ctx.painter;

  switch (header.kind) {
    case DxfStoreKind::Line:
      if (const auto* l = DxfPayloadIf<DxfLineData>(payload)) {
        run.To(l->start.x, l->start.y, true);
        run.To(l->end.x, l->end.y, false);
      }
      break;
    case DxfStoreKind::Point:
      if (const auto* p = DxfPayloadIf<DxfPointData>(payload)) {
        const display::DevicePoint d = run.Map(p->point.x, p->point.y);
        painter.SetPixel(d.x, d.y, colour);
      }
      break;
    case DxfStoreKind::Circle:
      if (const auto* c = DxfPayloadIf<DxfCircleData>(payload)) run.Arc(c->centre.x, c->centre.y, c->radius, 0, kTwoPi, true);
      break;
    case DxfStoreKind::Arc:
      if (const auto* a = DxfPayloadIf<DxfArcData>(payload))
        run.Arc(a->centre.x, a->centre.y, a->radius, a->startAngle * kDegree, a->endAngle * kDegree, true);
      break;
    case DxfStoreKind::Ellipse:
      if (const auto* e = DxfPayloadIf<DxfEllipseData>(payload)) run.Ellipse(*e, true);
      break;
    case DxfStoreKind::Spline:
      if (const auto* s = DxfPayloadIf<DxfSplineData>(payload)) {
        int front = 0, back = 0;
        const std::vector<P2> points = SplinePoints(header, *s, front, back);
        // Drawing covers the indexes from front up to last, which leaves the helper segments out.
        // With no points the loop does not run.
        const int last = static_cast<int>(points.size()) - back;
        for (int i = front; i < last; ++i) run.To(points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y, i == front);
      }
      break;
    case DxfStoreKind::Solid:
      if (const auto* s = DxfPayloadIf<DxfSolidData>(payload)) {
        // The third and fourth corners change places, because DXF stores them crosswise. (0,0),
        // (1,0), (0,1), (1,1) becomes a ring round the square and not a bow tie.
        const std::array<display::DevicePoint, 4> corners = {
            run.Map(s->corners[0].x, s->corners[0].y), run.Map(s->corners[1].x, s->corners[1].y),
            run.Map(s->corners[3].x, s->corners[3].y), run.Map(s->corners[2].x, s->corners[2].y)};
        const int ring = 4;
        painter.SetBrush(colour);
        painter.PolyPolygon(corners, std::span<const int>(&ring, 1));
        painter.SetNoBrush();
      }
      break;
    case DxfStoreKind::Polyline:
      if (const auto* p = DxfPayloadIf<DxfPolylineData>(payload)) {
        const std::vector<Segment> segments = PolylineSegments(header, *p);
        if (segments.empty()) {
          if (!p->vertices.empty()) run.To(p->vertices.front().x, p->vertices.front().y, true);
          break;
        }
        // One move for the whole polyline, so the dash pattern runs on through its corners and
        // arcs.
        run.To(segments.front().from.x, segments.front().from.y, true);
        for (const Segment& s : segments) {
          if (IsBulged(s.bulge)) {
            const BulgeGeometry g = BulgeArcOf(s.from.x, s.from.y, s.to.x, s.to.y, s.bulge);
            run.BulgeArc(g.cx, g.cy, g.radius, s.from.x, s.from.y, s.to.x, s.to.y, g.ccw);
          } else {
            run.To(s.to.x, s.to.y, false);
          }
        }
      }
      break;
    case DxfStoreKind::Leader:
      if (const auto* l = DxfPayloadIf<DxfLeaderData>(payload)) {
        const std::vector<DxfVertex> v = InFileOrder(l->vertices, header);
        for (size_t i = 0; i < v.size(); ++i) run.To(v[i].x, v[i].y, i == 0);
        // A leader without a usable arrow size takes the store's value; if that is too small as
        // well, no arrow is drawn.
        const double size = l->arrowSize > kTangentGiven ? l->arrowSize : DxfStoreDimAsz(ctx.store);
        if (v.size() >= 2 && size >= kTangentGiven) {
          // The tip is the first vertex. The two sides have the length size and open 10 degrees
          // either way from the first segment.
          const double alpha = std::atan2(v[1].y - v[0].y, v[1].x - v[0].x);
          constexpr double kHalfArrowAngle = 10 * kDegree;
          FillTriangle(ctx,
                       {run.Map(v[0].x, v[0].y),
                        run.Map(v[0].x + size * std::cos(alpha - kHalfArrowAngle), v[0].y + size * std::sin(alpha - kHalfArrowAngle)),
                        run.Map(v[0].x + size * std::cos(alpha + kHalfArrowAngle), v[0].y + size * std::sin(alpha + kHalfArrowAngle))},
                       colour);
        }
      }
      break;
    case DxfStoreKind::Insert:
      if (const auto* ins = DxfPayloadIf<DxfInsertData>(payload)) {
        const int index = InsertBlockIndex(ctx.store, *ins);
        if (index < 0) break;
        const DxfPoint3 base = DxfStoreBlockAt(ctx.store, index)->base;
        DxfPlacement child;
        // Rotations add up and scales multiply from the outer placement to the inner one.
        child.rotation = placement.rotation + ins->rotation;
        child.scaleX = placement.scaleX * ins->scaleX;
        child.scaleY = placement.scaleY * ins->scaleY;
        double ix, iy;
        DxfPlace(placement, ins->insertion.x, ins->insertion.y, ix, iy);
        const double r = child.rotation * kDegree;
        // The offset is chosen so that the block's base point falls on the placed insertion point.
        // With insertion x 10, base x 1, scale 2 and no rotation it is 8, and the base lands on 8
        // + 2 = 10.
        const double bx = child.scaleX * base.x, by = child.scaleY * base.y;
        child.offsetX = ix - (bx * std::cos(r) - by * std::sin(r));
        child.offsetY = iy - (bx * std::sin(r) + by * std::cos(r));
        PaintBlock(ctx, index, DxfResolveColourIndex(ctx.store, header), child);
      }
      break;
    case DxfStoreKind::Dimension:
      if (const auto* dim = DxfPayloadIf<DxfDimensionData>(payload))
        PaintBlock(ctx, DimensionBlockIndex(ctx.store, *dim), DxfResolveColourIndex(ctx.store, header), placement);
      break;
    default:
      break;
  }
}

int DxfPaintDrawing(DxfStore* store, display::Painter& painter, const DxfStopQuery& stop) {
  DxfView* stored = DxfStoreView(store);
  if (!stored) return 0;
  DxfPaintContext ctx;
  ctx.store = store;
  ctx.painter = &painter;
  // A copy, so the whole paint uses one view even if the stored one changes meanwhile.
  ctx.view = *stored;
  const DxfView& v = ctx.view;

  painter.Save();
  painter.FillRect(v.left - 1, v.top - 1, v.right + 1, v.bottom + 1,
                   v.darkBackground == 1 ? MakeRgb(0, 0, 0) : MakeRgb(255, 255, 255));
  // Because y is flipped, the lower clip corner has the larger device y and serves as the bottom.
  // One pixel is added on each side.
  const display::DevicePoint low = DxfToDevice(v, v.clipXMin, v.clipYMin);
  const display::DevicePoint high = DxfToDevice(v, v.clipXMax, v.clipYMax);
  painter.ClipToRect(low.x - 1, high.y - 1, high.x + 1, low.y + 1);
  painter.SetNoBrush();

  // A key still held from an earlier stop must not end this paint at once.
  if (stop)
    while (stop()) {
    }
  if (v.valid == 1) {
    // Index -1 asks for the model's own entities; blocks are numbered from 0.
    if (const DxfEntityList* model = DxfStoreEntities(store, -1)) {
      for (const DxfStoredEntity& e : *model) {
        // Asked before painting but obeyed after it, so the entity at hand is still completed.
        const bool stopped = stop && stop();
        DxfPaintEntity(ctx, e.header, e.payload, DxfPlacement{}, false);
        if (stopped) break;
      }
    }
  }
  // Also reached after a stop, so the painter's saved state is given back. The result is 1 then
  // too, and for a view not marked valid, which shows just the background.
  painter.Restore();
  return 1;
}
