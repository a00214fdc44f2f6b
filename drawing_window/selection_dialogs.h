#pragma once
// The two small dialogs of selection: which kinds of entity a pick may take
// (the selectable kinds mask of a drawing's collection), and which one of
// several entities under a click the user means.

#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/context_dialog.h"
#include "platform/string_ids.h"
#include "styles/color_palette.h"

class CQvxCurve;
class CQvxCurves;
class CDrawingViewWidget;
class QCheckBox;
class QTreeWidget;

namespace drawing_window {

// One check box of the filter and the mask bits it stands for.
struct SelectableKindBox {
  int id;
  int caption;  // text id
  uint32_t bits;
};
inline constexpr int kSelectableKindBoxCount = 18;
inline constexpr std::array<SelectableKindBox, kSelectableKindBoxCount> kSelectableKindBoxes = {{
    {1141, platform::text_id::kEntityLine, 0x1},
    {1142, platform::text_id::kEntityConstructionLine, 0x2},
    {1143, platform::text_id::kEntityRay, 0x4},
    {1144, platform::text_id::kEntityArc, 0x8},
    {1145, platform::text_id::kEntityCircle, 0x10},
    {1146, platform::text_id::kEntityPolyline, 0x20},
    {1147, platform::text_id::kEntitySpline, 0x40},
    {1148, platform::text_id::kEntityEllipse, 0x80},
    {1149, platform::text_id::kSelectableEllipticalArc, 0x100},
    {1150, platform::text_id::kEntityPoint, 0x200},
    {1151, platform::text_id::kEntitySmartShape, 0x400},
    {1152, platform::text_id::kEntityRegion, 0x800},
    {1021, platform::text_id::kEntityText, 0x7000},
    {1933, platform::text_id::kEntityRasterImage, 0x8000},
    {1934, platform::text_id::kEntityDimension, 0x7F0000},
    {1935, platform::text_id::kSelectableInsertBlock, 0x800000},
    {1936, platform::text_id::kEntityAttribute, 0x1000000},
    {1937, platform::text_id::kSelectableXref, 0x2000000},
}};
// Print areas have no box and always stay selectable.
inline constexpr uint32_t kPrintAreaKindBit = 0x4000000;

using SelectableKindChecks = std::array<bool, kSelectableKindBoxCount>;
// A box is on when any of its bits is set.
SelectableKindChecks ChecksFromMask(uint32_t mask);
// Built from zero: bits no box covers are dropped, the print-area bit is set.
uint32_t MaskFromChecks(const SelectableKindChecks& checks);

// A view the candidates of a click blink in.
struct CandidateView {
  // The entity of the view's drawing with that id, or null.
  std::function<const CQvxCurve*(int32_t id)> find;
  // The view keeps the copy it blinks (null clears it) and returns it.
  std::function<CQvxCurve*(std::unique_ptr<CQvxCurve> copy)> keep;
  std::function<void(const CQvxCurve& entity, ColorRef colour)> drawNow;
  std::function<void()> repaintNow;
};

inline constexpr ColorRef kCandidateBlinkEven = 0x0000FF;  // red, as RGB(255, 0, 0)
inline constexpr ColorRef kCandidateBlinkOdd = 0x00FF00;   // green

// What the single-object dialog does apart from its widgets.
class SingleObjectChoice {
 public:
  struct Row {
    std::string kindName;
    std::string idText;
    int index;
  };

  void SetViews(std::optional<CandidateView> cadView, std::optional<CandidateView> camView);
  void SetCandidates(std::vector<int32_t> ids, std::vector<int> kinds);
  // One row per candidate in the order given.
  std::vector<Row> Rows() const;

  // The row's candidate becomes the choice and the one that blinks.
  void OnSelectionChanged(int index);
  // Erases the copy drawn last, draws the blinking copy in the colour of
  // the counter's parity and flips its selected flag.
  void OnTick();
  void RepaintViews();
  // The views drop their blinking copies.
  void ClearHighlights();

  int chosen = -1;
  int blinkCounter = 0;

 private:
  struct Slot {
    CandidateView view;
    CQvxCurve* highlight = nullptr;  // kept by the view
  };
  std::vector<Slot> views_;
  std::vector<int32_t> ids_;
  std::vector<int> kinds_;
};

}  // namespace drawing_window

class CDialSelectableFilter : public ContextDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 362;
  static constexpr int kEnableAllId = 1710, kDisableAllId = 1711;

  CDialSelectableFilter(uint32_t mask, QWidget* parent = nullptr);
  uint32_t Mask() const { return mask_; }
  void EnableAll(bool on);
  void accept() override;

 private:
  uint32_t mask_;
  std::array<QCheckBox*, drawing_window::kSelectableKindBoxCount> boxes_{};
};

class CDialSelectSingle : public ContextDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 319;
  static constexpr int kListId = 1000;
  static constexpr int kTimerId = 2;
  static constexpr int kBlinkMs = 250;

  explicit CDialSelectSingle(QWidget* parent = nullptr);
  ~CDialSelectSingle() override;

  // Before the run.
  void SetViews(std::optional<drawing_window::CandidateView> cadView, std::optional<drawing_window::CandidateView> camView) {
    choice_.SetViews(std::move(cadView), std::move(camView));
  }
  void SetCandidates(std::vector<int32_t> ids, std::vector<int> kinds) {
    choice_.SetCandidates(std::move(ids), std::move(kinds));
  }
  void OnInitDialog() override;
  void accept() override;
  void reject() override;

  // -1 until chosen.
  int Chosen() const { return choice_.chosen; }
  drawing_window::SingleObjectChoice& Choice() { return choice_; }
  QTimer& BlinkTimer() { return timer_; }

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  void OnListSelection();

  drawing_window::SingleObjectChoice choice_;
  QTreeWidget* list_;
  QTimer timer_;
};

namespace drawing_window {

// The filter dialog on a collection's mask (the SELMODE command's dialog):
// on OK the new mask is stored and true returned. Feedback is off meanwhile.
bool RunSelectableFilter(CQvxCurves& collection, QWidget* parent);

// The blinking hooks of a drawing view's window.
CandidateView CandidateViewOf(CDrawingViewWidget& widget);
// What the shell's single-object choice runs: the dialog over the
// window (its CAD or, with camView, its CAM view blinking), the chosen
// index or -1 when cancelled.
std::function<int(const std::vector<int32_t>& ids, const std::vector<int>& kinds)> SingleObjectChooserFor(
    CDrawingViewWidget& widget, bool camView = false);

}  // namespace drawing_window
