#pragma once
// Rules of the customisable toolbars apart from the widgets: the record a
// toolbar keeps in the profile, the text of a button, the width of a bar
// docked on the left or right, and how toolbar pictures follow the user's
// button colours.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace controls {

enum ToolBarTextOption { TextLabels = 0, TextOnRight = 1, NoTextLabels = 2 };
enum ToolBarIconOption { SmallIcons = 0, LargeIcons = 1 };

// 20 for small icons, 24 for large ones.
int ToolBarImageSize(int iconOption);

// The saved state of one toolbar: its two options and its buttons in order
// (command ids, 0 for a separator).
struct ToolBarState {
  int32_t iconOption = SmallIcons;
  int32_t textOption = NoTextLabels;
  std::vector<int32_t> commands;
  friend bool operator==(const ToolBarState&, const ToolBarState&) = default;
};
// Icon option, text option, count, then the commands (32-bit little-endian each).
std::vector<uint8_t> EncodeToolBarState(const ToolBarState& state);
// Nothing for a record of the wrong size, unknown options or a command the
// bar does not have (a record of another program or another bar).
std::optional<ToolBarState> DecodeToolBarState(const std::vector<uint8_t>& bytes,
                                               const std::set<int32_t>& knownCommands);

// The part of a command's text after its last line break (the tooltip part).
std::string ToolButtonText(std::string_view commandString);

// Width of a bar docked on the left or right: its floating width halved
// until it is at most 200 pixels.
int VerticalBlockWidth(int floatingWidth);

// The user's button colours.
struct ButtonColors {
  uint32_t text, shadow, face, highlight;  // 0x00RRGGBB
};
// Black, dark grey, light grey and white become the button text, shadow,
// face and highlight colours; every other colour stays.
uint32_t MapSysColor(uint32_t rgb, const ButtonColors& colors);

}  // namespace controls
