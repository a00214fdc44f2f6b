/*
 * Plain arithmetic on sizes and positions: nothing is stored between calls, so each result depends
 * on the arguments alone. ComputeBarNeeds settles which bars are needed and how far each axis can
 * scroll. ScrollCodePosition may answer below zero or past the end, and ClampScroll brings such a
 * position back into range.
 */
#include "controls/scroll_panel_rules.h"

#include <algorithm>

namespace controls {

ScrollSteps DefaultScrollSteps(PanelSize total, PanelSize page, PanelSize line) {
  if (page.cx == 0) page.cx = total.cx / 10;
  if (page.cy == 0) page.cy = total.cy / 10;
  if (line.cx == 0) line.cx = page.cx / 10;
  if (line.cy == 0) line.cy = page.cy / 10;
  return {total, page, line};
}

BarNeeds ComputeBarNeeds(PanelSize total, PanelSize client, bool isFull, PanelSize offset, int vBarWidth,
                         int hBarHeight) {
  BarNeeds n;
  n.range = {total.cx - client.cx, total.cy - client.cy};
  n.moveTo = offset;
  n.horizontal = n.range.cx > 0;
  if (!n.horizontal)
    n.moveTo.cx = 0;
  else if (isFull)
    n.range.cy += hBarHeight;
  n.vertical = n.range.cy > 0;
  if (!n.vertical)
    n.moveTo.cy = 0;
  else if (isFull)
    n.range.cx += vBarWidth;
  // The vertical bar's own width can push the content over: total 95 in client 100 gives -5, and a
  // 17 wide bar makes that 12. The horizontal bar then takes height in turn.
  if (n.vertical && !n.horizontal && n.range.cx > 0) {
    n.horizontal = true;
    n.range.cy += hBarHeight;
  }
  if (n.range.cx > 0 && n.moveTo.cx >= n.range.cx) n.moveTo.cx = n.range.cx;
  if (n.range.cy > 0 && n.moveTo.cy >= n.range.cy) n.moveTo.cy = n.range.cy;
  return n;
}

int ScrollCodePosition(int code, int position, int line, int page, bool hasTrack, int trackPos) {
  switch (code) {
    case kLineUp: return position - line;
    case kLineDown: return position + line;
    case kPageUp: return position - page;
    case kPageDown: return position + page;
    case kThumbTrack: return hasTrack ? trackPos : position;
    case kTop: return 0;
    case kBottom: return INT_MAX;
    default: return position;
  }
}

// A negative limit, from content smaller than the client, counts as 0; std::clamp needs its bounds
// in order.
int ClampScroll(long long position, int limit) {
  return static_cast<int>(std::clamp<long long>(position, 0, std::max(limit, 0)));
}

bool PanelTakesFocus(FocusHolder holder) {
  switch (holder) {
    case FocusHolder::ListLike: return true;
    case FocusHolder::Panel:
    case FocusHolder::Sibling: return false;
    case FocusHolder::None:
    case FocusHolder::Other: return true;
  }
  return true;
}

}  // namespace controls
