#pragma once
// The drafting-mode bar of the status bar: six toggle buttons (SNAP, GRID,
// SMART, ORTHO, POLAR, OSNAP) that mirror and switch the drafting aids of
// the active drawing view. The CAD window builds it as resource 352, the
// CAM window as 503; the view behind it is a DraftingModesTarget.

#include <QWidget>
#include <array>

#include "drawing_view/interactive_view.h"

class CGradientButton;

struct DraftingButtonLayout {
  int id;
  const char* caption;
  int widthUnits;  // dialog units
  int tipTextId;
  drawing_view::DraftingMode mode;
};
// In screen order.
const std::array<DraftingButtonLayout, 6>& DraftingButtons();

class CDialDraftingBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCadResource = 352;
  static constexpr int kCamResource = 503;
  static constexpr ColorRef kPressedCaption = 0xFF0000;

  explicit CDialDraftingBar(int resourceId = kCadResource, QWidget* parent = nullptr);

  void SetTarget(drawing_view::DraftingModesTarget* target);
  drawing_view::DraftingModesTarget* Target() const { return target_; }
  // Pressed state and caption colour of every button from the view's flags.
  void UpdateButtons();
  // Pressed states only, where they differ.
  void RefreshButtons();
  CGradientButton* Button(drawing_view::DraftingMode mode) const;

 protected:
  bool event(QEvent* event) override;

 private:
  void OnClick(size_t index);

  drawing_view::DraftingModesTarget* target_ = nullptr;
  std::array<CGradientButton*, 6> buttons_{};
};
