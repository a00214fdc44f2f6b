/*
 * Turns plain numbers and flags from a drawing view into what its mouse handling shows or does
 * next: readout text, window colours, a scroll step, a double-click verdict and a flat list of
 * menu items. The functions keep no state between calls, so the caller passes everything in. The
 * prompt options parsed from the last prompt line are meant as input to the context menu builder,
 * where their position decides their command number.
 */
#include "drawing_view/mouse_feedback.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/command_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

namespace cid = platform::command_id;

namespace drawing_view {
namespace tid = platform::text_id;

std::string CoordinateReadout(const CPoint2D& cursor, const std::string& unit, bool pointPicked,
                              const CPoint2D& picked, const std::string& gripText) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "x = %.4f %s, y = %.4f %s", cursor.x, unit.c_str(), cursor.y, unit.c_str());
  std::string out = buffer;
  // Grip text wins even when a point was picked. It is appended without a separator, so it has to
  // bring its own.
  if (!gripText.empty()) return out + gripText;
  if (!pointPicked) return out;
  const double dx = cursor.x - picked.x, dy = cursor.y - picked.y;
  // The buffer can be reused because out already holds a copy of the first part. With a picked
  // point (0, 0) and the cursor at (3, 4) this adds dx = 3.0000, dy = 4.0000, d = 5.0000 and alpha
  // = 53.13; alpha runs from -180 to 180.
  std::snprintf(buffer, sizeof buffer, "; dx = %.4f %s, dy = %.4f %s, d = %.4f %s, alpha = %.2f\xC2\xB0", dx,
                unit.c_str(), dy, unit.c_str(), std::hypot(dx, dy), unit.c_str(),
                std::atan2(dy, dx) * 180.0 / 3.14159265358979323846);
  return out + buffer;
}

WindowLook WindowRectangleLook(bool vertexSelection, bool selectionWindow, double cursorX, double firstX) {
  if (vertexSelection) return {4, 7, false, 85};
  if (!selectionWindow) return {2, 7, false, 85};
  // Exactly above the first corner counts as dragged to the left: crossing.
  if (cursorX > firstX) return {5, 1, false, 85};
  return {1, 1, true, 85};
}

WindowLook PolygonFillLook(bool vertexSelection, bool windowPolygon) {
  if (vertexSelection) return {4, 1, false, 90};
  if (windowPolygon) return {5, 1, false, 90};
  return {1, 1, true, 90};
}

EdgeScroll ChooseEdgeScroll(const EdgeScrollInput& in) {
  const int w = in.scrollBarWidth;
  // The tests run in a fixed order and the first match wins, so in a corner the view scrolls
  // sideways and not up or down. The step grows with the depth into the margin: left = 0 and
  // pointerX = 5 give 20 - 5 = 15 pixels.
  if (in.pointerX < in.left + kEdgeMargin) return {false, 0xFF01, in.left + kEdgeMargin - in.pointerX};
  if (in.atRightmost && in.dx > 0) return {false, 0xFF01, in.dx};
  // The scroll bar's width comes off first, so the margin starts inside it: right = 800 and w = 16
  // put the limit at 764, and pointerX = 770 gives 6 pixels.
  if (in.pointerX > in.right - w - kEdgeMargin) return {false, 0xFF00, in.pointerX - (in.right - w - kEdgeMargin)};
  if (in.atLeftmost && in.dx < 0) return {false, 0xFF00, in.dx};
  if (in.pointerY < in.top + kEdgeMargin) return {false, 0x01FF, in.top + kEdgeMargin - in.pointerY};
  if (in.atLowest && in.dy > 0) return {false, 0x01FF, in.dy};
  if (in.pointerY > in.bottom - w - kEdgeMargin) return {false, 0x00FF, in.pointerY - (in.bottom - w - kEdgeMargin)};
  if (in.atTop && in.dy < 0) return {false, 0x00FF, in.dy};
  // No edge applies: the default result asks for a pan.
  return {};
}

bool IsDoubleClick(double elapsedMs, double doubleClickMs, int dx, int dy) {
  return elapsedMs < doubleClickMs && std::abs(dx) < 20 && std::abs(dy) < 20;
}

std::vector<PromptOption> ParsePromptOptions(const std::string& lastLine) {
  std::vector<PromptOption> out;
  const size_t open = lastLine.find('[');
  if (open == std::string::npos) return out;
  const size_t close = lastLine.find(']', open + 1);
  if (close == std::string::npos) return out;
  // "Next point [Arc/eXit]" gives "Arc" with letters "A" and "eXit" with letters "X". Capitals
  // outside A to Z are not collected.
  for (const std::string& part : platform::text::Split(lastLine.substr(open + 1, close - open - 1), '/')) {
    if (static_cast<int>(out.size()) >= kMostOptions) break;
    PromptOption option;
    option.text = part;
    for (char c : part)
      if (c >= 'A' && c <= 'Z') option.letters += c;
    out.push_back(std::move(option));
  }
  return out;
}

std::vector<MenuItemSpec> BuildContextMenuItems(const std::vector<PromptOption>& options,
                                                const ContextMenuState& s) {
  std::vector<MenuItemSpec> items;
  // The command number carries the option's index, so whoever handles the command must count the
  // options in this same order.
  for (size_t i = 0; i < options.size() && static_cast<int>(i) < kMostOptions; ++i)
    items.push_back({kFirstOptionCommand + static_cast<int>(i), options[i].text});
  const auto text = [](int id) { return platform::LoadText(id); };
  items.push_back({cid::kEnterKey, text(tid::kMenuEnter)});
  items.push_back({cid::kEscapeKey, text(tid::kMenuEsc)});
  items.push_back({});
  items.push_back({cid::kProperties, text(tid::kMenuProperties), false, s.selectedCount > 0});
  items.push_back({});
  items.push_back({cid::kSmartPolarSnap, text(tid::kTipSmartPolar), s.smartPolar});
  items.push_back({cid::kGridSnap, text(tid::kTipGridSnap), s.gridSnap});
  items.push_back({cid::kPolarSnap, text(tid::kTipPolar), s.polar});
  items.push_back({cid::kOrthoSnap, text(tid::kTipOrtho), s.ortho});
  items.push_back({});
  // The submenu's title also has command 0, like a separator; the submenu flag is what tells them
  // apart.
  MenuItemSpec sub{0, text(tid::kMenuObjectSnap)};
  sub.submenu = true;
  items.push_back(sub);
  // Submenu items go into the same flat list right after their title, so their order and the
  // inSubmenu flag are what tie them to it.
  const auto snapItem = [&](int command, int id, bool checked) {
    MenuItemSpec item{command, text(id), checked};
    item.inSubmenu = true;
    items.push_back(item);
  };
  snapItem(cid::kSnapVertex, tid::kMenuVertex, (s.objectSnapModes & 0x1000) != 0);
  snapItem(cid::kSnapEndPoint, tid::kMenuEndPoint, (s.objectSnapModes & 0x1) != 0);
  snapItem(cid::kSnapMidPoint, tid::kMenuMidPoint, (s.objectSnapModes & 0x2) != 0);
  snapItem(cid::kSnapNearest, tid::kMenuNearest, (s.objectSnapModes & 0x80) != 0);
  snapItem(cid::kSnapNode, tid::kMenuNode, (s.objectSnapModes & 0x400) != 0);
  // Checked when no mode bit at all is set, so a bit without an item in this menu also clears the
  // check mark.
  snapItem(cid::kSnapNone, tid::kMenuNone, s.objectSnapModes == 0);
  MenuItemSpec separator;
  separator.inSubmenu = true;
  items.push_back(separator);
  snapItem(cid::kObjectSnap, tid::kMenuEnableObjectSnap, s.objectSnapOn);
  return items;
}

}  // namespace drawing_view
