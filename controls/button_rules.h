#pragma once
// Where the owner-drawn buttons put their pictures and captions, and which
// picture of a strip they show; apart from any widget.

namespace controls {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  int Right() const { return left + width; }
  friend bool operator==(const Box&, const Box&) = default;
};

// The icon button: the icon left of a caption centred in the space after it,
// or centred alone. captionWidth: the caption measured word-wrapped.
struct IconButtonLayout {
  Box icon;     // where the icon is drawn
  Box caption;  // where the caption is centred
};
IconButtonLayout LayOutIconButton(const Box& client, int iconWidth, int iconHeight, bool hasCaption,
                                  int captionWidth, bool pressedShift, int shiftX, int shiftY);

// The picture the icon button shows: the second icon while neither pressed nor
// hovering (in check-box mode: not checked) when there is one, else the first.
bool IconButtonUsesSecondIcon(bool pressed, bool hovering, bool checkBoxMode, bool checked, bool hasSecond);

// The gradient button: the bitmap's place for a text mode (0 centred, else 5
// pixels in) and the caption's space (from the bitmap's right edge, plus 5 in
// modes 1 and 3, to the client's right edge; empty without room).
struct GradientButtonLayout {
  Box bitmap;
  Box captionSpace;
};
GradientButtonLayout LayOutGradientButton(const Box& client, int textMode, int bitmapWidth, int bitmapHeight,
                                          bool selected);

// The picture of the hover button: 1 pressed, 2 hovering, else 0.
int HoverButtonPicture(bool selected, bool hovering);
// The picture of the mapped bitmap button: 1 selected, 2 focused, 3 disabled, else 0.
int MappedButtonPicture(bool selected, bool focused, bool disabled);

}  // namespace controls
