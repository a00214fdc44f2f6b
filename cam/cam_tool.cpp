/*
 * Models a cutting tool and the tree of tools it belongs to: each tool owns a list of child tools,
 * and copying, reading, writing and deselecting recurse through tool and list in turn. The shape
 * is never stored; BuildHalf derives the right half of the profile from the type and its
 * parameters, BuildOutline mirrors it, and the cutting width is measured on that outline. Lengths
 * are kept in millimetres and converted only for display or for an inch drawing. Binary records
 * have a fixed field order that the write and read methods must share.
 */
#include "cam/cam_tool.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>

#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "drawing/record_version.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "platform/trace_log.h"

using drawing::kRecordVersion100;

namespace {

constexpr double kEps = 1e-7;
// Deeper trees than this are damage, not a tool database.
constexpr int kMaxDepth = 64;
// The smallest record: version, two empty texts, type, flags, an empty child
// list, three integers, fifteen doubles, an integer and a double.
constexpr size_t kMinRecordBytes = 9 + 4 + 4 + 4 + 2 + (9 + 4) + 12 + 15 * 8 + 4 + 8;

double Rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Where a 100 mm line from p in the direction of angle (degrees) crosses
// x = xCut between heights 0 and 100.
bool CutCone(double px, double py, double angle, double xCut, double& y) {
  const double c = std::cos(Rad(angle)), sn = std::sin(Rad(angle));
  // A vertical line never reaches another x, and dividing by its cosine would blow up.
  if (std::fabs(c) < 1e-12) return false;
  // The direction has length 1, so t is the distance travelled in millimetres. From (1, 0) at 60
  // degrees to xCut = 3: t = 2 / 0.5 = 4 and y = 3.46. A start already beyond xCut gives a
  // negative t and is refused.
  const double t = (xCut - px) / c;
  if (t < -kEps || t > 100.0 + kEps) return false;
  y = py + t * sn;
  return y >= -kEps && y <= 100.0 + kEps;
}

// The right half of the profile as a polyline builder.
struct HalfProfile {
  // The collection holds the polylines that Start adds; current only points at the latest one.
  CQvxCurves& drawing;
  CQvxCurve* current = nullptr;
  // The pen position, the end of the last piece. BuildHalf takes cone starts from it and
  // ComputeFluteLength reads the final height from it, so each drawing method must update it.
  double x = 0, y = 0;

  void Start(double x0, double y0) {
    current = drawing.AddNew(nullptr);
    current->StartPolyline(CPoint2D(x0, y0));
    x = x0, y = y0;
  }
  void Line(double x1, double y1) {
    current->AddVertex(CPoint2D(x1, y1));
    x = x1, y = y1;
  }
  // Angles are in degrees, counter-clockwise when the sweep is positive. The caller must choose
  // centre and start angle so that the arc begins at the pen; nothing here checks it. Arc(0, 5, 5,
  // -90, 90) runs from (0, 0) to (5, 5).
  void Arc(double cx, double cy, double r, double startDeg, double sweepDeg) {
    current->AddArc(CPoint2D(cx, cy), r, Rad(startDeg), Rad(sweepDeg), false);
    x = cx + r * std::cos(Rad(startDeg + sweepDeg));
    y = cy + r * std::sin(Rad(startDeg + sweepDeg));
  }
  // Ends the profile at x = D/2, raised by D/2 above the pen. ComputeFluteLength subtracts the
  // same D/2, so the two must change together.
  void UpperEnd(double D) { Line(D / 2, y + D / 2); }
};

// Cone types: the height where the cone from (px, py) meets x = D/2.
bool ConeCut(const CCamTool& t, double px, double py, double& y) { return CutCone(px, py, 90.0 - t.A, t.D / 2, y); }

// Builds the right half; false when the type's parameters give no shape.
bool BuildHalf(const CCamTool& t, HalfProfile& p) {
  const double D = t.D, R = t.R, d = t.d;
  double cut = 0;
  // The profile starts at the tip on the axis, where the mirrored half meets it. This polyline
  // exists before any check can fail, so a false result leaves pieces in the drawing for the
  // caller to drop.
  p.Start(0, 0);
  switch (t.type) {
    case CCamTool::kBallNose:
      p.Arc(0, D / 2, D / 2, -90, 90);
      p.Line(D / 2, D);
      return true;
    case CCamTool::kSlotDrill:
      p.Line(D / 2, 0);
      p.Line(D / 2, D);
      return true;
    case CCamTool::kRadiusedSlotDrill:
      // The added kEps lets D = 2R through in spite of rounding; the flat then has zero length.
      if (D + kEps < 2 * R) return false;
      p.Line(D / 2 - R, 0);
      p.Arc(D / 2 - R, R, R, -90, 90);
      p.UpperEnd(D);
      return true;
    case CCamTool::kVBit:
      // Here A is the full angle of the tip, so half of it counts: A = 60 and D = 10 give 5 *
      // tan(60) = 8.66.
      p.Line(D / 2, (D / 2) * std::tan(Rad(90.0 - t.A / 2)));
      p.UpperEnd(D);
      return true;
    case CCamTool::kRadiusedEngraving:
      if (D + kEps < 2 * R) return false;
      // The sweep stops where the arc runs in the cone's own direction, so the two join without a
      // corner. With R = 1 and A = 30 it ends at (0.87, 0.5), heading at 60 degrees.
      p.Arc(0, R, R, -90, 90 - t.A);
      // For the engraving types A is measured from the tool axis to the side, not across the whole
      // tip. A = 0 makes the side vertical, and CutCone refuses it.
      if (!ConeCut(t, p.x, p.y, cut)) return false;
      p.Line(D / 2, cut);
      p.UpperEnd(D);
      return true;
    case CCamTool::kFlatEngraving:
      // F is half the width of the flat tip, hence the factor 2.
      if (D + kEps < 2 * t.F) return false;
      p.Line(t.F, 0);
      if (!ConeCut(t, p.x, p.y, cut)) return false;
      p.Line(D / 2, cut);
      p.UpperEnd(D);
      return true;
    case CCamTool::kRadiusedFlatEngraving:
      if (D + kEps < 2 * (R + t.F)) return false;
      p.Line(t.F, 0);
      p.Arc(t.F, R, R, -90, 90 - t.A);
      if (!ConeCut(t, p.x, p.y, cut)) return false;
      p.Line(D / 2, cut);
      p.UpperEnd(D);
      return true;
    case CCamTool::kOgee:
      // Two quarter arcs bending opposite ways, each R wide and R high. With d = 4 and R = 2 they
      // run (2, 0), (4, 2), (6, 4), so D must be at least 12.
      if (D + kEps < 4 * R + d) return false;
      p.Line(d / 2, 0);
      p.Arc(d / 2, R, R, -90, 90);
      p.Arc(d / 2 + 2 * R, R, R, 180, -90);
      p.Line(D / 2, 2 * R + D / 2);
      return true;
    case CCamTool::kRomanOgee:
      // s is only the least width of the flat step above the arcs; the step itself runs as far as
      // D/2. With d = 4, R = 2 and s = 1, D must be at least 14, and the step then goes from (6,
      // 4) to (7, 4).
      if (D + kEps < d + 2 * t.s + 4 * R) return false;
      p.Line(d / 2, 0);
      p.Arc(d / 2 + R, 0, R, 180, -90);
      p.Arc(d / 2 + R, 2 * R, R, -90, 90);
      p.Line(D / 2, 2 * R);
      p.UpperEnd(D);
      return true;
    case CCamTool::kRoundover:
      if (D + kEps < 2 * R + d) return false;
      p.Line(d / 2, 0);
      p.Arc(d / 2 + R, 0, R, 180, -90);
      p.Line(D / 2, R + D / 2);
      return true;
    case CCamTool::kRaisedPanelOgee: {
      // Without a height, or with no room between H and h for a curve, the tool becomes a plain
      // flat-bottomed one.
      if (t.H < kEps || std::fabs(t.H - t.h) < kEps) {
        p.Line(D / 2, 0);
        p.UpperEnd(D);
        return true;
      }
      // N is the sideways run of the sloping top edge, h high and A degrees off the axis: h = 2
      // and A = 45 give N = 2.
      const double N = t.h * std::tan(Rad(t.A));
      if (D + kEps < d + 2 * N || D < d) return false;
      // Two arcs of radius r share the width left on one side, and b is half the height they must
      // climb. D = 40, d = 12, N = 2, H = 10, h = 2 give r = 6 and b = 4.
      const double r = (D - d - 2 * N) / 4, b = (t.H - t.h) / 2;
      if (r >= b && r > kEps) {
        // The S-curve stretched vertically by b/r, as sampled points.
        const double k = b / r;
        // Stretched arcs are no longer circular, so Arc cannot draw them. Sampling begins at i = 1
        // because the pen already stands on the point for i = 0.
        auto arcPoints = [&](double cx, double cy, double a0, double sweep) {
          constexpr int kSteps = 24;
          for (int i = 1; i <= kSteps; ++i) {
            const double a = Rad(a0 + sweep * i / kSteps);
            p.Line(cx + r * std::cos(a), (cy + r * std::sin(a)) * k);
          }
        };
        p.Line(d / 2, 0);
        arcPoints(d / 2, r, -90, 90);
        arcPoints(D / 2 - N, r, 180, -90);
        // Opens a second polyline where the S-curve ends, at height 2 * r * k = H - h. This type
        // thus gives two pieces per half.
        p.Start(D / 2 - N, t.H - t.h);
        p.Line(D / 2, t.H);
        p.Line(D / 2, t.H + D / 2);
        return true;
      }
      p.Line(d / 2, 0);
      p.Arc(d / 2, r, r, -90, 90);
      // Here the climb is higher than both arcs, so they stay round with a vertical line between.
      // With r = 6, H = 20 and h = 2 it rises from 6 to 12.
      p.Line(D / 2 - N - r, t.H - t.h - r);
      p.Arc(D / 2 - N, t.H - t.h - r, r, 180, -90);
      p.Line(D / 2, t.H);
      p.UpperEnd(D);
      return true;
    }
    case CCamTool::kRaisedPanelCove: {
      if (R < kEps) return false;
      // k is the cosine of the angle at which the arc about (d/2, R) reaches x = D/2; above 1 the
      // arc never gets there. D = 30, d = 10, R = 20 give k = 0.5, phi = -60 and a sweep of 30
      // degrees.
      const double k = (D - d) / (2 * R);
      if (k < 0 || k > 1) return false;
      const double phi = -std::acos(k) * 180.0 / std::numbers::pi;
      const double yMeet = R + R * std::sin(Rad(phi));
      // The meeting height lies between 0 and R, so the upper limit matters only when R exceeds
      // 110.
      if (yMeet < -kEps || yMeet > 110.0 + kEps) return false;
      p.Line(d / 2, 0);
      p.Arc(d / 2, R, R, -90, phi + 90);
      p.Line(D / 2, D / 6 + R);
      return true;
    }
    case CCamTool::kRaisedPanelStraight: {
      const double N = t.h * std::tan(Rad(t.A));
      if (D + kEps < 2 * N + d || D < d) return false;
      p.Line(d / 2, 0);
      p.Line(D / 2 - N, t.H - t.h);
      p.Line(D / 2, t.H);
      p.UpperEnd(D);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// The child list exists from construction on; Write, ReadFields and ClearSelected use it without a
// null test.
CCamTool::CCamTool() : children(std::make_unique<CCamToolList>()) {}
CCamTool::~CCamTool() = default;
CCamTool::CCamTool(const CCamTool& other) : children(std::make_unique<CCamToolList>()) { CopyFrom(other); }
CCamTool& CCamTool::operator=(const CCamTool& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void CCamTool::CopyFrom(const CCamTool& o) {
  if (this == &o) return;
  // The whole child tree is cloned before any field changes, so an exception while cloning leaves
  // this tool as it was.
  auto kids = std::make_unique<CCamToolList>();
  kids->CopyFrom(*o.children);
  description = o.description;
  notes = o.notes;
  type = o.type;
  expanded = o.expanded;
  selected = o.selected;
  children = std::move(kids);
  toolNumber = o.toolNumber;
  lengthUnits = o.lengthUnits;
  rateUnits = o.rateUnits;
  stepover = o.stepover, spindleSpeed = o.spindleSpeed, feedRate = o.feedRate, plungeRate = o.plungeRate;
  stepdown = o.stepdown;
  D = o.D, R = o.R, A = o.A, C = o.C, F = o.F, d = o.d, s = o.s, H = o.H, h = o.h;
  reserved1 = o.reserved1, reservedInt = o.reservedInt, reserved2 = o.reserved2;
}

// Child tools, the expanded and selected flags and the reserved values do not count. The two
// arrays below must list the parameters in the same order.
bool CCamTool::IsSameTool(const CCamTool& o) const {
  if (description != o.description || notes != o.notes || type != o.type || toolNumber != o.toolNumber ||
      lengthUnits != o.lengthUnits || rateUnits != o.rateUnits)
    return false;
  const double a[] = {stepover, spindleSpeed, feedRate, plungeRate, stepdown, D, R, A, C, F, d, s, H, h};
  const double b[] = {o.stepover, o.spindleSpeed, o.feedRate, o.plungeRate, o.stepdown, o.D, o.R,
                      o.A,        o.C,            o.F,        o.d,          o.s,        o.H, o.h};
  for (size_t i = 0; i < std::size(a); ++i)
    if (std::fabs(a[i] - b[i]) > kEps) return false;
  return true;
}

int CCamTool::Write(platform::ByteWriter& out) const {
  // The version is written here but read by the callers of ReadFields; from the description on,
  // the order must match ReadFields exactly.
  out.WriteString(kRecordVersion100);
  out.WriteString(description);
  out.WriteString(notes);
  out.WriteI32(type);
  out.WriteU8(expanded);
  out.WriteU8(selected);
  children->Write(out);
  out.WriteI32(toolNumber);
  out.WriteI32(lengthUnits);
  out.WriteI32(rateUnits);
  for (double v : {stepover, spindleSpeed, feedRate, plungeRate, stepdown, D, R, A, C, F, d, s, H, h, reserved1})
    out.WriteF64(v);
  out.WriteI32(reservedInt);
  out.WriteF64(reserved2);
  return 1;
}

int CCamTool::Read(platform::ByteReader& in, std::string_view sourcePath) {
  std::string version;
  if (!drawing::ReadRecordVersion(in, kRecordVersion100, sourcePath, version)) return 0;
  return ReadFields(in, sourcePath, 0);
}

int CCamTool::ReadFields(platform::ByteReader& in, std::string_view sourcePath, int depth) {
  // Fields are read straight into the members, so a failure leaves the tool partly filled.
  if (!in.ReadString(description) || !in.ReadString(notes) || !in.ReadI32(type) || !in.ReadU8(expanded) ||
      !in.ReadU8(selected) || !children->ReadNested(in, sourcePath, depth + 1))
    return 0;
  if (!in.ReadI32(toolNumber) || !in.ReadI32(lengthUnits) || !in.ReadI32(rateUnits)) return 0;
  for (double* v : {&stepover, &spindleSpeed, &feedRate, &plungeRate, &stepdown, &D, &R, &A, &C, &F, &d, &s, &H,
                    &h, &reserved1})
    if (!in.ReadF64(*v)) return 0;
  if (!in.ReadI32(reservedInt) || !in.ReadF64(reserved2)) return 0;
  // Values no machine has stop the read here, before a path or a grid is sized by them.
  namespace tid = platform::text_id;
  using cam::kMostReadLengthMm;
  // The limits hold for both signs, so zero and negative values pass; ValidateForPaths sets the
  // stricter floor for paths. The type is not in the table: an unknown one gets no shape from
  // BuildHalf and an empty TypeName.
  const struct {
    double value, high;
    int field;
  } checked[] = {{stepover, kMostReadLengthMm, tid::kCamFieldStepover},
                 {spindleSpeed, 1e7, tid::kCamFieldSpindleSpeed},
                 {feedRate, 1e7, tid::kCamFieldFeedRate},
                 {plungeRate, 1e7, tid::kCamFieldPlungeRate},
                 {stepdown, kMostReadLengthMm, tid::kCamFieldStepdown},
                 {D, kMostReadLengthMm, tid::kCamFieldToolLength},
                 {R, kMostReadLengthMm, tid::kCamFieldToolLength},
                 {A, 360.0, tid::kCamFieldToolAngle},
                 {C, kMostReadLengthMm, tid::kCamFieldToolLength},
                 {F, kMostReadLengthMm, tid::kCamFieldToolLength},
                 {d, kMostReadLengthMm, tid::kCamFieldToolLength},
                 {s, kMostReadLengthMm, tid::kCamFieldToolLength},
                 {H, kMostReadLengthMm, tid::kCamFieldToolLength},
                 {h, kMostReadLengthMm, tid::kCamFieldToolLength}};
  for (const auto& c : checked)
    if (!cam::ReadValueInRange(c.value, -c.high, c.high, c.field, sourcePath)) return 0;
  return 1;
}

namespace cam {

bool ReadValueInRange(double value, double low, double high, int fieldText, std::string_view sourcePath) {
  // Both limits are inclusive: an angle of exactly 360 passes.
  if (std::isfinite(value) && value >= low && value <= high) return true;
  auto number = [](double v) { return platform::text::StrFormat("%g", v); };
  platform::ShowError(platform::text::StrFormat(
      platform::LoadText(platform::text_id::kCamReadValueOutOfRange).c_str(), std::string(sourcePath).c_str(),
      platform::LoadText(fieldText).c_str(), number(value).c_str(), number(low).c_str(), number(high).c_str()));
  return false;
}

}  // namespace cam

void CCamTool::ClearSelected() {
  selected = 0;
  children->ClearSelected();
}

void CCamTool::BuildOutline(CQvxCurves& drawing) const {
  if (D < kEps) return;
  // The drawing may already hold entities; only those from this index on are dropped or mirrored.
  const int first = drawing.GetCount();
  HalfProfile half{drawing};
  if (!BuildHalf(*this, half)) {
    while (drawing.GetCount() > first) drawing.RemoveAt(drawing.GetCount() - 1);
    return;
  }
  // Fixed before the loop, as AddCopy lengthens the collection and the copies must not be mirrored
  // again.
  const int last = drawing.GetCount();
  for (int i = first; i < last; ++i) {
    const int copy = drawing.AddCopy(*drawing.GetAt(i), nullptr, -999);
    if (CQvxCurve* mirrored = drawing.GetAt(copy)) drawing::MirrorEntity(*mirrored, CPoint2D(0, 0), CPoint2D(0, 1));
  }
}

// The height is taken in millimetres, like the outline; inchDrawing converts only the result.
double CCamTool::GetCuttingWidth(double height, bool inchDrawing) const {
  CQvxCurves outline;
  BuildOutline(outline);
  CQvxCurve across(-1);
  across.SetAsLine(CPoint2D(10000, height), CPoint2D(-10000, height));
  // The outline is symmetric about x = 0, so the rightmost crossing is half the width. A V-bit
  // with D = 10 and A = 90 crosses height 2 at x = 2, giving 4.
  double largest = 0;
  for (int i = 0; i < outline.GetCount(); ++i) {
    const CQvxCurve* e = outline.GetAt(i);
    if (!e || e->IsErased()) continue;
    CPointArray points;
    across.Intersect(*e, points, false);
    for (int k = 0; k < points.GetCount(); ++k) largest = std::max(largest, points[k].x);
  }
  double width = 0;
  if (largest >= kEps) {
    width = 2 * largest;
  } else if (outline.GetCount() > 0) {
    // With no crossing to the right of the axis, such as at a height above the outline, the full
    // width is returned; an empty outline gives 0.
    width = outline.GetExtents(false).Width();
  }
  return inchDrawing ? MillimetresToInches(width) : width;
}

double CCamTool::ComputeFluteLength() const {
  if (type == kVBit) {
    const double tn = std::tan(Rad(A / 2));
    return std::fabs(tn) > kEps ? (D / 2) / tn : 0.0;
  }
  // Relies on the engraving types standing next to each other in the enum.
  if (type < kRadiusedEngraving || type > kRadiusedFlatEngraving) return 0.0;
  // Only the final pen height is wanted; the drawn pieces go with scratch. A flat engraving tool
  // with F = 1, A = 30 and D = 6 is cut at 3.46 and ends at 6.46, and taking off D/2 = 3 gives
  // 3.46 again.
  CQvxCurves scratch;
  HalfProfile half{scratch};
  if (D < kEps || !BuildHalf(*this, half)) return 0.0;
  // The cut point is the vertex before the upper end.
  return half.y - D / 2;
}

std::string CCamTool::TypeName(int t) {
  if (t < 0 || t >= kTypeCount) return {};
  // The type names must have consecutive text ids in the order of the enum.
  return platform::LoadText(platform::text_id::kToolBallNose + t);
}

std::string CCamTool::ValidateForPaths() const {
  namespace tid = platform::text_id;
  // Filled field by field, so that a name holding "%s" stays as typed.
  auto refusal = [this](int text, double value) {
    const std::string format = platform::LoadText(text);
    // Cuts just behind the first "%s": in "Tool %s: %s" it is found at 5, so cut is 7 and each
    // part holds one field. Without a "%s" the cut falls at the end, which keeps both substr calls
    // in range.
    const size_t cut = std::min(format.find("%s"), format.size() - 2) + 2;
    return platform::FormatText(std::string_view(format).substr(0, cut), description) +
           platform::FormatText(std::string_view(format).substr(cut), platform::text::StrFormat("%g", value));
  };
  // The floor the tool dialog holds every value to.
  if (!(D >= kEps)) return refusal(tid::kCamToolNoDiameter, D);
  // Written as a negated comparison so that NaN is refused too.
  if (!(stepdown >= kEps)) return refusal(tid::kCamToolNoStepdown, stepdown);
  if (!(stepover >= kEps)) return refusal(tid::kCamToolNoStepover, stepover);
  return {};
}

double CCamTool::LengthToDisplay(double mm) const { return lengthUnits == 1 ? MillimetresToInches(mm) : mm; }
double CCamTool::LengthFromDisplay(double shown) const { return lengthUnits == 1 ? InchesToMillimetres(shown) : shown; }

// The factors fit a rate kept in millimetres per second: 10 becomes 600 per minute with unit 1 and
// 0.6 metres per minute with unit 2. None is zero, so RateFromDisplay can divide by them.
double CCamTool::RateFactor(int units) {
  switch (units) {
    case 1: return 60.0;
    case 2: return 0.06;
    case 3: return 1.0 / kMMPerInch;
    case 4: return 60.0 / kMMPerInch;
    case 5: return 60.0 / kMMPerInch / 12.0;
    default: return 1.0;
  }
}
double CCamTool::RateToDisplay(double v) const { return v * RateFactor(rateUnits); }
double CCamTool::RateFromDisplay(double shown) const { return shown / RateFactor(rateUnits); }

void CCamToolList::Write(platform::ByteWriter& out) const {
  out.WriteString(kRecordVersion100);
  out.WriteI32(GetCount());
  for (const auto& t : items_) t->Write(out);
}

bool CCamToolList::Read(platform::ByteReader& in, std::string_view sourcePath) { return ReadNested(in, sourcePath, 0); }

bool CCamToolList::ReadNested(platform::ByteReader& in, std::string_view sourcePath, int depth) {
  // The old tools go first, so a failed read leaves the list with just the tools completed before
  // the failure.
  RemoveAll();
  std::string version;
  int32_t count = 0;
  // The outermost list has depth 0 and each level of children adds one, so lists down to depth 64
  // are read. The limit bounds the recursion between this method and ReadFields.
  if (depth > kMaxDepth) {
    in.Fail();
    return false;
  }
  if (!drawing::ReadRecordVersion(in, kRecordVersion100, sourcePath, version) || !in.ReadI32(count) ||
      !in.CheckCount(count, kMinRecordBytes))
    return false;
  for (int32_t i = 0; i < count; ++i) {
    // The tool joins the list only once it is complete; a partly read one is destroyed on return.
    auto tool = std::make_unique<CCamTool>();
    if (!drawing::ReadRecordVersion(in, kRecordVersion100, sourcePath, version)) return false;
    const bool ok = tool->ReadFields(in, sourcePath, depth) != 0;
    if (!ok) return false;
    items_.push_back(std::move(tool));
  }
  return true;
}

bool CCamToolList::SaveFile(const std::string& path) const {
  platform::ByteWriter out;
  Write(out);
  // Cleared so that a value left by an earlier call is not reported as the cause; if it is still 0
  // after a failure, the generic cause is shown.
  errno = 0;
  if (!out.SaveToFile(path)) {
    ReportFileException(path, errno ? FileErrorCauseFromErrno(errno) : FileErrorCause::Generic);
    return false;
  }
  return true;
}

bool CCamToolList::LoadFile(const std::string& path) {
  // A file that cannot be opened leaves the list untouched; Read empties it once the file is
  // there.
  errno = 0;
  auto in = platform::ByteReader::FromFile(path);
  if (!in) {
    ReportFileException(path, errno ? FileErrorCauseFromErrno(errno) : FileErrorCause::Generic);
    return false;
  }
  return Read(*in, path);
}

int CCamToolList::AddCopy(const CCamTool& tool) {
  items_.push_back(std::make_unique<CCamTool>(tool));
  return GetCount() - 1;
}

// The list keeps ownership. The pointer survives further additions, because the vector moves only
// the unique_ptrs, and ends when the tool is removed or the list is reloaded or overwritten.
CCamTool* CCamToolList::AddNew() {
  items_.push_back(std::make_unique<CCamTool>());
  return items_.back().get();
}

void CCamToolList::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) items_.erase(items_.begin() + index);
}

void CCamToolList::ClearSelected() {
  for (auto& t : items_) t->ClearSelected();
}

void CCamToolList::CopyFrom(const CCamToolList& other) {
  if (this == &other) return;
  // Each tool is cloned with its own children, and the old tools are destroyed only after every
  // copy has succeeded.
  std::vector<std::unique_ptr<CCamTool>> copies;
  for (const auto& t : other.items_) copies.push_back(std::make_unique<CCamTool>(*t));
  items_ = std::move(copies);
}
