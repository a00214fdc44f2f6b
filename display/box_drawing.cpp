#include "display/box_drawing.h"

#include <cmath>
#include <cstdlib>

#include "display/entity_drawing.h"
#include "drawing/qvx_curve.h"

namespace display {

namespace {

// Angles below this draw without a world transform.
constexpr double kNoAngle = 1e-7;
// Boxes no larger than these (device pixels) draw only fill and outline.
constexpr int kSmallestRaster = 10;
constexpr int kSmallestRichText = 5;

RichTextRenderer*& Renderer() {
  static RichTextRenderer* renderer = nullptr;
  return renderer;
}

bool NeedsTransform(double angle, const CMatrix2D& transform) {
  return std::fabs(angle) >= kNoAngle || !transform.IsIdentity();
}

}  // namespace

namespace {

// The box's device rectangle: about the origin under a world transform when
// it is turned or mapped (true), else at the device point of its centre.
bool BeginBox(CDrawingContext& dc, const CPoint2D& centre, double width, double height, double angle,
              const CMatrix2D& transform, int& left, int& top, int& right, int& bottom) {
  const int hx = std::abs(dc.mapping->LengthToDeviceX(width / 2));
  const int hy = std::abs(dc.mapping->LengthToDeviceY(height / 2));
  left = -hx;
  top = -hy;
  right = hx;
  bottom = hy;
  if (NeedsTransform(angle, transform)) {
    BeginEntityTransform(dc, angle, transform, centre);
    return true;
  }
  const DevicePoint c = dc.ToDevice(centre.x, centre.y);
  left += c.x;
  right += c.x;
  top += c.y;
  bottom += c.y;
  return false;
}

}  // namespace

RichTextRenderer* GetRichTextRenderer() { return Renderer(); }

RichTextRenderer* SetRichTextRenderer(RichTextRenderer* renderer) {
  RichTextRenderer* before = Renderer();
  Renderer() = renderer;
  return before;
}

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
  int left, top, right, bottom;
  const bool transformed = BeginBox(dc, r->centre, r->width, r->height, r->angle, r->transform, left, top, right, bottom);
  int blitted = 0;
  if (right - left > kSmallestRaster || bottom - top > kSmallestRaster)
    blitted = BlitRaster(dc.GetPainter(), r->picture.get(), left, top, right, bottom);
  if (dc.ShowsSelection(entity)) DrawSelectionHatch(dc, left, top, right, bottom, -1);
  if (transformed) EndEntityTransform(dc);
  if (blitted && !dc.ShowsSelection(entity) && r->HasPicture()) return 1;
  DrawCurvePath(dc.GetPainter(), *dc.mapping, entity.GetCurve());
  return 1;
}

CRichTextRendering* UpdateRichTextMetafile(CRichTextData& box, CDrawingContext& dc) {
  const double a = dc.ToMillimetres(box.width / box.textScale), b = dc.ToMillimetres(box.height / box.textScale);
  const int wa = static_cast<int>(std::trunc(a)), hb = static_cast<int>(std::trunc(b));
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
  int left, top, right, bottom;
  const bool transformed = BeginBox(dc, r->centre, r->width, r->height, r->angle, r->transform, left, top, right, bottom);
  Painter& painter = dc.GetPainter();
  if (r->opaque != 0) painter.FillRect(left, top, right, bottom, 0xFFFFFF);
  bool drawn = false;
  const int w = right - left, h = bottom - top;
  if (w > kSmallestRichText || h > kSmallestRichText) {
    drawn = true;
    CRichTextRendering* rendering = UpdateRichTextMetafile(*r, dc);
    const int mx = static_cast<int>(std::trunc(w * r->margin * 0.01));
    const int my = static_cast<int>(std::trunc(h * r->margin * 0.01));
    if (rendering)
      GetRichTextRenderer()->Play(*rendering, painter, left + mx, top + my, right - mx, bottom - my);
  }
  if (dc.ShowsSelection(entity)) DrawSelectionHatch(dc, left, top, right, bottom, -1);
  if (transformed) EndEntityTransform(dc);
  if (drawn && !dc.ShowsSelection(entity)) return 1;
  DrawCurvePath(painter, *dc.mapping, entity.GetCurve());
  return 1;
}

}  // namespace display
