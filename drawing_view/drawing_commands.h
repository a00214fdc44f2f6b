#pragma once
// The command side of a drawing view: the interpreter of typed lines, the
// keywords, typed points and values, and the states of the interactive
// commands that clicks and typed words drive. Plain C++ behind a small host,
// so scripted sessions run without a window. A window adds its own commands
// by registering them (Register) from its derived command side.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/command_host.h"
#include "drawing_view/command_text.h"
#include "drawing_view/registered_command.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class CCadDrawing;
class CVCalcParser;
class CadCamSettings;
class CQvxCurve;
class CQvxCurves;

namespace display {
class SmartTrackList;
struct GripHits;
class SelectedVertexArray;
}

namespace drawing_view {

// Command codes and states the commands use by name.
enum CommandCode : int {
  kCodeNone = 0, kCodeZoomWindow = 3, kCodeSelectionWindow = 4, kCodeLine = 9, kCodePolyline = 21,
  kCodeDoublePolyline = 22, kCodePaste = 26, kCodeCopyBase = 27, kCodeCopy = 28, kCodeMirror = 29,
  kCodeDragSelection = 6, kCodeGripArmed = 7, kCodeGripDrag = 8, kCodePolygon = 46, kCodeSnap = 49, kCodeZoom = 54, kCodeMove = 64, kCodeRotate = 65, kCodeScale = 66, kCodeVertexStretch = 80, kCodeId = 81,
  kCodeDist = 82, kCodeArea = 83,
};

// The undo frame of a change made in place to listed objects: one step
// holding them as they were, committed only when run reports a change;
// otherwise, or when run throws, they are put back and the step dropped.
bool EditEntitiesInPlace(CCadDrawing& drawing, const std::vector<int32_t>& ids, const std::function<bool()>& run);

// The same frame around a change of the selected objects' properties. The
// number of objects changed (0 when nothing was).
int EditSelectionProperties(CCadDrawing& drawing, const std::function<bool()>& run);

// The drop of a grip drag: every held grip of an entity that took part (one
// with a copy in accepted, so locked layers stay out) goes to point, as one
// undo step named "Moving %i vertices". The number of grips moved; 0 when
// every move was refused, which leaves the drawing as it was.
int MoveHeldGrips(CCadDrawing& drawing, const display::GripHits& held, const CQvxCurves& accepted,
                  const CPoint2D& point);
// The vertex stretch: the selected vertices move by (dx, dy) in the same
// kind of undo step. The number of vertices moved; 0 changes nothing.
int StretchSelectedVertices(CCadDrawing& drawing, const display::SelectedVertexArray& vertices, double dx, double dy);
// The copies that show the stretch while the pointer moves: each copy of an
// entity owning selected vertices is its entity again, stretched by (dx, dy).
void StretchPreviewCopies(const CQvxCurves& drawing, const display::SelectedVertexArray& vertices, CQvxCurves& copies,
                          double dx, double dy);

// The entity as a file holds it, its changed mark left out: two images
// differ exactly when an edit changed the entity.
std::vector<uint8_t> StoredEntityImage(CQvxCurve& entity);

class CDrawingCommands {
 public:
  static constexpr int kResumeSelecting = 246;
  static constexpr int kStretchFinalPoint = 316, kStretchBasePoint = 317;
  static constexpr int kOnOffState = 204;

  CDrawingCommands(CommandHost& host, CadCamSettings& settings);
  virtual ~CDrawingCommands();
  CDrawingCommands(const CDrawingCommands&) = delete;
  CDrawingCommands& operator=(const CDrawingCommands&) = delete;

  // Commands registered by word: a view's own and its window's. Registering
  // a word again replaces the command. A command without a code gets a free
  // one from kFirstFreeCode on.
  static constexpr int kFirstFreeCode = 1000;
  RegisteredCommand& Register(std::unique_ptr<RegisteredCommand> command);
  // By its word or one of its aliases; null when none is registered.
  RegisteredCommand* FindRegistered(const std::string& word) const;
  // Every registered word, in order (each has its help page).
  std::vector<std::string> RegisteredWords() const;
  // The registered command running now; null when none is.
  RegisteredCommand* RunningCommand() const;
  // A registered command begins a step: from then on it is the running one.
  bool BeginRegisteredStep(RegisteredCommand& command, int newState, const std::string& prompt, bool point = true);
  // Enter inside a step confirms the command (true); any other word is left
  // to the interpreter (false).
  bool ConfirmOnEnter(const std::string& word);

  // The interpreter.
  int ExecuteCommandLine();
  int RunCommandText(const std::string& text);
  int InterpretaComandoUtente(const std::string& line);
  int InterpretaSingoloComandoUtente(std::string word);
  int ParseCommand(const std::string& word, int repeated);

  // Typed points and values.
  int ParseCoordinate(const std::string& text, double& x, double& y);
  // "x,y", "d<a" or "@..." that reads as a point (a lone number does not).
  bool IsTypedPoint(const std::string& word);
  int ParseLength(const std::string& text, double& value);
  int ParseAngle(const std::string& text, double& degrees);
  bool ParseNumber(const std::string& text, double& value);
  bool ParseAngleValue(const std::string& text, double& radians);
  // Whether a number read since ClearNotFinite evaluated to no finite
  // number (1e999): such a value is refused, never taken as missing.
  bool ReadNotFinite() const { return readNotFinite_; }
  void ClearNotFinite() { readNotFinite_ = false; }
  // Tells that the typed text reads as no finite number; the prompt stays.
  void RefuseNotFinite(const std::string& text);
  static bool ParseChoice(const std::string& text, const std::string& letters, int& choice);

  // Points.
  void SetPickedPoint(double x, double y);
  // The Zoom Window command: two corners, over the running command.
  void BeginZoomWindow();
  void ProcessPoint(double x, double y, int pixelX, int pixelY, int keyFlags, bool drag);

  // Command state.
  bool SetCommandState(int newState, const std::string& prompt, bool noPointInput);
  bool BeginCommandStep(int newState, int promptId, bool noPointInput = false);
  bool BeginCommandStepValues(int newState, int promptId, std::initializer_list<double> values);
  bool BeginCommandStepChoice(int newState, int promptId, const std::string& text);
  void AskOnOff(int32_t& flag);
  void EndCommand(bool recomputeExtents, bool redraw, bool redrawNow, bool newPrompt);
  // Esc: resumes an interrupted command, finishes a polyline, or cancels.
  void CancelCommand(bool report);
  // Enter on an empty line of the drawing commands.
  void ConfirmCommand();
  void SelectObjectsForCommand(const std::string& word, int actionId);
  void FinishInput();
  void BeginTransparentCommand();
  void EndTransparentCommand(bool restorePoints);
  void ReportException(const std::string& label, const std::exception& e);

  // A drag of the selection or of grips and a pan run over the command they
  // interrupt, which waits on the command stack; ending the gesture gives it
  // back. A second gesture code during one only changes the code.
  void BeginGesture(int code);
  void EndGesture();
  bool GestureRunning() const;
  // A middle-button press starts a pan over the running command; the
  // release gives the command back whether or not the view moved.
  void BeginMiddlePan();
  void EndMiddlePan(bool panned);

  // Moves the selection as one undo step (a drag of it, MOVE); a failed
  // move leaves the drawing as it was.
  bool MoveSelection(double dx, double dy);
  // Runs an edit of the selected objects (or of copies of them) as one undo
  // step; when it fails or throws, the objects are put back as they were.
  bool RunSelectionEdit(const std::function<bool(const std::vector<int32_t>& ids)>& edit, bool copy, int doneId,
                        int undoId);
  int CountSelected() const;
  void DeselectAll(bool report);
  // Visible, selectable objects of the drawing's current layer only.
  void SelectAllOfCurrentLayer();
  // Objects a window never lets the user select (the CAM stock); every way
  // of selecting asks this.
  virtual bool NeverSelected(const CQvxCurve& entity) const {
    (void)entity;
    return false;
  }
  // Deselects what NeverSelected keeps out, after a selection of many.
  void DropNeverSelected();
  // Words of the core a window does without: the dispatch does not know them.
  virtual bool LacksWord(const std::string& word) const {
    (void)word;
    return false;
  }

  // Closes the drawing's open undo step as one edit named historyText; with
  // show, commandText goes to the command line.
  void CloseEdit(const std::string& commandText, const std::string& historyText, bool show);
  // PROPERTY: the dialog changes the selected objects and says whether it
  // changed anything; a change is one undo step, a cancel leaves none.
  bool EditSelectionProperties(const std::function<bool()>& dialog);
  // What the running registered command shows at the cursor: the moving
  // copies (filled by the command) and a rubber line from a point; none
  // when no registered command is running or it shows nothing of its own.
  using StateLook = CursorLook;
  std::optional<StateLook> OwnStateLook(const CPoint2D& cursor, display::SmartTrackList& tracking);

  // Formats a numbered text with numbers for its printf-style fields.
  static std::string FormatTextValues(int id, std::initializer_list<double> values);

  CommandLineText& Pane() { return pane_; }
  const CommandLineText& Pane() const { return pane_; }
  // The view the commands work in, each part by what a command needs of
  // it, and the settings they read.
  DrawingHost& Document() const { return host_; }
  ZoomHost& Zooming() const { return host_; }
  PickHost& Picking() const { return host_; }
  GestureHost& Gestures() const { return host_; }
  WindowDialogHost& Dialogs() const { return host_; }
  TrackingHost& Tracking() const { return host_; }
  CadCamSettings& Settings() { return settings_; }
  void WriteMessage(const std::string& text);
  void WriteMessage(int id) ;

  // The running command.
  int commandCode = kCodeNone;
  int state = 0;
  int pointStage = 0;
  bool pointPrompt = false;
  // The points of the running command: the cursor's, the last picked and
  // the ones relative input starts from, and whether clicks are taken.
  struct CommandPoints {
    CPoint2D cursorPoint, pickedPoint, previousPoint, lastPoint, lastClickPoint;
    bool clickArmed = false, pickedOnce = false, pointPicked = false;
    // A grip pick keeps the last point where it set it.
    bool keepLastPoint = false;
    double lastSegmentAngle = 0.0;
  } points;
  // What the last left press found: 0 nothing, 1 the selection, 2 grips.
  int dragTarget = 0;
  // The window of states 1 and 2.
  CPoint2D firstCorner, secondCorner;
  int firstCornerX = 0, firstCornerY = 0;
  // WPOLYGON and CPOLYGON: the vertices given, window (true) or crossing.
  std::vector<CPoint2D> polygonVertices;
  bool windowPolygon = true;
  // The copies the feedback moves with the cursor: copies of the selection
  // (ids of their sources) or the pasted objects.
  CQvxCurves& MovingCopies() { return *movingCopies_; }
  std::string currentPrompt, lastCommandWord, pendingCommandWord;
  int resumeState = 0;
  static constexpr int kCodePan = 5;
  bool scriptLine = false;
  // A transparent command runs: what it interrupted is on the command stack.
  bool transparent = false;
  double drawingTolerance = 1e-7;
  // Maps a typed word to a command word; empty when it has none.
  std::function<std::string(const std::string& word)> aliases;

  // The drafting switches the in-command words and ON/OFF questions change;
  // the view attached to these commands reads and toggles this same record.
  ViewSnapSettings switches;
  int32_t rasterSnap = 0;

  // The editing commands.
  CPoint2D basePoint, firstPoint, secondPoint, centre;
  double displacementX = 0.0, displacementY = 0.0;
  bool copyFlag = false, multipleCopy = false;
  double rotationAngle = 0.0, referenceAngle = 0.0;
  bool referenceSet = false, firstReferenceSet = false;
  double scaleFactor = 1.0, referenceLength = 1.0, newLength = 1.0;

  // The steps of ZOOM (zoom_command.cpp): the word or point of states 208
  // to 212.
  bool HandleZoomWord(const std::string& word);
  bool HandleZoomPoint(const CPoint2D& p);
  // U and REDO: one step of the drawing's history back or forward.
  void UndoOrRedo(bool undo);
  // The steps of AREA: a vertex or an option (321), the objects (322), the
  // next vertex (323).
  bool AreaPoint(const CPoint2D& p);
  bool AreaWord(const std::string& word);
  // Starts a registered command (the interpreter's part); true when word is one.
  bool StartRegistered(const std::string& word);

  // ZOOM: the centre of "Center" and the box of "Dynamic" (centre, width,
  // height over width; the view shown when it began, for Esc).
  CPoint2D zoomCentre, zoomBoxCentre;
  double zoomBoxWidth = 0.0, zoomBoxAspect = 1.0;
  CRectD dynamicZoomStart;
  // The mouse moves the box (state 211) or sizes it about its centre (212).
  void DynamicZoomMove(const CPoint2D& cursor);
  CRectD DynamicZoomBox() const;

  // AREA.
  std::vector<CPoint2D> areaVertices;
  double areaTotal = 0.0;
  int areaMode = 0;  // 1 add, -1 subtract

  // The polyline being drawn by the drawing commands: the points clicked and
  // the vertices of the entity shown (one more, at the cursor, while drawing).
  std::vector<CPoint2D> polylinePicked, polylineDrawn;

  // What the registered command of a word that opens a dialog or refreshes
  // the window's lists runs (REGEN, COLOR, LAYER, LAYOUT, OPTIONS, PROPERTY,
  // FULL_UNDO_SCRIPT); false for any other word.
  bool RunDialogWord(const std::string& word);

 protected:
  // What a transparent command interrupted, given back when it ends.
  struct SavedCommand {
    int code = 0, state = 0, stage = 0;
    bool pointPrompt = false, pointPicked = false;
    CPoint2D picked, last, lastClick;
    std::string lastWord, prompt;
    RegisteredCommand* command = nullptr;
    // Pushed by a drag or pan, not by a transparent command.
    bool gesture = false;
  };
  void DropGestures();

  void CommandCodeStep(int pixelX, int pixelY);
  void EndPolygon(bool select);
  bool HandleStateWord(const std::string& word);
  void StartDynamicZoom();
  bool HandleStatePoint(const CPoint2D& p);
  // The two steps of the vertex stretch.
  bool StretchStepPoint(const CPoint2D& p);
  bool StretchStepWord(const std::string& word);
  bool SwitchWord(const std::string& word);
  int DefaultChain(const std::string& word);
  std::vector<int32_t> SelectedIds() const;
  std::function<bool(const std::vector<int32_t>&)> EachCopy(std::function<bool(CQvxCurve&)> transform);
  void EndArea();
  std::string AreaObjectsPrompt() const;
  void ClearMovingCopies();
  void FinishPolyline();
  void Changed() { host_.PaneChanged(); }

  CommandHost& host_;
  CadCamSettings& settings_;
  std::unique_ptr<CVCalcParser> parser_;
  bool readNotFinite_ = false;
  CommandLineText pane_;
  std::vector<SavedCommand> commandStack_;
  // The commands registered by word, their aliases, and the one running.
  std::map<std::string, std::unique_ptr<RegisteredCommand>> registered_;
  std::map<std::string, std::string> registeredAliases_;
  RegisteredCommand* running_ = nullptr;
  int nextFreeCode_ = kFirstFreeCode;
  int32_t* onOffTarget_ = nullptr;
  std::unique_ptr<CQvxCurves> movingCopies_;
  int clickPixelX_ = -1, clickPixelY_ = -1;
};

// The view's own registered commands (ID, DIST, ZOOM); every command side
// has them.
void RegisterViewCommands(CDrawingCommands& commands);
// The words that act at once or ask only a switch's ON/OFF: the selection
// words, the snap and display switches, the selection polygons and HELP.
void RegisterSwitchAndSelectionWords(CDrawingCommands& commands);

template <class Step>
bool SteppedCommand<Step>::Ask(CDrawingCommands& c, Step step, const std::string& prompt, bool point) {
  return c.BeginRegisteredStep(*this, StateOf(step), prompt, point);
}

template <class Step>
Step SteppedCommand<Step>::CurrentStep(const CDrawingCommands& c) const {
  return static_cast<Step>(c.state - firstState_);
}

}  // namespace drawing_view
