/*
 * Builds a leader from its vertices, style and settings, lays out its annotation at the last
 * vertex, and writes and reads its record. The vertices, lines, tolerance frame, rotation and
 * style in CLeaderData are the source; RegenLeader derives the entity's curve, textFrame and
 * frameCurve from them, and MakeLeader and SetLeaderAnnotation both end in it. Layout is done
 * unrotated and the result is then turned about the last vertex. The side the annotation goes to
 * comes from the end direction of the entity's curve, so that curve must be current before text is
 * placed. BuildLeader repeats the layout from the same data for a draw.
 */
#include "dimensions/leader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "dimensions/dimension_record.h"
#include "geometry/point_array.h"

namespace dimensions {

using display::TextAlignment;
using drawing::CDimensionStyle;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A text block narrower than this gets no frame.
constexpr double kTiny = 1e-7;

// Counterclockwise for a positive angle: (3, 1) about (1, 1) by pi/2 has dx = 2 and dy = 0 and
// gives (1, 3).
CPoint2D Turned(const CPoint2D& p, const CPoint2D& about, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - about.x, dy = p.y - about.y;
  return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

struct LineSize {
  double width = 0.0;
  double height = 0.0;
};

LineSize MeasureLine(const CDimensionStyle& style, std::string_view text, const TextExtentFunction& extent) {
  if (!extent) return {};
  // The extent is measured at a font height of 100, so a scaled text height of 2.5 gives k = 0.025
  // and a measured cx of 400 becomes 10. The width factor stretches the width only.
  const double k = style.Scaled(style.textHeight) / kMeasureFontHeight;
  const TextExtent e = extent(style.textStyle, display::WithoutUnderlineCodes(text));
  return {style.textStyle.widthFactor * e.cx * k, e.cy * k};
}

bool IsLeftAligned(TextAlignment a) {
  return a == TextAlignment::TopLeft || a == TextAlignment::MiddleLeft || a == TextAlignment::BottomLeft;
}

// The vertices of the path as drawn (a spline flattened).
std::vector<CPoint2D> PathPoints(const CQvxCurve& entity) {
  std::vector<CPoint2D> out;
  if (!entity.GetCurve()) return out;
  // The tessellation goes through a temporary curve, so the entity's own curve is left as it is. A
  // missing curve or a refused tessellation gives an empty path.
  auto flat = CQvxCurve::ConstructTemp();
  if (!flat->SetPolylineCurve(entity.Tessellate())) return out;
  CPointArray points;
  flat->GetVertexPoints(points);
  for (int i = 0; i < points.GetSize(); ++i) out.emplace_back(points[i].x, points[i].y);
  return out;
}

}  // namespace

CLeaderData* GetLeader(const CQvxCurve& entity) {
  // The kind is tested before the cast, so callers get null both for another kind of entity and
  // for a payload of another type.
  if (entity.GetKind() != kKindLeader) return nullptr;
  return dynamic_cast<CLeaderData*>(entity.GetPayload());
}

bool MakeLeader(CQvxCurve& entity, const std::vector<CPoint2D>& vertices, bool splinePath,
                const CDimensionStyle& style, const LeaderSettings& settings, const TextExtentFunction& extent) {
  entity.Reset(false, false);
  auto d = std::make_unique<CLeaderData>();
  d->leaderPoints = vertices;
  d->splinePath = splinePath ? 1 : 0;
  d->settings = settings;
  d->style.CopyFrom(style);
  // Payload and kind must both be in place before RegenLeader, which finds its data through
  // GetLeader and would otherwise return false without making a curve.
  entity.SetPayload(std::move(d));
  entity.SetKind(kKindLeader);
  const bool ok = RegenLeader(entity, extent);
  entity.SetChanged(true);
  entity.InvalidateCaches();
  return ok;
}

bool SetLeaderAnnotation(CQvxCurve& entity, std::vector<std::string> lines, std::optional<CToleranceFrame> frame,
                         double rotation, const TextExtentFunction& extent) {
  CLeaderData* d = GetLeader(entity);
  // An entity that is not a leader is left unchanged; the lines and the frame are moved into the
  // data only after this test.
  if (!d) return false;
  d->lines = std::move(lines);
  d->toleranceFrame = std::move(frame);
  d->annotationRotation = rotation;
  return RegenLeader(entity, extent);
}

bool RegenLeader(CQvxCurve& entity, const TextExtentFunction& extent) {
  CLeaderData* d = GetLeader(entity);
  if (!d) return false;
  const std::vector<CPoint2D>& v = d->leaderPoints;
  GeoCurvePtr curve;
  if (!v.empty()) {
    auto path = CQvxCurve::ConstructTemp();
    bool made = false;
    if (d->splinePath) {
      CPointArray points;
      for (const CPoint2D& p : v) points.AddPoint(p.x, p.y);
      made = path->MakeSplineFromPoints(points);
    }
    // A spline that could not be made leaves a path of the first vertex alone; its remaining
    // vertices are not joined by straight segments.
    if (!made) {
      path->StartPolyline(v.front());
      if (!d->splinePath)
        for (size_t i = 1; i < v.size(); ++i) path->AddVertex(v[i]);
    }
    curve = path->DetachCurve();
  }
  // This has to come before the text layout, because LeaderEndDirection below reads the entity's
  // curve. Without vertices the curve set here is null.
  entity.SetCurve(std::move(curve));

  // Both forms of the old frame are dropped first, so a leader that has lost its lines or vertices
  // keeps no stale rectangle.
  d->textFrame.clear();
  d->frameCurve.curve.reset();
  if (!d->lines.empty() && !v.empty()) {
    const LeaderTextLayout layout =
        LayoutLeaderText(*d, v.back(), LeaderEndsPointingLeft(LeaderEndDirection(entity)), extent);
    if (layout.right - layout.left > kTiny) {
      d->textFrame = {{layout.left, layout.bottom}, {layout.right, layout.bottom}, {layout.right, layout.top},
                      {layout.left, layout.top},    {layout.left, layout.bottom}};
      // The layout is axis-parallel; turning its corners about the last vertex gives the same
      // place as BuildLeader gives the lines.
      for (CPoint2D& p : d->textFrame) p = Turned(p, v.back(), d->annotationRotation);
      d->frameCurve.curve = drawing::NewPolylineFromXY(d->textFrame[0].x, d->textFrame[0].y);
      for (size_t i = 1; i < d->textFrame.size(); ++i)
        drawing::PolylineAddXY(d->frameCurve.curve.get(), d->textFrame[i].x, d->textFrame[i].y);
    }
  }
  entity.InvalidateCaches();
  return true;
}

CPoint2D LeaderEndPoint(const CQvxCurve& entity) {
  const CLeaderData* d = GetLeader(entity);
  return d && !d->leaderPoints.empty() ? d->leaderPoints.back() : CPoint2D();
}

double LeaderEndDirection(const CQvxCurve& entity) {
  double dx = 0.0, dy = 0.0;
  if (!entity.GetCurve() || !entity.GetEndTangent(1, dx, dy)) return 0.0;
  double a = std::atan2(dy, dx);
  // atan2 gives values down to -pi, so negative ones are raised by a full turn. A tiny negative
  // angle such as -1e-20 rounds to exactly 2 pi in that sum, which the next test turns into 0 to
  // keep the upper bound excluded.
  if (a < 0.0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

// An end running straight up or straight down counts as left. The direction 0 that stands for a
// missing path counts as right.
bool LeaderEndsPointingLeft(double endDirection) { return endDirection >= std::numbers::pi / 2.0 && endDirection <= 1.5 * std::numbers::pi; }

LeaderTextLayout LayoutLeaderText(const CLeaderData& d, const CPoint2D& lastVertex, bool pointingLeft,
                                  const TextExtentFunction& extent) {
  LeaderTextLayout layout;
  // Without lines the box stays all zero and gets no gap, and sizes.front() below is never reached
  // on an empty vector.
  if (d.lines.empty()) return layout;
  const CDimensionStyle& style = d.style;
  const double gap = style.Scaled(style.textGap);
  const double n = static_cast<double>(d.lines.size());
  std::vector<LineSize> sizes;
  for (const std::string& line : d.lines) sizes.push_back(MeasureLine(style, line, extent));

  CPoint2D p = lastVertex;
  // Left of the vertex, lines are right-aligned so that each ends at the same distance from it,
  // unless the settings ask for left alignment.
  const bool rightAligned = pointingLeft && d.settings.leftLinesLeftAligned == 0;
  double spacing = sizes.front().height;
  if (pointingLeft && !rightAligned) {
    double widest = 0.0;
    for (const LineSize& s : sizes) {
      spacing = std::max(spacing, s.height);
      widest = std::max(widest, s.width);
    }
    // Left-aligned lines start at their left edge, so the block is moved back by its widest line.
    // With the vertex at x = 100, a widest line of 30 and a gap of 1, the lines start at 69 and
    // the widest ends at 99.
    p.x -= widest;
  }
  p.x += pointingLeft ? -gap : gap;

  const LeaderAttachment attachment = pointingLeft ? d.settings.leftAttachment : d.settings.rightAttachment;
  TextAlignment left = TextAlignment::MiddleLeft, right = TextAlignment::MiddleRight;
  // Lines run downwards from p, so each case picks the edge p refers to and raises p until the
  // wanted part of the block is level with the vertex. With three lines and a spacing of 2,
  // MiddleOfBlock raises p by 3, so the tops lie at +3, +1 and -1 and the block ends at -3;
  // MiddleOfLastLine raises it by 4, so the last line's middle lies at 0.
  switch (attachment) {
    case LeaderAttachment::TopOfFirstLine:
      left = TextAlignment::TopLeft;
      right = TextAlignment::TopRight;
      break;
    case LeaderAttachment::MiddleOfBlock:
      left = TextAlignment::TopLeft;
      right = TextAlignment::TopRight;
      p.y += spacing * n * 0.5;
      break;
    case LeaderAttachment::MiddleOfLastLine:
      p.y += spacing * (n - 1.0);
      break;
    case LeaderAttachment::BottomOfLastLine:
      left = TextAlignment::BottomLeft;
      right = TextAlignment::BottomRight;
      p.y += spacing * (n - 1.0);
      break;
    case LeaderAttachment::MiddleOfFirstLine:
    default:
      break;
  }
  const TextAlignment alignment = rightAligned ? right : left;
  const double height = style.Scaled(style.textHeight);

  bool first = true;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    LeaderTextLine line;
    line.text = d.lines[i];
    // The codes are added to the copy only. The sizes were measured from the plain lines above, so
    // underlining does not move anything.
    if (d.settings.underlineLastLine == 1 && i + 1 == d.lines.size())
      line.text = std::string(display::kUnderlineCode) + line.text + std::string(display::kUnderlineCode);
    line.position = CPoint2D(p.x, p.y - static_cast<double>(i) * spacing);
    line.alignment = alignment;
    line.height = height;
    const LineSize& s = sizes[i];
    const double x0 = IsLeftAligned(alignment) ? line.position.x : line.position.x - s.width;
    double y0 = line.position.y - s.height / 2.0;  // middle
    if (alignment == TextAlignment::TopLeft || alignment == TextAlignment::TopRight) y0 = line.position.y - s.height;
    if (alignment == TextAlignment::BottomLeft || alignment == TextAlignment::BottomRight) y0 = line.position.y;
    // The first line sets the box outright; a union with the initial zeros would stretch the box
    // to the origin.
    if (first) {
      layout.left = x0;
      layout.right = x0 + s.width;
      layout.bottom = y0;
      layout.top = y0 + s.height;
      first = false;
    } else {
      layout.left = std::min(layout.left, x0);
      layout.right = std::max(layout.right, x0 + s.width);
      layout.bottom = std::min(layout.bottom, y0);
      layout.top = std::max(layout.top, y0 + s.height);
    }
    layout.lines.push_back(std::move(line));
  }
  layout.left -= gap;
  layout.bottom -= gap;
  layout.right += gap;
  layout.top += gap;
  return layout;
}

bool BuildLeader(const CQvxCurve& entity, LeaderParts& parts, const TextExtentFunction& extent) {
  const CLeaderData* d = GetLeader(entity);
  if (!d) return false;
  parts = LeaderParts();
  parts.path = PathPoints(entity);
  // A leader without vertices has nothing to attach an annotation to, which counts as success with
  // empty parts.
  if (d->leaderPoints.empty()) return true;
  const CPoint2D last = d->leaderPoints.back();
  const bool left = LeaderEndsPointingLeft(LeaderEndDirection(entity));
  const double rotation = d->annotationRotation;
  parts.textAngle = rotation;
  parts.lines = LayoutLeaderText(*d, last, left, extent).lines;
  for (LeaderTextLine& line : parts.lines) line.position = Turned(line.position, last, rotation);
  if (d->toleranceFrame) {
    CPoint2D at = last;
    // The width is known only after a layout, so a frame on the left is laid out twice: first at
    // the vertex, then shifted back by that width.
    ToleranceFrameLayout layout = LayoutToleranceFrame(*d->toleranceFrame, d->style, at, extent);
    if (left) {
      // The frame ends at the last vertex, no gap.
      at.x -= layout.Width();
      layout = LayoutToleranceFrame(*d->toleranceFrame, d->style, at, extent);
    }
    // The lines are made at angle 0 because the turn below goes about the last vertex, not about
    // at, which differs from it on the left side.
    parts.frameLines = ToleranceFrameLines(layout, at, 0.0);
    parts.frameParts = layout.parts;
    for (Segment2D& s : parts.frameLines) s = {Turned(s.start, last, rotation), Turned(s.end, last, rotation)};
    for (ToleranceFramePart& p : parts.frameParts) p.position = Turned(p.position, last, rotation);
  }
  // A single vertex gives no direction, so the arrowhead keeps its default values.
  if (entity.GetCurve() && d->leaderPoints.size() > 1) {
    parts.arrowhead.kind = static_cast<int>(d->style.arrowhead1);
    parts.arrowhead.size = d->style.Scaled(d->style.arrowSize);
    parts.arrowhead.tip = d->leaderPoints.front();
    parts.arrowhead.angle = entity.GetEndDirection(0) + std::numbers::pi;
  }
  return true;
}

std::array<ArrowheadPlacement, 2> LeaderArrowheads(const CQvxCurve& entity) {
  std::array<ArrowheadPlacement, 2> heads;
  const CLeaderData* d = GetLeader(entity);
  if (!d) return heads;
  // Both entries get the size, but the second keeps its default kind, tip and angle.
  for (ArrowheadPlacement& a : heads) a.size = d->style.Scaled(d->style.arrowSize);
  if (!entity.GetCurve() || d->leaderPoints.size() < 2) return heads;
  heads[0].kind = static_cast<int>(d->style.leaderArrowhead);
  heads[0].tip = d->leaderPoints.front();
  heads[0].angle = entity.GetEndDirection(0) + std::numbers::pi;
  return heads;
}

// ReadLeaderRecord reads the fields in exactly this order, so a change here needs the same change
// there. The curve and the text frame are not written; RegenLeader makes them again.
bool WriteLeaderRecord(const CLeaderData& d, platform::ByteWriter& out) {
  out.WriteI32(static_cast<int32_t>(d.leaderPoints.size()));
  for (const CPoint2D& p : d.leaderPoints) record::WritePoint(out, p);
  out.WriteU8(d.splinePath);
  const LeaderSettings& s = d.settings;
  for (int16_t v : s.reserved) out.WriteI16(v);
  out.WriteU8(s.reserved4);
  out.WriteI32(s.reserved5);
  out.WriteI16(static_cast<int16_t>(s.leftAttachment));
  out.WriteI16(static_cast<int16_t>(s.rightAttachment));
  out.WriteU8(s.leftLinesLeftAligned);
  out.WriteU8(s.frameText);
  out.WriteU8(s.underlineLastLine);
  out.WriteI32(static_cast<int32_t>(d.lines.size()));
  for (const std::string& line : d.lines) out.WriteString(line);
  out.WriteU8(d.toleranceFrame ? 1 : 0);
  if (d.toleranceFrame) WriteToleranceFrameRecord(*d.toleranceFrame, out);
  out.WriteF64(d.annotationRotation);
  return d.style.Write(out, true);
}

namespace {

bool ReadAttachment(platform::ByteReader& in, LeaderAttachment& out, int refusalText, std::string* error) {
  int16_t code = 0;
  if (!record::Check(in, in.ReadI16(code), error)) return false;
  if (!IsValidLeaderAttachment(code))
    return record::Refuse(in, error, platform::text::StrFormat(platform::LoadText(refusalText).c_str(), static_cast<int>(code)));
  out = static_cast<LeaderAttachment>(code);
  return true;
}

// A count from the record, checked against the bytes left (each item at
// least itemSize bytes) before anything is allocated.
bool ReadCount(platform::ByteReader& in, size_t itemSize, int32_t& count, std::string* error) {
  if (!record::Check(in, in.ReadI32(count), error)) return false;
  if (count < 0 || !in.CheckCount(count, itemSize))
    return record::Refuse(in, error, platform::text::StrFormat(platform::LoadText(platform::text_id::kLeaderCountInvalid).c_str(), static_cast<long long>(count)));
  return true;
}

}  // namespace

bool ReadLeaderRecord(platform::ByteReader& in, CLeaderData& d, std::string* error, std::string_view sourcePath) {
  using namespace record;
  // Everything is read into a local and moved to d at the end, so a refused record leaves the
  // caller's data untouched.
  CLeaderData r;
  int32_t count = 0;
  // A point takes at least 16 bytes, so a count too large for the remaining bytes is refused
  // before the resize.
  if (!ReadCount(in, 16, count, error)) return false;
  r.leaderPoints.resize(static_cast<size_t>(count));
  for (CPoint2D& p : r.leaderPoints)
    if (!ReadPoint(in, p, error)) return false;
  LeaderSettings& s = r.settings;
  // Once one read fails, the chained tests skip the later ones, and the single Check below reports
  // for all of them.
  bool ok = in.ReadU8(r.splinePath);
  for (int16_t& v : s.reserved) ok = ok && in.ReadI16(v);
  ok = ok && in.ReadU8(s.reserved4) && in.ReadI32(s.reserved5);
  if (!Check(in, ok, error) || !ReadAttachment(in, s.leftAttachment, platform::text_id::kLeaderLeftAttachmentInvalid, error) ||
      !ReadAttachment(in, s.rightAttachment, platform::text_id::kLeaderRightAttachmentInvalid, error) ||
      !Check(in, in.ReadU8(s.leftLinesLeftAligned) && in.ReadU8(s.frameText) && in.ReadU8(s.underlineLastLine),
             error) ||
      !ReadCount(in, 4, count, error))
    return false;
  r.lines.resize(static_cast<size_t>(count));
  for (std::string& line : r.lines)
    if (!Check(in, in.ReadString(line), error)) return false;
  uint8_t hasFrame = 0;
  if (!Check(in, in.ReadU8(hasFrame), error)) return false;
  if (hasFrame > 1)
    return Refuse(in, error, platform::text::StrFormat(platform::LoadText(platform::text_id::kLeaderFrameFlagInvalid).c_str(), static_cast<int>(hasFrame)));
  if (hasFrame) {
    r.toleranceFrame.emplace();
    if (!ReadToleranceFrameRecord(in, *r.toleranceFrame, error)) return false;
  }
  if (!ReadFinite(in, r.annotationRotation, error)) return false;
  if (!r.style.Read(in, true, sourcePath)) return Refuse(in, error, platform::LoadText(platform::text_id::kDimStyleRecordDamaged));
  d = std::move(r);
  return true;
}

}  // namespace dimensions
