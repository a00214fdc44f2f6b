/*
 * Runs the page that places splits along the panels of the wing and shows them in a preview. The
 * selection in the two lists is the page's shared state: a panel row carries an index into
 * Pannelli and a split row carries a station id, with -1 for no selection. Choosing a panel
 * refills the splits, which ends in OnSplitSelected, and that updates the position field, the
 * drawing and the buttons. Edits change the project through wing_wizard functions and then go
 * through StationsChanged, which records undo and rebuilds both lists. OnInitDialog has to run
 * before the other handlers, since it creates the widgets they use.
 */
#include "wing_wizard/ui/project_page_ribs.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "drawing/cad_drawing.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_wizard/option_dialogs.h"
#include "wing_wizard/planform_page_logic.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/wing_layers.h"

namespace {

using controls::SetControlId;
using platform::qt::FromQ;
using platform::qt::ToQ;
using wing_wizard::SplitReference;

// The one viewer message that OnPicked acts on; it ignores the others.
constexpr int kPickPoint = 1029;
constexpr int kLightYellow = 1;

// Builds the two-column list used for both panels and splits. The callers store the panel index or
// station id as user data in column 0 of each row.
QTreeWidget* MakeList(QWidget* parent, int id, int firstWidth, const QString& second) {
  auto* list = new QTreeWidget(parent);
  SetControlId(list, id);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The labels come first because they create the second column, which the width and alignment
  // calls below address.
  list->setHeaderLabels({QStringLiteral("#"), second});
  list->setColumnWidth(0, firstWidth);
  list->setColumnWidth(1, 100);
  list->headerItem()->setTextAlignment(1, Qt::AlignRight);
  list->setMaximumHeight(120);
  return list;
}

}  // namespace

CProgettoPageRibs::CProgettoPageRibs()
    : CProgettoPageBase(platform::qt::ToQ(platform::LoadText(wing_wizard::PageInfo(kPageRibs).caption))) {
  SetControlId(this, kDialogId);
}

void CProgettoPageRibs::OnInitDialog() {
  LogTrace("CProgettoPageRibs::OnInitDialog()");
  InitPage(*GetParentSheetProject());
  QWidget* body = Body();
  auto* columns = new QHBoxLayout(body);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);

  left->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kListOfPanelsLabel)), body));
  panels_ = MakeList(body, kPanelListId, 20, ToQ(platform::LoadText(platform::text_id::kSplittingsNumberColumn)));
  left->addWidget(panels_);
  left->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kSplittingsOfPanelLabel)), body));
  splits_ = MakeList(body, kSplitListId, 30, ToQ(platform::LoadText(platform::text_id::kSplitPositionColumn)));
  left->addWidget(splits_);
  info_ = new QLabel(body);
  SetControlId(info_, kInfoId);
  left->addWidget(info_);

  auto* grid = new QGridLayout;
  left->addLayout(grid);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kSplitPositionLabel)), body), 0, 0);
  position_ = new CEditDoubleUMPos(body, kPositionId);
  position_->SetColorKind(kLightYellow);
  controls::ApplyFieldRanges(*body, wing_wizard::SplitsPageRanges());
  grid->addWidget(position_, 0, 1);
  grid->addWidget(CreateSpin(body, kPositionSpinId, [this](int delta, bool shift) { OnSpin(delta, shift); }), 0, 2);
  auto* unit = new QLabel(ToQ(g_pUnits()->LengthUnitAbbrev()), body);
  SetControlId(unit, 1299);
  grid->addWidget(unit, 0, 3);
  reference_ = new QComboBox(body);
  SetControlId(reference_, kReferenceId);
  // Reference() reads the choice by index, taking 1 as the wing root and anything else as the
  // panel root, so the two texts must stay in that order.
  for (int i = 0; i < 2; ++i)
    reference_->addItem(ToQ(platform::LoadText(platform::text_id::kPlacementReferenceOptions + i)));
  grid->addWidget(reference_, 1, 0, 1, 4);

  auto button = [&](int id, int text) {
    auto* b = new QPushButton(ToQ(platform::LoadText(text)), body);
    SetControlId(b, id);
    return b;
  };
  left->addWidget(button(kMoveId, platform::text_id::kApplyToSelectedSplit));
  left->addWidget(button(kCreateId, platform::text_id::kCreateSplitButton));
  left->addWidget(button(kWizardId, platform::text_id::kSplitsWizardButton));
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kFromSplitLabel)), body));
  from_ = new QLineEdit(body);
  SetControlId(from_, kFromId);
  from_->setValidator(new QIntValidator(0, 100000, from_));
  range->addWidget(from_);
  range->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kToSplitLabel)), body));
  to_ = new QLineEdit(body);
  SetControlId(to_, kToId);
  to_->setValidator(new QIntValidator(0, 100000, to_));
  range->addWidget(to_);
  range->addWidget(button(kSpacingId, platform::text_id::kApplySpacingButton));
  left->addLayout(range);
  delete_ = button(kDeleteId, platform::text_id::kDeleteSplitButton);
  deletePanel_ = button(kDeletePanelId, platform::text_id::kDeletePanelSplitsButton);
  deleteAll_ = button(kDeleteAllId, platform::text_id::kDeleteAllSplitsButton);
  for (QPushButton* b : {delete_, deletePanel_, deleteAll_}) left->addWidget(b);
  left->addLayout(CreatePanelUndoButtons(body));
  left->addStretch(1);
  columns->addLayout(CreatePreviewColumn(body, [this](int message, bool ctrl) { OnPicked(message, ctrl); }), 1);

  const CProgetto& project = *GetProject();
  // The field starts at the middle of the first panel, so a panel 800 mm long gives 400; a wing
  // without panels gives 0.
  position_->SetValue(project.Pannelli.GetSize() > 0 ? project.Pannelli.items[0]->LunghezzaMM / 2.0 : 0.0);

  // The handlers are connected after the widgets are built. Adding the first item to reference_
  // already changes its index, and a handler connected before that would run FillSplits and then
  // RefreshControls while the delete buttons did not yet exist.
  connect(panels_, &QTreeWidget::currentItemChanged, this, [this] { OnPanelSelected(); });
  connect(splits_, &QTreeWidget::currentItemChanged, this, [this] { OnSplitSelected(); });
  connect(reference_, &QComboBox::currentIndexChanged, this, [this] { FillSplits(SelectedSplitId()); });
  // The buttons that are not kept as members are found again by object name, "id" followed by the
  // control number, so this depends on SetControlId giving them that name.
  connect(findChild<QPushButton*>(QStringLiteral("id%1").arg(kMoveId)), &QPushButton::clicked, this,
          [this] { OnMove(); });
  connect(findChild<QPushButton*>(QStringLiteral("id%1").arg(kCreateId)), &QPushButton::clicked, this,
          [this] { OnCreate(); });
  connect(findChild<QPushButton*>(QStringLiteral("id%1").arg(kWizardId)), &QPushButton::clicked, this,
          [this] { OnWizard(); });
  connect(findChild<QPushButton*>(QStringLiteral("id%1").arg(kSpacingId)), &QPushButton::clicked, this,
          [this] { OnSpacing(); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(deletePanel_, &QPushButton::clicked, this, [this] { OnDeletePanel(); });
  connect(deleteAll_, &QPushButton::clicked, this, [this] { OnDeleteAll(); });
  RefreshControls();
}

// Rebuilds the lists on every activation, so panels or splits changed while another page was shown
// appear here.
void CProgettoPageRibs::OnSetActive() {
  LogTrace("CProgettoPageRibs::OnSetActive()");
  ShowMainDrawingInPreview();
  ActivateSheetLook();
  FillPanels();
  CProgettoPageBase::OnSetActive();
  RefreshControls();
}

bool CProgettoPageRibs::OnKillActive() {
  LogTrace("CProgettoPageRibs::OnKillActive()");
  return CProgettoPageBase::OnKillActive();
}

controls::WizardMove CProgettoPageRibs::OnWizardNext() {
  LogTrace("CProgettoPageRibs::OnWizardNext()");
  return GoNextPage();
}

controls::WizardMove CProgettoPageRibs::OnWizardBack() {
  LogTrace("CProgettoPageRibs::OnWizardBack()");
  return GoPreviousPage();
}

SplitReference CProgettoPageRibs::Reference() const {
  return reference_->currentIndex() == 1 ? SplitReference::WingRoot : SplitReference::PanelRoot;
}

// Returns the index stored in the row, which is used directly on Pannelli.items, so callers must
// test for -1 first.
int CProgettoPageRibs::SelectedPanel() const {
  const QTreeWidgetItem* item = panels_ ? panels_->currentItem() : nullptr;
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Returns a station id, not a position in Centine; RedrawRibs converts it with IndexOfId where an
// index is needed.
int CProgettoPageRibs::SelectedSplitId() const {
  const QTreeWidgetItem* item = splits_ ? splits_->currentItem() : nullptr;
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void CProgettoPageRibs::SelectPanelRow(int row) {
  if (QTreeWidgetItem* item = panels_->topLevelItem(row)) panels_->setCurrentItem(item);
}

// An id that no row carries, such as the -1 passed by several callers, leaves the current row as
// it is.
void CProgettoPageRibs::SelectSplit(int stationId) {
  for (int i = 0; i < splits_->topLevelItemCount(); ++i)
    if (splits_->topLevelItem(i)->data(0, Qt::UserRole).toInt() == stationId)
      splits_->setCurrentItem(splits_->topLevelItem(i));
}

// Reads the field against the chosen reference. When the value had to be limited the user hears a
// beep, but the caller still goes on with the returned value.
double CProgettoPageRibs::TypedPosition(const CPannello& panel) const {
  bool limited = false;
  const double v = wing_wizard::TypedSplitPosition(panel, position_->GetValue(), Reference(), limited);
  if (limited) QApplication::beep();
  return v;
}

// Restores the panel by row number and the split by id, so the user's place is kept across a
// rebuild as far as the rows still exist.
void CProgettoPageRibs::FillPanels() {
  const int previousRow = panels_->currentItem() ? panels_->indexOfTopLevelItem(panels_->currentItem()) : -1;
  const int previousSplit = SelectedSplitId();
  {
    // Without the blocker, clearing and reselecting would run OnPanelSelected, which resets the
    // from and to fields and moves the split selection to the first row.
    const QSignalBlocker block(panels_);
    panels_->clear();
    const auto rows = wing_wizard::SplitPanelRows(*GetProject());
    for (const auto& r : rows) {
      auto* item = new QTreeWidgetItem({ToQ(r.name), ToQ(r.splits)});
      item->setData(0, Qt::UserRole, r.panel);
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
      panels_->addTopLevelItem(item);
    }
    if (QTreeWidgetItem* item =
            panels_->topLevelItem(wing_wizard::RowToSelect(previousRow, static_cast<int>(rows.size()))))
      panels_->setCurrentItem(item);
  }
  info_->setText(ToQ(wing_wizard::SplitsInfoText(*GetProject())));
  FillSplits(previousSplit);
  RedrawRibs();
}

// Lists the splits of the selected panel and selects selectId, falling back to the first row. With
// ids 4, 7 and 9, passing 7 selects the second row, while 8 or -1 selects the first. Without a
// panel the list stays empty.
void CProgettoPageRibs::FillSplits(int selectId) {
  {
    const QSignalBlocker block(splits_);
    splits_->clear();
    const int panel = SelectedPanel();
    if (panel >= 0) {
      for (const auto& r : wing_wizard::SplitRows(*GetProject()->Pannelli.items[panel], Reference())) {
        auto* item = new QTreeWidgetItem({ToQ(r.number), ToQ(r.position)});
        item->setData(0, Qt::UserRole, r.id);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        splits_->addTopLevelItem(item);
      }
    }
    SelectSplit(selectId);
    if (!splits_->currentItem() && splits_->topLevelItemCount() > 0) splits_->setCurrentItem(splits_->topLevelItem(0));
  }
  // Signals were blocked during the refill, so the dependent updates run once here instead of at
  // each change of the current row.
  OnSplitSelected();
}

void CProgettoPageRibs::OnPanelSelected() {
  const int panel = SelectedPanel();
  wing_wizard::DrawWingPlanLayer(*GetProject(), panel);
  const int n = panel >= 0 ? GetProject()->Pannelli.items[panel]->Centine.GetSize() : 0;
  from_->setText(QStringLiteral("0"));
  // With 5 splits the range becomes 0 to 4; the max keeps an empty panel at 0 instead of -1.
  to_->setText(QString::number(std::max(0, n - 1)));
  FillSplits(-1);
}

void CProgettoPageRibs::OnSplitSelected() {
  const int panel = SelectedPanel();
  const int id = SelectedSplitId();
  // Without a selected split the field keeps its value, which OnCreate can then use for the first
  // split of an empty panel. Changing the reference also comes through here, so the same split is
  // shown again measured from the other origin.
  if (panel >= 0 && id >= 0)
    position_->SetValue(wing_wizard::ShownSplitPosition(*GetProject()->Pannelli.items[panel], id, Reference()));
  RedrawRibs();
  RefreshControls();
}

void CProgettoPageRibs::RedrawRibs() {
  const int panel = SelectedPanel();
  int station = -1;
  if (panel >= 0) station = GetProject()->Pannelli.items[panel]->Centine.IndexOfId(SelectedSplitId());
  wing_wizard::DrawRibsLayer(*GetProject(), panel, station);
  RedrawPreview();
}

void CProgettoPageRibs::RefreshControls() {
  UpdateUndoButtons();
  delete_->setEnabled(SelectedSplitId() >= 0);
  deletePanel_->setEnabled(SelectedPanel() >= 0);
  deleteAll_->setEnabled(wing_wizard::TotalSplits(*GetProject()) > 0);
}

// Common end of every edit. Callers change the project first and, where the wing_wizard function
// reports success or failure, come here only on success, so an edit that did nothing adds no undo
// step. Passing -1 keeps the selection that FillPanels restored, or the first row if that split is
// gone.
void CProgettoPageRibs::StationsChanged(int selectId) {
  PushUndo();
  SetChanged(1);
  // Stays in force to the end so that SelectSplit does not trigger OnSplitSelected in addition to
  // the direct call below. The inner blocker in FillSplits restores the blocked state it found, so
  // it does not lift this one early.
  const QSignalBlocker block(splits_);
  FillPanels();
  SelectSplit(selectId);
  OnSplitSelected();
}

// Takes the new place from the position field, which is why OnSpin and OnPicked set that field
// before calling it.
void CProgettoPageRibs::OnMove() {
  const int panel = SelectedPanel(), id = SelectedSplitId();
  if (panel < 0 || id < 0) return;
  const double at = TypedPosition(*GetProject()->Pannelli.items[panel]);
  if (wing_wizard::MoveSplit(*GetProject(), panel, id, at)) StationsChanged(id);
}

void CProgettoPageRibs::OnCreate() {
  const int panel = SelectedPanel();
  if (panel < 0) return;
  const double at = TypedPosition(*GetProject()->Pannelli.items[panel]);
  const int id = wing_wizard::AddSplit(*GetProject(), panel, at);
  // Passing the new id selects the split just added; FillPanels alone would return to the one
  // selected before.
  StationsChanged(id);
}

void CProgettoPageRibs::OnSpin(int delta, bool shift) {
  double v = position_->GetValue();
  // The call changes v in place. When it refuses the step, the field and the split both stay as
  // they were.
  if (!wing_wizard::SpinPlanformValue(v, delta, shift)) {
    QApplication::beep();
    return;
  }
  position_->SetValue(v);
  // Each accepted step moves the selected split at once; with no split selected, only the field
  // changes.
  OnMove();
}

void CProgettoPageRibs::OnWizard() {
  const int panel = SelectedPanel();
  if (panel < 0) return;
  CDialNewSplits dialog(this);
  // Opens the dialog slightly to the left of and above the panel list, in screen coordinates.
  dialog.Position = panels_->mapToGlobal(QPoint(-10, -30));
  dialog.HasPosition = true;
  if (dialog.exec() != QDialog::Accepted) return;
  if (wing_wizard::GenerateSplitsFromChoice(*GetProject(), panel, dialog.Choice)) StationsChanged(-1);
}

void CProgettoPageRibs::OnSpacing() {
  const int panel = SelectedPanel();
  if (panel < 0) return;
  // The numbers are counted from 0, as OnPanelSelected fills them in, and an empty field converts
  // to 0.
  if (wing_wizard::SpaceSplits(*GetProject(), panel, from_->text().toInt(), to_->text().toInt()))
    StationsChanged(SelectedSplitId());
}

void CProgettoPageRibs::OnDelete() {
  const int panel = SelectedPanel(), id = SelectedSplitId();
  // The selection tests come first so that RemoveSplit is not called with -1.
  if (panel >= 0 && id >= 0 && wing_wizard::RemoveSplit(*GetProject(), panel, id)) StationsChanged(-1);
}

void CProgettoPageRibs::OnDeletePanel() {
  if (wing_wizard::RemovePanelSplits(*GetProject(), SelectedPanel())) StationsChanged(-1);
}

void CProgettoPageRibs::OnDeleteAll() {
  if (wing_wizard::RemoveAllSplits(*GetProject())) StationsChanged(-1);
}

// Takes a pick from the preview only while the position field has the focus and a split is
// selected, so other clicks in the drawing do not move anything.
void CProgettoPageRibs::OnPicked(int message, bool ctrl) {
  CChildCadViewerWidget* viewer = PreviewViewer();
  const int panel = SelectedPanel();
  if (!viewer || message != kPickPoint || panel < 0 || SelectedSplitId() < 0 || !position_->hasFocus()) return;
  const double x = viewer->Viewer().PickedPoint.x;
  const CPannello& p = *GetProject()->Pannelli.items[panel];
  // The picked x is measured from the wing root. For a panel starting at 1000 mm, a pick at 1250
  // is entered as 1250 against the wing root or 250 against the panel root.
  position_->SetValue(Reference() == SplitReference::WingRoot ? x : x - p.xInizioMM);
  QApplication::beep();
  // With Ctrl held the value is only entered in the field, and the split stays where it is until
  // the move is applied.
  if (!ctrl) OnMove();
}

// Brings panel positions, ribs and stations up to date before the layers and lists read them. It
// does not go through StationsChanged, because that would push a new undo step for the undo
// itself.
void CProgettoPageRibs::OnUndoRedone() {
  CPannelli& panels = GetProject()->Pannelli;
  panels.UpdatePanelPositions(0);
  panels.BuildCustomizedRibs();
  panels.ValidateCentine();
  wing_wizard::DrawWingPlanLayer(*GetProject(), SelectedPanel());
  FillPanels();
}
