/*
 * Turns typed words, picked points and mouse gestures into the steps of drawing commands. A line
 * is split into words, and each word may switch commands, feed the running command, give a
 * coordinate or name a command to start. Typed coordinates end in ProcessPoint, which hands the
 * point to the running command or, when idle, uses it to select objects. running_ points at
 * whatever has control, and commandStack_ keeps what a transparent command or a gesture
 * interrupted, so ending or cancelling must unwind that stack. Selection edits work on ids under a
 * snapshot, so a refused edit can be rolled back.
 */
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
#include "drawing_view/core_commands.h"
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
// The angle is in radians from -pi to pi, counted from the positive x axis: from (0,0) to (0,5) it
// is pi/2. Two equal points give 0.
double Direction(const CPoint2D& a, const CPoint2D& b) { return std::atan2(b.y - a.y, b.x - a.x); }
std::string TrimmedLeft(const std::string& s) { return std::string(platform::text::TrimLeft(s, " ")); }

}  // namespace

// The window, gesture and on/off commands are owned here and not by the registry. running_ and the
// stack entries only borrow pointers to them.
CDrawingCommands::CDrawingCommands(CommandHost& host, CadCamSettings& settings)
    : host_(host),
      settings_(settings),
      parser_(std::make_unique<CVCalcParser>()),
      movingCopies_(std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{})),
      zoomWindow_(std::make_unique<WindowCommand>(true)),
      selectionWindow_(std::make_unique<WindowCommand>(false)),
      onOff_(std::make_unique<OnOffCommand>()),
      vertexStretch_(std::make_unique<VertexStretchCommand>()),
      pan_(std::make_unique<PanGesture>()),
      dragSelection_(std::make_unique<DragSelectionGesture>()),
      gripArmed_(std::make_unique<GripGesture>(false)),
      gripDrag_(std::make_unique<GripGesture>(true)),
      plainStep_(std::make_unique<PlainStepCommand>()) {
  // Runs in the body because the registration receives this object and needs its members built.
  RegisterViewCommands(*this);
}

void CDrawingCommands::ClearMovingCopies() { movingCopies_ = std::make_unique<CQvxCurves>(CQvxCurves::ChildTag{}); }

CDrawingCommands::~CDrawingCommands() = default;

// Fills a printf-like text with doubles, taking one value for each field in order. With the value
// 3, "%ld moved %%" gives "3 moved %".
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
    // A text that ends inside a field loses that unfinished field; what was built so far is
    // returned.
    if (j >= format.size()) break;
    const char conversion = format[j];
    // The value is used up even when the conversion letter turns out to be unknown, so later
    // fields stay matched to their values. With too few values the field shows 0.
    const double v = next != values.end() ? *next++ : 0.0;
    char buffer[128];
    if (conversion == 'i' || conversion == 'd') {
      // Integer fields round to the nearest whole number, so 2.6 prints as 3. The cast must match
      // the "lld" put into the spec.
      std::snprintf(buffer, sizeof buffer, (spec + "lld").c_str(), static_cast<long long>(std::llround(v)));
    } else if (conversion == 'f' || conversion == 'g' || conversion == 'e') {
      std::snprintf(buffer, sizeof buffer, (spec + conversion).c_str(), v);
    } else {
      buffer[0] = 0;
    }
    out += buffer;
    // Leaves i on the conversion letter; the loop's own increment then steps past it.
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
  // The reference is taken before the pointer is moved into the map, because the parameter is
  // empty afterwards while the object itself stays where it is.
  RegisteredCommand& c = *command;
  // Code 0 means the command brought none of its own, so it gets the next free number.
  if (c.code_ == 0) c.code_ = nextFreeCode_++;
  // The assignment below destroys a command already registered under this word, so running_ has to
  // let go of it first.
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

// The command's own word wins over an alias of the same spelling. Null means that neither leads to
// a registered command.
RegisteredCommand* CDrawingCommands::FindRegistered(const std::string& word) const {
  auto it = registered_.find(word);
  if (it == registered_.end())
    if (const auto alias = registeredAliases_.find(word); alias != registeredAliases_.end())
      it = registered_.find(alias->second);
  return it == registered_.end() ? nullptr : it->second.get();
}

int CDrawingCommands::RunningCode() const { return running_ ? running_->code_ : kCodeNone; }

int CDrawingCommands::RunningStepNumber() const { return running_ ? running_->stepNumber_ : 0; }

bool CDrawingCommands::RunningDrawsOwnFeedback() const { return running_ && running_->DrawsOwnFeedback(); }

RegisteredCommand* CDrawingCommands::InterruptedCommand() const {
  return commandStack_.empty() ? nullptr : commandStack_.back().command;
}

// True means only that a command of this word was found and started, not that it achieved
// anything. The interrupted command must be saved before Start, which sets running_ for the new
// one.
bool CDrawingCommands::StartRegistered(const std::string& word) {
  RegisteredCommand* command = FindRegistered(word);
  if (!command) return false;
  // A transparent command runs over a running one, which it gives back.
  if (command->Transparent() && !Idle()) BeginTransparentCommand();
  command->Start(*this);
  return true;
}

bool CDrawingCommands::BeginRegisteredStep(RegisteredCommand& command, int newState, const std::string& prompt,
                                           bool point) {
  // Set before SetCommandState, which checks the layer permissions under the running command's
  // code and would otherwise fall back to the plain step. A false result means the permission was
  // refused and the command cancelled.
  running_ = &command;
  return SetCommandState(newState, prompt, !point);
}

void CDrawingCommands::EnterStep(RegisteredCommand& command, int stepNumber) {
  running_ = &command;
  command.stepNumber_ = stepNumber;
}

// An empty word stands for Enter. True tells the calling command that the word has been used up.
bool CDrawingCommands::ConfirmOnEnter(const std::string& word) {
  if (!word.empty()) return false;
  ConfirmCommand();
  return true;
}

std::optional<CDrawingCommands::StateLook> CDrawingCommands::OwnStateLook(const CPoint2D& cursor,
                                                                          display::SmartTrackList& tracking) {
  if (running_) return running_->OnCursor(*this, cursor, tracking);
  return std::nullopt;
}

// ---------------------------------------------------------------- interpreter

int CDrawingCommands::ExecuteCommandLine() {
  // While a button is held the line is not run and the pane is left untouched, so a command cannot
  // change under a drag.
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

// Runs the words of a line in order, so one line can start a command and answer its prompts. The
// result is 1 even when a word failed or an exception was reported.
int CDrawingCommands::InterpretaComandoUtente(const std::string& line) {
  try {
    if (line.empty()) {
      // Enter after the objects were picked runs the command they were for.
      if (selectingFor_ && Idle()) {
        selectingFor_ = false;
        // RunningWord reads and clears this flag when the empty word below reaches it, and then
        // starts the waiting command.
        resumeSelected_ = true;
      }
      return InterpretaSingoloComandoUtente(std::string());
    }
    std::vector<std::string> words = platform::text::Split(line, ' ');
    while (!words.empty() && words.back().empty()) words.pop_back();
    for (size_t i = 0; i < words.size(); ++i) {
      std::string& word = words[i];
      if (word == "ENTER") {
        // When idle an empty word would repeat the last command, so ENTER stops the line there
        // instead. During a command it becomes the empty word that commands take as Enter.
        if (Idle()) break;
        word.clear();
      } else if (word == "ESC") {
        // ESC cancels and also drops the words that follow it on the line.
        CancelCommand(true);
        break;
      }
      // Prompts of the steps in between are not shown.
      scriptLine = i + 1 < words.size();
      // A word that could not be used ends the line, so the answers typed after it do not reach
      // some other command.
      if (InterpretaSingoloComandoUtente(word) == 0) break;
    }
  } catch (const std::exception& e) {
    ReportException("CViewCad::InterpretaComandoUtente - " + line, e);
  }
  // Cleared after the catch as well, since SetCommandState writes no prompts while it is set.
  scriptLine = false;
  return 1;
}

// Lets a command word typed during another command take over. The command may first handle the
// situation itself through OverRunning; failing that, only a transparent one starts. False leaves
// the word to the running command.
bool CDrawingCommands::SwitchWord(const std::string& word) {
  RegisteredCommand* command = FindRegistered(word);
  if (!command || LacksWord(command->Word())) return false;
  if (command->OverRunning(*this)) return true;
  return command->Transparent() && StartRegistered(command->Word());
}

int CDrawingCommands::InterpretaSingoloComandoUtente(std::string word) {
  int result = 0;
  try {
    // A command waiting to resume with its picked objects counts as running, although running_ is
    // still null at this point.
    const bool running = !Idle() || resumeSelected_;
    // During a command, words of one or two characters go through as typed, since they may be
    // option letters. "L" is looked up as an alias when idle but not while a command runs; "LIN"
    // is looked up in both cases.
    if (!word.empty() && (word.size() > 2 || !running)) {
      if (aliases) {
        std::string command = aliases(word);
        if (!command.empty()) word = std::move(command);
      }
      // Applied after the callback, so a word the callback returned can itself be a registered
      // alias.
      if (const auto alias = registeredAliases_.find(word); alias != registeredAliases_.end()) word = alias->second;
    }
    // Not tried while a transparent command runs, so typed words do not stack a second
    // interruption on the first. Enter is left out because the running command must see it.
    if (running && !transparent && !word.empty() && SwitchWord(word)) return 1;
    if (RunningWord(word)) {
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

// Handles a word the running command did not take. It is tried as a coordinate first and as a
// command second; an empty word repeats the last command, but only when idle. 0 makes the caller
// drop the rest of the line.
int CDrawingCommands::DefaultChain(const std::string& word) {
  if (!word.empty()) {
    // The cursor position is the starting value because a coordinate may leave a part out: ",5"
    // keeps the cursor's x. It also gives the direction for a lone distance.
    double x = points.cursorPoint.x, y = points.cursorPoint.y;
    // ParseNumber only ever sets this flag, so an older reading must be cleared before the new one
    // is judged.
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
      // ProcessPoint returns at once when clicks are not armed. A typed point has to get through
      // regardless, so the flag is forced for this call and then put back.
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
  } else if (Idle() && !lastCommandWord.empty()) {
    if (ParseCommand(lastCommandWord, 1)) return 1;
  }
  FinishInput();
  return 0;
}

void CDrawingCommands::UndoOrRedo(bool undo) {
  CCadDrawing& drawing = Document().Drawing();
  CUndoManager& history = drawing.GetUndo();
  // Read before the step is taken, because undoing or redoing moves the history on to another
  // step.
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

// Used when input leaves the current step in place: the same question is shown again without
// changing any command state.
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

// The text is in degrees and the result in radians: 90 gives about 1.5708.
bool CDrawingCommands::ParseAngleValue(const std::string& text, double& radians) {
  double degrees = 0.0;
  if (!ParseNumber(text, degrees)) return false;
  radians = degrees * kDegree;
  return true;
}

// Only the first character counts, and its case must match. With the letters "YN", "NO" gives 1,
// while an empty text is accepted and leaves the choice at its preset value.
bool CDrawingCommands::ParseChoice(const std::string& text, const std::string& letters, int& choice) {
  if (text.empty()) return true;
  const size_t at = letters.find(text[0]);
  if (at == std::string::npos) return false;
  choice = static_cast<int>(at);
  return true;
}

// Reads a plain number, feet and inches, or inches alone. Feet and inches are turned into
// millimetres and divided by the unit factor: 5'6" is 1524 + 152.4 = 1676.4 with a factor of 1,
// and 66 with a factor of 25.4. A plain number is taken as drawing units already.
int CDrawingCommands::ParseLength(const std::string& text, double& value) {
  const CQvxCurves* collection = Document().Drawing().GetCollection();
  // Without a collection, or with a factor of zero or less, 1 is used, which keeps the divisions
  // below defined.
  const double unit = collection && collection->unitFactor > 0 ? collection->unitFactor : 1.0;
  const size_t foot = text.find('\'');
  if (foot != std::string::npos) {
    double feet = 0.0, inches = 0.0;
    const std::string feetText = text.substr(0, foot);
    const std::string inchText = platform::text::ReplaceAll(text.substr(foot + 1), "\"", "");
    // An empty part counts as zero, so 5' is accepted without inches. Text that is present but
    // unreadable fails the whole length.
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

// Accepts plain degrees or degrees, minutes and seconds marked D, ' and ". 12D30'36" gives 12 +
// 0.5 + 0.01 = 12.51. An empty text is 0 degrees, and 12D30 is refused because its last number
// carries no mark.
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
    // A missing mark leaves its part at zero and the rest of the text untouched for the next mark,
    // so 30' alone is half a degree.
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

// Parses into local values, so asking does not move the cursor or the last point. "5" is not a
// point, while "5,3" and "@5" are.
bool CDrawingCommands::IsTypedPoint(const std::string& word) {
  // A lone number is a value (a distance, a factor); a point has two parts.
  const std::string text = TrimmedLeft(word);
  if (text.empty() || (text.find_first_of(",<>") == std::string::npos && text[0] != '@')) return false;
  double x = 0.0, y = 0.0;
  return ParseCoordinate(text, x, y) != 0;
}

// x and y are both input and output: they arrive as the current position and supply whatever the
// text leaves out. A result of 0 means the text does not have the form of a coordinate and may
// still be a command word.
int CDrawingCommands::ParseCoordinate(const std::string& input, double& x, double& y) {
  try {
    std::string text = TrimmedLeft(input);
    if (text.empty()) return 0;
    const char first = text[0];
    // A word starting with a letter is turned away here, which keeps command names from being read
    // as expressions.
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
        // A lone number is a distance from the last point towards the incoming position. With the
        // last point at (0,0) and the cursor at (3,4), 10 gives (6,8). If both points coincide the
        // angle is 0 and the point goes along x.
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
        // A polar entry becomes an offset: 10<90 gives 0 in x and 10 in y. The absolute and
        // relative cases below then treat it like a pair with a comma.
        dx = length * std::cos(degrees * kDegree);
        dy = length * std::sin(degrees * kDegree);
        hasX = hasY = true;
      }
    }
    if (relative) {
      // Relative to the last point, a part left out means no movement: from (2,3), "@4,1" gives
      // (6,4) and "@,5" gives (2,8).
      x = points.lastPoint.x + (hasX ? dx : 0.0);
      y = points.lastPoint.y + (hasY ? dy : 0.0);
    } else {
      // For absolute input a part left out keeps the incoming coordinate instead of becoming zero.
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
  // A numbered step asked with no command running is a plain one.
  if (!running_) running_ = plainStep_.get();
  // Checked before any step state is written. A refusal cancels the command, so a caller that gets
  // false must not go on with the step.
  if (!Dialogs().CheckLayerPermissions(std::string(), running_->code_)) {
    CancelCommand(true);
    return false;
  }
  pointPrompt = !noPointInput;
  // 0 means no point is asked for, 1 the first point and 2 a later one. Three point steps in a row
  // give 1, 2, 2, and a step without a point starts the count again. ProcessPoint measures a
  // segment angle only at stage 2.
  pointStage = noPointInput ? 0 : (pointStage == 1 || pointStage == 2 ? 2 : 1);
  running_->stepNumber_ = newState;
  if (!scriptLine) {
    pane_.WritePrompt(prompt, pointPrompt, CommandLineText::kLimit);
    Changed();
  }
  // Kept even when a script line suppresses the display, because FinishInput and a resumed command
  // show it again later.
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
  // The question runs under the code of the command it is asked in (the
  // interrupted one when asked over it), whose layer rules it keeps.
  const RegisteredCommand* under = running_ ? running_ : transparent ? InterruptedCommand() : nullptr;
  onOff_->code_ = under ? under->code_ : kCodeNone;
  onOff_->Ask(*this, flag);
}

// The step number lives in the command object itself, which may be started again meanwhile, so it
// is copied here and written back when the command resumes.
CDrawingCommands::SavedCommand CDrawingCommands::SaveRunning(bool gesture) const {
  SavedCommand saved;
  saved.command = running_;
  saved.step = RunningStepNumber();
  saved.stage = pointStage;
  saved.pointPrompt = pointPrompt;
  saved.pointPicked = points.pointPicked;
  saved.picked = points.pickedPoint;
  saved.last = points.lastPoint;
  saved.lastClick = points.lastClickPoint;
  saved.lastWord = lastCommandWord;
  saved.prompt = currentPrompt;
  saved.gesture = gesture;
  return saved;
}

void CDrawingCommands::BeginTransparentCommand() {
  // Only one transparent level is opened; a further call leaves the saved command as it is.
  if (transparent) return;
  if (Idle() && lastCommandWord.empty()) return;
  commandStack_.push_back(SaveRunning(false));
  // The interrupting command is the registered one only when it starts as one.
  running_ = nullptr;
  transparent = true;
}

void CDrawingCommands::EndTransparentCommand(bool restorePoints) {
  // Gesture entries lie above the interrupted command, so they must go before the top of the stack
  // can be taken as that command.
  DropGestures();
  if (!transparent || commandStack_.empty()) return;
  const SavedCommand saved_ = std::move(commandStack_.back());
  commandStack_.pop_back();
  running_ = saved_.command;
  if (running_) running_->stepNumber_ = saved_.step;
  pointStage = saved_.stage;
  lastCommandWord = saved_.lastWord;
  currentPrompt = saved_.prompt;
  // The points are optional so that a caller can resume the command and still keep points picked
  // meanwhile.
  if (restorePoints) {
    points.pointPicked = saved_.pointPicked;
    points.pickedPoint = saved_.picked;
    points.lastPoint = saved_.last;
    points.lastClickPoint = saved_.lastClick;
  }
  pointPrompt = saved_.pointPrompt;
  pane_.WritePrompt(currentPrompt, true, CommandLineText::kLimit);
  Changed();
  // Recomputed from the stack instead of simply cleared: the state stays on while an entry other
  // than a gesture remains.
  transparent =
      std::any_of(commandStack_.begin(), commandStack_.end(), [](const SavedCommand& saved) { return !saved.gesture; });
}

void CDrawingCommands::EndCommand(bool recomputeExtents, bool redraw, bool redrawNow, bool newPrompt) {
  // A drag or pan over the ended command ends with it.
  DropGestures();
  // Remembered now because EndTransparentCommand changes the flag. When a command is being
  // resumed, its collected polyline points, moving copies and prompt must survive the end of the
  // one that ran over it.
  const bool resuming = transparent;
  if (!resuming) {
    polylinePicked.clear();
    polylineDrawn.clear();
    ClearMovingCopies();
    dragTarget = 0;
    Tracking().ResetDynamicElements();
  }
  pointStage = 0;
  pointPrompt = false;
  running_ = nullptr;
  // Idle again: what is asked for is a command, not the ended one's value.
  if (!resuming) currentPrompt.clear();
  if (newPrompt && !resuming) {
    pane_.WritePrompt(std::string(), false, CommandLineText::kLimit);
    Changed();
  }
  // Has to come after the resets above, since it writes the interrupted command's stage, prompt
  // and running_ over them. With nothing interrupted it changes no command state.
  EndTransparentCommand(true);
  if (recomputeExtents) Document().Drawing().GetExtents();
  if (redraw) Document().Redraw(redrawNow);
}

void CDrawingCommands::CancelCommand(bool report) {
  if (transparent) {
    // Esc during a transparent command gives the interrupted one back.
    if (running_ && running_->Transparent()) running_->OnCancel(*this);
    running_ = nullptr;
    EndTransparentCommand(true);
    Document().Redraw(true);
    return;
  }
  if (RunningCode() == kCodePolyline || RunningCode() == kCodeDoublePolyline) {
    // Cancelling a polyline keeps the segments picked so far, just as confirming it does.
    FinishPolyline();
    EndCommand(true, true, false, true);
    return;
  }
  if (running_) running_->OnCancel(*this);
  // The waiting command is told before its word is cleared below, as that word is the only way to
  // find it.
  if (selectingFor_ && !pendingCommandWord.empty())
    if (RegisteredCommand* waiting = FindRegistered(pendingCommandWord)) waiting->OnPickAbandoned(*this);
  pendingCommandWord.clear();
  selectingFor_ = false;
  if (report) WriteMessage(tid::kActionCancelled);
  DeselectAll(false);
  EndCommand(true, true, true, true);
}

void CDrawingCommands::ConfirmCommand() {
  if (RunningCode() == kCodePolyline || RunningCode() == kCodeDoublePolyline) {
    FinishPolyline();
    EndCommand(true, true, false, true);
    return;
  }
  if (RunningCode() == kCodeLine || RunningCode() == 10) {
    EndCommand(true, true, false, true);
    return;
  }
  // For the other commands Enter ends nothing here; the current prompt is just shown again.
  FinishInput();
}

void CDrawingCommands::FinishPolyline() {
  // The shown entity ends at the cursor; keep one segment fewer than the points clicked.
  while (!polylinePicked.empty() && !polylineDrawn.empty() &&
         polylineDrawn.size() - 1 >= polylinePicked.size())
    polylineDrawn.pop_back();
  // Three picked points with a fourth at the cursor leave three vertices. With fewer than two
  // points there is nothing to insert, and no undo step is opened.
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

// Parks the command under its word. Clicks then reach IdlePick because nothing runs, and an empty
// line makes RunningWord start the parked word with the selection.
void CDrawingCommands::SelectObjectsForCommand(const std::string& word, int actionId) {
  pendingCommandWord = word;
  // The command waits for its objects: none runs while they are picked.
  running_ = nullptr;
  selectingFor_ = true;
  currentPrompt = platform::FormatText(tid::kSelectObjectsFor, platform::LoadText(actionId));
  WriteMessage(currentPrompt);
}

void CDrawingCommands::ReportException(const std::string& label, const std::exception& e) {
  Dialogs().ReportException(label, e);
  // What the failed operation recorded must not become the next edit's step.
  Document().Drawing().ResetUndo();
  EndCommand(true, true, false, true);
}

GestureCommand* CDrawingCommands::GestureOfCode(int code) const {
  for (GestureCommand* g : {pan_.get(), dragSelection_.get(), gripArmed_.get(), gripDrag_.get()})
    if (g->Code() == code) return g;
  return nullptr;
}

void CDrawingCommands::BeginGesture(int code) {
  GestureCommand* gesture = GestureOfCode(code);
  if (!gesture) return;
  // A gesture that follows directly on another, such as a drag after arming a grip, reuses the
  // first entry. Pushing again would save the earlier gesture as the command to return to.
  if (!GestureRunning()) commandStack_.push_back(SaveRunning(true));
  gesture->interrupted = commandStack_.back().command;
  running_ = gesture;
}

bool CDrawingCommands::GestureRunning() const { return !commandStack_.empty() && commandStack_.back().gesture; }

void CDrawingCommands::EndGesture() {
  if (!GestureRunning()) {
    // Without a saved entry there is no command to return to, so the view becomes idle.
    running_ = nullptr;
    return;
  }
  // The gesture ran over the command: its step, prompt and points are as
  // it left them.
  running_ = commandStack_.back().command;
  if (running_) running_->stepNumber_ = commandStack_.back().step;
  commandStack_.pop_back();
}

// Removes the stack entries only. running_ may still point at the gesture, so the caller has to
// set it.
void CDrawingCommands::DropGestures() {
  while (GestureRunning()) commandStack_.pop_back();
}

void CDrawingCommands::BeginMiddlePan() {
  if (RunningCode() == kCodePan) return;
  BeginGesture(kCodePan);
}

void CDrawingCommands::EndMiddlePan(bool panned) {
  // A button released after the pan was already dropped, for instance by EndCommand, must not end
  // whatever runs by then.
  if (RunningCode() != kCodePan || !GestureRunning()) return;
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
  // The count must be taken before the selection is cleared.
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

// Runs an edit on the selection as a whole: it either changes something and becomes one undo step,
// or everything is put back and false is returned. Moving five objects by 0 leaves each stored
// image equal, so the edit is refused.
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
      // The copy may carry over the selected state of its source, so it is cleared explicitly.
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
    // Copies need no comparison, but an empty image is still added so that the index matches that
    // of ids.
    images.push_back(copy ? std::vector<uint8_t>() : StoredEntityImage(e));
  }
  const auto rollBack = [&] {
    for (size_t i = 0; i < ids.size(); ++i)
      if (CQvxCurve* e = c->FindById(ids[i])) e->CopyFrom(*before[i]);
    if (copy)
      for (int32_t id : ids) c->RemoveById(id);
    if (CUndoStep* step = drawing.GetCurrentStep()) {
      // The open step must not keep ids of entities that have just been restored or removed.
      step->ids.clear();
      step->kind = CUndoStep::kGeneric;
    }
  };
  bool ok = false;
  try {
    ok = edit(ids);
  } catch (...) {
    // Restored here before the exception travels on, so whoever reports it finds the drawing as it
    // was.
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
    // Print areas count as a change but not in the number shown: moving two lines and one print
    // area is accepted and reported as 2.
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
  // Marked only once the edit is accepted. The marks were all cleared at the start, so exactly
  // these entities carry one now.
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
  // The transform is moved into the returned function, which also holds this object's pointer and
  // so must not outlive it.
  return [this, transform = std::move(transform)](const std::vector<int32_t>& ids) {
    bool any = false;
    // The transform stands before the "or", so it runs on each copy even after an earlier one has
    // succeeded.
    for (int32_t id : ids)
      if (CQvxCurve* e = Document().Drawing().GetCollection()->FindById(id)) any = transform(*e) || any;
    return any;
  };
}

bool CDrawingCommands::MoveSelection(double dx, double dy) {
  // Refused before the lock and the snapshot are taken, so infinite or undefined distances never
  // reach the entities.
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
    // A command repeated with Enter was not typed, so its word is written into the pane. The word
    // of a command that waited for objects is left out.
    if (repeated && RunningCode() == kCodeNone && word != pendingCommandWord) {
      pane_.AppendText(word);
      Changed();
    }
    // Starting anything else forgets the parked command, unless objects are still being picked or
    // it is about to resume.
    if (!selectingFor_ && !resumeSelected_) pendingCommandWord.clear();
    RegisteredCommand* command = FindRegistered(word);
    if (!command || LacksWord(word) || LacksWord(command->Word())) return 0;
    // Copied because the command object can be replaced while it runs, which would leave a
    // reference to its word dangling.
    const std::string started = command->Word();
    StartRegistered(started);
    // The command may have been replaced while it ran: ask the one registered now.
    command = FindRegistered(started);
    const auto afterwards = command ? command->AfterStart(*this) : RegisteredCommand::Afterwards::Repeated;
    if (afterwards == RegisteredCommand::Afterwards::Unknown) return 0;
    // lastCommandWord stays as it was, so a later Enter repeats the command before this one.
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
  // The last point is left out on purpose: relative input is measured from it, and ProcessPoint
  // moves it on only when that is allowed.
  points.cursorPoint = points.pickedPoint = points.lastClickPoint = CPoint2D(x, y);
  points.pickedOnce = true;
}

void CDrawingCommands::ProcessPoint(double x, double y, int pixelX, int pixelY, int keyFlags, bool drag) {
  (void)keyFlags;
  if (!points.clickArmed) return;
  const CPoint2D p(x, y);
  // Measured before previousPoint moves on below; afterwards both ends would be the same point.
  // From (0,0) to (0,5) the angle is pi/2.
  if (pointStage == 2 && !drag) points.lastSegmentAngle = Direction(points.previousPoint, p);
  points.pointPicked = true;
  points.cursorPoint = p;
  points.pickedPoint = p;
  if (!drag) {
    // Points of a transparent command do not become the start of the interrupted command's next
    // segment.
    if (!transparent) points.previousPoint = points.pickedPoint;
    Tracking().RenewTracking(points.pickedPoint, pointStage, points.lastSegmentAngle, !transparent);
  }
  // This is the base for "@" input and lone distances. Drag positions do not move it, and
  // keepLastPoint lets a command hold it fixed.
  if (!points.keepLastPoint && !drag) points.lastPoint = points.pickedPoint;
  char trace[96];
  std::snprintf(trace, sizeof trace, "%.7lf, %.7lf", x, y);
  LogTrace(trace);
  // Typed points arrive with -1 for both pixels, as they have no place on the screen.
  clickPixelX_ = pixelX;
  clickPixelY_ = pixelY;
  // With nothing running the point selects objects. A running command receives clicks, and drag
  // positions only while a gesture has control.
  if (!running_)
    IdlePick();
  else if (!drag || GestureRunning())
    running_->OnPoint(*this, points.pickedPoint);
  Document().RefreshCursorFeedback();
}

// An answer of 0 makes the point the first corner of a selection window, 1 means the selection was
// handled, and other answers end the pick without further action.
void CDrawingCommands::IdlePick() {
  if (dragTarget == 2) return;
  const int answer = Picking().PickSelect(points.pickedPoint, Picking().ShiftDown());
  if (answer == 0) {
    selectionWindow_->StartAt(*this, points.pickedPoint);
    return;
  }
  if (answer != 1) return;
  Document().Redraw(false);
  WriteMessage(FormatTextValues(tid::kSelectedCount, {static_cast<double>(CountSelected())}));
  // While objects are gathered for a waiting command its prompt is shown again. EndCommand is
  // avoided here because it would clear currentPrompt.
  if (selectingFor_) {
    Tracking().ResetDynamicElements();
    Document().Redraw(false);
    WriteMessage(currentPrompt);
  } else if (Gestures().VertexStretchArmed()) {
    Tracking().ResetDynamicElements();
    Document().Redraw(false);
  } else {
    EndCommand(false, false, false, true);
  }
}

void CDrawingCommands::BeginZoomWindow(bool overRunning) {
  // The running command must be on the stack before the zoom window takes over running_.
  if (overRunning) BeginTransparentCommand();
  zoomWindow_->Start(*this);
}

void CDrawingCommands::BeginVertexStretch(const CPoint2D& base) { vertexStretch_->Begin(*this, base); }

void CDrawingCommands::BeginZoomWindowAt(const CPoint2D& first) {
  // Enters the step directly, without writing a prompt or checking layers, because the first
  // corner is already known and is passed on at once as if it had been clicked.
  EnterStep(*zoomWindow_, zoomWindow_->StateOf(WindowStep::FirstCorner));
  zoomWindow_->OnPoint(*this, first);
}

bool CDrawingCommands::RunningWord(const std::string& word) {
  if (resumeSelected_) {
    // The flag and the waiting word are cleared before the command starts, so the next word is not
    // taken for another resume. The local copy keeps the word for the call.
    resumeSelected_ = false;
    const std::string pending = pendingCommandWord;
    pendingCommandWord.clear();
    return pending.empty() ? false : ParseCommand(pending, 0) != 0;
  }
  if (running_) return running_->OnWord(*this, word);
  return false;
}

}  // namespace drawing_view
