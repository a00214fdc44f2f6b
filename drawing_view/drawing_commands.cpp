#include "drawing_view/drawing_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/view_shell.h"
#include "parser/expression_parser.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"

namespace drawing_view {
namespace tid = platform::text_id;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTiny = 1e-7;
constexpr double kSmallestScale = 1e-6;
constexpr int kMostGripEntities = 10;

double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double Direction(const CPoint2D& a, const CPoint2D& b) { return std::atan2(b.y - a.y, b.x - a.x); }
std::string TrimmedLeft(const std::string& s) { return std::string(platform::text::TrimLeft(s, " ")); }

}  // namespace

CDrawingCommands::CDrawingCommands(CommandHost& host, CadCamSettings& settings)
    : host_(host),
      settings_(settings),
      parser_(std::make_unique<CVCalcParser>()),
      movingCopies_(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})) {
  RegisterViewCommands(*this);
}

void CDrawingCommands::ClearMovingCopies() { movingCopies_ = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}); }

CDrawingCommands::~CDrawingCommands() = default;

std::string CDrawingCommands::FormatTextValues(int id, std::initializer_list<double> values) {
  const std::string format = platform::LoadText(id);
  std::string out;
  auto next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // One field: flags, width and precision kept, length letters dropped, so
    // the conversion handed to the C library is always one we built.
    size_t j = i + 1;
    std::string spec = "%";
    while (j < format.size() && std::string_view("-+ #0123456789.").find(format[j]) != std::string_view::npos)
      spec += format[j++];
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
    if (j >= format.size()) break;
    const char conversion = format[j];
    const double v = next != values.end() ? *next++ : 0.0;
    char buffer[128];
    if (conversion == 'i' || conversion == 'd') {
      std::snprintf(buffer, sizeof buffer, (spec + "lld").c_str(), static_cast<long long>(std::llround(v)));
    } else if (conversion == 'f' || conversion == 'g' || conversion == 'e') {
      std::snprintf(buffer, sizeof buffer, (spec + conversion).c_str(), v);
    } else {
      buffer[0] = 0;
    }
    out += buffer;
    i = j;
  }
  return out;
}

void CDrawingCommands::WriteMessage(const std::string& text) {
  pane_.WritePrompt(text, false);
  Changed();
}
void CDrawingCommands::WriteMessage(int id) { WriteMessage(platform::LoadText(id)); }

// ---------------------------------------------------------------- registered commands

RegisteredCommand& CDrawingCommands::Register(std::unique_ptr<RegisteredCommand> command) {
  RegisteredCommand& c = *command;
  if (c.code_ == 0) c.code_ = nextFreeCode_++;
  if (running_ && running_->word_ == c.word_) running_ = nullptr;
  for (const std::string& alias : c.aliases_) registeredAliases_[alias] = c.word_;
  registered_[c.word_] = std::move(command);
  return c;
}

std::vector<std::string> CDrawingCommands::RegisteredWords() const {
  std::vector<std::string> words;
  words.reserve(registered_.size());
  for (const auto& entry : registered_) words.push_back(entry.first);
  return words;
}

RegisteredCommand* CDrawingCommands::FindRegistered(const std::string& word) const {
  auto it = registered_.find(word);
  if (it == registered_.end())
    if (const auto alias = registeredAliases_.find(word); alias != registeredAliases_.end())
      it = registered_.find(alias->second);
  return it == registered_.end() ? nullptr : it->second.get();
}

RegisteredCommand* CDrawingCommands::RunningCommand() const {
  // A built-in state set over it (a zoom window of ZOOM) runs under its own code.
  return running_ && commandCode == running_->code_ ? running_ : nullptr;
}

bool CDrawingCommands::StartRegistered(const std::string& word) {
  RegisteredCommand* command = FindRegistered(word);
  if (!command) return false;
  // A transparent command runs over a running one, which it gives back.
  if (command->Transparent() && (commandCode != kCodeNone || state != 0)) BeginTransparentCommand();
  command->Start(*this);
  return true;
}

bool CDrawingCommands::BeginRegisteredStep(RegisteredCommand& command, int newState, const std::string& prompt,
                                           bool point) {
  running_ = &command;
  commandCode = command.code_;
  return SetCommandState(newState, prompt, !point);
}

bool CDrawingCommands::ConfirmOnEnter(const std::string& word) {
  if (!word.empty()) return false;
  ConfirmCommand();
  return true;
}

std::optional<CDrawingCommands::StateLook> CDrawingCommands::OwnStateLook(const CPoint2D& cursor,
                                                                          display::SmartTrackList& tracking) {
  if (RegisteredCommand* command = RunningCommand()) return command->OnCursor(*this, cursor, tracking);
  return std::nullopt;
}

// ---------------------------------------------------------------- interpreter

int CDrawingCommands::ExecuteCommandLine() {
  if (Gestures().LeftOrMiddleDown()) return 0;
  pane_.NewLine();
  const std::string typed = pane_.GetTypedText();
  Changed();
  return InterpretaComandoUtente(typed);
}

int CDrawingCommands::RunCommandText(const std::string& text) {
  pane_.AppendText(text);
  return ExecuteCommandLine();
}

int CDrawingCommands::InterpretaComandoUtente(const std::string& line) {
  try {
    if (line.empty()) {
      if (resumeState != 0 && state == 0) {
        state = resumeState;
        resumeState = 0;
      }
      return InterpretaSingoloComandoUtente(std::string());
    }
    std::vector<std::string> words = platform::text::Split(line, ' ');
    while (!words.empty() && words.back().empty()) words.pop_back();
    for (size_t i = 0; i < words.size(); ++i) {
      std::string& word = words[i];
      if (word == "ENTER") {
        if (commandCode == kCodeNone && state == 0) break;
        word.clear();
      } else if (word == "ESC") {
        CancelCommand(true);
        break;
      }
      // Prompts of the steps in between are not shown.
      scriptLine = i + 1 < words.size();
      if (InterpretaSingoloComandoUtente(word) == 0) break;
    }
  } catch (const std::exception& e) {
    ReportException("CViewCad::InterpretaComandoUtente - " + line, e);
  }
  scriptLine = false;
  return 1;
}

bool CDrawingCommands::SwitchWord(const std::string& word) {
  RegisteredCommand* command = FindRegistered(word);
  if (!command || LacksWord(command->Word())) return false;
  if (command->OverRunning(*this)) return true;
  return command->Transparent() && StartRegistered(command->Word());
}

int CDrawingCommands::InterpretaSingoloComandoUtente(std::string word) {
  int result = 0;
  try {
    const bool running = commandCode != kCodeNone || state != 0;
    if (!word.empty() && (word.size() > 2 || !running)) {
      if (aliases) {
        std::string command = aliases(word);
        if (!command.empty()) word = std::move(command);
      }
      if (const auto alias = registeredAliases_.find(word); alias != registeredAliases_.end()) word = alias->second;
    }
    if (running && !transparent && !word.empty() && SwitchWord(word)) return 1;
    if (HandleStateWord(word)) {
      result = 1;
    } else {
      result = DefaultChain(word);
    }
    Document().RefreshCursorFeedback();
  } catch (const std::exception& e) {
    ReportException("CViewCad::InterpretaSingoloComandoUtente", e);
    result = 1;
  }
  return result;
}

void CDrawingCommands::RefuseNotFinite(const std::string& text) {
  WriteMessage(platform::FormatText(tid::kValueNotFinite, text));
  FinishInput();
}

int CDrawingCommands::DefaultChain(const std::string& word) {
  if (!word.empty()) {
    double x = points.cursorPoint.x, y = points.cursorPoint.y;
    ClearNotFinite();
    const int isPoint = ParseCoordinate(word, x, y);
    // A coordinate of 1e999 is no point of the drawing: it is not left out.
    if (isPoint && ReadNotFinite()) {
      RefuseNotFinite(word);
      return 0;
    }
    if (isPoint) {
      SetPickedPoint(x, y);
      Document().RefreshCursorFeedback();
      const bool armed = points.clickArmed;
      points.clickArmed = true;
      ProcessPoint(x, y, -1, -1, 0, false);
      points.clickArmed = armed;
      pane_.CloseEchoLine();
      Changed();
      return 1;
    }
    if (ParseCommand(word, 0)) return 1;
    WriteMessage(platform::FormatText(tid::kUnknownCommand, word));
  } else if (commandCode == kCodeNone && state == 0 && !lastCommandWord.empty()) {
    if (ParseCommand(lastCommandWord, 1)) return 1;
  }
  FinishInput();
  return 0;
}

void CDrawingCommands::UndoOrRedo(bool undo) {
  CCadDrawing& drawing = Document().Drawing();
  CUndoManager& history = drawing.GetUndo();
  const std::string text = undo ? history.GetUndoText() : history.GetRedoText();
  if (undo ? history.CanUndo() && drawing.Undo() : history.CanRedo() && drawing.Redo()) {
    if (!text.empty())
      WriteMessage(platform::FormatText(undo ? tid::kUndoneStep : tid::kRedoneStep, text));
    else
      WriteMessage(undo ? tid::kUndone : tid::kRedoExecuted);
  } else {
    WriteMessage(tid::kCommandImpossible);
  }
  EndCommand(true, true, false, true);
}

void CDrawingCommands::FinishInput() {
  // The view's prompt: the pane's last one may be an echoed word.
  pane_.WritePrompt(currentPrompt, pointPrompt);
  Changed();
}

// ---------------------------------------------------------------- typed values

bool CDrawingCommands::ParseNumber(const std::string& text, double& value) {
  double v = 0.0;
  if (!parser_->Evaluate(text, v).empty()) return false;
  if (!std::isfinite(v)) {
    readNotFinite_ = true;
    return false;
  }
  value = v;
  return true;
}

bool CDrawingCommands::ParseAngleValue(const std::string& text, double& radians) {
  double degrees = 0.0;
  if (!ParseNumber(text, degrees)) return false;
  radians = degrees * kDegree;
  return true;
}

bool CDrawingCommands::ParseChoice(const std::string& text, const std::string& letters, int& choice) {
  if (text.empty()) return true;
  const size_t at = letters.find(text[0]);
  if (at == std::string::npos) return false;
  choice = static_cast<int>(at);
  return true;
}

int CDrawingCommands::ParseLength(const std::string& text, double& value) {
  const CQvxCurves* collection = Document().Drawing().GetCollection();
  const double unit = collection && collection->unitFactor > 0 ? collection->unitFactor : 1.0;
  const size_t foot = text.find('\'');
  if (foot != std::string::npos) {
    double feet = 0.0, inches = 0.0;
    const std::string feetText = text.substr(0, foot);
    const std::string inchText = platform::text::ReplaceAll(text.substr(foot + 1), "\"", "");
    if (!feetText.empty() && !ParseNumber(feetText, feet)) return 0;
    if (!inchText.empty() && !ParseNumber(inchText, inches)) return 0;
    value = (feet * 304.8 + inches * 25.4) / unit;
    return 1;
  }
  if (text.find('"') != std::string::npos) {
    const std::string rest = platform::text::ReplaceAll(text, "\"", "");
    double inches = 0.0;
    if (!rest.empty() && !ParseNumber(rest, inches)) return 0;
    value = inches * 25.4 / unit;
    return 1;
  }
  return ParseNumber(text, value) ? 1 : 0;
}

int CDrawingCommands::ParseAngle(const std::string& text, double& degrees) {
  if (text.empty()) {
    degrees = 0.0;
    return 1;
  }
  std::string rest = text;
  double parts[3] = {0.0, 0.0, 0.0};
  bool marked = false;
  const char marks[3] = {'D', '\'', '"'};
  for (int k = 0; k < 3; ++k) {
    const size_t at = rest.find(marks[k]);
    if (at == std::string::npos) continue;
    marked = true;
    const std::string part = rest.substr(0, at);
    rest = rest.substr(at + 1);
    if (!part.empty() && !ParseNumber(part, parts[k])) return 0;
  }
  if (!marked) {
    if (!ParseNumber(text, parts[0])) return 0;
  } else if (!platform::text::Trim(rest).empty()) {
    // A number after the last mark counts in the unit after that mark's.
    return 0;
  }
  degrees = parts[0] + parts[1] * 0.016666666666666666 + parts[2] * 0.0002777777777777778;
  return 1;
}

bool CDrawingCommands::IsTypedPoint(const std::string& word) {
  // A lone number is a value (a distance, a factor); a point has two parts.
  const std::string text = TrimmedLeft(word);
  if (text.empty() || (text.find_first_of(",<>") == std::string::npos && text[0] != '@')) return false;
  double x = 0.0, y = 0.0;
  return ParseCoordinate(text, x, y) != 0;
}

int CDrawingCommands::ParseCoordinate(const std::string& input, double& x, double& y) {
  try {
    std::string text = TrimmedLeft(input);
    if (text.empty()) return 0;
    const char first = text[0];
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '+' || first == '-' || first == ',' ||
          first == '@'))
      return 0;
    bool relative = false;
    if (first == '@') {
      relative = true;
      text = TrimmedLeft(text.substr(1));
      if (text.empty()) return 0;
    }
    const size_t comma = text.find(',');
    const size_t polar = text.find_first_of("<>");
    if (comma == std::string::npos && polar == std::string::npos) {
      double distance = 0.0;
      if (ParseLength(text, distance)) {
        const double angle = std::atan2(y - points.lastPoint.y, x - points.lastPoint.x);
        x = points.lastPoint.x + std::cos(angle) * distance;
        y = points.lastPoint.y + std::sin(angle) * distance;
      }
      return 1;
    }
    double dx = 0.0, dy = 0.0;
    bool hasX = false, hasY = false;
    if (comma != std::string::npos) {
      const std::string before = text.substr(0, comma), after = TrimmedLeft(text.substr(comma + 1));
      hasX = !before.empty() && ParseLength(before, dx);
      hasY = !after.empty() && ParseLength(after, dy);
    } else {
      double length = 0.0, degrees = 0.0;
      const std::string after = TrimmedLeft(text.substr(polar + 1));
      if (ParseLength(text.substr(0, polar), length) && !after.empty() && ParseAngle(after, degrees)) {
        dx = length * std::cos(degrees * kDegree);
        dy = length * std::sin(degrees * kDegree);
        hasX = hasY = true;
      }
    }
    if (relative) {
      x = points.lastPoint.x + (hasX ? dx : 0.0);
      y = points.lastPoint.y + (hasY ? dy : 0.0);
    } else {
      if (hasX) x = dx;
      if (hasY) y = dy;
    }
    return 1;
  } catch (const std::exception& e) {
    ReportException("CViewCad::ParseCoordinate - " + input, e);
    return 1;
  }
}

// ---------------------------------------------------------------- command state

bool CDrawingCommands::SetCommandState(int newState, const std::string& prompt, bool noPointInput) {
  if (!Dialogs().CheckLayerPermissions(std::string(), commandCode)) {
    CancelCommand(true);
    return false;
  }
  pointPrompt = !noPointInput;
  pointStage = noPointInput ? 0 : (pointStage == 1 || pointStage == 2 ? 2 : 1);
  state = newState;
  if (!scriptLine) {
    pane_.WritePrompt(prompt, pointPrompt, CommandLineText::kLimit);
    Changed();
  }
  currentPrompt = prompt;
  return true;
}

bool CDrawingCommands::BeginCommandStep(int newState, int promptId, bool noPointInput) {
  return SetCommandState(newState, platform::LoadText(promptId), noPointInput);
}

bool CDrawingCommands::BeginCommandStepValues(int newState, int promptId, std::initializer_list<double> values) {
  return SetCommandState(newState, FormatTextValues(promptId, values), false);
}

bool CDrawingCommands::BeginCommandStepChoice(int newState, int promptId, const std::string& text) {
  return SetCommandState(newState, platform::FormatText(promptId, text), false);
}

void CDrawingCommands::AskOnOff(int32_t& flag) {
  onOffTarget_ = &flag;
  BeginCommandStepChoice(kOnOffState, tid::kOnOffPrompt, flag ? "ON" : "OFF");
}

void CDrawingCommands::BeginTransparentCommand() {
  if (transparent) return;
  if (commandCode == kCodeNone && state == 0 && lastCommandWord.empty()) return;
  commandStack_.push_back({commandCode, state, pointStage, pointPrompt, points.pointPicked, points.pickedPoint, points.lastPoint,
                           points.lastClickPoint, lastCommandWord, currentPrompt, running_});
  // The interrupting command is the registered one only when it starts as one.
  running_ = nullptr;
  transparent = true;
}

void CDrawingCommands::EndTransparentCommand(bool restorePoints) {
  DropGestures();
  if (!transparent || commandStack_.empty()) return;
  const SavedCommand saved_ = std::move(commandStack_.back());
  commandStack_.pop_back();
  running_ = saved_.command;
  commandCode = saved_.code;
  state = saved_.state;
  pointStage = saved_.stage;
  lastCommandWord = saved_.lastWord;
  currentPrompt = saved_.prompt;
  if (restorePoints) {
    points.pointPicked = saved_.pointPicked;
    points.pickedPoint = saved_.picked;
    points.lastPoint = saved_.last;
    points.lastClickPoint = saved_.lastClick;
  }
  pointPrompt = saved_.pointPrompt;
  pane_.WritePrompt(currentPrompt, true, CommandLineText::kLimit);
  Changed();
  transparent =
      std::any_of(commandStack_.begin(), commandStack_.end(), [](const SavedCommand& saved) { return !saved.gesture; });
}

void CDrawingCommands::EndCommand(bool recomputeExtents, bool redraw, bool redrawNow, bool newPrompt) {
  // A drag or pan over the ended command ends with it.
  DropGestures();
  const bool resuming = transparent;
  if (!resuming) {
    polylinePicked.clear();
    polylineDrawn.clear();
    ClearMovingCopies();
    dragTarget = 0;
    Tracking().ResetDynamicElements();
  }
  commandCode = kCodeNone;
  state = 0;
  pointStage = 0;
  pointPrompt = false;
  running_ = nullptr;
  // Idle again: what is asked for is a command, not the ended one's value.
  if (!resuming) currentPrompt.clear();
  if (newPrompt && !resuming) {
    pane_.WritePrompt(std::string(), false, CommandLineText::kLimit);
    Changed();
  }
  EndTransparentCommand(true);
  if (recomputeExtents) Document().Drawing().GetExtents();
  if (redraw) Document().Redraw(redrawNow);
}

void CDrawingCommands::CancelCommand(bool report) {
  if (state == 211 || state == 212) {
    Zooming().SetZoomCursor(0);
    Zooming().ZoomToRect(dynamicZoomStart);
  }
  if (transparent) {
    // Esc during a transparent command gives the interrupted one back.
    commandCode = kCodeNone;
    state = 0;
    EndTransparentCommand(true);
    Document().Redraw(true);
    return;
  }
  if (commandCode == kCodePolyline || commandCode == kCodeDoublePolyline) {
    FinishPolyline();
    EndCommand(true, true, false, true);
    return;
  }
  if (RegisteredCommand* command = RunningCommand()) command->OnCancel(*this);
  pendingCommandWord.clear();
  resumeState = 0;
  if (report) WriteMessage(tid::kActionCancelled);
  DeselectAll(false);
  EndCommand(true, true, true, true);
}

void CDrawingCommands::ConfirmCommand() {
  if (commandCode == kCodePolyline || commandCode == kCodeDoublePolyline) {
    FinishPolyline();
    EndCommand(true, true, false, true);
    return;
  }
  if (commandCode == kCodeLine || commandCode == 10) {
    EndCommand(true, true, false, true);
    return;
  }
  FinishInput();
}

void CDrawingCommands::FinishPolyline() {
  // The shown entity ends at the cursor; keep one segment fewer than the points clicked.
  while (!polylinePicked.empty() && !polylineDrawn.empty() &&
         polylineDrawn.size() - 1 >= polylinePicked.size())
    polylineDrawn.pop_back();
  if (polylinePicked.size() <= 1 || polylineDrawn.size() < 2) return;
  CCadDrawing& drawing = Document().Drawing();
  CQvxCurves* collection = drawing.GetCollection();
  if (!collection) return;
  CQvxCurve& e = *collection->GetAt(collection->AddNew());
  e.SetKind(drawing::kKindPolyline);
  for (const CPoint2D& p : polylineDrawn) e.AddVertex(p);
  drawing.BeginUndoStep(CUndoStep::kGeneric);
  drawing.CommitEdit();
  drawing.GetUndo().SetLastDescription(tid::kInsertingPolyline);
  WriteMessage(tid::kNewPolylineInserted);
}

void CDrawingCommands::SelectObjectsForCommand(const std::string& word, int actionId) {
  pendingCommandWord = word;
  commandCode = kCodeNone;
  resumeState = kResumeSelecting;
  currentPrompt = platform::FormatText(tid::kSelectObjectsFor, platform::LoadText(actionId));
  WriteMessage(currentPrompt);
}

void CDrawingCommands::ReportException(const std::string& label, const std::exception& e) {
  Dialogs().ReportException(label, e);
  // What the failed operation recorded must not become the next edit's step.
  Document().Drawing().ResetUndo();
  EndCommand(true, true, false, true);
}

void CDrawingCommands::BeginGesture(int code) {
  if (!GestureRunning()) {
    SavedCommand interrupted{commandCode,
                             state,
                             pointStage,
                             pointPrompt,
                             points.pointPicked,
                             points.pickedPoint,
                             points.lastPoint,
                             points.lastClickPoint,
                             lastCommandWord,
                             currentPrompt,
                             running_};
    interrupted.gesture = true;
    commandStack_.push_back(std::move(interrupted));
  }
  commandCode = code;
}

bool CDrawingCommands::GestureRunning() const { return !commandStack_.empty() && commandStack_.back().gesture; }

void CDrawingCommands::EndGesture() {
  if (!GestureRunning()) {
    commandCode = kCodeNone;
    return;
  }
  // The gesture changed only the code: the interrupted command's state,
  // prompt and points are as it left them.
  commandCode = commandStack_.back().code;
  running_ = commandStack_.back().command;
  commandStack_.pop_back();
}

void CDrawingCommands::DropGestures() {
  while (GestureRunning()) commandStack_.pop_back();
}

void CDrawingCommands::BeginMiddlePan() {
  if (commandCode == kCodePan) return;
  BeginGesture(kCodePan);
}

void CDrawingCommands::EndMiddlePan(bool panned) {
  if (commandCode != kCodePan || !GestureRunning()) return;
  EndGesture();
  if (panned) Document().Redraw(false);
  Document().RefreshCursorFeedback();
}

// ---------------------------------------------------------------- selection edits

std::vector<int32_t> CDrawingCommands::SelectedIds() const {
  std::vector<int32_t> ids;
  const CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return ids;
  for (int i = 0; i < c->GetCount(); ++i)
    if (c->GetAt(i)->IsSelected()) ids.push_back(c->GetAt(i)->GetId());
  return ids;
}

int CDrawingCommands::CountSelected() const { return static_cast<int>(SelectedIds().size()); }

void CDrawingCommands::DeselectAll(bool report) {
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return;
  if (report) WriteMessage(FormatTextValues(tid::kUnselectedCount, {static_cast<double>(CountSelected())}));
  c->SelectAll(false, 0);
}

void CDrawingCommands::SelectAllOfCurrentLayer() {
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c || !c->GetLayers()) return;
  const int current = c->GetLayers()->GetCurrentIndex();
  for (int i = 0; i < c->GetCount(); ++i) {
    CQvxCurve& e = *c->GetAt(i);
    if (e.GetLayer() == current && c->IsPickable(e) && !NeverSelected(e)) CQvxCurve::SelectEntity(e, true, 0);
  }
}

void CDrawingCommands::DropNeverSelected() {
  CQvxCurves* c = Document().Drawing().GetCollection();
  if (!c) return;
  for (int i = 0; i < c->GetCount(); ++i)
    if (CQvxCurve& e = *c->GetAt(i); e.IsSelected() && NeverSelected(e)) CQvxCurve::SelectEntity(e, false, 0);
}

bool CDrawingCommands::RunSelectionEdit(const std::function<bool(const std::vector<int32_t>& ids)>& edit,
                                        bool copy, int doneId, int undoId) {
  CCadDrawing& drawing = Document().Drawing();
  CQvxCurves* c = drawing.GetCollection();
  std::vector<int32_t> ids = SelectedIds();
  if (!c || ids.empty()) return false;
  // The backup writer must not walk the collection while copies are added.
  const CCadDrawing::EditLock lock(drawing);
  // "Select last modified objects" finds exactly the changed ones afterwards.
  c->SetChangedAll(false);
  if (copy) {
    // The copies are transformed; the originals stay selected where they were.
    std::vector<int32_t> copies;
    for (int32_t id : ids) {
      CQvxCurve& n = *c->GetAt(c->AddNew());
      n.CopyFrom(*c->FindById(id));
      CQvxCurve::SelectEntity(n, false, 0);
      copies.push_back(n.GetId());
    }
    ids = std::move(copies);
  }
  // Kept so that a refused or failing edit leaves the drawing as it was,
  // and to count the objects that did change.
  std::vector<std::unique_ptr<CQvxCurve>> before;
  std::vector<std::vector<uint8_t>> images;
  for (int32_t id : ids) {
    CQvxCurve& e = *c->FindById(id);
    before.push_back(std::make_unique<CQvxCurve>());
    before.back()->CopyFrom(e);
    images.push_back(copy ? std::vector<uint8_t>() : StoredEntityImage(e));
  }
  const auto rollBack = [&] {
    for (size_t i = 0; i < ids.size(); ++i)
      if (CQvxCurve* e = c->FindById(ids[i])) e->CopyFrom(*before[i]);
    if (copy)
      for (int32_t id : ids) c->RemoveById(id);
    if (CUndoStep* step = drawing.GetCurrentStep()) {
      step->ids.clear();
      step->kind = CUndoStep::kGeneric;
    }
  };
  bool ok = false;
  try {
    ok = edit(ids);
  } catch (...) {
    rollBack();
    throw;
  }
  // New copies are a change wherever they lie; objects edited in place count
  // when they did change.
  int changed = 0, changedShown = 0;
  std::vector<CQvxCurve*> changedEntities;
  for (size_t i = 0; ok && i < ids.size(); ++i) {
    CQvxCurve* e = c->FindById(ids[i]);
    if (!e || (!copy && StoredEntityImage(*e) == images[i])) continue;
    ++changed;
    changedShown += e->GetKind() != drawing::kKindPrintArea ? 1 : 0;
    changedEntities.push_back(e);
  }
  // An edit that changed nothing (a factor of 1, an angle of 0) is refused:
  // no undo step, and no count of objects that stayed as they were.
  if (!ok || changed == 0) {
    rollBack();
    WriteMessage(tid::kCommandImpossible);
    return false;
  }
  for (CQvxCurve* e : changedEntities) e->SetChanged(true);
  CloseEdit(FormatTextValues(doneId, {static_cast<double>(changedShown)}),
            FormatTextValues(undoId, {static_cast<double>(changedShown)}), true);
  // Large selections show no grips.
  c->LimitGrips(kMostGripEntities);
  return true;
}

// New copies need no record of their state before: the step's id mark
// already lies before them, so undo removes them whole.
std::function<bool(const std::vector<int32_t>&)> CDrawingCommands::EachCopy(
    std::function<bool(CQvxCurve&)> transform) {
  return [this, transform = std::move(transform)](const std::vector<int32_t>& ids) {
    bool any = false;
    for (int32_t id : ids)
      if (CQvxCurve* e = Document().Drawing().GetCollection()->FindById(id)) any = transform(*e) || any;
    return any;
  };
}

bool CDrawingCommands::MoveSelection(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    WriteMessage(tid::kCommandImpossible);
    return false;
  }
  return RunSelectionEdit([&](const std::vector<int32_t>& ids) { return Document().Drawing().MoveEntities(ids, dx, dy); },
                          false, tid::kMovedObjects, tid::kMovingObjects);
}

// ---------------------------------------------------------------- keywords

int CDrawingCommands::ParseCommand(const std::string& word, int repeated) {
  try {
    if (repeated && commandCode == kCodeNone && word != pendingCommandWord) {
      pane_.AppendText(word);
      Changed();
    }
    if (resumeState != kResumeSelecting && state != kResumeSelecting) pendingCommandWord.clear();
    RegisteredCommand* command = FindRegistered(word);
    if (!command || LacksWord(word) || LacksWord(command->Word())) return 0;
    const std::string started = command->Word();
    StartRegistered(started);
    // The command may have been replaced while it ran: ask the one registered now.
    command = FindRegistered(started);
    const auto afterwards = command ? command->AfterStart(*this) : RegisteredCommand::Afterwards::Repeated;
    if (afterwards == RegisteredCommand::Afterwards::Unknown) return 0;
    if (afterwards == RegisteredCommand::Afterwards::NotRepeated) return 1;
    lastCommandWord = word;
    return 1;
  } catch (const std::exception& e) {
    ReportException("CViewCad::ParseCommand - " + word, e);
    return 1;
  }
}

// ---------------------------------------------------------------- points

void CDrawingCommands::SetPickedPoint(double x, double y) {
  points.cursorPoint = points.pickedPoint = points.lastClickPoint = CPoint2D(x, y);
  points.pickedOnce = true;
}

void CDrawingCommands::ProcessPoint(double x, double y, int pixelX, int pixelY, int keyFlags, bool drag) {
  (void)keyFlags;
  if (!points.clickArmed) return;
  const CPoint2D p(x, y);
  if (pointStage == 2 && !drag) points.lastSegmentAngle = Direction(points.previousPoint, p);
  points.pointPicked = true;
  points.cursorPoint = p;
  points.pickedPoint = p;
  if (!drag) {
    if (!transparent) points.previousPoint = points.pickedPoint;
    Tracking().RenewTracking(points.pickedPoint, pointStage, points.lastSegmentAngle, !transparent);
  }
  if (!points.keepLastPoint && !drag) points.lastPoint = points.pickedPoint;
  char trace[96];
  std::snprintf(trace, sizeof trace, "%.7lf, %.7lf", x, y);
  LogTrace(trace);
  clickPixelX_ = pixelX;
  clickPixelY_ = pixelY;
  if (drag || !HandleStatePoint(points.pickedPoint)) CommandCodeStep(pixelX, pixelY);
  Document().RefreshCursorFeedback();
}

void CDrawingCommands::CommandCodeStep(int pixelX, int pixelY) {
  const auto restoreSaved = [this] { EndGesture(); };
  switch (commandCode) {
    case kCodeNone: {
      if (dragTarget == 2 || state != 0) return;
      const int answer = Picking().PickSelect(points.pickedPoint, Picking().ShiftDown());
      if (answer == 0) {
        commandCode = kCodeSelectionWindow;
        firstCorner = points.pickedPoint;
        firstCornerX = pixelX;
        firstCornerY = pixelY;
        state = 2;
        return;
      }
      if (answer != 1) return;
      Document().Redraw(false);
      WriteMessage(FormatTextValues(tid::kSelectedCount, {static_cast<double>(CountSelected())}));
      if (resumeState == kResumeSelecting) {
        Tracking().ResetDynamicElements();
        Document().Redraw(false);
        WriteMessage(currentPrompt);
      } else if (Gestures().VertexStretchArmed()) {
        Tracking().ResetDynamicElements();
        Document().Redraw(false);
      } else {
        EndCommand(false, false, false, true);
      }
      return;
    }
    case kCodeZoomWindow: {
      if (state != 0) return;
      CRectD area;
      area.Set(firstCorner, secondCorner);
      area.Inflate(area.Width() * 0.05, area.Height() * 0.05);
      Zooming().ZoomToWindow(area);
      commandCode = kCodeNone;
      EndTransparentCommand(true);
      return;
    }
    case kCodeSelectionWindow:
      if (state != 0) return;
      Picking().WindowSelect(firstCorner, secondCorner, Picking().ShiftDown());
      WriteMessage(FormatTextValues(tid::kSelectedCount, {static_cast<double>(CountSelected())}));
      restoreSaved();
      EndCommand(false, true, false, true);
      return;
    case kCodePan:
      Gestures().FinishPan(pixelX, pixelY);
      restoreSaved();
      Document().Redraw(false);
      return;
    case kCodeDragSelection: {
      restoreSaved();
      CQvxCurves* c = Document().Drawing().GetCollection();
      const std::vector<int32_t> ids = SelectedIds();
      if (c && movingCopies_->GetCount() > 0 && !ids.empty()) {
        CPoint2D moved, from;
        const CQvxCurve* copy = movingCopies_->GetAt(0);
        const CQvxCurve* source = c->FindById(copy->GetId());
        if (!source) source = c->FindById(ids.front());
        if (source && copy->GetEndPoint(0, moved) && source->GetEndPoint(0, from))
          MoveSelection(moved.x - from.x, moved.y - from.y);
      }
      ClearMovingCopies();
      dragTarget = 0;
      EndCommand(true, true, false, true);
      return;
    }
    case kCodeGripArmed:
      commandCode = kCodeGripDrag;
      return;
    case kCodeGripDrag: {
      restoreSaved();
      const int moved = Gestures().FinishGripDrag(points.pickedPoint);
      ClearMovingCopies();
      dragTarget = 0;
      if (moved > 0) WriteMessage(FormatTextValues(tid::kMovedVertices, {static_cast<double>(moved)}));
      EndCommand(true, true, false, true);
      return;
    }
    default:
      return;
  }
}

void CDrawingCommands::BeginZoomWindow() {
  BeginTransparentCommand();
  commandCode = kCodeZoomWindow;
  BeginCommandStep(1, tid::kZoomWindowFirstCorner);
}

void CDrawingCommands::EndPolygon(bool select) {
  if (select && polygonVertices.size() > 2) {
    polygonVertices.push_back(polygonVertices.front());
    Picking().PolygonSelect(polygonVertices, !windowPolygon);
  }
  polygonVertices.clear();
  Tracking().ResetDynamicElements();
  EndCommand(true, true, false, true);
}

namespace {
bool PolygonArea(const std::vector<CPoint2D>& v, double& area, double& perimeter) {
  if (v.size() < 3) return false;
  double twice = 0.0;
  perimeter = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const CPoint2D& a = v[i];
    const CPoint2D& b = v[(i + 1) % v.size()];
    twice += a.x * b.y - b.x * a.y;
    perimeter += Distance(a, b);
  }
  area = std::fabs(twice) / 2.0;
  return area > kTiny;
}
}  // namespace

std::string CDrawingCommands::AreaObjectsPrompt() const {
  std::string prompt;
  if (areaMode > 0) prompt = platform::LoadText(tid::kAreaModeAdd);
  if (areaMode < 0) prompt = platform::LoadText(tid::kAreaModeSubtract);
  return prompt + platform::LoadText(tid::kSelectObjectsPrompt);
}

void CDrawingCommands::EndArea() {
  double area = 0.0, perimeter = 0.0;
  const bool region = PolygonArea(areaVertices, area, perimeter);
  areaVertices.clear();
  pointStage = 0;
  const int modePrompt = areaMode > 0 ? tid::kAreaFirstAddPrompt : tid::kAreaFirstSubtractPrompt;
  if (region) {
    WriteMessage(FormatTextValues(tid::kAreaReport, {area, perimeter}));
    if (areaMode != 0) {
      areaTotal += areaMode * area;
      WriteMessage(FormatTextValues(tid::kAreaTotal, {areaTotal}));
      BeginCommandStep(321, modePrompt);
      return;
    }
  } else {
    WriteMessage(tid::kInvalidArea);
    if (areaMode != 0) {
      BeginCommandStep(321, modePrompt);
      return;
    }
  }
  EndCommand(false, true, true, true);
}

bool CDrawingCommands::AreaPoint(const CPoint2D& p) {
  switch (state) {
    case 321:
    case 323:
      areaVertices.push_back(p);
      BeginCommandStep(323, tid::kAreaNextPrompt);
      return true;
    case 322: {
      if (Picking().PickSelect(p, false) != 1) return true;
      CQvxCurves* c = Document().Drawing().GetCollection();
      const std::vector<int32_t> ids = SelectedIds();
      const CQvxCurve* e = c && !ids.empty() ? c->FindById(ids.back()) : nullptr;
      if (!e) return true;
      const double area = e->GetArea(), perimeter = e->GetLength();
      const bool circle = e->GetKind() == drawing::kKindCircle;
      c->SelectAll(false, 0);
      WriteMessage(FormatTextValues(circle ? tid::kCircleAreaReport : tid::kAreaReport, {area, perimeter}));
      if (areaMode == 0) {
        EndCommand(false, true, true, true);
        return true;
      }
      areaTotal += areaMode * area;
      WriteMessage(FormatTextValues(tid::kAreaTotal, {areaTotal}));
      SetCommandState(322, AreaObjectsPrompt(), false);
      return true;
    }
    default:
      return false;
  }
}

bool CDrawingCommands::AreaWord(const std::string& word) {
  switch (state) {
    case 322:
      areaMode = 0;
      return BeginCommandStep(321, tid::kAreaFirstPrompt);
    case 321:
      if (word == "A") {
        areaMode = 1;
        return BeginCommandStep(321, tid::kAreaFirstAddPrompt);
      }
      if (word == "S") {
        areaMode = -1;
        return BeginCommandStep(321, tid::kAreaFirstSubtractPrompt);
      }
      if (word == "O") return SetCommandState(322, AreaObjectsPrompt(), false);
      return false;
    case 323:
      // A typed point is the next vertex, as a click is; any other word ends.
      if (IsTypedPoint(word)) return false;
      EndArea();
      return true;
    default:
      return ConfirmOnEnter(word);
  }
}

bool CDrawingCommands::HandleStatePoint(const CPoint2D& p) {
  if (RegisteredCommand* command = RunningCommand()) return command->OnPoint(*this, p);
  switch (state) {
    case 0:
      if (commandCode != kCodeNone) return false;
      firstCorner = p;
      return false;
    case 1:
      firstCorner = p;
      firstCornerX = clickPixelX_;
      firstCornerY = clickPixelY_;
      state = 2;
      // A prompt, not a message: the opposite corner may be typed.
      pane_.WritePrompt(platform::LoadText(tid::kPickOppositeCorner), true);
      Changed();
      return true;
    case 2:
      secondCorner = p;
      state = 0;
      pane_.WritePrompt(std::string(), false, CommandLineText::kLimit);
      Changed();
      Tracking().ResetDynamicElements();
      return false;
    case 194:
      polygonVertices.push_back(p);
      return true;
    case 203:
      settings_.gridOffsetX = p.x;
      settings_.gridOffsetY = p.y;
      EndCommand(false, true, false, true);
      return true;
    case kStretchFinalPoint:
    case kStretchBasePoint:
      return StretchStepPoint(p);
    default:
      return false;
  }
}

bool CDrawingCommands::HandleStateWord(const std::string& word) {
  if (RegisteredCommand* command = RunningCommand()) return command->OnWord(*this, word);
  switch (state) {
    case kStretchFinalPoint:
    case kStretchBasePoint:
      if (StretchStepWord(word)) return true;
      break;
    case 194:
      if (word == "U") {
        if (polygonVertices.size() >= 2) {
          polygonVertices.pop_back();
          points.pickedPoint = points.previousPoint = points.lastPoint = polygonVertices.back();
        }
        return BeginCommandStep(194, tid::kPolygonVerticesPrompt);
      }
      EndPolygon(true);
      return true;
    case 199:
      if (word == "ON" || word == "OFF") {
        const int32_t on = word == "ON";
        const bool change = switches.gridSnapOn != on;
        switches.gridSnapOn = on;
        if (on) rasterSnap = switches.polarOn = switches.smartPolarOn = switches.orthoOn = 0;
        EndCommand(false, change, false, true);
        return true;
      }
      if (word == "O") return BeginCommandStepValues(203, tid::kGridBasePrompt, {settings_.gridOffsetX, settings_.gridOffsetY});
      if (word == "A") return BeginCommandStepValues(200, tid::kSnapXPrompt, {settings_.gridSizeX});
      if (word == "R") return BeginCommandStepValues(202, tid::kGridRotationPrompt, {settings_.gridAngle / kDegree});
      {
        double spacing = settings_.gridSizeX;
        if (!ParseNumber(word, spacing) || spacing <= 0.0) spacing = settings_.gridSizeX;
        settings_.gridSizeX = settings_.gridSizeY = spacing;
      }
      EndCommand(false, true, false, true);
      return true;
    case 200: {
      double spacing = settings_.gridSizeX;
      if (ParseNumber(word, spacing) && spacing > 0.0) settings_.gridSizeX = spacing;
      return BeginCommandStepValues(201, tid::kSnapYPrompt, {settings_.gridSizeY});
    }
    case 201: {
      double spacing = settings_.gridSizeY;
      if (ParseNumber(word, spacing) && spacing > 0.0) settings_.gridSizeY = spacing;
      EndCommand(false, true, false, true);
      return true;
    }
    case 202:
      ParseAngleValue(word, settings_.gridAngle);
      EndCommand(false, true, false, true);
      return true;
    case 203:
      EndCommand(false, false, false, true);
      return true;
    case kOnOffState:
      if (onOffTarget_ && word == "ON") *onOffTarget_ = 1;
      if (onOffTarget_ && word == "OFF") *onOffTarget_ = 0;
      if (transparent) {
        commandCode = kCodeNone;
        state = 0;
        EndTransparentCommand(true);
      } else {
        EndCommand(false, true, false, true);
      }
      Document().Redraw(false);
      return true;
    case kResumeSelecting:
      if (!word.empty()) return false;
      state = 0;
      resumeState = 0;
      {
        const std::string pending = pendingCommandWord;
        pendingCommandWord.clear();
        return pending.empty() ? false : ParseCommand(pending, 0) != 0;
      }
    default:
      break;
  }
  if (word.empty() && state == 0 && commandCode == kCodeNone) return false;
  if (word.empty() && (commandCode != kCodeNone || state != 0)) {
    ConfirmCommand();
    return true;
  }
  return false;
}

}  // namespace drawing_view
