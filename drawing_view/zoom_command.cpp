// The states of the ZOOM command: a window from a click, a factor, All,
// Previous, a centre and height, and the dynamic box.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "drawing_view/drawing_commands.h"
#include "platform/string_table.h"

namespace drawing_view {

namespace tid = platform::text_id;

namespace {
// Zoom factors typed smaller than this are taken as this.
constexpr double kLeastTypedZoom = 0.001;
// The dynamic box shrinks by this share of its size on each side until it fits.
constexpr double kBoxShrink = 0.1;
constexpr int kMostBoxShrinks = 1000;
constexpr int kCursorMoveBox = 350, kCursorSizeBox = 351;

CRectD Around(const CPoint2D& c, double width, double height) {
  CRectD r;
  r.Set(c.x - width / 2, c.y - height / 2, c.x + width / 2, c.y + height / 2);
  return r;
}
}  // namespace

CRectD CDrawingCommands::DynamicZoomBox() const {
  return Around(zoomBoxCentre, zoomBoxWidth, zoomBoxWidth * zoomBoxAspect);
}

void CDrawingCommands::DynamicZoomMove(const CPoint2D& cursor) {
  if (state == 211) zoomBoxCentre = cursor;
  if (state == 212) zoomBoxWidth = std::max(2.0 * (cursor.x - zoomBoxCentre.x), drawingTolerance);
}

void CDrawingCommands::StartDynamicZoom() {
  Zooming().SetZoomCursor(kCursorSizeBox);
  dynamicZoomStart = Zooming().VisibleRect();
  CRectD box = dynamicZoomStart;
  zoomBoxAspect = box.Width() > 0.0 ? box.Height() / box.Width() : 1.0;
  Zooming().ZoomExtents();
  const CRectD all = Zooming().VisibleRect();
  for (int i = 0; i < kMostBoxShrinks && (box.Width() > all.Width() || box.Height() > all.Height()); ++i)
    box.Inflate(-box.Width() * kBoxShrink, -box.Height() * kBoxShrink);
  zoomBoxCentre = box.Center();
  zoomBoxWidth = box.Width();
  BeginCommandStep(211, tid::kDynamicZoomPrompt);
  Zooming().MovePointerTo(zoomBoxCentre);
}

bool CDrawingCommands::HandleZoomPoint(const CPoint2D& p) {
  switch (state) {
    case 208:
      // The click is the first corner of a zoom window, as in Zoom Window.
      commandCode = kCodeZoomWindow;
      state = 1;
      return HandleStatePoint(p);
    case 209:
      zoomCentre = p;
      BeginCommandStepValues(210, tid::kZoomHeightPrompt, {Zooming().VisibleRect().Height()});
      return true;
    case 211:
      Zooming().SetZoomCursor(kCursorMoveBox);
      BeginCommandStep(212, tid::kDynamicZoomPrompt);
      Zooming().MovePointerTo(CPoint2D(zoomBoxCentre.x + zoomBoxWidth / 2, zoomBoxCentre.y));
      return true;
    case 212:
      Zooming().SetZoomCursor(kCursorSizeBox);
      BeginCommandStep(211, tid::kDynamicZoomPrompt);
      Zooming().MovePointerTo(zoomBoxCentre);
      return true;
    default:
      return false;
  }
}

bool CDrawingCommands::HandleZoomWord(const std::string& word) {
  switch (state) {
    case 208: {
      if (word == "A" || word == "P") {
        if (word == "A")
          Zooming().ZoomExtents();
        else
          Zooming().ZoomPrevious();
        EndCommand(false, false, false, true);
        return true;
      }
      if (word == "C") return BeginCommandStep(209, tid::kZoomCentrePrompt);
      // A typed point is a window corner, as a click is.
      if (IsTypedPoint(word)) return false;
      if (word == "D") {
        StartDynamicZoom();
        return true;
      }
      double factor = 1.0;
      // Enter zooms by 1; a word that is no number ("E" would read as
      // 2.718) and a number that is not finite are told, and asked again.
      const bool constant = word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]));
      // A factor of 0 would show nothing at all.
      if (!word.empty() && (constant || !ParseNumber(word, factor) || factor == 0.0)) {
        WriteMessage(platform::FormatText(tid::kZoomFactorRefused, word));
        FinishInput();
        return true;
      }
      Zooming().ZoomByFactor(std::max(std::fabs(factor), kLeastTypedZoom));
      EndCommand(false, false, false, true);
      return true;
    }
    case 210: {
      const CRectD visible = Zooming().VisibleRect();
      double height = visible.Height();
      // A height that is no number, or none above zero, keeps the one shown.
      if (!ParseNumber(word, height) || !std::isfinite(height) || height <= 0.0) height = visible.Height();
      const double ratio = visible.Height() > 0.0 ? height / visible.Height() : 1.0;
      if (ratio > 1.0) Zooming().ZoomByFactor(1.0 / ratio);
      Zooming().ZoomToRect(Around(zoomCentre, visible.Width() * ratio, height));
      EndCommand(false, false, false, true);
      return true;
    }
    case 211:
    case 212:
      Zooming().SetZoomCursor(0);
      Zooming().ZoomToRect(DynamicZoomBox());
      EndCommand(false, true, true, true);
      return true;
    default:
      return false;
  }
}

}  // namespace drawing_view
