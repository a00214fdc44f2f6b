#include "display/box_drawing.h"

#include <algorithm>
#include <cmath>

#include "display/display_services.h"
#include "display/entity_drawing.h"
#include "drawing/qvx_curve.h"

namespace display {

namespace {

// Angles below this draw without a world transform.
constexpr double kNoAngle = 1e-7;
// Boxes no larger than these (device pixels) draw only fill and outline.
constexpr int kSmallestRaster = 10;
constexpr int kSmallestRichText = 5;

bool NeedsTransform(double angle, const CMatrix2D& transform) {
  return std::fabs(angle) >= kNoAngle || !transform.IsIdentity();
}

}  // namespace

namespace {

// Box sides past this many device pixels from the origin are not drawn at
// their place: well inside the int range, so sums and margins stay in it.
constexpr double kLargestBoxDevice = 1 << 28;

// A box's device rectangle, in double: a huge or far-off box's sides lie past
// the int range the painter takes.
struct BoxRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool transformed = false;
  bool culled = false;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  // Whether every side can be handed to the painter as it is.
  bool Fits() const {
    return std::fabs(left) < kLargestBoxDevice && std::fabs(right) < kLargestBoxDevice &&
           std::fabs(top) < kLargestBoxDevice && std::fabs(bottom) < kLargestBoxDevice;
  }
  // The rectangle held to the drawable range, for fills that may be cut.
  geometry::DeviceRect Held() const {
    auto held = [](double v) { return static_cast<int>(std::clamp(v, -kLargestBoxDevice, kLargestBoxDevice)); };
    return {held(left), held(top), held(right), held(bottom)};
  }
};

// The box's device rectangle: about the origin under a world transform when
// it is turned or mapped, else at the device point of its centre. A box the
// view does not meet is culled.
BoxRect BeginBox(CQvxCurve& entity, CDrawingContext& dc, const CPoint2D& centre, double width, double height,
                 double angle, const CMatrix2D& transform) {
  BoxRect box;
  const CRectD extents = entity.GetExtents();
  if (dc.visibleRect && !dc.visibleRect->Intersects(extents.left, extents.top, extents.right, extents.bottom)) {
    box.culled = true;
    return box;
  }
  const double hx = dc.mapping->PixelsX(width / 2), hy = dc.mapping->PixelsY(height / 2);
  box.left = -hx;
  box.top = -hy;
  box.right = hx;
  box.bottom = hy;
  if (NeedsTransform(angle, transform)) {
    BeginEntityTransform(dc, angle, transform, centre);
    box.transformed = true;
    return box;
  }
  const CViewMapping& m = *dc.mapping;
  // As ToDevice rounds, without its clamping.
  const double cx = std::trunc((centre.x - m.originX) * m.scaleX + 0.49999);
  const double cy = std::trunc((centre.y - m.originY) * m.scaleY + 0.49999);
  box.left += cx;
  box.right += cx;
  box.top += cy;
  box.bottom += cy;
  if (!(box.right >= 0 && box.bottom >= 0 && box.left <= dc.GetPainter().Width() &&
        box.top <= dc.GetPainter().Height()))
    box.culled = true;
  return box;
}

}  // namespace

RichTextRenderer* GetRichTextRenderer() { return InstalledRichTextRenderer(); }

void BeginEntityTransform(CDrawingContext& dc, double angle, const CMatrix2D& transform, const CPoint2D& centre) {
  const CViewMapping& m = *dc.mapping;
  // Box pixels u become drawing offsets S^-1 u, turn by the angle, go
  // through the payload's transform and come back to pixels at the centre.
  const double sx = m.scaleX, sy = m.scaleY;
  const double c = std::cos(angle), s = std::sin(angle);
  const double a = transform.GetCoefficient(0, 0), b = transform.GetCoefficient(0, 1);
  const double d = transform.GetCoefficient(1, 0), e = transform.GetCoefficient(1, 1);
  double tx = 0, ty = 0;
  transform.TransformXY(tx, ty);
  // L R, with L the linear part (x' = a x + b y, y' = d x + e y).
  const double lr11 = a * c + b * s, lr12 = -a * s + b * c;
  const double lr21 = d * c + e * s, lr22 = -d * s + e * c;
  WorldTransform w{};
  w.eM11 = lr11;
  w.eM21 = lr12 * sx / sy;
  w.eM12 = lr21 * sy / sx;
  w.eM22 = lr22;
  w.eDx = (centre.x + tx - m.originX) * sx;
  w.eDy = (centre.y + ty - m.originY) * sy;
  dc.GetPainter().Save();
  dc.GetPainter().SetWorldTransform(w);
}

void EndEntityTransform(CDrawingContext& dc) { dc.GetPainter().Restore(); }

void DrawSelectionHatch(CDrawingContext& dc, int left, int top, int right, int bottom, int64_t colour) {
  ColorRef mark = 0x606060;
  if (colour >= 0) {
    const auto c = static_cast<ColorRef>(colour);
    mark = MakeRgb(RedOf(c) / 2, GreenOf(c) / 2, BlueOf(c) / 2);
  }
  dc.GetPainter().Save();
  dc.GetPainter().PatternInvertRect(left, top, right, bottom, mark);
  dc.GetPainter().Restore();
}

int BlitRaster(Painter& painter, const imaging::Image* picture, int left, int top, int right, int bottom) {
  if (!picture || !picture->IsValid()) return 0;
  PictureBlit blit{0, 0, picture->Width(), picture->Height(), left, top, right - left, bottom - top};
  painter.StretchPicture(*picture, blit, !picture->transparentColour, picture->transparentColour);
  return 1;
}

int DrawRaster(CQvxCurve& entity, CDrawingContext& dc) {
  CRasterData* r = entity.GetRaster();
  if (!r || !dc.painter || !dc.mapping) return 1;
  const BoxRect box = BeginBox(entity, dc, r->centre, r->width, r->height, r->angle, r->transform);
  if (box.culled) return 1;
  const geometry::DeviceRect held = box.Held();
  int blitted = 0;
  if (box.Fits() && (box.Width() > kSmallestRaster || box.Height() > kSmallestRaster))
    blitted = BlitRaster(dc.GetPainter(), r->picture.get(), held.left, held.top, held.right, held.bottom);
  if (dc.ShowsSelection(entity)) DrawSelectionHatch(dc, held.left, held.top, held.right, held.bottom, -1);
  if (box.transformed) EndEntityTransform(dc);
  if (blitted && !dc.ShowsSelection(entity) && r->HasPicture()) return 1;
  DrawCurvePath(dc.GetPainter(), *dc.mapping, entity.GetCurve());
  return 1;
}

CRichTextRendering* UpdateRichTextMetafile(CRichTextData& box, CDrawingContext& dc) {
  const double a = dc.ToMillimetres(box.width / box.textScale), b = dc.ToMillimetres(box.height / box.textScale);
  // No number or past the drawable range lays out nothing.
  auto size = [](double v) { return std::fabs(v) < kLargestBoxDevice ? static_cast<int>(std::trunc(v)) : 0; };
  const int wa = size(a), hb = size(b);
  if (!box.rtf.empty() && box.metafile.value && wa == box.metafileWidth && hb == box.metafileHeight)
    return box.metafile.value.get();
  box.metafile.value.reset();
  RichTextRenderer* renderer = GetRichTextRenderer();
  if (box.rtf.empty() || !renderer) return nullptr;
  box.metafileWidth = wa;
  box.metafileHeight = hb;
  box.metafile.value = renderer->Render(box.rtf, wa, hb);
  return box.metafile.value.get();
}

int DrawRichText(CQvxCurve& entity, CDrawingContext& dc) {
  CRichTextData* r = entity.GetRichText();
  if (!r || !dc.painter || !dc.mapping) return 1;
  const BoxRect box = BeginBox(entity, dc, r->centre, r->width, r->height, r->angle, r->transform);
  if (box.culled) return 1;
  const geometry::DeviceRect held = box.Held();
  Painter& painter = dc.GetPainter();
  if (r->opaque != 0) painter.FillRect(held.left, held.top, held.right, held.bottom, 0xFFFFFF);
  bool drawn = false;
  const double w = box.Width(), h = box.Height();
  if (box.Fits() && (w > kSmallestRichText || h > kSmallestRichText)) {
    drawn = true;
    CRichTextRendering* rendering = UpdateRichTextMetafile(*r, dc);
    const double mx = std::trunc(w * r->margin * 0.01), my = std::trunc(h * r->margin * 0.01);
    const BoxRect inner{box.left + mx, box.top + my, box.right - mx, box.bottom - my};
    if (rendering && inner.Fits())
      GetRichTextRenderer()->Play(*rendering, painter, static_cast<int>(inner.left), static_cast<int>(inner.top),
                                  static_cast<int>(inner.right), static_cast<int>(inner.bottom));
  }
  if (dc.ShowsSelection(entity)) DrawSelectionHatch(dc, held.left, held.top, held.right, held.bottom, -1);
  if (box.transformed) EndEntityTransform(dc);
  if (drawn && !dc.ShowsSelection(entity)) return 1;
  DrawCurvePath(painter, *dc.mapping, entity.GetCurve());
  return 1;
}

}  // namespace display
