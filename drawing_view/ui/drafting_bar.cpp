/*
 * Builds a row of toggle buttons from a fixed table and keeps them in step with the modes of a
 * target view. Entry i of buttons_ belongs to row i of DraftingButtons(), and lookups, updates and
 * clicks all rely on that shared index. The target holds the real state: a click switches the mode
 * there, and the buttons are then set from it. With no target they all show as off.
 */
#include "drawing_view/ui/drafting_bar.h"

#include <QEvent>
#include <QHBoxLayout>

#include "controls/buttons.h"
#include "platform/command_ids.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"

namespace cid = platform::command_id;

using drawing_view::DraftingMode;

namespace {
// Width of one dialog unit in pixels for the bar's 8-point font.
constexpr double kPixelsPerUnit = 1.5;

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
}  // namespace

const std::array<DraftingButtonLayout, 6>& DraftingButtons() {
  static const std::array<DraftingButtonLayout, 6> kButtons = {{
      {1877, "SNAP", 45, cid::kGridSnap, DraftingMode::GridSnap},
      {1457, "GRID", 45, cid::kShowGrid, DraftingMode::GridDisplay},
      {1464, "SMART", 50, cid::kSmartPolarSnap, DraftingMode::SmartPolar},
      {1458, "ORTHO", 50, cid::kOrthoSnap, DraftingMode::Ortho},
      {1459, "POLAR", 50, cid::kPolarSnap, DraftingMode::Polar},
      {1461, "OSNAP", 50, cid::kObjectSnap, DraftingMode::ObjectSnap},
  }};
  return kButtons;
}

CDialDraftingBar::CDialDraftingBar(int resourceId, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("id%1").arg(resourceId));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (size_t i = 0; i < DraftingButtons().size(); ++i) {
    const DraftingButtonLayout& entry = DraftingButtons()[i];
    auto* button = new CGradientButton(this, entry.id);
    button->setObjectName(QStringLiteral("id%1").arg(entry.id));
    button->setText(QString::fromUtf8(entry.caption));
    button->SetButtonKind(CGradientButton::kToggle);
    button->setFocusPolicy(Qt::NoFocus);
    // Cut to whole pixels: 45 units give 67.5 and so 67, while 50 units give 75.
    button->setFixedWidth(static_cast<int>(entry.widthUnits * kPixelsPerUnit));
    // The tip is the command text up to its first line break.
    std::string tip = platform::LoadText(entry.tipTextId);
    if (const size_t cut = tip.find('\n'); cut != std::string::npos) tip.resize(cut);
    button->setToolTip(platform::qt::ToQ(tip));
    // The index is captured by value, as the loop variable is long gone when a click arrives.
    connect(button, &QPushButton::clicked, this, [this, i] { OnClick(i); });
    layout->addWidget(button);
    buttons_[i] = button;
  }
  // Has to follow the loop, since it goes through every entry of buttons_ without a null check.
  UpdateButtons();
}

// The pointer is kept but not owned. Before a target is destroyed, set another one or null,
// because later clicks and events still use it.
void CDialDraftingBar::SetTarget(drawing_view::DraftingModesTarget* target) {
  target_ = target;
  UpdateButtons();
}

CGradientButton* CDialDraftingBar::Button(DraftingMode mode) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (DraftingButtons()[i].mode == mode) return buttons_[i];
  return nullptr;
}

void CDialDraftingBar::UpdateButtons() {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const bool on = target_ && target_->IsModeOn(DraftingButtons()[i].mode);
    buttons_[i]->SetCheck(on);
    buttons_[i]->SetTextColor(ToQColor(on ? kPressedCaption : 0));
  }
}

void CDialDraftingBar::RefreshButtons() {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const bool on = target_ && target_->IsModeOn(DraftingButtons()[i].mode);
    // Written only on a difference, so moving the pointer over the bar leaves buttons that are
    // already right untouched.
    if (buttons_[i]->GetCheck() != on) buttons_[i]->SetCheck(on);
  }
}

bool CDialDraftingBar::event(QEvent* e) {
  // Modes switched elsewhere (typed commands) show as soon as the bar sees an event.
  if (e->type() == QEvent::Enter || e->type() == QEvent::ToolTip) RefreshButtons();
  return QWidget::event(e);
}

void CDialDraftingBar::OnClick(size_t index) {
  if (!target_) {
    // A toggle button can change its own state on the click, so without a target it is set back to
    // off.
    UpdateButtons();
    return;
  }
  target_->ToggleMode(DraftingButtons()[index].mode);
  // Every button is read again, so modes that the target switches along with this one show too.
  UpdateButtons();
  target_->FocusDrawing();
}
