#pragma once
// The commands of a drawing view's menu, toolbars and keys: which command
// word each one hands to the command line, and the display switches, zooms,
// scrolls and snap switches the view answers itself. Plain C++: the menu
// and the key map of view_menu.* only forward command ids here.

#include <functional>
#include <string>
#include <vector>

class CCadDrawing;
class CDrawingView;
class KeyShortcutTable;

namespace drawing_view {

class CDrawingCommands;
class ViewCommandRunner;
struct DirectCommand;
enum class ScrollCode;

// How a command reaches the command line: as a keyword run at once, as a
// word typed into the input and confirmed (echoed, kept in the history,
// aliases apply), or not at all (the view does the work).
enum class ViewHandOver { Word, TypedWord, Direct };

struct ViewKeys {
  bool shift = false;
  bool control = false;
};

// One row of the view's command table: a Direct command carries what it does.
struct ViewCommand {
  int id;
  ViewHandOver how;
  const char* word;  // empty for Direct
  int captionText;  // the menu's text in the string table; 0 for commands only keys send
  void (*run)(DirectCommand& command) = nullptr;
};

// Every command the view answers, in id order.
const std::vector<ViewCommand>& ViewCommands();
const ViewCommand* FindViewCommand(int id);

// The menu text of a command, with the key that runs it after a tab: the
// keyboard shortcut table's key of the command's word, else the key its
// caption names.
std::string MenuCaption(const ViewCommand& command, const KeyShortcutTable& keys);

// The help topic of a command word: its own page for a word of capitals,
// digits and underscores, else empty (the general page), so no other text
// reaches the help file's path.
std::string HelpTopicForWord(const std::string& word);

// The toolbar show and customise commands: toolbar id, or 0 for other ids.
int ToolbarOfCommand(int id, bool* customise = nullptr);

// What the Direct commands need from the window around the view; an unset
// hook makes its command do nothing.
struct ViewCommandHooks {
  std::function<void()> closeWindow;
  std::function<void()> exportDxf;
  std::function<void()> chooseRasterColour;
  std::function<void(double amount)> enlargeWorkingArea;
  std::function<void()> zoomToRasterResolution;
  std::function<void()> printSetup;
  std::function<void()> save;
  std::function<void()> saveAs;
  std::function<void()> print;
  std::function<void()> printPreview;
  std::function<void()> colorsManager;
  std::function<void()> layersManager;
  // Backspace in the command line pane.
  std::function<void()> backspace;
  // Enter and Esc of the command line (the frame first takes the text the
  // user typed); unset, the command side runs them directly.
  std::function<void()> executeCommandLine;
  std::function<void()> cancelCommand;
  // Empty topic: the help contents.
  std::function<void(const std::string& topic)> help;
  // Toolbar id, and whether it is the customise command.
  std::function<void(int toolbar, bool customise)> toolbar;
  std::function<void()> refreshDraftingBar;
  std::function<void()> toggleHatchRendering;
};

// Runs the view's commands on a view and its command side.
class ViewCommandRunner {
 public:
  ViewCommandRunner(CDrawingView& view, CDrawingCommands& commands) : view_(view), commands_(commands) {}

  // False for an id that is not one of the view's.
  bool Run(int id, ViewKeys keys = {});

  // The menu state of a command: 1 enabled or checked, 0 not, -1 when
  // nothing decides it. The view marks its print-area switches; the rest
  // comes from the command-state update (commandState).
  void State(int id, int& enabled, int& checked) const;
  std::function<void(int id, int& enabled, int& checked)> commandState;

  ViewCommandHooks hooks;
  // The command line's input when a polygon selection was started from the
  // menu, for the selection to give back when it ends.
  std::string rememberedInput;

 private:
  friend struct DirectCommand;
  void RunDirect(const ViewCommand& command, ViewKeys keys);
  void ToggleSnapMode(int bit);
  void DraftingBarChanged();

  CDrawingView& view_;
  CDrawingCommands& commands_;
};

// What a Direct command works on: the view, its command side, the window's
// hooks and the keys held, with the steps the commands share.
struct DirectCommand {
  ViewCommandRunner& runner;
  CDrawingView& view;
  CDrawingCommands& commands;
  ViewCommandHooks& hooks;
  CCadDrawing& drawing;
  ViewKeys keys;
  int id;

  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }
  void Redraw();
  void Toggle(bool& flag);
  void ZoomAtCursor(double factor);
  void Scroll(ScrollCode code);
  bool Running() const;
  void ToggleSnapMode(int bit) { runner.ToggleSnapMode(bit); }
  void DraftingBarChanged() { runner.DraftingBarChanged(); }
};

}  // namespace drawing_view
