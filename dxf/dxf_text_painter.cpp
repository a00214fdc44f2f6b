/*
 * Draws single TEXT lines and wrapped MTEXT paragraphs through the painter's own font output.
 * DxfPaintText and DxfPaintMText both ask for the entity's colour first and stop if there is
 * nothing to draw, then turn the text height into a pixel size, select the font and hand each line
 * to DrawLine. The font must be selected before a line is wrapped or drawn, because both steps
 * measure with the painter's current font. DxfTextAnchorOf turns the alignment word into painter
 * alignment flags plus an offset in units of the measured text.
 */
#include "dxf/dxf_text_painter.h"

#include <cmath>
#include <numbers>

#include "dxf/dxf_mtext.h"
#include "platform/text.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr const char* kFace = "Times New Roman";
// Text heights are drawn half as large again: the face's em is smaller than the cap height asked for.
constexpr double kHeightFactor = 1.5;
// Style heights are points; the screen resolution they are converted with.
constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
// Texts smaller than this many pixels are not drawn.
constexpr int kMinFontPixels = 2;
// Successive MTEXT lines are this many text heights apart.
constexpr double kLineSpacing = 1.5;
constexpr double kNoDirection = 1e-6;
constexpr double kTenthsPerRadian = 572.9577951308232;

// Windows' MulDiv: a × b ÷ c rounded half away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The product is formed in double, so two large ints cannot overflow before the division. With
  // 10, 96 and 72 the value is 13.33 and the result 13.
  const double v = static_cast<double>(a) * b / c;
  return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

int Trunc(double v) {
  // NaN fails the comparison with itself and becomes 0. Other values are clamped before the cast,
  // because converting a double outside the int range is undefined.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The painter takes single Latin-1 bytes; the diameter sign is its 248.
std::string ForPainter(std::string_view utf8) {
  return platform::text::ToWindows1252(platform::text::ReplaceAll(std::string(utf8), "\u2300", "\u00F8"));
}

// The font height in pixels, 0 when the text is too small to draw.
int FontPixels(const DxfPaintContext& ctx, const DxfTextData& text, const DxfPlacement& placement) {
  const double s = DxfViewScale(ctx.view);
  // A height of 2.5 at 4 pixels per unit and scaleY 1 gives 2.5 × 4 × 1.5 = 15 pixels. A text
  // without a positive height takes its style's height instead: 12 points at a combined scale of 2
  // give 24, and 24 × 96 / 72 = 32 pixels.
  int pixels = Trunc(text.height * s * placement.scaleY * kHeightFactor);
  if (text.height <= 0)
    if (const DxfTextStyleRecord* style = DxfStoreTextStyleById(ctx.store, text.textStyleId))
      pixels = MulDiv(Trunc(placement.scaleY * style->height * s), kPixelsPerInch, kPointsPerInch);
  // A mirrored placement has a negative scaleY; only the size matters for the font.
  pixels = std::abs(pixels);
  return pixels < kMinFontPixels ? 0 : pixels;
}

struct DevicePointF {
  double x, y;
};

DevicePointF ToDeviceF(const DxfView& view, double x, double y) {
  const display::DevicePoint d = DxfToDevice(view, x, y);
  return {static_cast<double>(d.x), static_cast<double>(d.y)};
}

// Draws one line at its anchor: rho (radians) orients the alignment offset,
// escapement (tenths of a degree) the glyphs, stretch their width.
void DrawLine(DxfPaintContext& ctx, std::string_view line, DevicePointF anchor, const DxfTextAnchor& how, double rho,
              int escapement, double stretch) {
  display::Painter& painter = *ctx.painter;
  // The extent comes from the font selected last, and it is measured without rotation or stretch,
  // so the width is stretched here by hand.
  const display::TextExtent extent = painter.MeasureText(line);
  const double cx = extent.width * stretch, cy = extent.height;
  const double c = std::cos(rho), s = std::sin(rho);
  // Device y grows downwards, so moving up or along a rising baseline subtracts from y. With rho
  // 0, along -1, up 0.8 and an extent of 100 by 20, an anchor at (300, 200) moves to (200, 184).
  const double x = anchor.x + how.along * cx * c - how.up * cy * s;
  const double y = anchor.y - how.along * cx * s - how.up * cy * c;
  painter.SetTextAlign(how.h, how.v, false);
  if (escapement == 0 && stretch == 1.0) {
    painter.TextOut(Trunc(x), Trunc(y), line);
    return;
  }
  const double e = escapement / 10.0 * kDegree;
  const double ce = std::cos(e), se = std::sin(e);
  // The transform carries rotation, stretch and position together, so the text itself goes out at
  // the origin. Stretch multiplies just the baseline pair, leaving the glyph height alone. The
  // reset afterwards keeps the transform from moving whatever is drawn next.
  painter.SetWorldTransform(WorldTransform{ce * stretch, -se * stretch, se, ce, static_cast<double>(Trunc(x)),
                                           static_cast<double>(Trunc(y))});
  painter.TextOut(0, 0, line);
  painter.ResetWorldTransform();
}

}  // namespace

DxfTextAnchor DxfTextAnchorOf(uint16_t alignment) {
  using display::TextHAlign;
  using display::TextVAlign;
  // The whole words 1, 2 and 4 are tested before the split into bytes. Otherwise the bytes choose:
  // 0x0201 has high 2 and low 1, so it is centred, top aligned and raised by half the text height.
  // A word that fits neither form, such as 0, stays at the insertion point.
  const int low = alignment & 0xFF, high = alignment >> 8;
  const TextHAlign byLow[3] = {TextHAlign::Left, TextHAlign::Centre, TextHAlign::Right};
  switch (alignment) {
    case 1: return {true, TextHAlign::Centre, TextVAlign::Bottom, 0, -0.2};
    case 2: return {true, TextHAlign::Left, TextVAlign::Top, -1, 0.8};
    case 4: return {true, TextHAlign::Left, TextVAlign::Top, -0.5, 0.5};
    default: break;
  }
  if (high >= 1 && high <= 3 && low <= 2) {
    if (high == 1) return {true, byLow[low], TextVAlign::Bottom, 0, 0};
    if (high == 2) return {true, byLow[low], TextVAlign::Top, 0, 0.5};
    return {true, byLow[low], TextVAlign::Top, 0, 0.17};
  }
  return {false, TextHAlign::Left, TextVAlign::Bottom, 0, -0.2};
}

std::vector<std::string> DxfSplitWords(std::string_view text) {
  return platform::text::Split(text, ' ');
}

std::vector<std::string> DxfWrapParagraph(std::string_view paragraph, double boxWidth,
                                          const std::function<double(const std::string&)>& extent) {
  if (boxWidth == 0) return {std::string(paragraph)};
  std::vector<std::string> lines;
  std::string current;
  bool empty = true;
  for (const std::string& word : DxfSplitWords(paragraph)) {
    const std::string joined = empty ? word : current + " " + word;
    // The first word is taken without measuring, so a word wider than the box still gets a line
    // and no empty line precedes it.
    if (empty || extent(joined) <= boxWidth) {
      current = joined;
      empty = false;
    } else {
      lines.push_back(current);
      current = word;
    }
  }
  // The last line is still pending when the loop ends. An empty paragraph also arrives here and
  // yields one empty line, which keeps its place in the line spacing.
  lines.push_back(current);
  return lines;
}

void DxfPaintText(DxfPaintContext& ctx, const DxfEntityHeader& header, const DxfTextData& text,
                  const DxfPlacement& placement) {
  ColorRef colour = 0;
  if (!DxfPrepareEntityPen(ctx, header, colour)) return;
  const int pixels = FontPixels(ctx, text, placement);
  if (pixels == 0) return;
  display::Painter& painter = *ctx.painter;
  painter.SetFont(display::FontSpec{kFace, pixels});
  // TEXT rotations are degrees, so 30 from the placement and 15 from the text make 450 tenths.
  // MTEXT rotations are radians and are converted separately in DxfPaintMText.
  const int escapement = Trunc((placement.rotation + text.rotation) * 10);
  // The width factor stretches the face's own widths.
  const double stretch = text.widthFactor > 0 ? text.widthFactor : 1.0;
  const std::string line = ForPainter(DxfTranslateControlCodes(text.text));
  painter.SetTextColour(colour);

  const double r = placement.rotation * kDegree, c = std::cos(r), s = std::sin(r);
  auto place = [&](const DxfPoint3& p) {
    const double x = p.x * c - p.y * s, y = p.x * s + p.y * c;
    return ToDeviceF(ctx.view, placement.offsetX + placement.scaleX * x, placement.offsetY + placement.scaleY * y);
  };
  const DxfTextAnchor how = DxfTextAnchorOf(text.alignment);
  DrawLine(ctx, line, place(how.secondPoint ? text.alignPoint : text.insertion), how, text.rotation * kDegree,
           escapement, stretch);
}

void DxfPaintMText(DxfPaintContext& ctx, const DxfEntityHeader& header, const DxfTextData& text,
                   const DxfPlacement& placement) {
  ColorRef colour = 0;
  if (!DxfPrepareEntityPen(ctx, header, colour)) return;
  // When the rotation is practically zero, alignPoint is read as a direction vector: (0, 1) gives
  // a quarter turn. A zero vector leaves the text horizontal.
  double rho = text.rotation;
  if (std::fabs(rho) < kNoDirection &&
      (std::fabs(text.alignPoint.x) > kNoDirection || std::fabs(text.alignPoint.y) > kNoDirection))
    rho = std::atan2(text.alignPoint.y, text.alignPoint.x);
  const int pixels = FontPixels(ctx, text, placement);
  if (pixels == 0) return;
  display::Painter& painter = *ctx.painter;
  painter.SetFont(display::FontSpec{kFace, pixels});
  painter.SetTextColour(colour);
  const int escapement = Trunc(rho * kTenthsPerRadian);

  // For MTEXT widthFactor holds the box width in drawing units, not a stretch: 50 units at 4
  // pixels per unit make a box of 200 pixels. A box narrower than one pixel truncates to 0, which
  // turns wrapping off.
  const int boxWidth = Trunc(text.widthFactor * DxfViewScale(ctx.view) * placement.scaleX);
  std::vector<std::string> lines;
  for (const std::string& paragraph : DxfSplitMTextLines(DxfTranslateControlCodes(text.text))) {
    const std::string para = ForPainter(paragraph);
    if (boxWidth == 0) {
      lines.push_back(para);
      continue;
    }
    for (std::string& line : DxfWrapParagraph(para, boxWidth, [&](const std::string& s) {
           return static_cast<double>(painter.MeasureText(s).width);
         }))
      lines.push_back(std::move(line));
  }

  const DxfTextAnchor how = DxfTextAnchorOf(text.alignment);
  for (size_t k = 0; k < lines.size(); ++k) {
    const double down = static_cast<double>(k) * kLineSpacing * text.height;
    const double x = text.insertion.x + down * std::sin(rho), y = text.insertion.y - down * std::cos(rho);
    const DevicePointF anchor =
        ToDeviceF(ctx.view, placement.offsetX + placement.scaleX * x, placement.offsetY + placement.scaleY * y);
    DrawLine(ctx, lines[k], anchor, how, rho, escapement, 1.0);
  }
}
