#pragma once
// What the commands ask of the view they run in, in small parts: each kind
// of command reaches only the part it needs through CDrawingCommands'
// accessors. A view implements them all as one CommandHost.

#include <exception>
#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class CCadDrawing;

namespace drawing_view {

// The drawing the commands change, and showing what they did.
class DrawingHost {
 public:
  virtual ~DrawingHost() = default;
  virtual CCadDrawing& Drawing() = 0;
  virtual void Redraw(bool now) { (void)now; }
  // The command line's text changed.
  virtual void PaneChanged() {}
  // Replays a mouse move at the pointer so the feedback shows the new state.
  virtual void RefreshCursorFeedback() {}
};

// What ZOOM and the zoom window change: the part of the drawing shown.
class ZoomHost {
 public:
  virtual ~ZoomHost() = default;
  virtual void ZoomByFactor(double factor) { (void)factor; }
  virtual void ZoomExtents() {}
  virtual void ZoomPrevious() {}
  // The client area in drawing units, and showing a rectangle of the drawing.
  virtual CRectD VisibleRect() { return {}; }
  virtual void ZoomToRect(const CRectD& rect) { (void)rect; }
  virtual void ZoomToWindow(const CRectD& area) { (void)area; }
  // The pointer's shape while a zoom box is moved (350) or sized (351); 0
  // gives the drawing its own cursor back.
  virtual void SetZoomCursor(int shape) { (void)shape; }
  virtual void MovePointerTo(const CPoint2D& world) { (void)world; }
};

// The selection the clicks of the command states make.
class PickHost {
 public:
  virtual ~PickHost() = default;
  virtual bool ShiftDown() const { return false; }
  // The pick of the idle state: 1 the selection changed, 0 nothing under
  // the point, -1 the user cancelled the choice.
  virtual int PickSelect(const CPoint2D& point, bool toggle) {
    (void)point, (void)toggle;
    return 0;
  }
  virtual void WindowSelect(const CPoint2D& first, const CPoint2D& second, bool toggle) {
    (void)first, (void)second, (void)toggle;
  }
  // The polygon closed by its first point repeated.
  virtual void PolygonSelect(const std::vector<CPoint2D>& polygon, bool crossing) { (void)polygon, (void)crossing; }
};

// The mouse gestures that end in a command state: a pan by dragging, a grip
// drag and a vertex stretch.
class GestureHost {
 public:
  virtual ~GestureHost() = default;
  virtual bool LeftOrMiddleDown() const { return false; }
  // The release that ends a pan by dragging, at this client position.
  virtual void FinishPan(int pixelX, int pixelY) { (void)pixelX, (void)pixelY; }
  // The release that ends a grip drag: the held grips go to the point; the
  // number of vertices moved.
  virtual int FinishGripDrag(const CPoint2D& point) {
    (void)point;
    return 0;
  }
  virtual bool VertexStretchArmed() const { return false; }
  // The final point of a vertex stretch: the selected vertices move by
  // (dx, dy); the number moved.
  virtual int StretchSelectedVertices(double dx, double dy) {
    (void)dx, (void)dy;
    return 0;
  }
};

// The window's dialogs and lists the keywords open or refresh, where the
// window has them: the format toolbar's combos, the colour chooser for the
// current colour, the layers manager, the printing layout sheet, the CAD
// options sheet, the properties dialog of the selection and the help; and
// how the window tells the user of a refusal or a failure.
class WindowDialogHost {
 public:
  virtual ~WindowDialogHost() = default;
  virtual void OpenHelp() {}
  // Layer permissions of the word (the running command is given too); false
  // after the host told the user why.
  virtual bool CheckLayerPermissions(const std::string& word, int command) = 0;
  virtual void RefreshFormatCombos() {}
  virtual void ChooseCurrentColor() {}
  virtual void OpenLayersManager() {}
  virtual void OpenPrintLayout() {}
  virtual void OpenOptions() {}
  virtual void ShowProperties() {}
  virtual void ReportException(const std::string& label, const std::exception& e);
  // A merge may have added layers: the layer and colour lists show them.
  virtual void LayersChanged() {}
};

// The tracking guides and the dynamic elements the cursor feedback draws.
class TrackingHost {
 public:
  virtual ~TrackingHost() = default;
  // The tracking guides through a picked point, renewed by every click.
  virtual void RenewTracking(const CPoint2D& picked, int stage, double lastSegmentAngle, bool clear) {
    (void)picked, (void)stage, (void)lastSegmentAngle, (void)clear;
  }
  // The rubber line, windows, polygon and previews are emptied.
  virtual void ResetDynamicElements() {}
};

// The view a command side runs in: every part at once.
class CommandHost : public DrawingHost,
                    public ZoomHost,
                    public PickHost,
                    public GestureHost,
                    public WindowDialogHost,
                    public TrackingHost {
 public:
  // Asks the drawing's layers; a refusal is told in a message box.
  bool CheckLayerPermissions(const std::string& word, int command) override;
};

}  // namespace drawing_view
