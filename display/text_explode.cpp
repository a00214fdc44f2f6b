/*
 * Turns a text entity into the outline curves of its glyphs and appends them to a target list. A
 * single-line text is first rebuilt as a path text along a straight segment, so both kinds share
 * one route: the character positions come from the entity's display list, the shapes from the
 * glyph source. Each glyph is loaded in font units, scaled and placed by a matrix, then added as
 * filled regions. Engraving fonts instead collect loose strokes from the whole text, which are
 * cleaned up together at the end.
 */
#include "display/text_explode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "display/display_list.h"
#include "display/text_entity.h"
#include "drawing/block_reference.h"
#include "drawing/entity_explode.h"
#include "drawing/entity_map_transform.h"
#include "drawing/outline_cleanup.h"
#include "drawing/qvx_curves.h"
#include "geometry/matrix2d.h"

using drawing::kKindCurveText;
using drawing::kKindText;

namespace display {

namespace {

// Glyphs are read at this many font units of height: integer outline
// coordinates then hold three digits of the character.
constexpr int kGlyphHeight = 1000;
constexpr double kTiny = 1e-7;

// fontStyle combines two switches: 1 is heavy, 2 is italic, 3 is both.
FontSpec GlyphFont(const TextStyle& style) {
  FontSpec font;
  font.face = style.font;
  font.height = kGlyphHeight;
  font.weight = (style.fontStyle == 1 || style.fontStyle == 3) ? 900 : 0;
  font.italic = style.fontStyle == 2 || style.fontStyle == 3;
  return font;
}

// The character's contours as closed polylines in glyph units.
bool LoadGlyph(GlyphOutlineSource& source, const FontSpec& font, char32_t code, CQvxCurves& into) {
  Glyph glyph;
  glyph.scale = 1.0;
  if (!glyph.LoadChar(code, source, &font)) return false;
  glyph.AppendContours(into, 0.0, 0.0);
  return true;
}

// Height of the character's ink in glyph units. Taking both extents edges into min and max makes
// the result independent of which way y runs. A glyph that fails to load or has no contours gives
// 0, which callers must not divide by.
double GlyphHeight(GlyphOutlineSource& source, const FontSpec& font, char32_t code) {
  CQvxCurves contours(CQvxCurves::ChildTag{});
  if (!LoadGlyph(source, font, code, contours)) return 0.0;
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (int i = 0; i < contours.GetCount(); ++i) {
    CQvxCurve* c = contours.GetAt(i);
    c->UpdateBounds();
    const CRectD e = c->GetExtents();
    low = std::min({low, e.top, e.bottom});
    high = std::max({high, e.top, e.bottom});
  }
  return high > low ? high - low : 0.0;
}

// Reads stored extents, so the contours need UpdateBounds first. The result is never negative,
// since the search starts at 0.
double RightEdge(const CQvxCurves& contours) {
  double right = 0.0;
  for (int i = 0; i < contours.GetCount(); ++i) {
    const CRectD e = contours.GetAt(i)->GetExtents();
    right = std::max({right, e.left, e.right});
  }
  return right;
}

// A single-line text as the same text along its base segment.
bool ToPathText(const CQvxCurve& text, CQvxCurve& pathText) {
  const TextFields f = GetTextFields(text);
  if (!f) return false;
  const CPoint2D p = *f.insertion;
  const double w = *f.width;
  const CPoint2D d(std::cos(*f.angle), std::sin(*f.angle));
  const int code = *f.alignCode;
  // The segment is placed so that the insertion point falls at its start, middle or end. With
  // insertion (100, 0), angle 0 and width 40, a left text runs from 100 to 140, a right one from
  // 60 to 100, and a centred one from 60 to 140, twice the width, to keep 100 in the middle.
  CPoint2D from = p, to(p.x + w * d.x, p.y + w * d.y);
  if (code == 3 || code == 4 || code == 8 || code == 11 || code == 14) {
    from = CPoint2D(p.x - w * d.x, p.y - w * d.y);
  } else if (code == 5 || code == 9 || code == 12 || code == 15) {
    from = CPoint2D(p.x - w * d.x, p.y - w * d.y);
    to = p;
  }
  CQvxCurve base;
  if (!base.MakeSegment(from, to, drawing::kKindLine)) return false;
  // The segment already carries the horizontal placement, so left, centre and right (2, 3, 5) all
  // become 3; codes from 6 up pass unchanged.
  static constexpr int kMapped[6] = {0, 1, 3, 3, 4, 3};
  const int alignment = code >= 0 && code < 6 ? kMapped[code] : code;
  if (!MakePathText(pathText, *f.text, f.format->height, alignment, *f.format, base)) return false;
  pathText.SetColor(text.GetColor());
  pathText.SetLayer(text.GetLayer());
  return true;
}

// Outer contours become regions and take the counters they enclose. Fonts
// disagree on which way their outer contours turn, so the largest contour
// of the character tells.
void AddRegions(CQvxCurves& contours, CQvxCurves& target, const CQvxCurve& text) {
  struct Item {
    CQvxCurve* curve;
    double area;
  };
  std::vector<Item> items;
  double largest = 0.0, outerSign = 1.0;
  for (int i = 0; i < contours.GetCount(); ++i) {
    CQvxCurve* c = contours.GetAt(i);
    const double a = drawing::GetCurveArea(c->GetCurve(), false);
    // Contours without area enclose nothing and would have no usable turning sign.
    if (std::fabs(a) < kTiny) continue;
    items.push_back({c, a});
    if (std::fabs(a) > largest) {
      largest = std::fabs(a);
      outerSign = a > 0 ? 1.0 : -1.0;
    }
  }
  std::vector<Item> outers, holes;
  // With areas -500 and 120 the sign is -1, so -500 counts as outer and 120 as a hole.
  for (const Item& it : items) (it.area * outerSign > 0 ? outers : holes).push_back(it);
  const auto byArea = [](const Item& a, const Item& b) { return std::fabs(a.area) < std::fabs(b.area); };
  std::sort(outers.begin(), outers.end(), byArea);
  std::sort(holes.begin(), holes.end(), byArea);
  // Smallest outers go first, so a counter goes to the tightest region that accepts it. It is then
  // erased from the list and cannot be added to a second region.
  for (const Item& outer : outers) {
    CQvxCurve& region = *target.GetAt(target.AddNew());
    region.SetLayer(text.GetLayer());
    region.SetColor(text.GetColor());
    if (!region.MakeRegion(*outer.curve, false, false, 0)) {
      target.RemoveLast();
      continue;
    }
    region.SetRegionFillColor(text.GetColor());
    for (auto h = holes.begin(); h != holes.end();) {
      if (region.CanAddRegionLoop(*h->curve) && region.AddRegionLoop(*h->curve, false, false, 0)) {
        h = holes.erase(h);
      } else {
        ++h;
      }
    }
    region.UpdateBounds();
  }
}

}  // namespace

// Returns true only if at least one curve was appended; curves already in target stay untouched.
bool ExplodeTextToOutlines(const CQvxCurve& text, CQvxCurves& target, GlyphOutlineSource& source) {
  if (text.GetKind() == kKindText) {
    CQvxCurve pathText;
    return ToPathText(text, pathText) && ExplodeTextToOutlines(pathText, target, source);
  }
  if (text.GetKind() != kKindCurveText) return false;
  // Laying out the text stores a display list in the entity, so even a const text may gain a cache
  // here. An existing display list is used as it is.
  CQvxCurve& laid = const_cast<CQvxCurve&>(text);
  if (!dynamic_cast<CDisplayList*>(laid.GetDisplayCache()) && !BuildTextOnPath(laid)) return false;
  const auto* list = dynamic_cast<CDisplayList*>(laid.GetDisplayCache());
  const TextFields f = GetTextFields(text);
  if (!list || !f) return false;
  const TextStyle& style = *f.format;
  const FontSpec font = GlyphFont(style);
  const double lowP = GlyphHeight(source, font, 'p');
  if (!(lowP > kTiny)) return false;
  // The text height is matched to the ink height of 'p'. If 'p' measures 700 units and the height
  // is 3.5, G is 0.005, and a 'P' of 720 units gives a capHeight of 3.6.
  const double G = style.height / lowP;
  const double capHeight = G * GlyphHeight(source, font, 'P');
  const int code = *f.alignCode;
  // Top alignments (7 to 9) hang the glyph from its capital height; the others hold it at the
  // baseline.
  const double oy = code >= 7 && code <= 9 ? capHeight : 0.0;
  const int engraving = style.IsEngravingFont();
  const double widthFactor = std::fabs(style.widthFactor - 1.0) > kTiny ? style.widthFactor : 1.0;

  CQvxCurves strokes(CQvxCurves::ChildTag{});
  CQvxCurves& into = engraving ? strokes : target;
  const int first = target.GetCount();
  for (int i = 0; i < list->GetCount(); ++i) {
    const DisplayPrimitive& p = list->GetAt(i);
    if (p.Type() != PrimitiveType::FirstCharacter) continue;
    CQvxCurves contours(CQvxCurves::ChildTag{});
    if (!LoadGlyph(source, font, p.Code(), contours) || contours.GetCount() == 0) continue;
    for (int k = 0; k < contours.GetCount(); ++k) contours.GetAt(k)->UpdateBounds();
    // Half the scaled right edge, in drawing units; (ox, oy) is the glyph point that lands on the
    // layout position.
    const double ox = G * widthFactor * RightEdge(contours) / 2;
    const double x = list->OriginX() + p.x1, y = list->OriginY() + p.y1;
    CMatrix2D m;
    // Scaling must come first, because ox and oy are already scaled. Mirroring, slanting and
    // rotation then keep (ox, oy) fixed, so the final translation brings exactly that point to (x,
    // y).
    m.ScaleAbout(CPoint2D(0, 0), G * widthFactor, G);
    if (style.backwards) m.MirrorAbout(CPoint2D(ox, 0), CPoint2D(ox, 1));
    if (style.upsideDown) m.MirrorAbout(CPoint2D(0, oy), CPoint2D(1, oy));
    if (std::fabs(style.obliqueAngle) > kTiny) m.ShearX(oy, style.upsideDown ? style.obliqueAngle : -style.obliqueAngle);
    if (std::fabs(p.v) > kTiny) m.RotateAbout(CPoint2D(ox, oy), p.v);
    // The path layout already puts each character's centre at its position
    // (in reverse order for backwards texts), so no further shift here.
    m.Translate(x - ox, y - oy);
    for (int k = 0; k < contours.GetCount(); ++k) {
      CQvxCurve* c = contours.GetAt(k);
      drawing::TransformEntity(*c, m);
      c->SetLayer(text.GetLayer());
      c->SetColor(text.GetColor());
    }
    if (engraving) {
      for (int k = 0; k < contours.GetCount(); ++k) into.AddCopy(*contours.GetAt(k), nullptr, -999);
    } else {
      AddRegions(contours, target, text);
    }
  }
  if (engraving) {
    if (engraving == 1) {
      drawing::CleanEngravingOutlines(strokes, target);
    } else {
      drawing::OpenByOrientation(strokes, target, style.IsMirrored() ? 1 : 0);
    }
    // Outlines the clean-up leaves alone keep their shape rather than vanish.
    for (int i = 0; i < strokes.GetCount(); ++i)
      if (!strokes.GetAt(i)->IsErased()) target.AddCopy(*strokes.GetAt(i), nullptr, -999);
    // Starts at first so that only the curves added by this call take the text's layer and colour.
    for (int i = first; i < target.GetCount(); ++i) {
      target.GetAt(i)->SetLayer(text.GetLayer());
      target.GetAt(i)->SetColor(text.GetColor());
    }
  }
  return target.GetCount() > first;
}

// The returned function keeps a reference to source, which must outlive it.
drawing::TextExploder TextExploderOver(GlyphOutlineSource& source) {
  return [&source](const CQvxCurve& text, CQvxCurves& target) { return ExplodeTextToOutlines(text, target, source); };
}

}  // namespace display
