// ZOOM: a window from a click, a factor, All, Previous, a centre and
// height, and the dynamic box.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "drawing_view/core_commands.h"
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

ZoomCommand::ZoomCommand() : SteppedCommand("ZOOM", {}, kCodeZoom, kFirstState, true) {}

void ZoomCommand::Start(CDrawingCommands& c) { Ask(c, ZoomStep::Option, platform::LoadText(tid::kZoomPrompt)); }

CRectD ZoomCommand::DynamicZoomBox() const { return Around(boxCentre_, boxWidth_, boxWidth_ * boxAspect_); }

void ZoomCommand::DynamicZoomMove(const CDrawingCommands& c, const CPoint2D& cursor) {
  if (CurrentStep() == ZoomStep::MoveBox) boxCentre_ = cursor;
  if (CurrentStep() == ZoomStep::SizeBox) boxWidth_ = std::max(2.0 * (cursor.x - boxCentre_.x), c.drawingTolerance);
}

std::optional<CursorLook> ZoomCommand::OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                                display::SmartTrackList& tracking) {
  (void)tracking;
  if (CurrentStep() != ZoomStep::MoveBox && CurrentStep() != ZoomStep::SizeBox) return std::nullopt;
  DynamicZoomMove(c, cursor);
  const CRectD box = DynamicZoomBox();
  CursorLook look;
  look.shape = CursorLook::Shape::Outline;
  look.vertices = {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
  return look;
}

void ZoomCommand::StartDynamicZoom(CDrawingCommands& c) {
  ZoomHost& host = c.Zooming();
  host.SetZoomCursor(kCursorSizeBox);
  dynamicStart_ = host.VisibleRect();
  CRectD box = dynamicStart_;
  boxAspect_ = box.Width() > 0.0 ? box.Height() / box.Width() : 1.0;
  host.ZoomExtents();
  const CRectD all = host.VisibleRect();
  for (int i = 0; i < kMostBoxShrinks && (box.Width() > all.Width() || box.Height() > all.Height()); ++i)
    box.Inflate(-box.Width() * kBoxShrink, -box.Height() * kBoxShrink);
  boxCentre_ = box.Center();
  boxWidth_ = box.Width();
  Ask(c, ZoomStep::MoveBox, platform::LoadText(tid::kDynamicZoomPrompt));
  host.MovePointerTo(boxCentre_);
}

void ZoomCommand::OnCancel(CDrawingCommands& c) {
  if (CurrentStep() != ZoomStep::MoveBox && CurrentStep() != ZoomStep::SizeBox) return;
  c.Zooming().SetZoomCursor(0);
  c.Zooming().ZoomToRect(dynamicStart_);
}

bool ZoomCommand::OnPoint(CDrawingCommands& c, const CPoint2D& p) {
  ZoomHost& host = c.Zooming();
  switch (CurrentStep()) {
    case ZoomStep::Option:
      // The click is the first corner of a zoom window, as in Zoom Window.
      c.BeginZoomWindowAt(p);
      return true;
    case ZoomStep::Centre:
      centre_ = p;
      return Ask(c, ZoomStep::Height,
                 CDrawingCommands::FormatTextValues(tid::kZoomHeightPrompt, {host.VisibleRect().Height()}));
    case ZoomStep::MoveBox:
      host.SetZoomCursor(kCursorMoveBox);
      Ask(c, ZoomStep::SizeBox, platform::LoadText(tid::kDynamicZoomPrompt));
      host.MovePointerTo(CPoint2D(boxCentre_.x + boxWidth_ / 2, boxCentre_.y));
      return true;
    case ZoomStep::SizeBox:
      host.SetZoomCursor(kCursorSizeBox);
      Ask(c, ZoomStep::MoveBox, platform::LoadText(tid::kDynamicZoomPrompt));
      host.MovePointerTo(boxCentre_);
      return true;
    case ZoomStep::Height:
      break;
  }
  return false;
}

bool ZoomCommand::OnWord(CDrawingCommands& c, const std::string& word) {
  ZoomHost& host = c.Zooming();
  switch (CurrentStep()) {
    case ZoomStep::Option: {
      if (word == "A" || word == "P") {
        if (word == "A")
          host.ZoomExtents();
        else
          host.ZoomPrevious();
        c.EndCommand(false, false, false, true);
        return true;
      }
      if (word == "C") return Ask(c, ZoomStep::Centre, platform::LoadText(tid::kZoomCentrePrompt));
      // A typed point is a window corner, as a click is.
      if (c.IsTypedPoint(word)) return false;
      if (word == "D") {
        StartDynamicZoom(c);
        return true;
      }
      double factor = 1.0;
      // Enter zooms by 1; a word that is no number ("E" would read as
      // 2.718) and a number that is not finite are told, and asked again.
      const bool constant = word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]));
      // A factor of 0 would show nothing at all.
      if (!word.empty() && (constant || !c.ParseNumber(word, factor) || factor == 0.0)) {
        c.WriteMessage(platform::FormatText(tid::kZoomFactorRefused, word));
        c.FinishInput();
        return true;
      }
      host.ZoomByFactor(std::max(std::fabs(factor), kLeastTypedZoom));
      c.EndCommand(false, false, false, true);
      return true;
    }
    case ZoomStep::Height: {
      const CRectD visible = host.VisibleRect();
      double height = visible.Height();
      // A height that is no number, or none above zero, keeps the one shown.
      if (!c.ParseNumber(word, height) || !std::isfinite(height) || height <= 0.0) height = visible.Height();
      const double ratio = visible.Height() > 0.0 ? height / visible.Height() : 1.0;
      if (ratio > 1.0) host.ZoomByFactor(1.0 / ratio);
      host.ZoomToRect(Around(centre_, visible.Width() * ratio, height));
      c.EndCommand(false, false, false, true);
      return true;
    }
    case ZoomStep::MoveBox:
    case ZoomStep::SizeBox:
      host.SetZoomCursor(0);
      host.ZoomToRect(DynamicZoomBox());
      c.EndCommand(false, true, true, true);
      return true;
    case ZoomStep::Centre:
      break;
  }
  return false;
}

}  // namespace drawing_view
