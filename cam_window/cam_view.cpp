/*
 * Paints a CAM document's entities with the toolpaths over them, and names the entity under a
 * resting cursor. Painting goes through DrawContent, which copies the command side's switches and
 * selection into the drawing context before the entity pass and the toolpath pass use it. The
 * toolpath pass draws from shapes_, so PrepareToolpaths has to run after a change and before the
 * next paint. The hover text runs apart from this, on the window's ticks, with its state in hover.
 */
#include "cam_window/cam_view.h"

#include <cmath>

#include "drawing_window/cad_shell.h"
#include "cam/cam_geometry.h"
#include "cam/toolpath.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_document.h"
#include "cam_window/toolpath_display.h"
#include "display/collection_drawing.h"
#include "display/painter.h"
#include "drawing/cam_data.h"
#include "drawing/cam_drawing.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

// The base class is built before camDocument_ is bound, so the drawing is taken from the
// parameter.
CViewCam::CViewCam(CDocCam& document, drawing_view::DrawingViewHost& host)
    : CDrawingView(document.Drawing(), document, host), camDocument_(document) {
  drawing_window::InstallCadShell();
  // A CAM drawing always opens fitted to its window, whose size the first
  // tick knows.
  zoomExtentsOnFirstTick = true;
  ++camDocument_.viewCount;
  hover.since = std::floor(host.NowSeconds());
}

CViewCam::~CViewCam() { --camDocument_.viewCount; }

void CViewCam::OnWindowTick(int timer) {
  (void)timer;
  // Both times are whole seconds: a rest noted at 11.0 gives 0 at 11.5 and 1 at 12.5, which is
  // enough.
  const double now = std::floor(Host().NowSeconds());
  if (cursorX != hover.x || cursorY != hover.y) {
    hover.x = cursorX;
    hover.y = cursorY;
    hover.since = now;
    hover.shown = false;
    return;
  }
  CViewCamCommands* commands = CamCommands();
  if (hover.shown || !commands || now - hover.since < 1.0 || !commands->Idle()) return;
  // Set before the text is known, so a rest over nothing is looked up once and not on every tick.
  // While a command runs it stays false, and the tip can still come when the command ends.
  hover.shown = true;
  const std::string text = commands->HoverText(cursorPoint, commands->PickTolerance());
  if (text.empty()) return;
  drawing_view::CursorTipSpec tip;
  tip.text = text;
  const int width = 7 * static_cast<int>(text.size());
  // The width is estimated: 30 characters make 210 pixels, so at cursor 300 in a 400 wide view the
  // tip starts at 90.
  tip.x = width + cursorX + 10 > ViewportWidth() ? cursorX - width : cursorX + 10;
  tip.y = cursorY + 10;
  ShowCursorTip(tip);
  RedrawDrawing(true);
}

void CViewCam::PrepareToolpaths() {
  CQvxCurves* collection = camDocument_.Drawing().GetCollection();
  if (const CToolpathList* list = GetToolpaths(camDocument_.Drawing()); list && collection)
    shapes_.Prepare(*collection, *list);
}

// Null while nothing is attached or the attached commands are of another type; callers must check.
CViewCamCommands* CViewCam::CamCommands() const { return dynamic_cast<CViewCamCommands*>(Commands()); }

void CViewCam::DrawContent(CQvxCurves& collection, display::CDrawingContext& dc, display::Painter& painter,
                           const CViewMapping& mapping) {
  CViewCamCommands* commands = CamCommands();
  const CamDisplaySwitches shown = commands ? commands->display : CamDisplaySwitches{};
  dc.showStartPoints = shown.startPoints;
  dc.showVertices = shown.vertices;
  dc.showBridges = shown.bridges;
  CToolpathList* list = GetToolpaths(camDocument_.Drawing());
  // -1 stands for no selection, and also for no command side.
  dc.camToolpathFields[0] = commands ? commands->SelectedToolpath(false) : -1;
  dc.camToolpathFields[1] = commands ? commands->SelectedToolpath(true) : -1;
  dc.camToolpathFields[2] = commands && commands->selectedItem ? commands->selectedItem() : -1;
  dc.camDisplayFlags[0] = shown.mainToolpath ? 1 : 0;
  dc.camDisplayFlags[1] = shown.preDrilling ? 1 : 0;
  // What is drawn was made by the commands that changed it (PrepareToolpaths).
  display::DrawDrawing(collection, dc);
  if (list) {
    dc.layers = collection.GetLayers();
    cam_window::DrawToolpathList(collection, *list, shapes_, dc, &markLayers_);
  }
  // The hint is for the screen, never for paper.
  if (dc.printModeA == 0 && collection.CountLive() < kEmptyProjectEntities) DrawEmptyProjectHint(collection, dc, painter, mapping);
}

void CViewCam::DrawEmptyProjectHint(CQvxCurves& collection, display::CDrawingContext& dc, display::Painter& painter,
                                    const CViewMapping& mapping) {
  // The hint is centred on the stock, so without a stock entity there is none.
  const CQvxCurve* stock = collection.FindById(CViewCamCommands::kStockId);
  if (!stock) return;
  const CPoint2D centre = stock->GetExtents().Center();
  painter.SetFont({"Arial", kHintTextHeight, 400, false, false});
  painter.SetTextColour(display::ComputeBackgroundColours(PaintBackground()).contrast);
  painter.SetTextAlign(display::TextHAlign::Centre, display::TextVAlign::Baseline, false);
  painter.TextOut(mapping.ToDeviceX(centre.x), mapping.ToDeviceY(centre.y),
                  platform::LoadText(platform::text_id::kCamPasteHint));
  (void)dc;
}
