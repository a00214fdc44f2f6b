#include "cam_window/toolpath_display.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cam/cam_geometry.h"
#include "cam/toolpath.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "drawing/cam_data.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace cam_window {
namespace {

constexpr ColorRef kTpWhite = 0xFFFFFF, kTpBlack = 0;
// A wide pen is given its centre line from this width on.
constexpr int kTpCentreLineFrom = 3;
// The tool's width is drawn as it is up to this many pixels.
constexpr int kTpWidestToolPen = 4000;
constexpr int kTpLabelHaloWidth = 3;
constexpr int kTpLabelStepPixels = 6;

bool TpIsLive(const CQvxCurve* e) { return e && !e->IsErased() && e->GetCamData(); }

// Above its bridges the tool cuts the full contours, below them the pieces.
bool TpCutsAboveBridges(const CToolpath& t, const CQvxCurve& e) {
  return t.finalDepth - t.startDepth > e.GetCamData()->bridges.value + 1e-7;
}

// The entity's paths of the toolpath in cutting order: the pre-drill points;
// else the full contours when the tool passes above the bridges, then the
// pieces; else the full contours.
void TpCollectPaths(const CToolpath& t, const CQvxCurve& e, bool preDrill, std::vector<const CQvxCurve*>& out) {
  out.clear();
  const CQvxCurveCamData& cam = *e.GetCamData();
  const auto take = [&](int list) {
    if (const CQvxCurves* paths = cam.paths[list].get())
      for (int i = 0; i < paths->GetCount(); ++i)
        if (const CQvxCurve* p = paths->GetAt(i); p && !p->IsErased() && p->GetLayer() == -t.id) out.push_back(p);
  };
  if (preDrill) {
    take(cam::kPreDrillPoints);
  } else if (cam::HasCamGeometry(e, cam::kBridgedPieces, t.id)) {
    if (TpCutsAboveBridges(t, e)) take(cam::kPaths);
    take(cam::kBridgedPieces);
  } else {
    take(cam::kPaths);
  }
}

int TpToolPixels(const CToolpath& t, const CQvxCurves& collection, display::CDrawingContext& dc, bool preDrill) {
  const CCamTool& tool = preDrill ? t.preDrillTool : t.tool;
  const double width = tool.GetCuttingWidth(t.finalDepth, collection.IsInch());
  if (!dc.mapping || !(width > 0)) return 0;
  return static_cast<int>(std::lround(std::min<double>(dc.mapping->PixelsX(width), kTpWidestToolPen)));
}

// A link of a fast move, in device pixels.
void TpLink(display::CDrawingContext& dc, const CPoint2D& from, const CPoint2D& to) {
  const display::DevicePoint a = dc.ToDevice(from.x, from.y), b = dc.ToDevice(to.x, to.y);
  display::Painter& painter = dc.GetPainter();
  painter.MoveTo(a.x, a.y);
  painter.LineTo(b.x, b.y);
}

void TpSelectRapidPen(display::CDrawingContext& dc, bool selected) {
  const CadCamSettings& s = TheCadCamSettings();
  dc.overridePenWidth = -1;
  dc.dottedMode = false;
  dc.SelectPen(s.camDottedRapidMoves ? display::PenStyle::Dotted : display::PenStyle::Solid, 0,
               selected ? s.camRapidMovesSelColour : s.camRapidMovesColour);
}

// Links the paths from the current point on; the current point ends at the last path's end.
void TpLinkPaths(display::CDrawingContext& dc, const std::vector<const CQvxCurve*>& paths, double tolerance,
                 CPoint2D& current, bool& started) {
  for (const CQvxCurve* p : paths) {
    CPoint2D start, end;
    if (!p->GetEndPoint(0, start) || !p->GetEndPoint(1, end)) continue;
    if (started && cam::Distance(current, start) > tolerance) TpLink(dc, current, start);
    current = end;
    started = true;
  }
}

struct TpSavedContext {
  display::CDrawingContext& dc;
  int64_t colour;
  int width;
  bool dotted, starts, vertices;
  explicit TpSavedContext(display::CDrawingContext& c)
      : dc(c), colour(c.overrideColour), width(c.overridePenWidth), dotted(c.dottedMode), starts(c.showStartPoints),
        vertices(c.showVertices) {}
  ~TpSavedContext() {
    dc.overrideColour = colour;
    dc.overridePenWidth = width;
    dc.dottedMode = dotted;
    dc.showStartPoints = starts;
    dc.showVertices = vertices;
    dc.ResetPenCache();
  }
};

}  // namespace

void DrawPaths(const CToolpath& toolpath, CQvxCurve& entity, display::CDrawingContext& dc, bool selected, int width,
               bool preDrill) {
  CQvxCurveCamData* cam = entity.GetCamData(false);
  if (!cam) return;
  const CadCamSettings& s = TheCadCamSettings();
  const TpSavedContext keep(dc);
  const int wide = DisplayOptionApplies(s.camApplyThickness, selected) ? width : 0;
  const bool markers = DisplayOptionApplies(s.camShowPoints, selected);
  dc.dottedMode = false;
  // Each list with its pen width.
  struct TpPass {
    CQvxCurves* paths;
    int width;
  };
  TpPass layers[2] = {{nullptr, 0}, {nullptr, 0}};
  if (preDrill) {
    layers[0] = {cam->paths[cam::kPreDrillPoints].get(), wide};
  } else if (cam::HasCamGeometry(entity, cam::kBridgedPieces, toolpath.id) && TpCutsAboveBridges(toolpath, entity)) {
    // Narrow spans over the bridges between the wide pieces.
    layers[0] = {cam->paths[cam::kPaths].get(), wide / 2};
    layers[1] = {cam->paths[cam::kBridgedPieces].get(), wide};
  } else {
    layers[0] = {cam->paths[cam::kPaths].get(), wide};
  }
  const bool centreLine = wide >= kTpCentreLineFrom;
  dc.overrideColour = static_cast<int64_t>(selected ? s.camWorkingToolpathSelColour : s.camWorkingToolpathColour);
  // The markers go on the last pass, so no centre line covers them.
  for (const TpPass& l : layers) {
    if (!l.paths) continue;
    dc.overridePenWidth = l.width;
    dc.showStartPoints = dc.showVertices = markers && !centreLine;
    display::DrawCamKey(*l.paths, dc, toolpath.id);
  }
  if (!centreLine) return;
  dc.overrideColour = static_cast<int64_t>(kTpWhite);
  dc.overridePenWidth = 0;
  dc.showStartPoints = dc.showVertices = markers;
  for (const TpPass& l : layers)
    if (l.paths) display::DrawCamKey(*l.paths, dc, toolpath.id);
}

void DrawFastMoves(const CToolpath& toolpath, const CQvxCurves& collection, display::CDrawingContext& dc,
                   bool selected, bool preDrill) {
  if (!dc.painter || !dc.mapping) return;
  const TpSavedContext keep(dc);
  TpSelectRapidPen(dc, selected);
  const bool inch = collection.IsInch();
  const double tolerance = cam::MmToUnits(toolpath.tolerance, inch);
  const CPoint2D home(cam::MmToUnits(toolpath.homeX, inch), cam::MmToUnits(toolpath.homeY, inch));
  CPoint2D current = home;
  bool started = true;
  std::vector<const CQvxCurve*> paths;
  for (int32_t id : toolpath.entityIds) {
    const CQvxCurve* e = collection.FindById(id);
    if (!TpIsLive(e)) continue;
    TpCollectPaths(toolpath, *e, preDrill, paths);
    TpLinkPaths(dc, paths, tolerance, current, started);
  }
  if (cam::Distance(current, home) > tolerance) TpLink(dc, current, home);
}

void DrawEntityFastMoves(const CToolpath& toolpath, const CQvxCurve& entity, display::CDrawingContext& dc,
                         bool selected, bool preDrill) {
  if (!dc.painter || !dc.mapping || !TpIsLive(&entity)) return;
  const TpSavedContext keep(dc);
  TpSelectRapidPen(dc, selected);
  const CQvxCurves* units = entity.GetCamData()->paths[cam::kPaths].get();
  const double tolerance = cam::MmToUnits(toolpath.tolerance, units && units->IsInch());
  std::vector<const CQvxCurve*> paths;
  TpCollectPaths(toolpath, entity, preDrill, paths);
  CPoint2D current;
  bool started = false;
  TpLinkPaths(dc, paths, tolerance, current, started);
}

void DrawPlunges(const CToolpath& toolpath, const CQvxCurve& entity, display::CDrawingContext& dc, bool selected,
                 int width, bool preDrill) {
  if (!dc.painter || !dc.mapping || !TpIsLive(&entity)) return;
  const CadCamSettings& s = TheCadCamSettings();
  std::vector<const CQvxCurve*> paths;
  TpCollectPaths(toolpath, entity, preDrill, paths);
  // The tool also plunges at each full contour's start over bridges it does not pass above.
  if (!preDrill && cam::HasCamGeometry(entity, cam::kBridgedPieces, toolpath.id) &&
      !TpCutsAboveBridges(toolpath, entity))
    if (const CQvxCurves* loops = entity.GetCamData()->paths[cam::kPaths].get())
      for (int i = 0; i < loops->GetCount(); ++i)
        if (const CQvxCurve* p = loops->GetAt(i); p && !p->IsErased() && p->GetLayer() == -toolpath.id)
          paths.push_back(p);
  if (paths.empty()) return;
  const int pointSize = display::GetDisplaySettings().pointHalfSize;
  const int markerRadius = dc.IsPrinting() ? dc.mapping->LengthToDeviceX(pointSize * 0.5 / dc.unitFactor)
                                           : static_cast<int>(pointSize * 1.5);
  const int r = std::max(width / 2, markerRadius);
  const TpSavedContext keep(dc);
  dc.overridePenWidth = -1;
  dc.dottedMode = false;
  dc.SelectPen(display::PenStyle::Solid, 1, kTpBlack);
  dc.SelectBrush(selected ? s.camPlungesSelColour : s.camPlungesColour);
  display::Painter& painter = dc.GetPainter();
  for (const CQvxCurve* p : paths) {
    CPoint2D start;
    if (!p->GetEndPoint(0, start)) continue;
    const display::DevicePoint c = dc.ToDevice(start.x, start.y);
    painter.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
  }
  painter.SetNoBrush();
}

void DrawLabel(const CQvxCurve& entity, display::CDrawingContext& dc, int number) {
  if (!dc.painter || !dc.mapping) return;
  CPoint2D start;
  if (!entity.GetEndPoint(0, start)) return;
  const double scale = dc.drawingScale > 0 ? dc.drawingScale : 1.0;
  const int step = dc.IsPrinting() ? std::max(1, dc.mapping->LengthToDeviceX(2.0 / scale / dc.unitFactor))
                                   : kTpLabelStepPixels;
  const std::string text = platform::text::StrFormat(platform::LoadText(platform::text_id::kCamToolpathLabel).c_str(),
                                                     number, static_cast<long>(entity.GetId()));
  display::Painter& painter = dc.GetPainter();
  const display::DevicePoint at = dc.ToDevice(start.x, start.y);
  painter.SetFont({"Arial", 2 * step, 900, false, false});
  painter.SetTextAlign(display::TextHAlign::Left, display::TextVAlign::Baseline, false);
  painter.BeginTextPath();
  painter.TextOut(at.x + step, at.y - step, text);
  painter.EndTextPath();
  painter.StrokeTextPath(kTpLabelHaloWidth, kTpWhite);
  painter.SetTextColour(kTpBlack);
  painter.TextOut(at.x + step, at.y - step, text);
}

void DrawToolpath(const CToolpath& toolpath, CQvxCurves& collection, display::CDrawingContext& dc, int index) {
  if (!toolpath.enabled) return;
  const CadCamSettings& s = TheCadCamSettings();
  const bool selected = index == dc.camToolpathFields[0];
  const int32_t itemId = !selected && index == dc.camToolpathFields[1] ? dc.camToolpathFields[2] : -1;
  const bool mainPaths = dc.camDisplayFlags[0] != 0, preDrilling = dc.camDisplayFlags[1] != 0;
  const int wt = TpToolPixels(toolpath, collection, dc, false);
  const int wp = toolpath.preDrilling ? TpToolPixels(toolpath, collection, dc, true) : 0;
  CQvxCurve* item = itemId >= 0 ? collection.FindById(itemId) : nullptr;
  if (!TpIsLive(item) || toolpath.FindEntityIndex(itemId) < 0) item = nullptr;
  const auto eachEntity = [&](auto&& fn) {
    for (size_t i = 0; i < toolpath.entityIds.size(); ++i)
      if (CQvxCurve* e = collection.FindById(toolpath.entityIds[i]); TpIsLive(e)) fn(*e, static_cast<int>(i));
  };
  // Paths, then rapids and plunges, then the labels over everything.
  if (DisplayOptionApplies(s.camShowWorkingToolpath, selected)) {
    eachEntity([&](CQvxCurve& e, int) {
      const bool asSelected = selected || &e == item;
      if (preDrilling) DrawPaths(toolpath, e, dc, asSelected, wp, true);
      if (mainPaths) DrawPaths(toolpath, e, dc, asSelected, wt, false);
    });
  }
  if (DisplayOptionApplies(s.camShowRapidMoves, selected)) {
    if (preDrilling) DrawFastMoves(toolpath, collection, dc, selected, true);
    if (mainPaths) DrawFastMoves(toolpath, collection, dc, selected, false);
  } else if (item && s.camShowRapidMoves > 0) {
    if (preDrilling) DrawEntityFastMoves(toolpath, *item, dc, true, true);
    if (mainPaths) DrawEntityFastMoves(toolpath, *item, dc, true, false);
  }
  if (DisplayOptionApplies(s.camShowPlunge, selected)) {
    eachEntity([&](CQvxCurve& e, int) {
      if (preDrilling) DrawPlunges(toolpath, e, dc, selected, wp, true);
      if (mainPaths) DrawPlunges(toolpath, e, dc, selected, wt, false);
    });
  } else if (item && s.camShowPlunge > 0) {
    if (preDrilling) DrawPlunges(toolpath, *item, dc, true, wp, true);
    if (mainPaths) DrawPlunges(toolpath, *item, dc, true, wt, false);
  }
  if (s.camShowElementsNumber) {
    if (selected)
      eachEntity([&](CQvxCurve& e, int i) { DrawLabel(e, dc, i + 1); });
    else if (item)
      DrawLabel(*item, dc, toolpath.FindEntityIndex(itemId) + 1);
  }
  dc.ResetPenCache();
}

void DrawToolpathList(CQvxCurves& collection, const CToolpathList& list, display::CDrawingContext& dc) {
  const int current = dc.camToolpathFields[0];
  const int last = current >= 0 ? current : dc.camToolpathFields[2] >= 0 ? dc.camToolpathFields[1] : -1;
  for (int i = 0; i < list.GetCount(); ++i)
    if (i != last) DrawToolpath(*list.GetAt(i), collection, dc, i);
  if (const CToolpath* t = list.GetAt(last)) DrawToolpath(*t, collection, dc, last);
}

}  // namespace cam_window
