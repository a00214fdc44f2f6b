#pragma once
// Scroll arithmetic of the scroll panel, in device pixels.

#include <climits>

namespace controls {

struct PanelSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const PanelSize&, const PanelSize&) = default;
};

struct ScrollSteps {
  PanelSize total, page, line;
};
// Zero page sizes become a tenth of the total, zero line sizes a tenth of the page.
ScrollSteps DefaultScrollSteps(PanelSize total, PanelSize page, PanelSize line);

struct BarNeeds {
  bool horizontal = false;
  bool vertical = false;
  PanelSize range;   // total minus client, grown by the bars that take room
  PanelSize moveTo;  // the offset to scroll to
};
// client is the full client size (bars counted as free room) when isFull.
BarNeeds ComputeBarNeeds(PanelSize total, PanelSize client, bool isFull, PanelSize offset, int vBarWidth,
                         int hBarHeight);

// Scroll codes of one axis.
enum ScrollCode : int {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndScroll = 8,
  kNoAction = 0xFF,
};
// New position for one axis; trackPos is used for thumb tracking when hasTrack.
int ScrollCodePosition(int code, int position, int line, int page, bool hasTrack, int trackPos);
int ClampScroll(long long position, int limit);

// Who holds the keyboard focus when the mouse moves over a panel.
enum class FocusHolder { None, ListLike, Panel, Sibling, Other };
bool PanelTakesFocus(FocusHolder holder);

}  // namespace controls
