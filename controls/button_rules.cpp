/*
 * Computes where button pictures and captions go and which picture of a set to show, from plain
 * numbers alone. The paint code in the buttons passes in its client box and state, and draws at
 * the boxes that come back.
 */
#include "controls/button_rules.h"

#include <algorithm>

namespace controls {

IconButtonLayout LayOutIconButton(const Box& client, int iconWidth, int iconHeight, bool hasCaption,
                                  int captionWidth, bool pressedShift, int shiftX, int shiftY) {
  IconButtonLayout out;
  out.caption = client;
  int iconLeft;
  if (hasCaption) {
    // Truncated toward zero, as the integer division of the space would be.
    const int offset = static_cast<int>((client.width - captionWidth) / 2.0 + 3 - iconWidth);
    // With client width 100, caption 40 and icon 16 the offset is 30 + 3 - 16 = 17. A caption 90
    // wide gives -8, so the icon stays 2 pixels in.
    iconLeft = client.left + std::max(2, offset);
    out.caption.left += 3 + iconWidth;
    out.caption.width -= 3 + iconWidth;
  } else {
    iconLeft = client.left + (client.width - iconWidth) / 2;
  }
  const int iconTop = client.top + (client.height - iconHeight) / 2;
  out.icon = {iconLeft, iconTop, iconWidth, iconHeight};
  if (pressedShift) {
    out.icon.left += shiftX;
    out.icon.top += shiftY;
    out.caption.left += shiftX;
    out.caption.top += shiftY;
  }
  return out;
}

bool IconButtonUsesSecondIcon(bool pressed, bool hovering, bool checkBoxMode, bool checked, bool hasSecond) {
  if (!hasSecond) return false;
  // In check-box mode the pressed argument plays no part.
  if (checkBoxMode) return !checked && !hovering;
  return !pressed && !hovering;
}

GradientButtonLayout LayOutGradientButton(const Box& client, int textMode, int bitmapWidth, int bitmapHeight,
                                          bool selected) {
  GradientButtonLayout out;
  const bool hasBitmap = bitmapWidth > 0 && bitmapHeight > 0;
  int right = client.left;
  if (hasBitmap) {
    const int left = textMode == 0 ? client.left + (client.width - bitmapWidth) / 2 : client.left + 5;
    const int top = client.top + (client.height - bitmapHeight) / 2;
    out.bitmap = {left + (selected ? 1 : 0), top + (selected ? 1 : 0), bitmapWidth, bitmapHeight};
    right = left + bitmapWidth;
  }
  if (textMode >= 1 && textMode <= 3) {
    // Mode 1, client 100 wide from 0, bitmap 20 wide: the bitmap spans 5 to 25, the caption starts
    // at 30 and gets 70.
    const int start = right + ((textMode == 1 || textMode == 3) ? 5 : 0);
    const int width = std::max(0, client.Right() - start);
    out.captionSpace = {start, client.top, width, client.height};
  }
  return out;
}

int HoverButtonPicture(bool selected, bool hovering) { return selected ? 1 : hovering ? 2 : 0; }

// The order of the tests is the priority: a pressed button that also has focus shows 1, and a
// focused one never reaches the disabled test.
int MappedButtonPicture(bool selected, bool focused, bool disabled) {
  if (selected) return 1;
  if (focused) return 2;
  if (disabled) return 3;
  return 0;
}

}  // namespace controls
