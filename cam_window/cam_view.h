#pragma once
// The drawing pane of a CAM window on the drawing-view core: the view on
// the CAM document's drawing, fitted to the window on its first timer tick,
// with the toolpaths drawn over the entities, the hint of an empty project
// and the hover text naming the entity under a resting cursor.

#include <functional>

#include "cam_window/toolpath_display.h"
#include "drawing_view/interactive_view.h"

class CDocCam;
class CViewCamCommands;

class CViewCam : public CDrawingView {
 public:
  // Below this many entities (the stock and one more) the project is empty.
  static constexpr int kEmptyProjectEntities = 3;
  static constexpr int kHintTextHeight = 12;

  CViewCam(CDocCam& document, drawing_view::DrawingViewHost& host);
  ~CViewCam() override;

  CDocCam& Document() const { return camDocument_; }
  // The CAM command side, once attached.
  CViewCamCommands* CamCommands() const;

  // The toolpaths' missing geometry and their rapids, made after every
  // change of the toolpaths, their entities or the material; painting only
  // draws what this made.
  void PrepareToolpaths();
  const cam_window::ToolpathShapes& Shapes() const { return shapes_; }
  const cam_window::ToolpathMarkLayers& MarkLayers() const { return markLayers_; }

  void DrawContent(CQvxCurves& collection, display::CDrawingContext& dc, display::Painter& painter,
                   const CViewMapping& mapping) override;
  // The hover text: once the cursor rests a whole second with no command
  // running, the entity under it (and its bridge) is named in a tip.
  void OnWindowTick(int timer) override;
  struct Hover {
    int x = 0, y = 0;
    double since = 0.0;
    bool shown = false;
  } hover;
  void DrawEmptyProjectHint(CQvxCurves& collection, display::CDrawingContext& dc, display::Painter& painter,
                            const CViewMapping& mapping);

 private:
  CDocCam& camDocument_;
  cam_window::ToolpathShapes shapes_;
  cam_window::ToolpathMarkLayers markLayers_;
};
