#pragma once
// The decisions of a drawing view's mouse handlers that need no window: the
// coordinate readout, the look of a dragged window, the scroll at the window
// edges during a drag, the double-click test and the right-button menu's
// items with the options of the current prompt.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "platform/command_ids.h"

namespace drawing_view {

// Key flags of the mouse messages.
inline constexpr int kKeyLeftButton = 0x1, kKeyRightButton = 0x2, kKeyShift = 0x4, kKeyControl = 0x8,
                     kKeyMiddleButton = 0x10;

// One mouse event as the view takes it: the window translates its own
// events into these once.
enum class MouseEventType { Move, Press, Release, Wheel };
enum class MouseButton { None, Left, Middle, Right };
struct MouseEvent {
  MouseEventType type = MouseEventType::Move;
  MouseButton button = MouseButton::None;
  // Client pixels.
  int x = 0, y = 0;
  // The buttons held and Shift and Control (kKey... flags).
  int keys = 0;
  // A wheel turn: positive away from the user.
  int wheelDelta = 0;

  static MouseEvent Move(int keys, int x, int y) { return {MouseEventType::Move, MouseButton::None, x, y, keys, 0}; }
  static MouseEvent Press(MouseButton button, int keys, int x, int y) {
    return {MouseEventType::Press, button, x, y, keys, 0};
  }
  static MouseEvent Release(MouseButton button, int keys, int x, int y) {
    return {MouseEventType::Release, button, x, y, keys, 0};
  }
  static MouseEvent Wheel(int delta, int keys, int x, int y) {
    return {MouseEventType::Wheel, MouseButton::None, x, y, keys, delta};
  }
};

// "x = ..., y = ..." and, once a point was picked, the offsets from it; a
// grip drag's own text replaces the offsets.
std::string CoordinateReadout(const CPoint2D& cursor, const std::string& unit, bool pointPicked,
                              const CPoint2D& picked, const std::string& gripText);

// The region of a selection or zoom window while it is dragged.
struct WindowLook {
  int fillColour = 0, colour = 0;
  bool selectedLook = false;
  int transparency = 85;
};
WindowLook WindowRectangleLook(bool vertexSelection, bool selectionWindow, double cursorX, double firstX);
// The closed polygon of WPOLYGON and CPOLYGON.
WindowLook PolygonFillLook(bool vertexSelection, bool windowPolygon);

// One step of the drag at the window edges: a line scroll, or a pan.
struct EdgeScroll {
  bool pan = true;
  int scrollCode = 0;  // 0xFF01 right, 0xFF00 left, 0x01FF down, 0x00FF up
  int pixels = 0;
};
struct EdgeScrollInput {
  int left = 0, top = 0, right = 0, bottom = 0;  // the window, screen pixels
  int pointerX = 0, pointerY = 0;                // screen pixels
  int scrollBarWidth = 0;
  int dx = 0, dy = 0;  // last drag position minus the current one
  bool atRightmost = false, atLeftmost = false, atLowest = false, atTop = false;
};
inline constexpr int kEdgeMargin = 20;
EdgeScroll ChooseEdgeScroll(const EdgeScrollInput& in);

// Less than the double-click time since the last press and less than 20
// pixels away from it along both axes.
bool IsDoubleClick(double elapsedMs, double doubleClickMs, int dx, int dy);

// The options between the first "[" and the following "]" of the prompt,
// split at "/", at most ten; each with its capital letters.
struct PromptOption {
  std::string text, letters;
};
std::vector<PromptOption> ParsePromptOptions(const std::string& lastLine);

// The right-button menu: prompt options first (commands kFirstOptionCommand + i), then the
// fixed items; check marks from the view's switches.
struct MenuItemSpec {
  int command = 0;  // 0: separator
  std::string text;
  bool checked = false, enabled = true;
  bool submenu = false;  // the items that follow, up to the next top-level one, are its own
  bool inSubmenu = false;
};
struct ContextMenuState {
  bool smartPolar = false, gridSnap = false, polar = false, ortho = false;
  uint32_t objectSnapModes = 0;
  bool objectSnapOn = false;
  int selectedCount = 0;
};
inline constexpr int kFirstOptionCommand = platform::command_id::kFirstPromptOption;
inline constexpr int kMostOptions = 10;
std::vector<MenuItemSpec> BuildContextMenuItems(const std::vector<PromptOption>& options,
                                                const ContextMenuState& state);

}  // namespace drawing_view
