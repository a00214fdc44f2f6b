#pragma once
// The small 2D viewer that wizard pages and element dialogs embed to show a
// drawing and to measure and pick values on it. It stands on the drawing
// views' scroll and zoom base; what differs is the zoom (the scroll area
// itself grows, up to the device coordinate limit) and the mouse: a drag
// pans, a click measures or carries a help-mark handle. Plain C++: the
// window it runs in is a ViewerHost.

#include <string>

#include "drawing/qvx_curve.h"
#include "drawing_view/scroll_view.h"
#include "wing_editors/graphic_input.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class CCadDrawing;
class CSettingsFile;
class CUnitsOfMeasure;
namespace display {
class Painter;
}

namespace wing_editors {

// Section "ChildCadViewer", shared by every viewer.
struct ViewerSettings {
  int showHelpLine = 1;
  int showCadCursor = 1;
  int showMousePosition = 1;
  double radialSnapStepMM = 1.0;
};
ViewerSettings& SharedViewerSettings();
inline constexpr const char* kViewerSection = "ChildCadViewer";
// A step read from the file goes through the same clamp as a typed one.
void ReadViewerSettings(CSettingsFile& file, const CUnitsOfMeasure& units);
void WriteViewerSettings(CSettingsFile& file);
// The smallest radial snap step, in display units.
inline constexpr double kMinRadialStepDisplay = 0.5;
// A step in display units (typed or converted from the file) as millimetres:
// below the minimum, zero, negative or not a number gives the minimum.
double RadialStepMMFromDisplay(double shown, const CUnitsOfMeasure& units);

// Messages to the owner.
inline constexpr int kPointPicked = 1029;
inline constexpr int kValuePicked = 1030;

class ViewerHost : public drawing_view::ViewHost {
 public:
  // The viewer's notifications to the dialog that owns it.
  virtual void NotifyOwner(int message) { (void)message; }
  virtual void TakeFocus() {}
  virtual bool MouseInside() const { return true; }
  virtual void Beep(int frequency, int milliseconds) { (void)frequency, (void)milliseconds; }
  // Timer 1 (tips) and 2 (measure text): started anew, or stopped.
  virtual void StartTimer(int id, int milliseconds) { (void)id, (void)milliseconds; }
  virtual void StopTimer(int id) { (void)id; }
};

}  // namespace wing_editors

class CChildCadViewer : public CDrawingScrollView {
 public:
  // Scroll areas this large or larger are refused (device coordinate limit).
  static constexpr int kMaxCanvas = 32000;
  // A press that moves more than this (in x or y) pans; less is a click.
  static constexpr int kPanThreshold = 4;
  static constexpr double kWheelIn = 1.5, kWheelOut = 0.6666666;

  explicit CChildCadViewer(wing_editors::ViewerHost& host);

  // Owned by the owner; without one the viewer paints and does nothing.
  CCadDrawing* Drawing = nullptr;
  // Fade of the background picture: 0 as stored, 255 or more hidden.
  int TransparencyLevel = -1;
  bool AllowFullScreen = true;
  bool RadialSnapEnabled = false;
  bool TakeFocusOnHover = true;
  // Clear while a zoom runs: owners skip erasing behind the viewer.
  bool OwnerMayErase = true;
  bool NoInchConversion = false;
  CPoint2D InputOrigin;
  CPoint2D PickedPoint;
  double PickedAngle = 0.0, PickedDistance = 0.0, PickedDx = 0.0, PickedDy = 0.0;
  // The world area fitted into the scroll area; it only grows with the
  // drawing until ZoomFit empties it.
  CRectD ViewExtents;

  // The scroll area takes the window (less the text line), fitted afresh.
  void ZoomFit();
  // Scales the scroll area about the mouse (client point) or the centre.
  void ZoomBy(double factor, bool keepCursor, int mouseX = 0, int mouseY = 0);
  void Redraw();
  void SetTransparency(int level);
  // Zooms about the mouse when it is over the viewer.
  int HandleMouseWheel(int delta, bool overViewer, int clientX, int clientY);
  // Nothing when the scroll area fits the window in either direction.
  void SetScrollPosition(int x, int y, bool scrollWindow);
  // The background picture is drawn at this level (false: hidden).
  bool BackgroundShown() const { return TransparencyLevel < 255; }
  bool HasEntities() const { return hasEntities_; }
  // The CAD cross-hair stands in for the mouse cursor, which is hidden then.
  bool HidesSystemCursor() const;

  // ViewExtents from the drawing and its picture, and the mapping fitted to it.
  void FitView();
  // The cached picture: the background, into a surface whose top-left is
  // canvasLeft, canvasTop of the scroll area.
  void DrawQvx_Video(display::Painter& painter, int canvasLeft, int canvasTop);
  // Every paint: the entities, the measure, the cursor and the texts over
  // the client area.
  void DisegnaElementiDinamici(display::Painter& painter);

  // Mouse, in client pixels.
  void OnMouseMove(int x, int y, bool leftHeld);
  void OnLButtonDown(int x, int y);
  // True when the release counted as a click.
  bool OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnMButtonDown() { ZoomFit(); }
  // Escape: the measure stops and every help-mark point goes back to where
  // it was last shown or dropped; nothing is reported.
  void CancelInput();

  // Help marks of the owner's focused field, in the owner's coordinates
  // (InputOrigin is added); angles in degrees.
  void ShowHelpMarkPoint(double x, double y, int horizontalOnly, int verticalOnly, double minX, double maxX,
                         double minY, double maxY);
  void ShowHelpMarkAngles(double x, double y, double baseDeg, double angleDeg, int reverseSign, int fixedVertex,
                          double minDeg, double maxDeg);
  void ShowHelpMarkWithShape(double x1, double y1, double x2, double y2, int fixedFirst, int symmetric, double minX,
                             double maxX, double minY, double maxY);
  void ShowHelpMarkPair(double x1, double y1, double x2, double y2, int horizontalOnly, int verticalOnly,
                        int fixedFirst, int symmetric, double minX, double maxX, double minY, double maxY);
  void ShowHelpMarkLocation(double x, double y);
  void ShowHelpMarkCursorRing();
  void ClearHelpMark() { input_.Clear(); }
  const wing_editors::GraphicInput& Input() const { return input_; }
  // The label at the cursor: first line, second line, value line (each may
  // be empty). The value line shows the carried angle unclamped, or the
  // carried segment's |dx|, |dy| and length.
  struct HelpLabel {
    std::string first, second, value;
  };
  HelpLabel HelpLabelLines() const;
  // The marks over the drawing, after the cursor.
  void DrawHelpMarks(display::Painter& painter, const CViewMapping& mapping);
  bool Panning() const { return panning_; }

  // Measure: state 0 idle, 1 first point taken.
  int MeasureState() const { return measureState_; }
  const CPoint2D& MeasureStart() const { return measureStart_; }
  const std::string& MeasureText() const { return measureText_; }
  // The measure text stays this long after the second point.
  static constexpr int kMeasureTextMs = 6000;
  static constexpr int kTipTimer = 1, kMeasureTimer = 2, kTipMs = 3000;
  // The tips: the next one into the help line, timer 1 running; stopping
  // clears the line.
  void StartTips();
  void StopTips();
  void OnTimer(int id);
  const std::string& HelpLineText() const { return helpLine_; }
  // The text at the top left: the measure, else the cursor position.
  std::string PositionText() const;
  const CPoint2D& CursorPoint() const { return cursor_; }

 private:
  wing_editors::ViewerHost& viewerHost_;
  // x, y: the click in client pixels.
  void MeasureClick(int x, int y);
  // The cursor point of a mouse position: constrained, onto a hit handle,
  // and the carried handle following it.
  void TrackCursor(int x, int y, bool beep);
  void AfterShow();
  void DrawCursorRing(display::Painter& painter, int x, int y);
  wing_editors::InputLimits Limits(double minX, double maxX, double minY, double maxY) const;
  wing_editors::GraphicInput input_;
  void UpdateMeasure();
  // Lengths as shown: inches in inch mode unless the drawing is already in them.
  double Shown(double mm) const;
  const char* UnitAbbrev() const;

  bool hasEntities_ = false;
  bool pressSeen_ = false, panning_ = false, doubleClick_ = false;
  int pressX_ = 0, pressY_ = 0;
  int mouseX_ = -1, mouseY_ = -1;
  CPoint2D cursor_;
  int measureState_ = 0;
  CPoint2D measureStart_;
  CQvxCurve measure_{-1};
  std::string measureText_;
  std::string helpLine_;
  int tipIndex_ = 0;
  bool tipsRunning_ = false;
};
