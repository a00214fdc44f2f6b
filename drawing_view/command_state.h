#pragma once
// The enabled, checked and text state of a drawing view's menu and toolbar
// commands: a plain function of what the view shows, so menus, toolbars and
// tests ask it alike.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class CDrawingView;

namespace drawing_view {

class CDrawingCommands;

// What the states depend on.
struct CommandStateInputs {
  bool cadObjectsShown = true, gridShown = false, originShown = true;
  bool canUndo = false, canRedo = false;
  std::string undoDescription, redoDescription;
  int32_t objectSnapModes = 0;
  bool drawingSnap = false, gridSnap = false, polarSnap = false, orthoSnap = false, smartPolarSnap = false;
  bool objectSnapEnabled = false;
  bool hasRaster = false, rasterShown = false;
  // Live entities selected, print areas not counted; and any entity selected.
  int selectedEntities = 0;
  bool anySelected = false;
  bool scratchAvailable = false, clipboardHasText = false;
  bool synchroniseViews = false;
  // Toolbars 278, 294, 295 and 325: remembered as shown and visible.
  std::map<int, bool> toolbarShown;
  bool transparentCommand = false;
  bool applyLineweights = true, referenceLines = false, cursorTooltip = false, renderHatches = true;
};

struct CommandUiState {
  bool handled = false;  // false: the command keeps the state it has
  bool enabled = true;
  bool checked = false;
  std::optional<std::string> text;
};

// The first and last command the update handler looks at.
inline constexpr int kFirstViewCommand = 32771, kLastViewCommand = 37771;

CommandUiState UpdateCommandState(int command, const CommandStateInputs& in);

// The inputs of a CAD view and its commands; the switches the view does not
// hold (clipboard, scratch file, toolbars, reference lines, tooltips) are
// asked of the callbacks when given.
struct CommandStateSources {
  bool (*clipboardHasText)() = nullptr;
  bool (*scratchAvailable)() = nullptr;
  std::map<int, bool> toolbarShown;
};
CommandStateInputs CommandStateOf(CDrawingView& view, const CDrawingCommands& commands,
                                  const CommandStateSources& sources = {});

}  // namespace drawing_view
