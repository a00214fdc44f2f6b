#pragma once
// The command side of a drawing view: the interpreter of typed lines, the
// keywords, typed points and values, and the running command that clicks
// and typed words drive, each command a class with its own steps. Plain C++ behind a small host,
// so scripted sessions run without a window. A window adds its own commands
// by registering them (Register) from its derived command side.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

class AreaCommand;
class GestureCommand;
class OnOffCommand;
class PlainStepCommand;
class VertexStretchCommand;
class WindowCommand;

class CDrawingCommands {
 public:
  // The numbers of the vertex stretch's steps and of the ON/OFF question.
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
  // The registered command running now; null when none is, or when one of
  // the interpreter's own (a window, a gesture, the ON/OFF question) runs.
  RegisteredCommand* RunningCommand() const { return running_ && !running_->word_.empty() ? running_ : nullptr; }
  // The command whose step runs now, the interpreter's own included.
  RegisteredCommand* ActiveCommand() const { return running_; }
  // No command runs.
  bool Idle() const { return running_ == nullptr; }
  // The code of the running command; kCodeNone when idle.
  int RunningCode() const;
  // The number of the running command's step; 0 when idle.
  int RunningStepNumber() const;
  // The running command draws its feedback itself (no snap tip).
  bool RunningDrawsOwnFeedback() const;
  // What a transparent command or a gesture interrupted; null when none.
  RegisteredCommand* InterruptedCommand() const;
  // A registered command begins a step: from then on it is the running one.
  bool BeginRegisteredStep(RegisteredCommand& command, int newState, const std::string& prompt, bool point = true);
  // The command goes on in this step without a new prompt.
  void EnterStep(RegisteredCommand& command, int stepNumber);
  // The running command stops without ending: a transparent one gives back
  // what it interrupted through EndTransparentCommand.
  void StopRunning() { running_ = nullptr; }
  // The objects of a command are being picked; Enter runs it on them.
  bool SelectingForCommand() const { return selectingFor_; }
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
  // The Zoom Window command: two corners, over the running command when
  // overRunning.
  void BeginZoomWindow(bool overRunning = true);
  // The vertex stretch from the point pressed on a selected vertex.
  void BeginVertexStretch(const CPoint2D& base);
  // ZOOM's click: the first corner of a zoom window.
  void BeginZoomWindowAt(const CPoint2D& first);
  // The client position of the last point given (-1 when typed).
  int ClickPixelX() const { return clickPixelX_; }
  int ClickPixelY() const { return clickPixelY_; }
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
  // What a window keeps from its user: objects never selected (the CAM
  // stock), which every way of selecting asks, and words of the core it
  // does without, which the dispatch does not know. Unset keeps nothing.
  struct WindowRules {
    std::function<bool(const CQvxCurve& entity)> neverSelected;
    std::function<bool(const std::string& word)> lacksWord;
  };
  void SetWindowRules(WindowRules rules) { windowRules_ = std::move(rules); }
  bool NeverSelected(const CQvxCurve& entity) const {
    return windowRules_.neverSelected && windowRules_.neverSelected(entity);
  }
  // Deselects what NeverSelected keeps out, after a selection of many.
  void DropNeverSelected();
  bool LacksWord(const std::string& word) const { return windowRules_.lacksWord && windowRules_.lacksWord(word); }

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

  // The point input of the running command.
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
  // The copies the feedback moves with the cursor: copies of the selection
  // (ids of their sources) or the pasted objects.
  CQvxCurves& MovingCopies() { return *movingCopies_; }
  // Pasted objects become the moving copies; Clear leaves none.
  void TakeMovingCopies(std::unique_ptr<CQvxCurves> copies);
  void ClearMovingCopies();
  // An edit of each selected object's copy, for RunSelectionEdit.
  std::function<bool(const std::vector<int32_t>& ids)> EachCopy(std::function<bool(CQvxCurve&)> transform);
  std::string currentPrompt, lastCommandWord, pendingCommandWord;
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

  // U and REDO: one step of the drawing's history back or forward.
  void UndoOrRedo(bool undo);
  // Starts a registered command (the interpreter's part); true when word is one.
  bool StartRegistered(const std::string& word);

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
    RegisteredCommand* command = nullptr;
    int step = 0, stage = 0;
    bool pointPrompt = false, pointPicked = false;
    CPoint2D picked, last, lastClick;
    std::string lastWord, prompt;
    // Pushed by a drag or pan, not by a transparent command.
    bool gesture = false;
  };
  SavedCommand SaveRunning(bool gesture) const;
  void DropGestures();
  GestureCommand* GestureOfCode(int code) const;

  // The pick of a click at idle: a selected object, or the selection window.
  void IdlePick();
  // A word of the running command, or of the selection made for one.
  bool RunningWord(const std::string& word);
  bool SwitchWord(const std::string& word);
  int DefaultChain(const std::string& word);
  std::vector<int32_t> SelectedIds() const;
  void FinishPolyline();
  void Changed() { host_.PaneChanged(); }

  CommandHost& host_;
  CadCamSettings& settings_;
  std::unique_ptr<CVCalcParser> parser_;
  WindowRules windowRules_;
  bool readNotFinite_ = false;
  CommandLineText pane_;
  std::vector<SavedCommand> commandStack_;
  // The commands registered by word, their aliases, and the one running.
  std::map<std::string, std::unique_ptr<RegisteredCommand>> registered_;
  std::map<std::string, std::string> registeredAliases_;
  RegisteredCommand* running_ = nullptr;
  int nextFreeCode_ = kFirstFreeCode;
  std::unique_ptr<CQvxCurves> movingCopies_;
  friend class DragSelectionGesture;
  friend class GripGesture;
  friend class AreaCommand;
  // The selection made for pendingCommandWord; and Enter running it now.
  bool selectingFor_ = false, resumeSelected_ = false;
  int clickPixelX_ = -1, clickPixelY_ = -1;
  // The commands of the interpreter itself: the windows, the ON/OFF
  // question, the vertex stretch, the gestures and a plain numbered step.
  std::unique_ptr<WindowCommand> zoomWindow_, selectionWindow_;
  std::unique_ptr<OnOffCommand> onOff_;
  std::unique_ptr<VertexStretchCommand> vertexStretch_;
  std::unique_ptr<GestureCommand> pan_, dragSelection_, gripArmed_, gripDrag_;
  std::unique_ptr<PlainStepCommand> plainStep_;

};

// The view's own registered commands (ID, DIST, AREA, ZOOM, U, REDO and the
// dialog words); every command side has them.
void RegisterViewCommands(CDrawingCommands& commands);
// The words that act at once or ask only a switch's ON/OFF: the selection
// words, the snap and display switches, the selection polygons and HELP.
void RegisterSwitchAndSelectionWords(CDrawingCommands& commands);

template <class Step>
bool SteppedCommand<Step>::Ask(CDrawingCommands& c, Step step, const std::string& prompt, bool point) {
  return c.BeginRegisteredStep(*this, StateOf(step), prompt, point);
}

}  // namespace drawing_view
