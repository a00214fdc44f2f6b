/*
 * Builds and runs the planform page, which edits the panels of a CProgetto through a list, seven
 * numeric fields and a preview. The selected list row and focused_ decide what an edit acts on,
 * and how_ decides how an applied value spreads. An edit goes from a button, spin or pick to the
 * wing_wizard functions or CPannelli, which change the project. The page then pushes an undo
 * snapshot, redraws the plan and refills the list and fields from the project. The sweep angle
 * wizard changes the same panels through the page's SweepWizardHost methods.
 */
#include "wing_wizard/ui/project_page_wing_plan.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/input_dialogs.h"
#include "drawing/cad_drawing.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/sweep_wizard_dialog.h"
#include "wing_editors/ui/wingplan_outlines_dialog.h"
#include "wing_wizard/option_dialogs.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/wing_layers.h"

namespace {

using controls::SetControlId;
using platform::qt::ToQ;
using wing_wizard::PlanformField;

// OnPicked drops viewer messages other than these two.
constexpr int kPickPoint = 1029;
constexpr int kPickPair = 1030;
constexpr int kLightCyan = 3;
constexpr int kLightYellow = 1;

// Field codes start at 1 and the control arrays at 0, so code 7 lands in slot 6. A code outside 1
// to 7 gives a slot outside the arrays, which is why Edit checks the range.
int Slot(PlanformField f) { return static_cast<int>(f) - 1; }

}  // namespace

// Makes no controls yet: list_ and the edits stay null until OnInitDialog. The apply choice is
// read from the settings here, and OnApplySettings can replace it later.
CProgettoPageWingPlan::CProgettoPageWingPlan()
    : CProgettoPageBase(platform::qt::ToQ(platform::LoadText(wing_wizard::PageInfo(kPageWingPlan).caption))) {
  SetControlId(this, kDialogId);
  CSettingsFile ini;
  how_ = wing_wizard::ApplyPanelSettingsChoice::Read(ini);
}

// Gives null for a code without an edit, such as None while no field has the focus. Callers must
// test for it.
CEditDoubleUM* CProgettoPageWingPlan::Edit(PlanformField field) const {
  const int slot = Slot(field);
  return slot >= 0 && slot < 7 ? edits_[slot] : nullptr;
}

// Creates the controls and their connections but leaves the list empty; OnSetActive fills it each
// time the page is shown.
void CProgettoPageWingPlan::OnInitDialog() {
  LogTrace("CProgettoPageWingPlan::OnInitDialog()");
  InitPage(*GetParentSheetProject());
  QWidget* body = Body();
  auto* columns = new QHBoxLayout(body);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);

  left->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kPanelsAndWingtipList)), body));
  list_ = new QTreeWidget(body);
  SetControlId(list_, kListId);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({QStringLiteral("#"), ToQ(platform::LoadText(platform::text_id::kPanelLengthColumn)),
                          ToQ(platform::LoadText(platform::text_id::kPanelAreaColumn))});
  list_->setColumnWidth(0, 20);
  list_->setColumnWidth(1, 80);
  list_->setColumnWidth(2, 80);
  list_->headerItem()->setTextAlignment(1, Qt::AlignRight);
  list_->headerItem()->setTextAlignment(2, Qt::AlignRight);
  list_->setMaximumHeight(130);
  left->addWidget(list_);
  info_ = new QLabel(body);
  SetControlId(info_, kInfoId);
  left->addWidget(info_);

  auto* grid = new QGridLayout;
  left->addLayout(grid);
  const QString unit = ToQ(g_pUnits()->LengthUnitAbbrev());
  struct Row {
    PlanformField field;
    int label;
    bool positive;
  };
  // The order here is the order on screen. The arrays are indexed by field code instead, so moving
  // a row does not change which edit a field finds.
  const Row rows[] = {{PlanformField::Length, platform::text_id::kPanelLengthField, true},
                      {PlanformField::LESweep, platform::text_id::kTipLESweptBackField, false},
                      {PlanformField::LEPosition, platform::text_id::kTipLEPositionField, false},
                      {PlanformField::TipChord, platform::text_id::kTipChordField, true},
                      {PlanformField::TESweep, platform::text_id::kTipTESweptForthField, false},
                      {PlanformField::TEPosition, platform::text_id::kTipTEPositionField, false},
                      {PlanformField::RootChord, platform::text_id::kRootChordLengthField, true}};
  int row = 0;
  // Unit labels are numbered by row, not by field: seven rows take 1299 to 1305. An eighth would
  // get 1306, already the id of the last edit in kEditIds.
  int unitId = 1299;
  for (const Row& r : rows) {
    const int slot = Slot(r.field);
    // The wing tip box has no numeric field, so it is slipped in just before the root chord. The
    // six fields above take grid rows 0 to 5, the box row 6 and the root chord row 7.
    if (r.field == PlanformField::RootChord) {
      wingTip_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kIsWingTipBox)), body);
      SetControlId(wingTip_, kWingTipBoxId);
      grid->addWidget(wingTip_, row, 1);
      wingTipApply_ = new QPushButton(ToQ(platform::LoadText(platform::text_id::kApplyArrowButton)), body);
      SetControlId(wingTipApply_, kWingTipApplyId);
      grid->addWidget(wingTipApply_, row++, 4);
      connect(wingTipApply_, &QPushButton::clicked, this, [this] { OnWingTipApply(); });
    }
    grid->addWidget(new QLabel(ToQ(platform::LoadText(r.label)), body), row, 0);
    // Lengths and chords get the positive edit; sweeps and edge positions may go below zero.
    CEditDoubleUM* edit = r.positive ? new CEditDoubleUMPos(body, kEditIds[slot]) : new CEditDoubleUM(body, kEditIds[slot]);
    edit->SetColorKind(r.positive ? kLightCyan : kLightYellow);
    // Focus changes reach the page through this filter, and without it focused_ would stay None
    // and picks would be ignored.
    edit->installEventFilter(this);
    // Qt emits textEdited for the user's typing, not for text set by code, so FillFields does not
    // redraw the mark seven times.
    connect(edit, &QLineEdit::textEdited, this, [this] { ShowHelpMark(); });
    edits_[slot] = edit;
    grid->addWidget(edit, row, 1);
    // Copied so that the lambdas hold the value; r refers to the local table, which is gone when
    // they run.
    const PlanformField field = r.field;
    grid->addWidget(CreateSpin(body, kSpinIds[slot], [this, field](int delta, bool shift) { OnSpin(field, delta, shift); }),
                    row, 2);
    auto* unitLabel = new QLabel(unit, body);
    SetControlId(unitLabel, unitId++);
    grid->addWidget(unitLabel, row, 3);
    applies_[slot] = new QPushButton(ToQ(platform::LoadText(platform::text_id::kApplyArrowButton)), body);
    SetControlId(applies_[slot], kApplyIds[slot]);
    grid->addWidget(applies_[slot], row++, 4);
    connect(applies_[slot], &QPushButton::clicked, this, [this, field] { ApplyField(field); });
  }
  // Comes after the loop because the edits that get the ranges must already be in the body.
  controls::ApplyFieldRanges(*body, wing_wizard::PlanformPageRanges());

  auto button = [&](int id, int text) {
    auto* b = new QPushButton(ToQ(platform::LoadText(text)), body);
    SetControlId(b, id);
    left->addWidget(b);
    return b;
  };
  sweep_ = button(kSweepWizardId, platform::text_id::kSweepAngleWizardButton);
  connect(sweep_, &QPushButton::clicked, this, [this] { OnSweepWizard(); });
  connect(button(kApplySettingsId, platform::text_id::kHowToApplyPanelButton), &QPushButton::clicked, this,
          [this] { OnApplySettings(); });
  split_ = button(kSplitId, platform::text_id::kSplitPanelButton);
  connect(split_, &QPushButton::clicked, this, [this] { OnSplit(); });
  join_ = button(kJoinId, platform::text_id::kJoinPanelButton);
  connect(join_, &QPushButton::clicked, this, [this] { OnJoin(); });
  connect(button(kRestoreId, platform::text_id::kRestoreTaperedButton), &QPushButton::clicked, this,
          [this] { OnRestore(); });
  connect(button(kAdvancedId, platform::text_id::kAdvancedPlanformButton), &QPushButton::clicked, this,
          [this] { OnAdvancedEditing(); });
  left->addLayout(CreatePanelUndoButtons(body));
  left->addStretch(1);
  columns->addLayout(CreatePreviewColumn(body, [this](int message, bool ctrl) { OnPicked(message, ctrl); }), 1);

  // FillList must not be called from here: it would clear the list while the list is reporting its
  // own change. FillList blocks this signal in turn and refreshes the fields and buttons itself.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
    RedrawPlan();
    FillFields();
    RefreshControls();
  });
}

// The list comes first because the drawing and the fields depend on the selected row. The last
// RefreshControls is needed although FillList made one already: the base call resets the undo
// history, and the undo buttons must follow it.
void CProgettoPageWingPlan::OnSetActive() {
  LogTrace("CProgettoPageWingPlan::OnSetActive()");
  ShowMainDrawingInPreview();
  ActivateSheetLook();
  FillList();
  RedrawPlan();
  FillFields();
  CProgettoPageBase::OnSetActive();  // resets the undo history to this state
  RefreshControls();
}

bool CProgettoPageWingPlan::OnKillActive() {
  LogTrace("CProgettoPageWingPlan::OnKillActive()");
  return CProgettoPageBase::OnKillActive();
}

controls::WizardMove CProgettoPageWingPlan::OnWizardNext() {
  LogTrace("CProgettoPageWingPlan::OnWizardNext()");
  return GoNextPage();
}

controls::WizardMove CProgettoPageWingPlan::OnWizardBack() {
  LogTrace("CProgettoPageWingPlan::OnWizardBack()");
  return GoPreviousPage();
}

// Returns the index stored in the row, or -1 before the list exists or when no row is current.
int CProgettoPageWingPlan::SelectedPanel() const {
  const QTreeWidgetItem* item = list_ ? list_->currentItem() : nullptr;
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// An index outside the list finds no item and leaves the selection alone. A real change of row
// runs the list's handler, which redraws and refills.
void CProgettoPageWingPlan::SelectPanel(int index) {
  if (QTreeWidgetItem* item = list_->topLevelItem(index)) list_->setCurrentItem(item);
}

// Rebuilds the rows from the project and keeps the selection as far as the new row count allows.
// The old index is read first because clear() loses it.
void CProgettoPageWingPlan::FillList() {
  const int previous = SelectedPanel();
  {
    // Without the block, clear() and setCurrentItem would run the handler on a half-built list.
    const QSignalBlocker block(list_);
    list_->clear();
    const auto rows = wing_wizard::PanelRows(*GetProject());
    for (size_t i = 0; i < rows.size(); ++i) {
      auto* item = new QTreeWidgetItem({ToQ(rows[i].name), ToQ(rows[i].length), ToQ(rows[i].area)});
      item->setData(0, Qt::UserRole, static_cast<int>(i));
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
      item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
      list_->addTopLevelItem(item);
    }
    const int row = wing_wizard::RowToSelect(previous, static_cast<int>(rows.size()));
    if (QTreeWidgetItem* item = list_->topLevelItem(row)) list_->setCurrentItem(item);
  }
  FillFields();
  RefreshControls();
}

// Replaces the content of all seven edits with the project's values, so a typed value that was not
// applied is lost here.
void CProgettoPageWingPlan::FillFields() {
  const wing_wizard::PlanformValues v = wing_wizard::PlanformValuesOf(*GetProject(), SelectedPanel());
  for (int code = 1; code <= 7; ++code) {
    const auto field = static_cast<PlanformField>(code);
    edits_[code - 1]->SetValue(wing_wizard::FieldValue(v, field));
  }
  // With no panel selected the box is cleared whatever flag the values carry.
  wingTip_->setChecked(SelectedPanel() >= 0 && v.isWingTip);
  info_->setText(ToQ(wing_wizard::PlanformInfoText(*GetProject(), SelectedPanel())));
}

// Must run after a change of the selection, the panels, how_ or the undo history, since the
// enabled states follow from all four.
void CProgettoPageWingPlan::RefreshControls() {
  const wing_wizard::PlanformControls c = wing_wizard::PlanformControlsFor(*GetProject(), SelectedPanel(), how_);
  wingTip_->setEnabled(c.wingTip);
  wingTipApply_->setEnabled(c.wingTip);
  // Codes 2 to 6 are the fields between the length and the root chord and share one state. The
  // length has its own, and the root chord button, code 7, is not touched here.
  for (int code = 2; code <= 6; ++code) applies_[code - 1]->setEnabled(c.applyEdges);
  applies_[Slot(PlanformField::Length)]->setEnabled(c.applyLength);
  split_->setEnabled(c.applyEdges);
  join_->setEnabled(c.join);
  UpdateUndoButtons();
}

void CProgettoPageWingPlan::RedrawPlan() {
  CProgetto& project = *GetProject();
  wing_wizard::DrawWingPlanLayer(project, SelectedPanel());
  wing_wizard::DrawPlanformReference(project, SelectedPanel(), focused_);
  RedrawPreview();
}

// The snapshot is taken after the edit, so the history holds resulting states; the state before
// the first edit is the one set when the page became active. PushUndo must come before FillList,
// whose RefreshControls updates the undo buttons.
void CProgettoPageWingPlan::PanelsChanged() {
  PushUndo();
  SetChanged(1);
  RedrawPlan();
  FillList();
}

// Applies what the edit shows to the selected panel. A refused value makes no undo step and does
// not mark the project changed.
void CProgettoPageWingPlan::ApplyField(PlanformField field) {
  CEditDoubleUM* edit = Edit(field);
  if (!edit) return;
  const int panel = SelectedPanel();
  if (wing_wizard::ApplyPlanformField(*GetProject(), panel, field, edit->GetValue(), how_)) {
    PushUndo();
    SetChanged(1);
  }
  // Done after a refusal too: the refill puts the project's value back into the edit.
  RedrawPlan();
  FillList();
  // A click on the apply button can take the focus from the edit. Giving it back sets focused_
  // again through eventFilter and so restores the help mark and the target for picks.
  edit->setFocus();
}

// Steps the value shown, which may be typed and not yet applied, and applies it at once. A refused
// step beeps and leaves the edit as it was.
void CProgettoPageWingPlan::OnSpin(PlanformField field, int delta, bool shift) {
  CEditDoubleUM* edit = Edit(field);
  if (!edit) return;
  double value = edit->GetValue();
  if (!wing_wizard::SpinPlanformValue(value, delta, shift)) {
    QApplication::beep();
    return;
  }
  edit->SetValue(value);
  ApplyField(field);
}

// Turns a point or pair picked in the preview into a value for the focused field. With no field
// focused, Edit returns null and the pick is dropped.
void CProgettoPageWingPlan::OnPicked(int message, bool ctrl) {
  CChildCadViewerWidget* viewer = PreviewViewer();
  CEditDoubleUM* edit = Edit(focused_);
  if (!viewer || !edit || (message != kPickPoint && message != kPickPair)) return;
  const CChildCadViewer& v = viewer->Viewer();
  double value = 0.0;
  if (!wing_wizard::PickedPlanformValue(*GetProject(), SelectedPanel(), focused_, message == kPickPair,
                                        v.PickedPoint, v.PickedDx, v.PickedDy, value))
    return;
  QApplication::beep();
  edit->SetValue(value);
  // With ctrl the value waits in the edit, to be applied later by the button.
  if (!ctrl) ApplyField(focused_);
}

// Moving between two edits passes through here twice, first with None from the FocusOut and then
// with the new field. The reference must be drawn before RedrawPreview for it to show.
void CProgettoPageWingPlan::SetFocusedField(PlanformField field) {
  if (field == focused_) return;
  focused_ = field;
  wing_wizard::DrawPlanformReference(*GetProject(), SelectedPanel(), focused_);
  ShowHelpMark();
  RedrawPreview();
}

void CProgettoPageWingPlan::ShowHelpMark() {
  CChildCadViewerWidget* viewer = PreviewViewer();
  if (!viewer) return;
  CChildCadViewer& v = viewer->Viewer();
  // Cleared before the checks below, so a page without a focused field, or a field without a mark,
  // does not keep the previous one.
  v.ClearHelpMark();
  CEditDoubleUM* edit = Edit(focused_);
  if (!edit) return;
  using Kind = wing_wizard::PlanformHelpMark::Kind;
  // The marks may be dragged anywhere across the chord.
  constexpr double kFar = 1e9;
  const wing_wizard::PlanformHelpMark m =
      wing_wizard::PlanformHelpMarkFor(*GetProject(), SelectedPanel(), focused_, edit->GetValue());
  if (m.kind == Kind::Point) v.ShowHelpMarkPoint(m.first.x, m.first.y, 0, 1, m.minX, m.maxX, -kFar, kFar);
  if (m.kind == Kind::Segment)
    v.ShowHelpMarkPair(m.first.x, m.first.y, m.second.x, m.second.y, m.alongSpan ? 1 : 0, m.alongSpan ? 0 : 1, 1, 0,
                       m.minX, m.maxX, -kFar, kFar);
  viewer->RepaintNow();
}

// Watches the focus without consuming the event: the base class gets it in either case, so the
// edits behave as usual. An edit losing the focus sets None.
bool CProgettoPageWingPlan::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (int code = 1; code <= 7; ++code) {
      if (watched != edits_[code - 1]) continue;
      SetFocusedField(event->type() == QEvent::FocusIn ? static_cast<PlanformField>(code) : PlanformField::None);
      break;
    }
  }
  return CProgettoPageBase::eventFilter(watched, event);
}

void CProgettoPageWingPlan::OnWingTipApply() {
  if (!wing_wizard::ApplyWingTipFlag(*GetProject(), SelectedPanel(), wingTip_->isChecked())) return;
  PanelsChanged();
}

// The question is passed to SplitPanel as a callback that gets the proposed length and returns the
// chosen one, or nothing on Cancel. A false result of SplitPanel ends in the warning.
void CProgettoPageWingPlan::OnSplit() {
  const int panel = SelectedPanel();
  const auto ask = [this](double proposed, double, double) -> std::optional<double> {
    CDialInputValue dialog(this);
    const CUnitsOfMeasure& units = *g_pUnits();
    // Indexing with SelectedPanel() relies on the panel >= 0 test below, which comes before
    // SplitPanel can call this.
    dialog.SetTexts(SplitPanelQuestion(GetProject()->Pannelli.items[SelectedPanel()]->LunghezzaMM),
                    units.LengthUnitAbbrev());
    // The dialog works in the user's unit, so the length is converted on the way in and back on
    // the way out.
    dialog.Value = units.LengthToDisplay(proposed);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return units.LengthFromDisplay(dialog.Value);
  };
  if (panel >= 0 && GetProject()->Pannelli.SplitPanel(panel, ask)) {
    PanelsChanged();
    return;
  }
  platform::ShowWarning(platform::LoadText(platform::text_id::kCommandImpossible));
}

void CProgettoPageWingPlan::OnJoin() {
  const int panel = SelectedPanel();
  if (panel >= 0 && GetProject()->Pannelli.JoinWithNext(panel)) {
    PanelsChanged();
    return;
  }
  platform::ShowWarning(platform::LoadText(platform::text_id::kCommandImpossible));
}

// Works on the whole project, not the selected panel, and adds an undo step each time.
void CProgettoPageWingPlan::OnRestore() {
  wing_wizard::RestoreStraightEdges(*GetProject());
  PanelsChanged();
}

// The dialog edits a copy, so Cancel leaves how_ alone. The buttons are refreshed because the
// choice takes part in enabling them.
void CProgettoPageWingPlan::OnApplySettings() {
  CDialApplyPanelSettings dialog(this);
  dialog.Choice = how_;
  if (dialog.exec() == QDialog::Accepted) how_ = dialog.Choice;
  RefreshControls();
}

// Rebuilds what derives from the panels after an undo or redo: positions from the first panel on,
// then the ribs. There is no PushUndo, as that would add a step to the history being walked.
void CProgettoPageWingPlan::OnUndoRedone() {
  CPannelli& panels = GetProject()->Pannelli;
  panels.UpdatePanelPositions(0);
  panels.ValidateCentine();
  panels.BuildCustomizedRibs();
  RedrawPlan();
  FillList();
}

// The wizard gets the page as its host and opens 20 pixels to the left of its button.
void CProgettoPageWingPlan::OnSweepWizard() {
  const int panel = SelectedPanel();
  if (panel < 0) return;
  CDialSweepWizard dialog(*this, panel, sweep_->mapToGlobal(QPoint(-20, 0)), this);
  dialog.exec();
}

void CProgettoPageWingPlan::OnAdvancedEditing() {
  CProgetto& project = *GetProject();
  CPannelli& panels = project.Pannelli;
  // Redraws while the outlines editor is open. The selection comes as the editor's set of panels,
  // so the single selected index is passed as -1.
  const auto redraw = [](CProgetto& p, const std::set<int>& selected) {
    wing_wizard::DrawWingPlanLayer(p, -1, &selected);
  };
  if (wing_editors::EditWingplanOutlines(project, this, redraw)) {
    // The editor's whole session becomes one undo step. The derived data is rebuilt afterwards as
    // in OnUndoRedone.
    PushUndo();
    panels.UpdatePanelPositions(0);
    panels.ValidateCentine();
    panels.BuildCustomizedRibs();
    RedrawPlan();
    FillList();
  } else {
    // Cancel put the panels back; what derives from them follows.
    panels.UpdatePanelPositions(0);
    panels.BuildCustomizedRibs();
    RedrawPlan();
  }
  SetChanged(1);
}

CPannelli& CProgettoPageWingPlan::Panels() { return GetProject()->Pannelli; }

// The cast relies on TipoModLE using the same numbers as TipEditMode.
TipEditMode CProgettoPageWingPlan::ApplyMode() const { return static_cast<TipEditMode>(how_.TipoModLE); }

// Records without redrawing, unlike PanelsChanged; the redraw is left to Refresh.
void CProgettoPageWingPlan::RecordPanelsChange() {
  PushUndo();
  SetChanged(1);
}

// The row is selected first because the redraw and the refill both work on the selected panel.
void CProgettoPageWingPlan::Refresh(int panel) {
  if (panel != SelectedPanel()) SelectPanel(panel);
  RedrawPlan();
  FillList();
}

// False as well when the page has no undo history.
bool CProgettoPageWingPlan::CanUndo() const { return GetUndo() && GetUndo()->CanUndo(); }

bool CProgettoPageWingPlan::CanRedo() const { return GetUndo() && GetUndo()->CanRedo(); }
