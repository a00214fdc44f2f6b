#pragma once
// A command a view registers with its command side: its word and aliases,
// its steps, and what it does with a point, a word and a cancel. The
// interpreter starts it by word, hands it the points clicked or typed and
// the words typed while it runs, and repeats it on Enter. A transparent one
// runs over the running command and gives it back when it ends.

#include <string>
#include <utility>
#include <vector>

#include <optional>

#include "geometry/point2d.h"

namespace display {
class SmartTrackList;
}

namespace drawing_view {

class CDrawingCommands;

// What a command shows while the cursor moves, beyond what it puts in the
// moving copies itself: a rubber line from a point, and what the view
// draws for the step from the points given.
struct CursorLook {
  bool rubber = false;
  CPoint2D rubberFrom;
  enum class Shape {
    None,
    // A window from vertices[0] to the cursor; selecting, else zooming.
    Window,
    // A selection polygon through the vertices and the cursor; crossing,
    // else window.
    Polygon,
    // The region of the vertices; subtracting, else adding.
    Region,
    // The selected vertices moved by offset.
    Stretch,
    // A closed outline through the vertices, nothing filled (the dynamic zoom box).
    Outline
  };
  Shape shape = Shape::None;
  std::vector<CPoint2D> vertices;
  bool selecting = false, crossing = false, subtracting = false;
  CPoint2D offset;
};

class RegisteredCommand {
 public:
  // code: the number the command runs under (the one stored files and the
  // command table give); 0 takes a free one when it is registered.
  RegisteredCommand(std::string word, std::vector<std::string> aliases = {}, int code = 0, bool transparent = false)
      : word_(std::move(word)), aliases_(std::move(aliases)), code_(code), transparent_(transparent) {}
  virtual ~RegisteredCommand() = default;
  RegisteredCommand(const RegisteredCommand&) = delete;
  RegisteredCommand& operator=(const RegisteredCommand&) = delete;

  const std::string& Word() const { return word_; }
  const std::vector<std::string>& Aliases() const { return aliases_; }
  int Code() const { return code_; }
  bool Transparent() const { return transparent_; }

  // Asks for the first step.
  virtual void Start(CDrawingCommands& c) = 0;
  // A point clicked or typed; true when the step took it.
  virtual bool OnPoint(CDrawingCommands& c, const CPoint2D& p) = 0;
  // A word typed (empty for Enter); false hands it on to the interpreter
  // (a typed point, another command).
  virtual bool OnWord(CDrawingCommands& c, const std::string& word) = 0;
  // Esc: the interpreter ends the command afterwards.
  virtual void OnCancel(CDrawingCommands& c) { (void)c; }
  // Esc while the user picked objects for this command: its next use starts afresh.
  virtual void OnPickAbandoned(CDrawingCommands& c) { (void)c; }
  // What the word counts as once started: the word Enter repeats; a switch
  // that leaves Enter to the command before it; or an unknown word (the
  // interpreter says so and asks again).
  enum class Afterwards { Repeated, NotRepeated, Unknown };
  virtual Afterwards AfterStart(const CDrawingCommands& c) const {
    (void)c;
    return Afterwards::Repeated;
  }
  // Typed while another command runs: true when the word did its work over
  // it (a switch toggled, an ON/OFF asked over it). False leaves the word to
  // the running command, unless this command is transparent.
  virtual bool OverRunning(CDrawingCommands& c) {
    (void)c;
    return false;
  }
  // The cursor moved; none when the step shows nothing of its own.
  virtual std::optional<CursorLook> OnCursor(CDrawingCommands& c, const CPoint2D& cursor,
                                             display::SmartTrackList& tracking) {
    (void)c, (void)cursor, (void)tracking;
    return std::nullopt;
  }
  // The step draws all of its feedback itself: the view shows no snap tip.
  virtual bool DrawsOwnFeedback() const { return false; }

  // The number of the step the command is in (the one its prompts and
  // messages know it by); set when the interpreter begins the step.
  int StepNumber() const { return stepNumber_; }

 private:
  friend class CDrawingCommands;
  std::string word_;
  std::vector<std::string> aliases_;
  int code_;
  bool transparent_;
  int stepNumber_ = 0;
};

// A command whose steps are an enum class; each step runs under a state
// number (the first step's, counted on), which the cursor feedback and the
// messages know it by. A command runs from its first step on.
template <class Step>
class SteppedCommand : public RegisteredCommand {
 public:
  SteppedCommand(std::string word, std::vector<std::string> aliases, int code, int firstState, bool transparent = false)
      : RegisteredCommand(std::move(word), std::move(aliases), code, transparent), firstState_(firstState) {}

  // The step the command is in.
  Step CurrentStep(const CDrawingCommands& c) const {
    (void)c;
    return static_cast<Step>(StepNumber() - firstState_);
  }
  Step CurrentStep() const { return static_cast<Step>(StepNumber() - firstState_); }
  int StateOf(Step step) const { return firstState_ + static_cast<int>(step); }

 protected:
  // Begins a step with its prompt; point says whether it takes points.
  bool Ask(CDrawingCommands& c, Step step, const std::string& prompt, bool point = true);

 private:
  int firstState_;
};

}  // namespace drawing_view
