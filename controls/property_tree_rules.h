#pragma once
// Rules of the property tree apart from the widget: where the splitter may
// go, what a point hits, which characters a number field takes and which
// texts it reads as numbers.

#include <string_view>

namespace controls {

// Hit-test codes of the property tree.
inline constexpr int kHitLabel = 2024;
inline constexpr int kHitSplitter = 2025;
inline constexpr int kHitExpandBox = 2026;
inline constexpr int kHitValue = 2027;
inline constexpr int kHitNothing = 2028;

// Notification codes sent to the tree's listener.
inline constexpr int kNotifyInserted = -1101;
inline constexpr int kNotifyDeleting = -1102;
inline constexpr int kNotifyCommitted = -1105;
inline constexpr int kNotifyFocusChanged = -1107;
inline constexpr int kNotifyExpanding = -1108;
inline constexpr int kNotifySplitterDrag = -1109;
inline constexpr int kNotifyValueClick = -1110;

// The column kept 16 pixels from both edges (only from the left one while
// the client area is empty).
int ClampPropertyColumn(int x, int clientWidth);
// Where a dragged splitter lands: at least 41, at most clientWidth - 25.
int SplitterDropColumn(int x, int clientWidth);

// The code of a point on a drawn item (onItem false: on none).
int ClassifyPropertyHit(bool onItem, bool isCategory, int x, int column, bool inExpandBox);

// Value flags of the edit items.
inline constexpr int kEditInteger = 0x200;
inline constexpr int kEditPassword = 0x400;
inline constexpr int kEditReal = 0x800;
inline constexpr int kEditMultiLine = 0x40000;
// Extra style of a multi-line edit: Enter makes a new line instead of committing.
inline constexpr int kEditWantReturn = 0x1000;

// A character typed into a real-number edit: control characters and digits,
// a "." while the text has none, a "-" while the text is empty or, with no
// "-" in it yet, the selection starts at 0.
bool AcceptRealNumberChar(char32_t c, std::u32string_view text, int selectionStart);

// The whole text (blanks around it allowed) must be one number: "2*3",
// "1 5" and "1,5" are refused.
bool ReadPropertyReal(std::string_view text, double& value);
bool ReadPropertyInt(std::string_view text, int& value);

}  // namespace controls
