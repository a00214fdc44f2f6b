#pragma once
// Single-line texts (kind 13), attributes (kind 26) and the text fields the
// dimensions share: special codes, measuring, the outline rectangle and
// alignment point, drawing through a drawing context and the ink test of a
// pick. The box computation is plain so that dimension texts can use it.

#include <cstdint>
#include <string>
#include <string_view>

#include "display/painter.h"
#include "drawing/text_fields.h"
#include "geometry/point2d.h"
#include "styles/text_style.h"

class CQvxCurve;
class FontMetrics;

namespace display {

class CDrawingContext;

// Alignment codes 0 to 15 (the stored values).
enum class TextAlignment : int32_t {
  Align = 0,  // height fitted to the width
  Fit = 1,    // width factor fitted to the width
  Left = 2,
  Centre = 3,
  Middle = 4,  // centred on 0.4 of the ascent
  Right = 5,
  Spread = 6,  // characters spaced to the width
  TopLeft = 7,
  TopCentre = 8,
  TopRight = 9,
  MiddleLeft = 10,
  MiddleCentre = 11,
  MiddleRight = 12,
  BottomLeft = 13,
  BottomCentre = 14,
  BottomRight = 15,
};
inline constexpr int kTextAlignmentCount = 16;
constexpr bool IsValidTextAlignment(int code) { return code >= 0 && code < kTextAlignmentCount; }

// Texts are UTF-8 in memory; the special codes give these.
inline constexpr std::string_view kDegreeSign = "\u00B0";
inline constexpr std::string_view kPlusMinusSign = "\u00B1";
inline constexpr std::string_view kDiameterSign = "\u00D8";
// Toggles underlining where it stands; stays in the text.
inline constexpr std::string_view kUnderlineCode = "%%u";

// Replaces the special codes in place, each code over the whole text in turn:
// %%d %%D (degree), %%p %%P (plus-minus), %%c %%C (diameter), %%% (percent),
// %%U (to %%u).
void NormalizeTextCodes(std::string& text);
bool HasUnderlineCodes(std::string_view text);
std::string WithoutUnderlineCodes(std::string_view text);

// A text measured in a font of character height 100 (times the face's size
// factor): the extent along the baseline and the font's ascent and descent.
struct TextMeasure {
  double width = 0.0;
  double ascent = 0.0;
  double descent = 0.0;
};

// The font engine's measuring; the Qt backend installs one at start-up.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // face and fontStyle as in TextStyle; characterHeight in pixels.
  virtual TextMeasure Measure(const std::string& face, int fontStyle, double characterHeight,
                              std::string_view text) = 0;
};
// The measurer of the installed services (display/display_services.h), or null.
TextMeasurer* GetTextMeasurer();

// The program's font metrics (size factor per face); 1 without them.
void SetProgramFontMetrics(FontMetrics* metrics);
double FontSizeFactor(const std::string& face);

// CAD settings texts read.
struct TextSettings {
  double defaultHeight = 10.0;  // "AltezzaTestoDefault"
};
TextSettings& GetTextSettings();

// The character height texts are measured at (times the face's size factor).
inline constexpr double kTextMeasureHeight = 100.0;

// The format's text without underline codes, at character height 100 times
// the size factor. Without a measurer, a plain estimate (0.6 of the height a
// character) keeps the geometry finite.
TextMeasure MeasureText(const TextStyle& format, std::string_view text);

// The outline rectangle and anchor of a text: the rectangle from corner
// along u = (cos angle, sin angle) by width and along v by height (both
// negative when backwards or upside down).
struct TextBox {
  CPoint2D corner;
  CPoint2D anchor;
  double width = 0.0;
  double height = 0.0;
};
// ascent and descent are ratios of the text height.
TextBox ComputeTextBox(const CPoint2D& insertion, double angle, double width, double height, int alignment,
                       double ascent, double descent, bool backwards, bool upsideDown, bool underlined);

// Fitting by the alignment code: 0 the height, 1 the width factor, 6
// nothing, others the width. extent is the measured width at height 100.
void FitText(int alignment, double extent, double& height, float& widthFactor, double& width);

using drawing::GetTextFields;
using drawing::TextFields;

// Makes the entity a kind-13 text. False (entity unchanged) for an
// alignment outside 0..15 or values that are not finite; a height below
// 1e-7 takes the default height.
bool MakeText(CQvxCurve& entity, std::string_view text, const CPoint2D& insertion, double angle, double width,
              double height, int alignment, const TextStyle& style);
// Kinds 13 and 26: normalises and replaces the text, then the geometry.
bool SetText(CQvxCurve& entity, std::string_view text);
std::string GetText(const CQvxCurve& entity);
bool HasTextFormat(const CQvxCurve& entity);
// Null for kinds without one (and dimensions until they hold their style).
TextStyle* GetTextFormat(const CQvxCurve& entity);
std::string GetTextStyleName(const CQvxCurve& entity);
// False (entity unchanged) for kinds without a format. A height below 1e-7
// keeps the previous one.
bool ApplyTextFormat(CQvxCurve& entity, const TextStyle& format);
// Kinds 13 and 26: re-measures and fits by the alignment code, unmoved.
bool RefitText(CQvxCurve& entity);
// Kinds 13 and 26: fitting, then the outline rectangle and alignment point.
bool UpdateTextGeometry(CQvxCurve& entity);

// Through the context: the cached text font (false when its pixel height
// would exceed 10000), the underline of that font, and the world transform
// a rotated, slanted, stretched or mirrored text is drawn through.
bool SelectTextFont(CDrawingContext& dc, const TextStyle& format);
void SetFontUnderline(CDrawingContext& dc, bool on);
void SetTextTransform(CDrawingContext& dc, double x, double y, double angle);
void ResetTransform(CDrawingContext& dc);
// Cut at each %%u, the first piece at the anchor, the others from the pen
// position; each code flips the underline, which ends off.
void TextOutWithUnderlines(CDrawingContext& dc, int x, int y, std::string_view text);

// Kinds 13 and 26.
void DrawText(CQvxCurve& entity, CDrawingContext& dc);

// Path texts (kind 14). The path is copied from the source: a line, arc,
// polyline, region or text as it is, a circle as two half circles, splines,
// ellipses and smart shapes flattened; false for other kinds. Underline
// codes are dropped.
bool MakePathText(CQvxCurve& entity, std::string_view text, double height, int alignment, const TextStyle& style,
                  const CQvxCurve& source);
// The width used along the path and the baseline offset.
bool LayoutTextOnPath(CQvxCurve& entity);
// The characters placed along the path into the entity's display list.
bool BuildTextOnPath(CQvxCurve& entity);
void DrawTextOnPath(CQvxCurve& entity, CDrawingContext& dc);
// One character of a display list at (x, y) turned by angle, through the
// context's text style; nothing without one.
void DrawCharacter(CDrawingContext& dc, char32_t code, double x, double y, double angle);
// Ascent and descent of a face as ratios of the character height.
TextMeasure GetFontAscentDescent(const std::string& face);

// Whether glyph ink lies within the pick square x +- radius, y +- radius.
bool TextHitTest(const CQvxCurve& entity, double x, double y, double radius);

}  // namespace display
