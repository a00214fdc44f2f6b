#pragma once
// The commands every drawing view's command side has, each with its own
// fields and its steps as an enum class: AREA, ZOOM and its window, the
// selection window and polygons, SNAP's grid settings, the ON/OFF
// question, the vertex stretch, and the gestures of the mouse (a pan, a
// drag of the selection, a drag of grips). The step numbers are the ones
// the command's prompts and messages know it by.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing_view/registered_command.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"

namespace drawing_view {

class CDrawingCommands;

enum class DistStep { FirstPoint, SecondPoint };

// DIST: the distance, angle and offsets between two points.
class DistCommand : public SteppedCommand<DistStep> {
 public:
  DistCommand();
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  const CPoint2D& FirstPoint() const { return first_; }

 private:
  CPoint2D first_;
};

enum class AreaStep { FirstVertex, Objects, NextVertex };

// AREA: vertices clicked or typed, or objects picked, added or subtracted.
class AreaCommand : public SteppedCommand<AreaStep> {
 public:
  static constexpr int kFirstState = 321;
  AreaCommand();
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  // 1 adding, -1 subtracting, 0 one area only.
  int Mode() const { return mode_; }
  double Total() const { return total_; }

 private:
  void EndRegion(CDrawingCommands& c);
  std::string ObjectsPrompt() const;
  std::vector<CPoint2D> vertices_;
  double total_ = 0.0;
  int mode_ = 0;
};

enum class ZoomStep { Option, Centre, Height, MoveBox, SizeBox };

// ZOOM: a window from a click, a factor, All, Previous, a centre and
// height, and the dynamic box.
class ZoomCommand : public SteppedCommand<ZoomStep> {
 public:
  static constexpr int kFirstState = 208;
  ZoomCommand();
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  // Esc in the dynamic box gives back the view shown when it began.
  void OnCancel(CDrawingCommands& c) override;
  // The mouse moves the box or sizes it about its centre; the box is shown as an outline.
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  void DynamicZoomMove(const CDrawingCommands& c, const CPoint2D& cursor);
  CRectD DynamicZoomBox() const;

 private:
  void StartDynamicZoom(CDrawingCommands& c);
  CPoint2D centre_, boxCentre_;
  double boxWidth_ = 0.0, boxAspect_ = 1.0;
  CRectD dynamicStart_;
};

enum class WindowStep { FirstCorner, OppositeCorner };

// A window of two corners: Zoom Window shows it, the selection window
// selects what it holds.
class WindowCommand : public SteppedCommand<WindowStep> {
 public:
  explicit WindowCommand(bool zoom);
  void Start(CDrawingCommands& c) override;
  // The first corner is given: only the opposite one is asked.
  void StartAt(CDrawingCommands& c, const CPoint2D& first);
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  const CPoint2D& FirstCorner() const { return first_; }

 private:
  bool zoom_;
  CPoint2D first_, second_;
};

enum class PolygonStep { Vertices };

// WPOLYGON and CPOLYGON: the vertices of a window or crossing polygon.
class SelectionPolygonCommand : public SteppedCommand<PolygonStep> {
 public:
  SelectionPolygonCommand(const char* word, bool window);
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  Afterwards AfterStart(const CDrawingCommands& c) const override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  const std::vector<CPoint2D>& Vertices() const { return vertices_; }

 private:
  void End(CDrawingCommands& c, bool select);
  bool window_;
  std::vector<CPoint2D> vertices_;
};

enum class GridStep { Spacing, SpacingX, SpacingY, Rotation, Base };

// SNAP: the grid's snap switch, spacing, rotation and base point.
class GridCommand : public SteppedCommand<GridStep> {
 public:
  GridCommand();
  void Start(CDrawingCommands& c) override;
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  bool OverRunning(CDrawingCommands& c) override;

 private:
  void AskSpacing(CDrawingCommands& c);
};

enum class OnOffStep { Answer };

// The question of a switch: ON or OFF.
class OnOffCommand : public SteppedCommand<OnOffStep> {
 public:
  static constexpr int kFirstState = 204;
  OnOffCommand();
  void Ask(CDrawingCommands& c, int32_t& flag);
  void Start(CDrawingCommands& c) override { (void)c; }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands& c, const std::string& word) override;

 private:
  int32_t* target_ = nullptr;
};

enum class StretchStep { FinalPoint, BasePoint };

// The stretch of the selected vertices, begun by a press on one of them.
class VertexStretchCommand : public SteppedCommand<StretchStep> {
 public:
  static constexpr int kFirstState = 316;
  VertexStretchCommand();
  // Starts from the point pressed, the first base of the offset.
  void Begin(CDrawingCommands& c, const CPoint2D& base);
  void Start(CDrawingCommands& c) override { Begin(c, CPoint2D()); }
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  // The point the offset is measured from.
  const CPoint2D& Base() const { return base_; }

 private:
  CPoint2D base_;
};

// A gesture of the mouse runs over the command it interrupts; its release
// (the point) ends it. While it runs the interrupted command's look stays.
class GestureCommand : public RegisteredCommand {
 public:
  explicit GestureCommand(int code) : RegisteredCommand(std::string(), {}, code) {}
  void Start(CDrawingCommands& c) override { (void)c; }
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
  std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                     display::SmartTrackList& tracking) override;
  bool DrawsOwnFeedback() const override;
  // The command the gesture interrupted; null at idle.
  RegisteredCommand* interrupted = nullptr;
};

class PanGesture : public GestureCommand {
 public:
  PanGesture();
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
};

class DragSelectionGesture : public GestureCommand {
 public:
  DragSelectionGesture();
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;
};

// A press on grips arms the drag; the first release makes it a drag, the
// next drops the grips at the point.
class GripGesture : public GestureCommand {
 public:
  explicit GripGesture(bool dragging);
  bool OnPoint(CDrawingCommands& c, const CPoint2D& p) override;

 private:
  bool dragging_;
};

// A step of a command that runs under no registered one (a window's own
// numbered step): it takes nothing but Enter.
class PlainStepCommand : public RegisteredCommand {
 public:
  PlainStepCommand() : RegisteredCommand(std::string()) {}
  void Start(CDrawingCommands& c) override { (void)c; }
  bool OnPoint(CDrawingCommands&, const CPoint2D&) override { return false; }
  bool OnWord(CDrawingCommands& c, const std::string& word) override;
};

}  // namespace drawing_view
