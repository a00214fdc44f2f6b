/*
 * Shows four sweep angles of one wing panel and lets the user set the panel's sweep by any of
 * them. An Apply button or a spin arrow sends the angle of its row to the host at once, then the
 * four fields are read back from the panel. Undo and Redo work on the host's history and refresh
 * the fields the same way. No pending state is kept here, so leaving the dialog has nothing to
 * commit.
 */
#include "wing_editors/ui/sweep_wizard_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

using controls::SetControlId;
using wing_editors::SweepLine;

namespace {
constexpr double kSpinStep = 0.5, kSpinShiftStep = 5.0, kSpinLimit = 85.0;
// The order is part of the logic: row i takes label i, the control ids at i and the SweepLine with
// value i. Moving one entry alone would put a label beside another line's angle.
const int kLabels[4] = {platform::text_id::kLESweepAngle, platform::text_id::kText25OfTheChordSweepAngle,
                        platform::text_id::kText50OfTheChordSweepAngle, platform::text_id::kTESweepAngle};

void Warn(int textId, platform::MessageKind kind) {
  platform::MessageRequest m;
  m.kind = kind;
  m.text = platform::LoadText(textId);
  platform::UI().ShowMessage(m);
}
}  // namespace

CDialSweepWizard::CDialSweepWizard(wing_editors::SweepWizardHost& host, int panel, QPoint position, QWidget* parent)
    : QDialog(parent), host_(host), panel_(panel) {
  LogTrace("CDialSweepWizard::OnInitDialog()");
  SetControlId(this, kDialogId);
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kSweepAngleWizard)));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(kLabels[i])), this), i, 0);
    fields_[i] = new CEditDouble(this, kFieldIds[i]);
    grid->addWidget(fields_[i], i, 1);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    SetControlId(up, kSpinIds[i]);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    grid->addWidget(up, i, 2);
    grid->addWidget(down, i, 3);
    auto* apply = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kApply2)), this);
    SetControlId(apply, kApplyIds[i]);
    grid->addWidget(apply, i, 4);
    // Copied into the three lambdas below, so each button keeps its own row after the loop
    // variable has moved on.
    const auto line = static_cast<SweepLine>(i);
    connect(apply, &QPushButton::clicked, this, [this, line] { OnApply(line); });
    connect(up, &QToolButton::clicked, this, [this, line] { OnSpin(line, 1); });
    connect(down, &QToolButton::clicked, this, [this, line] { OnSpin(line, -1); });
  }
  layout->addLayout(grid);
  // Placed after the loop because the fields must exist before ranges can be set on them.
  controls::ApplyFieldRanges(*this, wing_editors::SweepWizardRanges());
  auto* box = new QDialogButtonBox(this);
  undo_ = box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kUndo)), QDialogButtonBox::ActionRole);
  undo_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  SetControlId(undo_, kUndoId);
  redo_ = box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kRedo)), QDialogButtonBox::ActionRole);
  redo_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  SetControlId(redo_, kRedoId);
  QPushButton* exit =
      box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kExit)), QDialogButtonBox::RejectRole);
  SetControlId(exit, 2);
  QPushButton* help =
      box->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelp)), QDialogButtonBox::HelpRole);
  SetControlId(help, 9);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addWidget(box);
  connect(undo_, &QPushButton::clicked, this, [this] { OnUndo(); });
  connect(redo_, &QPushButton::clicked, this, [this] { OnRedo(); });
  // Exit takes nothing back, since applied angles are already in the host; Undo is the way to
  // reverse them.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);

  move(position);
  // With three panels the valid indexes are 0 to 2; for -1 or 3 the dialog still opens, but the
  // first fill and the undo button update are skipped.
  if (panel_ < 0 || panel_ >= host_.Panels().GetSize()) return;  // fields stay empty
  ShowAngles();
  UpdateUndoButtons();
}

void CDialSweepWizard::ShowAngles() {
  // Tested on each call, because the host's panels may change through Undo or Redo while panel_
  // stays as it was.
  if (panel_ < 0 || panel_ >= host_.Panels().GetSize()) return;
  const auto angles = wing_editors::SweepAngles(*host_.Panels().items[static_cast<size_t>(panel_)]);
  // SweepFieldValue converts an angle for display, and OnApply uses SweepAngleFromField for the
  // way back, so a change to one conversion needs the matching change in the other.
  for (int i = 0; i < 4; ++i) fields_[i]->SetValue(wing_editors::SweepFieldValue(angles[i]), 2);
}

void CDialSweepWizard::UpdateUndoButtons() {
  undo_->setEnabled(host_.CanUndo());
  redo_->setEnabled(host_.CanRedo());
}

// Applies one row's angle to the panel. A refused value gives a warning, and for the leading edge
// and quarter chord a second message as well.
void CDialSweepWizard::OnApply(SweepLine line) {
  const double angle = wing_editors::SweepAngleFromField(fields_[static_cast<int>(line)]->GetValue());
  if (!wing_editors::ApplySweepLine(host_, panel_, line, angle)) {
    Warn(platform::text_id::kCannotApplyValue, platform::MessageKind::Warning);
    if (line == SweepLine::LeadingEdge || line == SweepLine::QuarterChord)
      Warn(platform::text_id::kCheckPanelSettingsCustomization, platform::MessageKind::Information);
  }
  // Runs after success and failure alike: a refused entry is replaced by the panel's real angle,
  // and an accepted one brings the other rows up to date.
  ShowAngles();
  UpdateUndoButtons();
}

void CDialSweepWizard::OnSpin(SweepLine line, int delta) {
  // The edit takes Shift's larger step itself and refuses a step that changes nothing.
  if (fields_[static_cast<int>(line)]->ApplySpinDelta(delta, kSpinStep, kSpinShiftStep, -kSpinLimit, kSpinLimit))
    OnApply(line);
}

void CDialSweepWizard::OnUndo() {
  // The host must step back first, as both refreshes read their values from it.
  host_.Undo();
  ShowAngles();
  UpdateUndoButtons();
}

void CDialSweepWizard::OnRedo() {
  host_.Redo();
  ShowAngles();
  UpdateUndoButtons();
}
