/*
 * Turns a string, a style and an alignment code into a text entity's geometry, draws it and tests
 * it for picking. Text is measured at one fixed height and scaled; FitText settles the height,
 * width factor or width, and ComputeTextBox then places the outline and the anchor that output
 * starts from. Path texts hold a copied path in place of a box: LayoutTextOnPath sets the width
 * and baseline offset, and BuildTextOnPath caches the placed characters for DrawTextOnPath.
 * Drawing goes through shared state, the painter's font, alignment and transform and the context's
 * textStyle, so these are set before output and put back after it.
 */
#include "display/text_entity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "display/display_list.h"
#include "display/display_services.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "drawing/qvx_curve.h"
#include "geometry/kernel/geo_curve_build.h"
#include "styles/font_metrics.h"
#include "geometry/kernel/geo_curve.h"
#include "geometry/kernel/geo_curve_length.h"
#include "platform/text.h"

namespace display {

using drawing::kKindAttribute;
using drawing::kKindCurveText;
using drawing::kKindText;

namespace {

// Lengths and values below this are zero.
constexpr double kTiny = 1e-7;
// Measuring is done at this character height and scaled to the text's.
constexpr double kMeasureHeight = kTextMeasureHeight;
// The platform refuses fonts taller than this many pixels.
constexpr int kMostFontPixels = 10000;
// The ink bitmap's longer side: 10 pixels per pick radius, at most 400 and,
// so that a text much smaller than the radius still leaves ink, at least 16.
constexpr double kInkPixelsPerRadius = 10.0;
constexpr int kMostInkSide = 400;
constexpr int kLeastInkSide = 16;

// Not owned here, so it has to outlive its use or be set back to null. Null means a factor of 1
// for every font.
FontMetrics* g_fontMetrics = nullptr;

// Works in one pass from left to right and does not search the inserted text again. The searched
// string must not be empty, or the position would never advance.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (;;) {
    const size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

bool Finite(double v) { return std::isfinite(v); }

// Codes 0, 1, 2, 6, 7, 10 and 13 fall to the left. The choice must agree with the box offsets in
// ComputeTextBox, or the glyphs would leave their outline.
TextHAlign HorizontalAlign(int code) {
  switch (code) {
    case 3: case 4: case 8: case 11: case 14: return TextHAlign::Centre;
    case 5: case 9: case 12: case 15: return TextHAlign::Right;
    default: return TextHAlign::Left;
  }
}

// Codes 10 to 12 use the baseline because ComputeTextBox has already lowered their anchor by half
// the ascent.
TextVAlign VerticalAlign(int code) {
  if (code >= 7 && code <= 9) return TextVAlign::Top;
  if (code >= 13) return TextVAlign::Bottom;
  return TextVAlign::Baseline;
}

// Width and height may be negative for mirrored texts; the rectangle then extends the other way
// from the corner. The first point is repeated at the end to close the outline.
void SetRectangle(CQvxCurve& entity, const TextBox& box, double angle) {
  const double ux = std::cos(angle), uy = std::sin(angle);
  const double wx = box.width * ux, wy = box.width * uy;
  const double hx = -box.height * uy, hy = box.height * ux;
  const CPoint2D& c = box.corner;
  const std::array<GeoPoint, 5> points{GeoPoint{c.x, c.y}, GeoPoint{c.x + wx, c.y + wy},
                                       GeoPoint{c.x + wx + hx, c.y + wy + hy}, GeoPoint{c.x + hx, c.y + hy},
                                       GeoPoint{c.x, c.y}};
  entity.SetCurve(NewPolylineFromPoints(points.data(), static_cast<int>(points.size())));
}

}  // namespace

// ------------------------------------------------------------ special codes

void NormalizeTextCodes(std::string& text) {
  // The letter codes go first, so "%%%d" ends as a percent and a degree sign.
  static constexpr std::pair<std::string_view, std::string_view> kSteps[] = {
      {"%%d", kDegreeSign}, {"%%D", kDegreeSign},    {"%%p", kPlusMinusSign}, {"%%P", kPlusMinusSign},
      {"%%c", kDiameterSign}, {"%%C", kDiameterSign}, {"%%%", "%"},            {"%%U", "%%u"}};
  // The last step leaves a single spelling of the underline code, so later searches need to look
  // for the lower-case one alone.
  for (const auto& [from, to] : kSteps) ReplaceAll(text, from, to);
}

bool HasUnderlineCodes(std::string_view text) { return text.find(kUnderlineCode) != std::string_view::npos; }

std::string WithoutUnderlineCodes(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, kUnderlineCode, "");
  return out;
}

// ------------------------------------------------------------ measuring

TextMeasurer* GetTextMeasurer() { return InstalledTextMeasurer(); }

void SetProgramFontMetrics(FontMetrics* metrics) { g_fontMetrics = metrics; }

// A factor that is not finite or is close to zero is replaced by 1, since it would make the
// measured text vanish. Measuring and SelectTextFont both apply this factor, which keeps the drawn
// size in step with the outline.
double FontSizeFactor(const std::string& face) {
  if (!g_fontMetrics) return 1.0;
  const double f = g_fontMetrics->GetFactor(face);
  return Finite(f) && f > kTiny ? f : 1.0;
}

TextSettings& GetTextSettings() {
  static TextSettings settings;
  return settings;
}

// The result belongs to the fixed measuring height, not to the style's height, and leaves the
// width factor out; callers scale it. Underline codes are removed first because they take no room.
TextMeasure MeasureText(const TextStyle& format, std::string_view text) {
  const std::string plain = WithoutUnderlineCodes(text);
  const double characterHeight = FontSizeFactor(format.font) * kMeasureHeight;
  if (TextMeasurer* measurer = InstalledTextMeasurer()) return measurer->Measure(format.font, format.fontStyle, characterHeight, plain);
  return {0.6 * characterHeight * static_cast<double>(plain.size()), 0.8 * characterHeight, 0.2 * characterHeight};
}

// ------------------------------------------------------------ geometry

void FitText(int alignment, double extent, double& height, float& widthFactor, double& width) {
  // The natural width at the wanted height, before the width factor. It is zero for an empty text,
  // and codes 0 and 1 then change nothing because they would divide by it.
  const double inked = std::fabs(height / kMeasureHeight) * extent;
  switch (alignment) {
    case 0:
      // Solves for the height at which the text fills the width. With height 10, natural width
      // 100, factor 1 and width 50 this gives 10 * 50 / 100 = 5. Fitting again gives 5 once more,
      // so repeated updates do not drift.
      if (inked > kTiny && std::fabs(widthFactor) > kTiny) height = height * width / inked / widthFactor;
      break;
    case 1:
      if (inked > kTiny) widthFactor = static_cast<float>(width / inked);
      break;
    case 6:
      break;
    default:
      width = inked * widthFactor;
      break;
  }
}

TextBox ComputeTextBox(const CPoint2D& insertion, double angle, double width, double height, int alignment,
                       double ascent, double descent, bool backwards, bool upsideDown, bool underlined) {
  const double h = height, A = ascent, D = descent, W = width;
  double boxLeft = 0, boxBottom = 0, anchorX = 0, anchorY = 0;
  const double horizontal[3] = {0.0, -W / 2, -W};
  switch (alignment) {
    case 3: boxLeft = -W / 2; boxBottom = -D * h; break;
    case 5: boxLeft = -W; boxBottom = -D * h; break;
    case 4:
      boxLeft = -W / 2;
      anchorY = -0.4 * A * h;
      boxBottom = -(D + 0.4 * A) * h;
      break;
    case 7: case 8: case 9:
      boxLeft = horizontal[alignment - 7];
      boxBottom = -(D + A) * h;
      break;
    case 10: case 11: case 12:
      boxLeft = horizontal[alignment - 10];
      anchorY = -(A / 2) * h;
      boxBottom = -(D + A / 2) * h;
      break;
    case 13: case 14: case 15:
      boxLeft = horizontal[alignment - 13];
      boxBottom = 0;
      break;
    default:  // 0, 1, 2, 6
      boxBottom = -D * h;
      break;
  }
  // Underlined texts are output left-aligned from the box's left side.
  if (underlined) anchorX = boxLeft;
  double boxHeight = (1 + D) * h, boxWidth = W;
  // Mirrors about the insertion point by changing signs, so a centred box keeps its place and a
  // left-aligned one moves to the other side. This has to happen before the rotation, while x
  // still means along the text.
  if (backwards) {
    boxWidth = -boxWidth;
    anchorX = -anchorX;
    boxLeft = -boxLeft;
  }
  if (upsideDown) {
    boxHeight = -boxHeight;
    anchorY = -anchorY;
    boxBottom = -boxBottom;
  }
  const double ux = std::cos(angle), uy = std::sin(angle);
  const double vx = -uy, vy = ux;
  TextBox box;
  box.corner = CPoint2D(insertion.x + boxLeft * ux + boxBottom * vx, insertion.y + boxLeft * uy + boxBottom * vy);
  box.anchor = CPoint2D(insertion.x + anchorX * ux + anchorY * vx, insertion.y + anchorX * uy + anchorY * vy);
  box.width = boxWidth;
  box.height = boxHeight;
  return box;
}

// ------------------------------------------------------------ entity fields

bool MakeText(CQvxCurve& entity, std::string_view text, const CPoint2D& insertion, double angle, double width,
              double height, int alignment, const TextStyle& style) {
  // All checks come before the first write, so a refused call leaves the entity as it was.
  if (!IsValidTextAlignment(alignment) || !Finite(insertion.x) || !Finite(insertion.y) || !Finite(angle) ||
      !Finite(width) || !Finite(height) || !Finite(style.widthFactor) || std::fabs(style.widthFactor) < kTiny ||
      !Finite(style.obliqueAngle))
    return false;
  auto data = std::make_unique<CTextData>();
  // An entity that is already a text passes its old data on, so fields not set below keep their
  // values.
  if (const CTextData* old = entity.GetKind() == kKindText ? entity.GetTextData() : nullptr) *data = *old;
  data->text = std::string(text);
  NormalizeTextCodes(data->text);
  data->insertion = insertion;
  data->rotation = angle;
  data->width = width;
  data->alignCode = alignment;
  data->style = style;
  // Zero and negative heights both take the default.
  data->style.height = static_cast<float>(height >= kTiny ? height : GetTextSettings().defaultHeight);
  entity.SetKind(kKindText);
  entity.SetPayload(std::move(data));
  return UpdateTextGeometry(entity);
}

// The fit runs again, so with most codes the width follows the new text, while with code 0 the
// height changes to fill the stored width. Path texts are refused because their geometry is the
// path.
bool SetText(CQvxCurve& entity, std::string_view text) {
  const int kind = entity.GetKind();
  TextFields f = GetTextFields(entity);
  if (!f || kind == kKindCurveText) return false;
  *f.text = std::string(text);
  NormalizeTextCodes(*f.text);
  return UpdateTextGeometry(entity);
}

std::string GetText(const CQvxCurve& entity) {
  const TextFields f = GetTextFields(entity);
  return f ? *f.text : std::string();
}

bool HasTextFormat(const CQvxCurve& entity) {
  const int kind = entity.GetKind();
  return kind == kKindText || kind == kKindCurveText || kind == kKindAttribute || entity.IsDimension();
}

// Points into the entity's own data, or is null without text fields. Writing through it does not
// rebuild the outline; UpdateTextGeometry does that.
TextStyle* GetTextFormat(const CQvxCurve& entity) { return GetTextFields(entity).format; }

std::string GetTextStyleName(const CQvxCurve& entity) {
  const TextStyle* format = GetTextFormat(entity);
  return format ? format->name : std::string();
}

// With code 0 the refit afterwards replaces the height given here, and with code 1 the width
// factor, because the stored width takes precedence.
bool ApplyTextFormat(CQvxCurve& entity, const TextStyle& format) {
  TextStyle* target = GetTextFormat(entity);
  if (!target || !Finite(format.height) || !Finite(format.widthFactor) || std::fabs(format.widthFactor) < kTiny ||
      !Finite(format.obliqueAngle))
    return false;
  // Read before the style is overwritten, as it is needed when the new format brings no height of
  // its own.
  const float previous = target->height;
  *target = format;
  if (!(format.height >= kTiny)) {
    target->height = previous >= kTiny ? previous : static_cast<float>(GetTextSettings().defaultHeight);
  }
  // A path text keeps its path, and its stored width and baseline offset are not computed here;
  // LayoutTextOnPath does that.
  if (entity.GetKind() == kKindCurveText) {
    entity.InvalidateCaches();
    return true;
  }
  return UpdateTextGeometry(entity);
}

// Fits the sizes but leaves the anchor and outline alone, unlike UpdateTextGeometry.
bool RefitText(CQvxCurve& entity) {
  const TextFields f = GetTextFields(entity);
  if (!f || entity.GetKind() == kKindCurveText) return false;
  const TextMeasure m = MeasureText(*f.format, *f.text);
  double height = f.format->height;
  FitText(*f.alignCode, m.width, height, f.format->widthFactor, *f.width);
  f.format->height = static_cast<float>(height);
  entity.InvalidateCaches();
  return true;
}

// The fit has to come first, because the box is built from the fitted height and width. The ascent
// and descent are divided by the measuring height to become the fractions ComputeTextBox expects.
bool UpdateTextGeometry(CQvxCurve& entity) {
  const TextFields f = GetTextFields(entity);
  if (!f || entity.GetKind() == kKindCurveText || !IsValidTextAlignment(*f.alignCode)) return false;
  const TextMeasure m = MeasureText(*f.format, *f.text);
  double height = f.format->height;
  FitText(*f.alignCode, m.width, height, f.format->widthFactor, *f.width);
  f.format->height = static_cast<float>(height);
  const double scale = 1.0 / kMeasureHeight;
  const TextBox box = ComputeTextBox(*f.insertion, *f.angle, *f.width, height, *f.alignCode, m.ascent * scale,
                                     m.descent * scale, f.format->backwards != 0, f.format->upsideDown != 0,
                                     HasUnderlineCodes(*f.text));
  *f.alignment = box.anchor;
  SetRectangle(entity, box, *f.angle);
  return true;
}

// ------------------------------------------------------------ drawing

bool SelectTextFont(CDrawingContext& dc, const TextStyle& format) {
  const double pixels = dc.mapping->LengthToDeviceX(FontSizeFactor(format.font) * format.height);
  // Checked before the conversion to int, so an infinite or huge size never reaches the cast.
  if (!Finite(pixels) || std::fabs(pixels) > kMostFontPixels) return false;
  FontSpec spec;
  spec.face = format.font;
  spec.height = static_cast<int>(std::fabs(pixels));
  spec.weight = (format.fontStyle == 1 || format.fontStyle == 3) ? 900 : 0;
  spec.italic = format.fontStyle == 2 || format.fontStyle == 3;
  Painter& painter = dc.GetPainter();
  if (painter.CurrentFont() == spec) return true;
  return painter.SetFont(spec);
}

void SetFontUnderline(CDrawingContext& dc, bool on) {
  Painter& painter = dc.GetPainter();
  // Changes the underline alone and keeps the rest of the current font, so SelectTextFont must
  // have run before.
  FontSpec spec = painter.CurrentFont();
  if (spec.underline == on) return;
  spec.underline = on;
  painter.SetFont(spec);
}

// Needs dc.textStyle set and does nothing without it. Callers then output at (0, 0), because the
// translation carries the anchor.
void SetTextTransform(CDrawingContext& dc, double x, double y, double angle) {
  if (!dc.textStyle) return;
  const TextStyle& s = *dc.textStyle;
  const double a = s.backwards ? -s.widthFactor : s.widthFactor;
  // Glyph y runs downwards, so a pixel 10 above the baseline has y -10. A slant with tangent 0.25
  // gives eM21 = -0.25 for an upright text at angle 0, which moves that pixel 2.5 to the right.
  const double b = std::tan(s.obliqueAngle);
  const double d = s.upsideDown ? -1.0 : 1.0;
  if (dc.viewRotationOn) angle += dc.viewRotationAngle;
  const double c = std::cos(angle), sn = std::sin(angle);
  const double sx = dc.mapping->scaleX, sy = dc.mapping->scaleY;
  // The font is already sized in pixels, so the mapping's scale is divided out again and its signs
  // remain, along with any difference between the two axes.
  const double s1 = std::fabs(sx) > 0 ? 1.0 / std::fabs(sx) : 1.0;
  // Glyph pixels (y down) into the text's frame (y up), through the style's
  // stretch, slant and mirror, turned by the angle, then into device pixels.
  WorldTransform t{};
  t.eM11 = a * s1 * c * sx;
  t.eM21 = (-b * c + d * sn) * s1 * sx;
  t.eM12 = a * s1 * sn * sy;
  t.eM22 = (-b * sn - d * c) * s1 * sy;
  const DevicePoint anchor = dc.ToDevice(x, y);
  t.eDx = anchor.x;
  t.eDy = anchor.y;
  dc.GetPainter().SetWorldTransform(t);
}

void ResetTransform(CDrawingContext& dc) { dc.GetPainter().ResetWorldTransform(); }

void TextOutWithUnderlines(CDrawingContext& dc, int x, int y, std::string_view text) {
  Painter& painter = dc.GetPainter();
  if (!HasUnderlineCodes(text)) {
    painter.TextOut(x, y, text);
    return;
  }
  // The pieces are output in pen-following mode, which DrawText switches on for underlined texts.
  // The start is therefore set once, and each piece begins where the one before ended.
  painter.MoveTo(x, y);
  bool underline = painter.CurrentFont().underline;
  size_t pos = 0;
  for (;;) {
    const size_t code = text.find(kUnderlineCode, pos);
    const std::string_view piece = text.substr(pos, code == std::string_view::npos ? std::string_view::npos : code - pos);
    // Empty pieces arise from a leading, trailing or doubled code; they toggle the underline
    // without any output.
    if (!piece.empty()) painter.TextOut(x, y, piece);
    if (code == std::string_view::npos) break;
    underline = !underline;
    SetFontUnderline(dc, underline);
    pos = code + kUnderlineCode.size();
  }
  // An odd number of codes would otherwise leave the underline on for the next text.
  SetFontUnderline(dc, false);
}

namespace {

// Selected engraving outlines are drawn this many pixels wider.
constexpr int kSelectedOutlineWiden = 2;

// Draws what the text output gathered into the painter's text path.
void FinishTextPath(const CQvxCurve& entity, CDrawingContext& dc, const TextStyle& format, int mode) {
  // Must pair with an earlier BeginTextPath. Mode 0 gets here only for the checker of a selected
  // text.
  Painter& painter = dc.GetPainter();
  painter.EndTextPath();
  const ColorRef colour = dc.ResolveColor(entity);
  if (mode == 1) {
    const int width = std::max(1, dc.GetPenWidth()) + (dc.ShowsSelection(entity) ? kSelectedOutlineWiden : 0);
    painter.StrokeTextPath(width, colour);
  } else if (mode == 2) {
    painter.StrokeTextPathOpen(format.IsMirrored(), colour);
  } else {
    const CRectD e = entity.GetExtents();
    // The filled area reaches one text height beyond the extents on all sides, so glyph parts that
    // stick out of the box are covered too.
    const double grow = std::fabs(format.height);
    const DevicePoint a = dc.ToDevice(std::min(e.left, e.right) - grow, std::max(e.top, e.bottom) + grow);
    const DevicePoint b = dc.ToDevice(std::max(e.left, e.right) + grow, std::min(e.top, e.bottom) - grow);
    painter.FillTextPathChecker(a.x, a.y, b.x, b.y, colour);
  }
}

}  // namespace

void DrawText(CQvxCurve& entity, CDrawingContext& dc) {
  const TextFields f = GetTextFields(entity);
  if (!f || !dc.mapping || !dc.painter) return;
  const TextStyle& format = *f.format;
  Painter& painter = dc.GetPainter();
  const double pixelHeight = dc.mapping->PixelsX(format.height);
  if (pixelHeight < dc.minimumTextHeight || !dc.textsEnabled) {
    DrawCurvePath(painter, *dc.mapping, entity.GetCurve());
    return;
  }
  if (!SelectTextFont(dc, format)) return;
  painter.SetTextColour(dc.ResolveColor(entity));
  const std::string& text = *f.text;
  const bool underlined = HasUnderlineCodes(text);
  const int code = *f.alignCode;
  // Underlined texts are output in pieces, which centre or right alignment would shift one by one.
  // They are aligned left from the box side instead, and that is why ComputeTextBox moves their
  // anchor.
  painter.SetTextAlign(underlined ? TextHAlign::Left : HorizontalAlign(code), VerticalAlign(code), underlined);

  const bool spread = code == static_cast<int>(TextAlignment::Spread) && text.size() >= 2;
  if (spread) {
    const double extent = painter.MeasureText(WithoutUnderlineCodes(text)).width;
    const double widthPixels = std::fabs(dc.mapping->LengthToDeviceX(*f.width));
    // At least two characters are required, so the divisor is never zero. Four plain letters
    // taking 100 pixels in a width of 160 get 60 / 3 = 20 pixels each; a fraction is dropped.
    painter.SetCharacterSpacing(static_cast<int>((widthPixels - extent) / static_cast<double>(text.size() - 1)));
  }
  const bool transformed = std::fabs(format.obliqueAngle) > kTiny || std::fabs(*f.angle) > kTiny ||
                           std::fabs(format.widthFactor - 1) > kTiny || format.backwards || format.upsideDown ||
                           dc.viewRotationOn;
  // Engraving fonts draw the outlines of their glyphs; a selected text in a
  // plain font shows the checker over its glyphs.
  const int mode = format.IsEngravingFont();
  const bool checker = mode == 0 && dc.hatchSelectedTexts && dc.ShowsSelection(entity);
  if (mode >= 1 || checker) painter.BeginTextPath();
  if (transformed) {
    // SetTextTransform reads the style from the context, so it is lent for this output and the
    // former one is put back.
    const TextStyle* keep = dc.textStyle;
    dc.textStyle = &format;
    SetTextTransform(dc, f.alignment->x, f.alignment->y, *f.angle);
    TextOutWithUnderlines(dc, 0, 0, text);
    // FinishTextPath works in device pixels, so the transform is dropped before it runs.
    ResetTransform(dc);
    dc.textStyle = keep;
  } else {
    const DevicePoint anchor = dc.ToDevice(f.alignment->x, f.alignment->y);
    TextOutWithUnderlines(dc, anchor.x, anchor.y, text);
  }
  // The spacing belongs to the painter and would carry over to the next text.
  if (spread) painter.SetCharacterSpacing(0);
  if (mode >= 1 || checker) FinishTextPath(entity, dc, format, mode);
}

// ------------------------------------------------------------ path texts

namespace {

// Path texts smaller than this many pixels show their path only.
constexpr int kLeastPathTextPixels = 8;

// Gives the text a path of its own, so later changes to the source do not reach it. Kinds without
// a usable path give null, which makes MakePathText refuse.
GeoCurvePtr CopyPath(const CQvxCurve& source) {
  using namespace drawing;
  const GeoCurve* curve = source.GetCurve();
  if (!curve) return nullptr;
  switch (source.GetKind()) {
    case kKindLine: {
      CPoint2D a, b;
      if (!source.GetEndPoint(0, a) || !source.GetEndPoint(1, b)) return nullptr;
      const GeoPoint points[2] = {{a.x, a.y}, {b.x, b.y}};
      return NewPolylineFromPoints(points, 2);
    }
    case kKindArc:
    case kKindPolyline:
    case kKindRegion:
    case kKindText:
    case kKindCurveText:
      return CopyCurve(curve);
    case kKindCircle: {
      // The extents give the centre and radius. The copy starts at the rightmost point and goes
      // round in two half circles, so lengths along it are measured from there.
      const CRectD e = source.GetExtents();
      const double r = std::fabs(e.right - e.left) / 2, cx = (e.left + e.right) / 2, cy = (e.top + e.bottom) / 2;
      CQvxCurve halves;
      // A bulge of 1 makes the piece ending at its vertex a half circle.
      halves.AddVertexWithBulge(cx + r, cy, 0.0);
      halves.AddVertexWithBulge(cx - r, cy, 1.0);
      halves.AddVertexWithBulge(cx + r, cy, 1.0);
      return halves.GetCurve() ? CopyCurve(halves.GetCurve()) : nullptr;
    }
    case kKindSpline:
    case kKindEllipse:
    case kKindEllipticalArc:
    case kKindSmartShape:
      return drawing::FlattenCurve(curve, GetDisplaySettings().toleranceUnits);
    default:
      return nullptr;
  }
}

// Where along the path: positions need straight and arc pieces only.
GeoCurvePtr WalkablePath(const CQvxCurve& entity) {
  const GeoCurve* curve = entity.GetCurve();
  if (!curve) return nullptr;
  if (curve->kind == GeoKindPolyline) return CopyCurve(curve);
  return drawing::FlattenCurve(curve, GetDisplaySettings().toleranceUnits);
}

}  // namespace

bool MakePathText(CQvxCurve& entity, std::string_view text, double height, int alignment, const TextStyle& style,
                  const CQvxCurve& source) {
  if (!IsValidTextAlignment(alignment) || !Finite(height) || !Finite(style.widthFactor) ||
      std::fabs(style.widthFactor) < kTiny || !Finite(style.obliqueAngle))
    return false;
  // Copied before the entity is touched, so a source without a path leaves the entity unchanged.
  GeoCurvePtr path = CopyPath(source);
  if (!path) return false;
  auto data = std::make_unique<CTextData>();
  data->text = std::string(text);
  NormalizeTextCodes(data->text);
  data->text = WithoutUnderlineCodes(data->text);
  data->alignCode = alignment;
  data->style = style;
  data->style.height = static_cast<float>(height >= kTiny ? height : GetTextSettings().defaultHeight);
  entity.SetKind(kKindCurveText);
  entity.SetPayload(std::move(data));
  entity.SetCurve(std::move(path));
  return LayoutTextOnPath(entity);
}

// Codes 0, 1 and 6 fill the whole path; the others take their natural width, cut to the path
// length L. The result is kept in the width and in alignment.y, which here is the baseline's
// distance from the path and not a drawing position.
bool LayoutTextOnPath(CQvxCurve& entity) {
  CTextData* t = entity.GetKind() == kKindCurveText ? entity.GetTextData() : nullptr;
  if (!t || !entity.GetCurve()) return false;
  const double L = GetCurveLength(entity.GetCurve());
  const TextMeasure m = MeasureText(t->style, t->text);
  double height = t->style.height;
  const int code = t->alignCode;
  if (code == 0 || code == 1 || code == 6) {
    t->width = L;
    FitText(code, m.width, height, t->style.widthFactor, t->width);
  } else {
    double measured = 0;
    FitText(2, m.width, height, t->style.widthFactor, measured);
    t->width = std::min(L, measured);
  }
  t->style.height = static_cast<float>(height);
  const double A = m.ascent / kMeasureHeight, D = m.descent / kMeasureHeight, h = height;
  double offset = 0;
  // Gives -3.2 for code 4, -4 for codes 10 to 12 and 2 for codes 13 to 15 at height 10, ascent 0.8
  // and descent 0.2. Codes 7 to 9 stay at 0 because DrawTextOnPath aligns them by their top.
  if (code == 4) offset = -0.4 * A * h;
  if (code >= 10 && code <= 12) offset = -(A / 2) * h;
  if (code >= 13) offset = D * h;
  if (t->style.upsideDown) offset = -offset;
  t->alignment = CPoint2D(0, offset);
  entity.InvalidateCaches();
  return true;
}

bool BuildTextOnPath(CQvxCurve& entity) {
  CTextData* t = entity.GetKind() == kKindCurveText ? entity.GetTextData() : nullptr;
  GeoCurvePtr path = WalkablePath(entity);
  if (!t || !path) return false;
  // One glyph per character, whatever its length in bytes.
  const std::u32string text = platform::text::ToCodePoints(t->text);
  const size_t n = text.size();
  const double L = GetCurveLength(entity.GetCurve()), W = t->width, h = t->style.height;
  const int code = t->alignCode;
  double offset = 0;
  bool reversed = false;
  if (code == 1 && n > 0) {
    const size_t g = entity.IsClosed() ? n : n - 1;
    offset = g > 0 ? 0.4 * W / static_cast<double>(g) : 0.4 * W;
  } else if (code == 3 || code == 4 || code == 8 || code == 11 || code == 14) {
    offset = (L - W) / 2;
  } else if (code == 5 || code == 9 || code == 12 || code == 15) {
    // Right-aligned texts start at the path's end and walk back, with negative widths, from the
    // last character to the first.
    offset = L;
    reversed = true;
  }
  std::vector<double> widths(n);
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    widths[i] = std::fabs(h / kMeasureHeight) * MeasureText(t->style, platform::text::FromCodePoint(text[i])).width;
    if (reversed) widths[i] = -widths[i];
    sum += widths[i];
  }
  const double target = reversed ? -W : W;
  // Shares the difference between the stored width and the sum of the characters. It is negative
  // when the text was cut to the path: characters totalling 160 on a path of 100 with n = 4 each
  // move 15 closer.
  const double extra = n > 0 ? (target - sum) / static_cast<double>(n) : 0.0;
  // Backwards and walking from the end each reverse the order, so together they cancel out.
  const bool backwardsOrder = (t->style.backwards != 0) != reversed;
  auto list = std::make_unique<CDisplayList>();
  const double baseline = t->alignment.y;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = backwardsOrder ? n - 1 - k : k;
    double x = 0, y = 0, phi = 0;
    // Takes the point under the middle of the character and moves it sideways by the baseline
    // offset, along the path's normal (-sin, cos). A character for which no point is found is left
    // out, but its room is still used up.
    if (entity.PointAtLength(offset + widths[i] / 2, x, y, phi, path.get())) {
      list->AddChar(text[i], x - baseline * std::sin(phi), y + baseline * std::cos(phi), phi);
    }
    offset += widths[i] + extra;
  }
  entity.SetDisplayCache(std::move(list));
  return true;
}

void DrawCharacter(CDrawingContext& dc, char32_t code, double x, double y, double angle) {
  if (!dc.textStyle) return;
  SetTextTransform(dc, x, y, angle);
  dc.GetPainter().TextOut(0, 0, platform::text::FromCodePoint(code));
  ResetTransform(dc);
}

void DrawTextOnPath(CQvxCurve& entity, CDrawingContext& dc) {
  CTextData* t = entity.GetKind() == kKindCurveText ? entity.GetTextData() : nullptr;
  if (!t || !dc.mapping || !dc.painter) return;
  Painter& painter = dc.GetPainter();
  const double pixelHeight = dc.mapping->PixelsX(t->style.height);
  if (pixelHeight < kLeastPathTextPixels || !dc.textsEnabled) {
    DrawCurvePath(painter, *dc.mapping, entity.GetCurve());
    return;
  }
  // The list is built on demand and kept in the entity, so redrawing an unchanged text does not
  // measure it again.
  if (!dynamic_cast<CDisplayList*>(entity.GetDisplayCache()) && !BuildTextOnPath(entity)) return;
  if (!SelectTextFont(dc, t->style)) return;
  painter.SetTextColour(dc.ResolveColor(entity));
  const int code = t->alignCode;
  // The stored positions are character middles with the baseline offset already applied, hence
  // centred output on the baseline.
  painter.SetTextAlign(TextHAlign::Centre, code >= 7 && code <= 9 ? TextVAlign::Top : TextVAlign::Baseline, false);
  if (dc.ShowsSelection(entity)) DrawCurvePath(painter, *dc.mapping, entity.GetCurve());
  const auto* list = dynamic_cast<CDisplayList*>(entity.GetDisplayCache());
  if (!list) return;
  const bool checker = t->style.IsEngravingFont() == 0 && dc.hatchSelectedTexts && dc.ShowsSelection(entity);
  if (checker) painter.BeginTextPath();
  const TextStyle* keep = dc.textStyle;
  dc.textStyle = &t->style;
  list->Draw(dc, &entity);
  dc.textStyle = keep;
  ResetTransform(dc);
  if (checker) FinishTextPath(entity, dc, t->style, 0);
}

// Divides by the very height MeasureText used, so the values are fractions of the character height
// and the font's size factor cancels out. The width is returned as 0.
TextMeasure GetFontAscentDescent(const std::string& face) {
  TextStyle format;
  format.font = face;
  const TextMeasure m = MeasureText(format, "");
  const double height = FontSizeFactor(face) * kMeasureHeight;
  return {0.0, m.ascent / height, m.descent / height};
}

// ------------------------------------------------------------ picking

bool TextHitTest(const CQvxCurve& entity, double x, double y, double radius) {
  // Written as a negated comparison so that a radius that is not a number is refused along with
  // zero and negative ones.
  if (!GetTextFields(entity) || !(radius > 0) || !Finite(x) || !Finite(y)) return false;
  const CRectD e = entity.GetExtents();
  const double w = std::fabs(e.right - e.left), h = std::fabs(e.top - e.bottom);
  const double longer = std::max(w, h);
  if (!Finite(longer)) return false;
  const double left = std::min(e.left, e.right), bottom = std::min(e.top, e.bottom);
  // A cheap test against the extents grown by the radius, which spares drawing the bitmap for
  // texts nowhere near the point.
  if (x + radius < left || x - radius > left + w || y + radius < bottom || y - radius > bottom + h) return false;

  // A text 100 long picked with radius 5 gets 10 * 100 / 5 = 200 pixels, or 2 per unit. With
  // radius 1 it would need 1000 and is held to 400.
  const double side = std::clamp(kInkPixelsPerRadius * longer / radius, static_cast<double>(kLeastInkSide),
                                 static_cast<double>(kMostInkSide));
  const double perUnit = longer > kTiny ? side / longer : side;
  const int bw = std::max(1, static_cast<int>(w * perUnit)), bh = std::max(1, static_cast<int>(h * perUnit));
  std::unique_ptr<Bitmap> bitmap = CreateBitmap(bw + 1, bh + 1);
  // Without a surface to ink, the outline rectangle stands in for the glyphs.
  if (!bitmap) return true;
  bitmap->GetPainter().FillRect(0, 0, bitmap->Width(), bitmap->Height(), 0xFFFFFF);

  CViewMapping mapping;
  mapping.scaleX = perUnit;
  mapping.scaleY = -perUnit;
  mapping.originX = left;
  // Puts the top of the extents at row 0 and the bottom at row bh, which is why the bitmap is one
  // pixel larger each way.
  mapping.originY = bottom + bh / perUnit;
  CDrawingContext dc;
  dc.painter = &bitmap->GetPainter();
  dc.mapping = &mapping;
  dc.overrideColour = 0;
  dc.hatchSelectedTexts = false;  // the ink of every glyph pixel
  dc.Begin();
  // Drawing can store a display list in the entity, as a path text does, so a copy is drawn and
  // the const original stays untouched.
  CQvxCurve copy;
  copy.CopyFrom(entity);
  DrawEntity(copy, dc);
  dc.End();

  const std::vector<uint8_t> pixels = bitmap->PixelBytes();
  // Rows hold 3 bytes per pixel, padded to a multiple of 4: a width of 401 takes 1203 bytes and is
  // padded to 1204.
  const int stride = (bitmap->Width() * 3 + 3) / 4 * 4;
  const int x0 = std::max(0, mapping.ToDeviceX(x - radius)), x1 = std::min(bitmap->Width() - 1, mapping.ToDeviceX(x + radius));
  // Device y grows downwards, so y + radius gives the first row. The window is clipped to the
  // bitmap and searched as a square, not a circle; one fully black pixel in it is a hit.
  const int y0 = std::max(0, mapping.ToDeviceY(y + radius)), y1 = std::min(bitmap->Height() - 1, mapping.ToDeviceY(y - radius));
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      const uint8_t* p = &pixels[static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 3];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) return true;
    }
  }
  return false;
}

}  // namespace display
