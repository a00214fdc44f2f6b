/*
 * Builds three wizard pages, for lightening holes, wooden ribs and wing tip with nose templates,
 * over one base that supplies the preview frame. Each page reads its widgets into a logic object,
 * calls it, then shows the widgets again from what the logic holds and redraws. The preview shows
 * either the project's main drawing with its wing layers or the page's own drawing, which is
 * refilled with copies on each refresh. OnInitDialog() must have created the widgets and the logic
 * object before OnSetActive() or a handler runs. Signals are blocked where lists are refilled, so
 * that filling them does not change the selection.
 */
#include "wing_wizard/ui/block_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/buttons.h"
#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing/wing_tip_placement.h"
#include "project/blocks_layer.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/holes_dialogs.h"
#include "wing_editors/ui/preview_options_dialog.h"
#include "project/preview_pages.h"
#include "wing_wizard/edge_pages_logic.h"
#include "wing_wizard/sheetings_page_logic.h"
#include "wing_wizard/ui/element_pages.h"
#include "wing_wizard/wing_layers.h"

using controls::SetControlId;
using platform::qt::ToQ;
using namespace wing_wizard;

namespace {

// Copies of every entity of a list into a drawing's collection.
void CopyRegions(CQvxCurves& into, const CQvxCurves& from) {
  // The source stays as it is: the target gets copies, and null entries are skipped.
  for (int i = 0; i < from.GetCount(); ++i)
    if (const CQvxCurve* e = from.GetAt(i)) into.AddCopy(*e, nullptr, 0);
}

// The second face below the first, as the section previews stack their bays.
void StackBelow(CQvxCurves& into) {
  // What moves is everything already in the list, so call this after the first face is copied and
  // before the second. The shift is 1.2 times the height: a face 50 high moves by 60, which leaves
  // a gap of 10 to a second face with the same extents. The extents are recomputed first because
  // copies have just been added.
  into.RecomputeExtents(false);
  const CRectD box = into.GetExtents(false);
  into.MoveAll(0.0, 1.2 * std::abs(box.top - box.bottom));
}


}  // namespace

// ---- shared -------------------------------------------------------------------------

CBlockPageBase::CBlockPageBase(QString caption, const char* name)
    : CProgettoPageBase(std::move(caption)), name_(name), own_(std::make_unique<CCadDrawing>()) {
  // The page's own drawing needs its collection before any Refresh() fills it. Sheetings and
  // phantom spars start hidden and the other parts set here start shown; ShowLighteningHoles is
  // left at the value its type gives it.
  own_->Initialize({}, nullptr);
  options.ShowSheetings = 0;
  options.ShowLeadingEdges = 1;
  options.ShowTrailingEdges = 1;
  options.ShowSpars = 1;
  options.ShowPhantomSpars = 0;
  options.ShowSlots = 1;
}

// Defaulted here, where CCadDrawing is a complete type, as deleting the owned drawing requires.
CBlockPageBase::~CBlockPageBase() = default;

controls::WizardMove CBlockPageBase::OnWizardNext() {
  LogTrace(std::string(name_) + "::OnWizardNext()");
  return GoNextPage();
}

controls::WizardMove CBlockPageBase::OnWizardBack() {
  LogTrace(std::string(name_) + "::OnWizardBack()");
  return GoPreviousPage();
}

// Lays out a column: an empty widget for the page's own controls, the preview bar, then the
// viewer. The empty widget is returned for the page to put its layout in. Only the options button
// is connected here; the view combo and the 3D button are left to each page, so call this before
// connecting them.
QWidget* CBlockPageBase::BuildPreviewFrame(const QStringList& views) {
  QWidget* body = Body();
  auto* outer = new QVBoxLayout(body);
  auto* controls = new QWidget(body);
  outer->addWidget(controls);
  auto* bar = new QHBoxLayout;
  outer->addLayout(bar);
  view_ = controls::WithControlId(new CComboBoxColor(body, element_ids::kPreviewCombo), element_ids::kPreviewCombo);
  view_->addItems(views);
  bar->addWidget(view_, 1);
  preview3D_ =
      NewPageButton(body, element_ids::k3DPreview, ToQ(platform::LoadText(platform::text_id::kPreview3DButton)));
  options_ = NewPageButton(body, element_ids::kPreviewOptions,
                           ToQ(platform::LoadText(platform::text_id::kPreviewPictCustomization)));
  bar->addWidget(preview3D_);
  bar->addWidget(options_);
  bar->addWidget(controls::WithControlId(new QLabel(ToQ(platform::LoadText(platform::text_id::kTranspLabel)), body),
                                         element_ids::kSliderLabel));
  bar->addWidget(CreateTransparencySlider());
  CChildCadViewerWidget* viewer = CreatePreviewViewer();
  viewer->setMinimumHeight(180);
  outer->addWidget(viewer, 3);
  // The dialog works on this page's options and is modal; they are read again at the next
  // ShowDrawing() or 3D preview.
  connect(options_, &QPushButton::clicked, this, [this] {
    CDialPreviewOptions dialog(options, this);
    dialog.exec();
  });
  return controls;
}

// Chooses what the viewer shows. With planform the wing layers of the main drawing are redrawn
// first; otherwise, or when the project has no main drawing, the page's own drawing is shown as
// the caller left it. Passing -1 for block or hole means none is selected.
void CBlockPageBase::ShowDrawing(bool planform, bool zoom, int block, int hole) {
  CChildCadViewerWidget* viewer = PreviewViewer();
  CProgetto* project = GetProject();
  if (!viewer || !project) return;
  CCadDrawing* drawing = own_.get();
  if (planform && project->GetMainDrawing()) {
    // The plan goes first because drawing it also empties other wing layers, as the layer tests
    // check with LEADING_EDGES. Ribs and blocks follow, so they lie over it.
    DrawWingPlanLayer(*project, -1);
    DrawRibsLayer(*project, -1, -1);
    DrawBlocksLayer(*project, block, hole, PreviewOptionFlags::On(options.ShowLighteningHoles));
    drawing = project->GetMainDrawing();
  }
  viewer->Viewer().Drawing = drawing;
  // The wing layers are drawn shifted by Punto1ImmagineMM, so the origin for input moves with
  // them. The page's own drawing has no such shift and keeps zero.
  viewer->Viewer().InputOrigin = drawing == own_.get() ? CPoint2D(0.0, 0.0) : project->Punto1ImmagineMM;
  if (zoom)
    viewer->Viewer().ZoomFit();
  else
    viewer->Viewer().Redraw();
}

// ---- lightening holes ----------------------------------------------------------------

CProgettoPageAlleggRibs::CProgettoPageAlleggRibs()
    : CBlockPageBase(ToQ(platform::LoadText(platform::text_id::kLighteningHolesPage)), "CProgettoPageAlleggRibs") {}

// Builds the page once. The logic object is made before the handlers are connected, since they use
// it without a check, and ShowSettings() comes last because it needs both the widgets and the
// logic. Without a project nothing is built.
void CProgettoPageAlleggRibs::OnInitDialog() {
  LogTrace("CProgettoPageAlleggRibs::OnInitDialog()");
  CProgetto* project = GetParentSheetProject();
  if (!project) return;
  InitPage(*project);
  QWidget* c = BuildPreviewFrame({ToQ(platform::LoadText(64985)), ToQ(platform::LoadText(64986))});
  auto* grid = new QGridLayout(c);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kListOfBlocksLabel)), c), 0, 0);
  blocks_ = controls::WithControlId(new QListWidget(c), element_ids::kList);
  grid->addWidget(blocks_, 1, 0, 6, 1);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kHolesOfBlockLabel)), c), 0, 1);
  holes_ = controls::WithControlId(new QListWidget(c), 1762);
  grid->addWidget(holes_, 1, 1, 6, 1);
  deleteAll_ = NewPageButton(c, 1110, ToQ(platform::LoadText(platform::text_id::kDeleteAllHolesButton)));
  deleteBlock_ = NewPageButton(c, 1109, ToQ(platform::LoadText(platform::text_id::kDeleteBlockHolesButton)));
  deleteHole_ = NewPageButton(c, 1106, ToQ(platform::LoadText(platform::text_id::kDeleteHoleButton)));
  undo_ = NewPageButton(c, element_ids::kUndo, ToQ(platform::LoadText(platform::text_id::kUndoButton)));
  redo_ = NewPageButton(c, element_ids::kRedo, ToQ(platform::LoadText(platform::text_id::kRedoButton)));
  int r = 1;
  // The five buttons take rows 1 to 5 of the third column, beside the lists, which span six rows
  // from row 1.
  for (QPushButton* b : {deleteAll_, deleteBlock_, deleteHole_, undo_, redo_}) grid->addWidget(b, r++, 2);
  int s = 1;
  for (auto [id, text] :
       {std::pair{1792, platform::text_id::kStrategyAllHoles}, std::pair{1793, platform::text_id::kStrategyBlockHoles},
        std::pair{1794, platform::text_id::kStrategySelectedHole},
        std::pair{1795, platform::text_id::kStrategyNewHoles}, std::pair{1790, platform::text_id::kStrategyAllBlocks},
        std::pair{1791, platform::text_id::kStrategySelectedBlock}}) {
    QPushButton* b = NewPageButton(c, id, ToQ(platform::LoadText(text)));
    grid->addWidget(b, s++, 3);
    switch (id) {
      // The two block buttons share one handler: 1790 passes true for all blocks, 1791 false for
      // the selected one.
      case 1790:
      case 1791:
        connect(b, &QPushButton::clicked, this, [this, id] { OnBlockStrategy(id == 1790); });
        break;
      default: {
        // Ids 1792 to 1794 are matched one by one, and 1795, the only id left, falls through to
        // NewHoles. A further button would also end up there unless it gets its own case.
        const HoleStrategyTarget target = id == 1792   ? HoleStrategyTarget::AllHoles
                                          : id == 1793 ? HoleStrategyTarget::BlockHoles
                                          : id == 1794 ? HoleStrategyTarget::SelectedHole
                                                       : HoleStrategyTarget::NewHoles;
        // The target is captured by value because the handler outlives this pass of the loop.
        connect(b, &QPushButton::clicked, this, [this, target] { OnHoleStrategy(target); });
      }
    }
    // Only the buttons that depend on a selection are kept in members, for UpdateControls() to
    // enable or disable. The others stay enabled.
    if (id == 1791) blockStrategy_ = b;
    if (id == 1793) blockHolesStrategy_ = b;
    if (id == 1794) holeStrategy_ = b;
  }
  auto* group = new QGroupBox(ToQ(platform::LoadText(platform::text_id::kAutoHolesGroup)), c);
  auto* g = new QGridLayout(group);
  absolute_ = controls::WithControlId(
      new QRadioButton(ToQ(platform::LoadText(platform::text_id::kAbsoluteThicknessRadio)), group), 1621);
  percent_ = controls::WithControlId(
      new QRadioButton(ToQ(platform::LoadText(platform::text_id::kPercentThicknessRadio)), group), 1623);
  thickness_ = controls::WithControlId(new CEditDoubleUMPos(group, edge_ids::kThickness), edge_ids::kThickness);
  percentEdit_ = controls::WithControlId(new CEditDoublePos(group, 1624), 1624);
  keep_ =
      controls::WithControlId(new QCheckBox(ToQ(platform::LoadText(platform::text_id::kKeepMaterialBox)), group), 1730);
  // The ranges are applied to the group once its edits exist and carry their ids, so a new field
  // with a range has to be created above this line.
  controls::ApplyFieldRanges(*group, wing_wizard::HolesPageRanges());
  g->addWidget(absolute_, 0, 0);
  g->addWidget(thickness_, 0, 1);
  g->addWidget(percent_, 1, 0);
  g->addWidget(percentEdit_, 1, 1);
  g->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kPercentOfRibHeight)), group), 1, 2);
  g->addWidget(keep_, 2, 0, 1, 3);
  QPushButton* applyAll = NewPageButton(group, 1628, ToQ(platform::LoadText(platform::text_id::kApplyAllBlocksButton)));
  applySelected_ = NewPageButton(group, 1065, ToQ(platform::LoadText(platform::text_id::kApplySelectedBlockButton)));
  QPushButton* applyRange =
      NewPageButton(group, element_ids::kRemove, ToQ(platform::LoadText(platform::text_id::kApplyRangeButton)));
  from_ = controls::WithControlId(new QComboBox(group), element_ids::kFrom);
  to_ = controls::WithControlId(new QComboBox(group), element_ids::kTo);
  g->addWidget(applyAll, 3, 0);
  g->addWidget(applySelected_, 3, 1);
  g->addWidget(applyRange, 4, 0);
  g->addWidget(from_, 4, 1);
  g->addWidget(to_, 4, 2);
  manual_ = NewPageButton(group, 1627, ToQ(platform::LoadText(platform::text_id::kManualHolesBlockButton)));
  g->addWidget(manual_, 5, 0, 1, 3);
  connect(manual_, &QPushButton::clicked, this, [this] { OnManualEditing(); });
  grid->addWidget(group, 7, 0, 1, 4);
  logic_ = std::make_unique<HolesPage>(*project);

  // A block brings its own settings, so the controls are filled from the logic before the redraw.
  // The row is -1 when no block is current, and UpdateControls() then disables the block buttons.
  connect(blocks_, &QListWidget::currentRowChanged, this, [this](int row) {
    logic_->SelectBlock(row);
    ShowSettings();
    Refresh(true);
  });
  // Only the buttons are updated here. Refresh() would clear and refill the very list whose signal
  // is being handled.
  connect(holes_, &QListWidget::currentRowChanged, this, [this](int row) {
    logic_->SelectedHole = row;
    UpdateControls();
  });
  for (QRadioButton* b : {absolute_, percent_}) connect(b, &QRadioButton::clicked, this, [this] { UpdateControls(); });
  connect(applyAll, &QPushButton::clicked, this, [this] { Run(&HolesPage::ApplyToAll); });
  connect(applySelected_, &QPushButton::clicked, this, [this] { Run(&HolesPage::ApplyToSelected); });
  connect(applyRange, &QPushButton::clicked, this, [this] { Run(&HolesPage::ApplyToRange); });
  // The delete, undo and redo handlers skip ReadControls() and ShowSettings(), so values typed but
  // not yet applied stay in the fields. Passing false to Refresh() keeps the current zoom.
  connect(deleteAll_, &QPushButton::clicked, this, [this] {
    logic_->DeleteAll();
    Refresh(false);
  });
  connect(deleteBlock_, &QPushButton::clicked, this, [this] {
    logic_->DeleteOfSelectedBlock();
    Refresh(false);
  });
  connect(deleteHole_, &QPushButton::clicked, this, [this] {
    logic_->DeleteSelectedHole();
    Refresh(false);
  });
  connect(undo_, &QPushButton::clicked, this, [this] {
    logic_->Undo();
    Refresh(false);
  });
  connect(redo_, &QPushButton::clicked, this, [this] {
    logic_->Redo();
    Refresh(false);
  });
  connect(preview3D_, &QPushButton::clicked, this, [this] {
    if (CanShow3DPreview()) Build3DPreviewHoles(*GetProject(), options, logic_->SelectedBlock, logic_->SelectedHole);
  });
  // activated is emitted for a choice by the user, not for setCurrentIndex(), so resetting the
  // combo in OnSetActive() causes no extra redraw.
  connect(ViewCombo(), qOverload<int>(&QComboBox::activated), this, [this](int) { Refresh(true); });
  ShowSettings();
}

// Runs whenever the page is shown: returns to the first view and refills the block lists, keeping
// the selected block where it still exists.
void CProgettoPageAlleggRibs::OnSetActive() {
  LogTrace("CProgettoPageAlleggRibs::OnSetActive()");
  ViewCombo()->setCurrentIndex(0);
  // The logic is activated before its rows and selection are read below.
  logic_->Activate();
  const QStringList rows = [this] {
    QStringList out;
    for (const std::string& r : logic_->BlockRows()) out << ToQ(r);
    return out;
  }();
  for (QComboBox* combo : {from_, to_}) {
    combo->clear();
    combo->addItems(rows);
  }
  // The range starts as the whole wing: with five blocks, from row 0 to row 4. Without blocks the
  // second index is -1, which leaves the combo with no choice.
  from_->setCurrentIndex(0);
  to_->setCurrentIndex(rows.size() - 1);
  {
    // Clearing the list would otherwise report row -1 to SelectBlock() and lose the selection that
    // is restored just below.
    const QSignalBlocker block(blocks_);
    blocks_->clear();
    blocks_->addItems(rows);
  }
  // Outside the blocker on purpose, so the change of row reaches SelectBlock() and the settings
  // are shown. With three blocks a stored 7 becomes 2 and -1 becomes 0. The test for empty rows is
  // needed because clamp requires its upper bound not to be below the lower one.
  if (!rows.isEmpty()) blocks_->setCurrentRow(std::clamp(logic_->SelectedBlock, 0, static_cast<int>(rows.size()) - 1));
  ActivateSheetLook();
  // Needed even though the row change above refreshes too: with no blocks that signal does not
  // come, and the preview must still be redrawn.
  Refresh(true);
  CProgettoPageBase::OnSetActive();
}

// Copies the logic's settings into the widgets. Setting a radio button from code does not emit
// clicked, so no handler answers; UpdateControls() is therefore called at the end to match the
// enabled edits to the chosen mode.
void CProgettoPageAlleggRibs::ShowSettings() {
  absolute_->setChecked(logic_->Controls.percentMode == 0);
  percent_->setChecked(logic_->Controls.percentMode != 0);
  thickness_->SetValue(logic_->Controls.thicknessMM);
  percentEdit_->SetValue(logic_->Controls.percent, 2);
  keep_->setChecked(logic_->Controls.keepMaterial != 0);
  UpdateControls();
}

// The opposite of ShowSettings(), and it must run before any apply, because the logic sees only
// what is stored here. The range indices are -1 when their combos are empty.
void CProgettoPageAlleggRibs::ReadControls() {
  logic_->Controls.percentMode = percent_->isChecked() ? 1 : 0;
  logic_->Controls.thicknessMM = thickness_->GetValue();
  logic_->Controls.percent = percentEdit_->GetValue();
  logic_->Controls.keepMaterial = keep_->isChecked();
  logic_->RangeFrom = from_->currentIndex();
  logic_->RangeTo = to_->currentIndex();
}

// One path for the three apply buttons, which differ only in the HolesPage method passed in. The
// method's result is not used: the controls are shown again from the logic in either case, so the
// fields end up with the values it holds.
void CProgettoPageAlleggRibs::Run(bool (HolesPage::*apply)()) {
  ReadControls();
  (logic_.get()->*apply)();
  ShowSettings();
  Refresh(false);
}

// Rebuilds the hole list, the preview and the button states from the logic. zoom fits the view
// again; pass false after an edit so the user's view stays put.
void CProgettoPageAlleggRibs::Refresh(bool zoom) {
  {
    // Without the blocker, clear() would report row -1 and overwrite SelectedHole before it is put
    // back below.
    const QSignalBlocker block(holes_);
    holes_->clear();
    const int n = logic_->HoleCount();
    // The mark is taken from the root face, index 0. AUTO belongs to the face and not to a hole,
    // so the rows of one block all carry X or none does.
    const CRibAlleggs* root = logic_->SelectedBlock >= 0
                                  ? BlockFaceHoles(*GetProject()->Blocchi.GetAt(logic_->SelectedBlock), 0)
                                  : nullptr;
    for (int i = 0; i < n; ++i)
      holes_->addItem(QStringLiteral("%1\t%2").arg(i + 1).arg(root && root->AUTO ? QStringLiteral("X") : QString()));
    holes_->setCurrentRow(logic_->SelectedHole);
  }
  // Index 0 is the plan; -1, a combo with no choice, counts as the plan too.
  const bool planform = ViewCombo()->currentIndex() <= 0;
  if (!planform) {
    CQvxCurves& into = *Own().GetCollection();
    into.RemoveAll();
    if (logic_->SelectedBlock >= 0) {
      const CBlocco& block = *GetProject()->Blocchi.GetAt(logic_->SelectedBlock);
      // The root station is read from entry 1 and the tip station from entry 0, the same pairing
      // the rib page uses for its outlines. A station that is null adds nothing.
      if (CCentina* root = block.GetSection(0)) CopyRegions(into, root->Section.HoleOutlines[1]);
      // Must stay between the two copies: it moves the root face out of the way, and the tip face
      // then keeps its own position.
      StackBelow(into);
      if (CCentina* tip = block.GetSection(1)) CopyRegions(into, tip->Section.HoleOutlines[0]);
    }
    // Extents are brought up to date after the refill, before ShowDrawing() may fit the zoom to
    // them.
    into.RecomputeExtents(false);
  }
  ShowDrawing(planform, zoom, logic_->SelectedBlock, logic_->SelectedHole);
  UpdateControls();
}

// Lets the user edit the holes of the selected block by hand. A selection outside the block list,
// or a dialog that returns false, ends it with the logic untouched. The wait cursor covers only
// the recalculation, not the dialog.
void CProgettoPageAlleggRibs::OnManualEditing() {
  if (logic_->SelectedBlock < 0 || logic_->SelectedBlock >= GetProject()->Blocchi.GetSize()) return;
  if (!wing_editors::EditBlockHoles(*GetProject(), *GetProject()->Blocchi.GetAt(logic_->SelectedBlock), this)) return;
  platform::UI().SetWaitCursor(true);
  logic_->ManualHolesEdited();
  platform::UI().SetWaitCursor(false);
  Refresh(false);
}

// The logic first fills strategy with the present values, the dialog edits that copy, and only an
// accepted dialog stores it. If the logic returns false the dialog does not open.
void CProgettoPageAlleggRibs::OnBlockStrategy(bool all) {
  CCuttingStrategy strategy;
  if (!logic_->BlockStrategy(all, strategy) || !EditBlockCuttingStrategy(strategy, this)) return;
  logic_->SetBlockStrategy(all, strategy);
  UpdateControls();
}

// The same get, edit and store steps as for blocks, with the entry and exit settings of the chosen
// group of holes.
void CProgettoPageAlleggRibs::OnHoleStrategy(HoleStrategyTarget target) {
  CModoInOutTaglio mode;
  if (!logic_->HoleStrategy(target, mode) || !EditEntryExitStrategy(mode, this)) return;
  logic_->SetHoleStrategy(target, mode);
  UpdateControls();
}

// Derives the enabled states from the selection, the hole count, the radio buttons and the undo
// history, and tells the sheet whether anything has changed. Call it after any change to one of
// these. Deleting or setting a single hole needs both a block and a hole; manual editing needs
// only a block.
void CProgettoPageAlleggRibs::UpdateControls() {
  const bool block = logic_->SelectedBlock >= 0;
  deleteHole_->setEnabled(block && logic_->SelectedHole >= 0);
  deleteBlock_->setEnabled(block && logic_->HoleCount() > 0);
  applySelected_->setEnabled(block);
  holeStrategy_->setEnabled(block && logic_->SelectedHole >= 0);
  blockHolesStrategy_->setEnabled(block && logic_->HoleCount() > 0);
  manual_->setEnabled(block);
  blockStrategy_->setEnabled(block);
  thickness_->setEnabled(absolute_->isChecked());
  percentEdit_->setEnabled(percent_->isChecked());
  undo_->setEnabled(logic_->History.CanUndo());
  redo_->setEnabled(logic_->History.CanRedo());
  SetChanged(logic_->IsChanged() ? 1 : 0);
}

// ---- rib customisation --------------------------------------------------------------

namespace {
// These three arrays run in parallel: entry i of each belongs to the same check box. Entry 0, for
// example, joins id 1730, the sheetings text and APPLY_COPERTURE. Add or reorder entries in all
// three together, along with the loops that count to 6.
constexpr int kFlagIds[6] = {1730, 1283, 1287, 1249, 1288, 1250};
constexpr int kFlagTexts[6] = {platform::text_id::kApplySheetingsFlag, platform::text_id::kApplyLEFlag,
                               platform::text_id::kApplyTEFlag,        platform::text_id::kApplySparsFlag,
                               platform::text_id::kApplySlotsFlag,     platform::text_id::kApplyHolesFlag};
// Pointers to members let one loop read or write the six flags in ShowCustomization() and
// ReadControls().
int CRibCustomization::* const kFlagFields[6] = {
    &CRibCustomization::APPLY_COPERTURE, &CRibCustomization::APPLY_LE,           &CRibCustomization::APPLY_TE,
    &CRibCustomization::APPLY_SPARS,     &CRibCustomization::APPLY_AILERON_SLOTS, &CRibCustomization::APPLY_ALLEGGS};
}  // namespace

CProgettoPageRibCustomization::CProgettoPageRibCustomization()
    : CBlockPageBase(ToQ(platform::LoadText(platform::text_id::kWoodenRibsPage)), "CProgettoPageRibCustomization") {}

// Builds the rib page with its two ways of working: flags and thickness by rib row on the left, a
// tree of single elements on the right. As on the holes page, the logic exists before any handler
// is connected.
void CProgettoPageRibCustomization::OnInitDialog() {
  LogTrace("CProgettoPageRibCustomization::OnInitDialog()");
  CProgetto* project = GetParentSheetProject();
  if (!project) return;
  InitPage(*project);
  QWidget* c = BuildPreviewFrame({ToQ(platform::LoadText(65029)), ToQ(platform::LoadText(65030))});
  auto* grid = new QGridLayout(c);
  auto* byRib = new QGroupBox(ToQ(platform::LoadText(platform::text_id::kCustomizeByRibsGroup)), c);
  auto* g = new QGridLayout(byRib);
  g->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kBlocksAndRibsLabel)), byRib), 0, 0);
  rows_ = controls::WithControlId(new QListWidget(byRib), element_ids::kList);
  g->addWidget(rows_, 1, 0, 8, 1);
  for (int i = 0; i < 6; ++i) {
    flags_[i] = controls::WithControlId(new QCheckBox(ToQ(platform::LoadText(kFlagTexts[i])), byRib), kFlagIds[i]);
    g->addWidget(flags_[i], 1 + i, 1);
  }
  g->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kRibThicknessLabel)), byRib), 7, 1);
  thickness_ = controls::WithControlId(new CEditDoubleUMPos(byRib, sheeting_ids::kDepth), sheeting_ids::kDepth);
  controls::ApplyFieldRanges(*byRib, wing_wizard::RibCustomizationRanges());
  g->addWidget(thickness_, 7, 2);
  applySelected_ = NewPageButton(byRib, 1868, ToQ(platform::LoadText(platform::text_id::kApplySelectedRibButton)));
  QPushButton* applyAll = NewPageButton(byRib, 1869, ToQ(platform::LoadText(platform::text_id::kApplyAllRibsButton)));
  g->addWidget(applySelected_, 8, 1);
  g->addWidget(applyAll, 8, 2);
  grid->addWidget(byRib, 0, 0);
  auto* bySingle = new QGroupBox(ToQ(platform::LoadText(platform::text_id::kBySingleElementGroup)), c);
  auto* s = new QVBoxLayout(bySingle);
  s->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kAvailableElementsLabel)), bySingle));
  tree_ = controls::WithControlId(new QTreeWidget(bySingle), 2077);
  tree_->setHeaderHidden(true);
  s->addWidget(tree_);
  s->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kSingleElementNote)), bySingle));
  grid->addWidget(bySingle, 0, 1);
  logic_ = std::make_unique<RibCustomizationPage>(*project);

  // SelectRow() decides whether the flags shown need replacing. The drawing is refreshed either
  // way, and the apply button follows whether a row is selected.
  connect(rows_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (logic_->SelectRow(row)) ShowCustomization();
    applySelected_->setEnabled(row >= 0);
    Refresh(true);
  });
  // After applying, the controls are filled again from the logic, so the field shows ThicknessMM
  // and not simply what was typed.
  connect(applySelected_, &QPushButton::clicked, this, [this] {
    ReadControls();
    logic_->ApplyToSelected();
    ShowCustomization();
    Refresh(true);
  });
  connect(applyAll, &QPushButton::clicked, this, [this] {
    ReadControls();
    logic_->ApplyToAll();
    ShowCustomization();
    Refresh(true);
  });
  // itemChanged is emitted for changes made by code as well as by the user, so filling_ turns the
  // handler away while it sets children itself or while FillTree() builds the tree.
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (filling_) return;
    filling_ = true;
    // A group's box sets all its elements.
    if (item->childCount() > 0)
      for (int i = 0; i < item->childCount(); ++i) item->child(i)->setCheckState(0, item->checkState(0));
    filling_ = false;
    // Starts from the logic's own tree and copies in just the children's check marks, matched by
    // position. This relies on FillTree() having added groups and children in the order of Tree(),
    // so do not sort or filter the widget.
    std::vector<RibTreeItem> tree = logic_->Tree();
    for (int gi = 0; gi < tree_->topLevelItemCount() && gi < static_cast<int>(tree.size()); ++gi)
      for (int ci = 0; ci < tree_->topLevelItem(gi)->childCount(); ++ci)
        tree[static_cast<size_t>(gi)].children[static_cast<size_t>(ci)].checked =
            tree_->topLevelItem(gi)->child(ci)->checkState(0) == Qt::Checked;
    logic_->ReadTree(tree);
    Refresh(true);
  });
  connect(ViewCombo(), qOverload<int>(&QComboBox::activated), this, [this](int) { Refresh(true); });
  // The shared frame always creates the 3D button, but this page connects nothing to it and hides
  // it.
  preview3D_->setVisible(false);
  ShowCustomization();
  // No row is selected yet; the first row change enables the button.
  applySelected_->setEnabled(false);
}

void CProgettoPageRibCustomization::OnSetActive() {
  LogTrace("CProgettoPageRibCustomization::OnSetActive()");
  ViewCombo()->setCurrentIndex(0);
  ActivateSheetLook();
  // The row is read before clear(), which would lose it.
  const int keep = rows_->currentRow();
  {
    // Blocks the reports of row -1 while the list is refilled, which would reach SelectRow().
    const QSignalBlocker block(rows_);
    rows_->clear();
    for (const std::string& r : logic_->Rows()) rows_->addItem(ToQ(r));
  }
  // Outside the blocker, so the new row reaches the logic. A remembered row 5 in a list of four
  // becomes 3, and -1 on the first visit becomes 0. An empty list is left alone, since clamp would
  // get an upper bound of -1.
  if (rows_->count() > 0) rows_->setCurrentRow(std::clamp(keep, 0, rows_->count() - 1));
  FillTree();
  Refresh(true);
  CProgettoPageBase::OnSetActive();
}

// Shows the stored thickness, whereas ReadControls() writes to ThicknessTyped; the typed value is
// shown again only as far as the logic has taken it over into ThicknessMM.
void CProgettoPageRibCustomization::ShowCustomization() {
  for (int i = 0; i < 6; ++i) flags_[i]->setChecked(logic_->Customization.*kFlagFields[i] != 0);
  thickness_->SetValue(logic_->ThicknessMM);
}

// Hands the flags and the typed thickness to the logic without applying them. The apply handlers
// call it first.
void CProgettoPageRibCustomization::ReadControls() {
  for (int i = 0; i < 6; ++i) logic_->Customization.*kFlagFields[i] = flags_[i]->isChecked() ? 1 : 0;
  logic_->ThicknessTyped = thickness_->GetValue();
}

void CProgettoPageRibCustomization::FillTree() {
  // Setting check states below emits itemChanged. Without the flag the handler would pass a
  // half-built tree to the logic.
  filling_ = true;
  tree_->clear();
  for (const RibTreeItem& g : logic_->Tree()) {
    auto* group = new QTreeWidgetItem(tree_, QStringList{ToQ(g.text)});
    group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
    group->setCheckState(0, g.checked ? Qt::Checked : Qt::Unchecked);
    for (const RibTreeItem& e : g.children) {
      auto* item = new QTreeWidgetItem(group, QStringList{ToQ(e.text)});
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, e.checked ? Qt::Checked : Qt::Unchecked);
      item->setData(0, Qt::UserRole, e.data);
    }
  }
  tree_->expandAll();
  filling_ = false;
}

// Redraws the preview for the selected row. The list has two rows per block, so row 5 means block
// 2 (5 / 2) and side 1 (5 % 2), its tip station.
void CProgettoPageRibCustomization::Refresh(bool zoom) {
  const bool planform = ViewCombo()->currentIndex() <= 0;
  if (!planform) {
    CQvxCurves& into = *Own().GetCollection();
    into.RemoveAll();
    const int row = logic_->SelectedRow;
    // A row may be -1 or point past the blocks that now exist; the drawing then stays empty.
    if (row >= 0 && row / 2 < GetProject()->Blocchi.GetSize()) {
      const CBlocco& block = *GetProject()->Blocchi.GetAt(row / 2);
      const int side = row % 2;
      if (CCentina* station = block.GetSection(side)) {
        const CQvxCurves& rib = station->Section.CustomRibOutlines[side == 0 ? 1 : 0];
        // A station without a customised outline gets a label, so the view is not simply blank.
        if (rib.GetCount() == 0)
          AddRibUnavailableLabel(&Own());
        else
          CopyRegions(into, rib);
      }
    }
    into.RecomputeExtents(false);
  }
  // The test for a negative row cannot be dropped: in C++ -1 / 2 is 0, which would mark the first
  // block as selected when none is.
  ShowDrawing(planform, zoom, logic_->SelectedRow >= 0 ? logic_->SelectedRow / 2 : -1, -1);
}

// ---- wing tip and nose templates ------------------------------------------------------

CProgettoPageWingTip::CProgettoPageWingTip()
    : CBlockPageBase(ToQ(platform::LoadText(platform::text_id::kWingTipPage)), "CProgettoPageWingTip") {}

// Builds the tip and nose template groups. The view combo starts empty because its entries depend
// on the project; ShowControls() fills it from the logic.
void CProgettoPageWingTip::OnInitDialog() {
  LogTrace("CProgettoPageWingTip::OnInitDialog()");
  CProgetto* project = GetParentSheetProject();
  if (!project) return;
  InitPage(*project);
  QWidget* c = BuildPreviewFrame({});
  auto* grid = new QGridLayout(c);
  auto* tip = new QGroupBox(ToQ(platform::LoadText(platform::text_id::kWingTipManagementGroup)), c);
  auto* t = new QGridLayout(tip);
  t->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kWingTipThicknessLabel)), tip), 0, 0);
  tipThickness_ = controls::WithControlId(new CEditDoubleUMPos(tip, edge_ids::kThickness), edge_ids::kThickness);
  t->addWidget(tipThickness_, 0, 1);
  applyTip_ = NewPageButton(tip, element_ids::kRedo, ToQ(platform::LoadText(platform::text_id::kApplyArrowButton)));
  t->addWidget(applyTip_, 0, 2);
  manual_ = NewPageButton(tip, 1627, ToQ(platform::LoadText(platform::text_id::kManualHolesTipButton)));
  t->addWidget(manual_, 1, 0, 1, 3);
  grid->addWidget(tip, 0, 0);
  auto* nose = new QGroupBox(ToQ(platform::LoadText(platform::text_id::kNoseTemplatesGroup)), c);
  auto* n = new QGridLayout(nose);
  // The order of these labels is shared with leasts below and with the value arrays in
  // ShowControls() and ReadControls(). A change in one place needs the same change in the others.
  const int texts[5] = {platform::text_id::kUpperLengthLabel, platform::text_id::kLowerLengthLabel,
                        platform::text_id::kUpperHeightLabel, platform::text_id::kLowerHeightLabel,
                        platform::text_id::kFrontLengthLabel};
  // The spins step their edit (Shift: the larger step) down to its least
  // and apply at once; an edit that cannot move beeps.
  const auto spinApply = [this] {
    // The usual round: fields to logic, apply, logic back to fields, redraw. The apply button and
    // each spin share it, and it marks the sheet as changed every time.
    ReadControls();
    logic_->ApplySettings();
    ShowControls();
    Refresh(true);
    SetChanged(1);
  };
  // Least values for the spins, by field: lengths may go down to 0, heights to 5 and the front
  // length to 3.
  const double leasts[5] = {0.0, 0.0, 5.0, 5.0, 3.0};
  for (int i = 0; i < 5; ++i) {
    n->addWidget(new QLabel(ToQ(platform::LoadText(texts[i])), nose), i, 0);
    percents_[i] = controls::WithControlId(new CEditDoublePos(nose, 1738 + i), 1738 + i);
    n->addWidget(percents_[i], i, 1);
    n->addWidget(new QLabel(QStringLiteral("%"), nose), i, 2);
    // The pointer and the least value are captured by value, as the loop's variables are gone when
    // the spin is used.
    CEditDouble* edit = percents_[i];
    const double least = leasts[i];
    // Spin and edit ids run side by side: field 2 has spin 1652 and edit 1740. The step is 1, or
    // 10 for the larger one.
    n->addWidget(CreateSpin(nose, 1650 + i, [edit, least, spinApply](int delta, bool) {
                   if (edit->ApplySpinDelta(-delta, 1.0, 10.0, least, 1e38)) spinApply();
                 }),
                 i, 3);
  }
  n->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kThicknessEqualsLabel)), nose), 5, 0);
  thickness_ = controls::WithControlId(new CEditDoubleUMPos(nose, 1743), 1743);
  n->addWidget(thickness_, 5, 1);
  round_ =
      controls::WithControlId(new QCheckBox(ToQ(platform::LoadText(platform::text_id::kRoundCornersBox)), nose), 1745);
  radius_ = controls::WithControlId(new CEditDoubleUMPos(nose, 1746), 1746);
  n->addWidget(round_, 6, 0);
  n->addWidget(radius_, 6, 1);
  // Id 1655 is used again in UpdateControls(), which finds this spin by name; keep the two in
  // step. The radius moves by 0.5 or 2 and not below 1.
  n->addWidget(CreateSpin(nose, 1655, [this, spinApply](int delta, bool) {
                 if (radius_->ApplySpinDelta(-delta, 0.5, 2.0, 1.0, 1e38)) spinApply();
               }),
               6, 3);
  spaced_ = controls::WithControlId(
      new QCheckBox(ToQ(platform::LoadText(platform::text_id::kSpacedTemplatesBox)), nose), 1730);
  spacing_ = controls::WithControlId(new CEditDoubleUMPos(nose, 1747), 1747);
  n->addWidget(spaced_, 7, 0);
  n->addWidget(spacing_, 7, 1);
  QPushButton* apply = NewPageButton(nose, 1744, ToQ(platform::LoadText(platform::text_id::kApplySettingsButton)));
  n->addWidget(apply, 8, 0, 1, 2);
  // The button's checked argument is simply dropped, as Qt allows a handler that takes fewer
  // arguments.
  connect(apply, &QPushButton::clicked, this, spinApply);
  grid->addWidget(nose, 0, 1);
  // Applied to the widget that holds both groups, because the tip thickness lies in one and the
  // template fields in the other.
  controls::ApplyFieldRanges(*c, wing_wizard::WingTipPageRanges());
  logic_ = std::make_unique<WingTipPage>(*project);

  connect(manual_, &QPushButton::clicked, this, [this] { OnManualEditing(); });
  // The sheet is marked as changed only when the logic accepts the thickness. The field is then
  // filled from the logic again, whichever way it went.
  connect(applyTip_, &QPushButton::clicked, this, [this] {
    logic_->WingTipThicknessTyped = tipThickness_->GetValue();
    if (logic_->ApplyWingTipThickness()) SetChanged(1);
    tipThickness_->SetValue(logic_->WingTipThicknessTyped);
  });
  // clicked is used and not toggled, so the setChecked() calls in ShowControls() do not come back
  // here. The boxes must be read into Controls before TakeCheckBoxes() uses them.
  for (QCheckBox* b : {round_, spaced_})
    connect(b, &QCheckBox::clicked, this, [this] {
      ReadControls();
      logic_->TakeCheckBoxes();
      UpdateControls();
    });
  connect(preview3D_, &QPushButton::clicked, this, [this] {
    if (CanShow3DPreview()) Build3DPreviewWingTip(*GetProject(), options);
  });
  // The choice is stored first, since Refresh() looks at View.selected and not at the combo.
  connect(ViewCombo(), qOverload<int>(&QComboBox::activated), this, [this](int i) {
    logic_->View.selected = i;
    Refresh(true);
  });
}

// Order matters: Activate() prepares the logic, ShowControls() copies its values and view entries
// into the widgets, and Refresh() then draws the view selected there.
void CProgettoPageWingTip::OnSetActive() {
  LogTrace("CProgettoPageWingTip::OnSetActive()");
  logic_->Activate();
  ShowControls();
  Refresh(true);
  ActivateSheetLook();
  CProgettoPageBase::OnSetActive();
}

// Fills each control from the logic, including the view combo, whose entries are rebuilt every
// time so that they match View.items by index.
void CProgettoPageWingTip::ShowControls() {
  const NoseTemplateFields& f = logic_->Controls;
  const double values[5] = {f.upperLength, f.lowerLength, f.upperHeight, f.lowerHeight, f.frontLength};
  for (int i = 0; i < 5; ++i) percents_[i]->SetValue(values[i], 2);
  thickness_->SetValue(f.thicknessMM);
  round_->setChecked(f.roundCorners != 0);
  radius_->SetValue(f.radiusMM);
  spaced_->setChecked(f.spaced != 0);
  spacing_->SetValue(f.spacingMM);
  tipThickness_->SetValue(logic_->WingTipThicknessTyped);
  {
    // Clearing and refilling moves the combo's current index several times; the blocker keeps
    // those passing states from being reported.
    const QSignalBlocker block(ViewCombo());
    ViewCombo()->clear();
    for (const SectionComboItem& item : logic_->View.items) ViewCombo()->addItem(ToQ(item.text), item.data);
    ViewCombo()->setCurrentIndex(logic_->View.selected);
  }
  UpdateControls();
}

// Stores the nose template fields in the logic. The tip thickness is left out, because it has its
// own apply button.
void CProgettoPageWingTip::ReadControls() {
  NoseTemplateFields& f = logic_->Controls;
  // Pointers in the same order as the edits, so one loop fills the five fields.
  double* values[5] = {&f.upperLength, &f.lowerLength, &f.upperHeight, &f.lowerHeight, &f.frontLength};
  for (int i = 0; i < 5; ++i) *values[i] = percents_[i]->GetValue();
  f.thicknessMM = thickness_->GetValue();
  f.roundCorners = round_->isChecked();
  f.radiusMM = radius_->GetValue();
  f.spaced = spaced_->isChecked();
  f.spacingMM = spacing_->GetValue();
}

// The tip controls need a wing tip; radius and spacing follow their check boxes. The boxes are
// read directly, so a click takes effect before the settings are applied.
void CProgettoPageWingTip::UpdateControls() {
  const bool tip = logic_->HasWingTip();
  tipThickness_->setEnabled(tip);
  applyTip_->setEnabled(tip);
  manual_->setEnabled(tip);
  radius_->setEnabled(round_->isChecked());
  // The spin is not kept in a member, so it is looked up by the object name that goes with its id,
  // 1655. If it is not found, this step is skipped.
  if (QWidget* spin = findChild<QWidget*>(QStringLiteral("id1655"))) spin->setEnabled(round_->isChecked());
  spacing_->setEnabled(spaced_->isChecked());
}

// Without a wing tip the dialog does not open, and a dialog that returns false changes nothing.
void CProgettoPageWingTip::OnManualEditing() {
  if (!logic_->HasWingTip() || !wing_editors::EditWingTipHoles(*GetProject(), this)) return;
  // The wing tip's flat part is rebuilt from the panel's holes by the preview.
  logic_->Changed = true;
  Refresh(true);
  SetChanged(1);
}

// Redraws the page's own drawing for the chosen view: either the wing tip's flat part or one
// station's nose template with its outline. If the index does not fit the entries, the drawing is
// left empty.
void CProgettoPageWingTip::Refresh(bool zoom) {
  CQvxCurves& into = *Own().GetCollection();
  into.RemoveAll();
  const SectionCombo& view = logic_->View;
  if (view.selected >= 0 && view.selected < static_cast<int>(view.items.size())) {
    uint32_t panel = 0, station = 0;
    bool spaced = false;
    // A negative data value marks the entry for the wing tip; the other entries hold a panel and
    // station to be unpacked.
    if (view.items[static_cast<size_t>(view.selected)].data < 0) {
      // The wing tip's flat part with its holes cut.
      if (CPannello* tipPanel = GetProject()->GetWingTipPanel()) {
        WingTipFlatPart flat;
        // Nothing is copied unless the part could be built. A part of kind 0 is left out, while
        // the cut outlines are copied in any case.
        if (BuildWingTip(*tipPanel, &tipPanel->WingTipAlleggs, flat)) {
          if (flat.part.GetKind() != 0) into.AddCopy(flat.part, nullptr, 0);
          CopyRegions(into, flat.cut);
        }
      }
    } else {
      // Turns the entry into panel, station and the spaced flag. Both indices are unsigned, so one
      // comparison with the list size is enough to check each before use.
      GetComboPanelSplitFlag(view, view.selected, panel, station, spaced);
      const auto& panels = GetProject()->Pannelli.items;
      if (panel < panels.size()) {
        // Spaced templates have a station list of their own, so the same station number can mean
        // another section depending on the flag.
        const CCentine& list = spaced ? panels[panel]->CentineNoseTemplates : panels[panel]->Centine;
        if (station < list.items.size()) {
          const CPanelSection& s = list.items[station]->Section;
          // Only closed regions are shown, each tested by itself, so a section without a template
          // still shows its outline.
          if (s.NoseTemplate.GetKind() == drawing::kKindRegion) into.AddCopy(s.NoseTemplate, nullptr, 0);
          if (s.Outline.GetKind() == drawing::kKindRegion)
            if (CQvxCurve* e = into.GetAt(into.AddCopy(s.Outline, nullptr, 0))) {
              // Colour and transparency are set on the copy, whose index AddCopy() returned, so
              // the project's section keeps its own look and the outline stands apart from the
              // template.
              e->SetRegionTransparency(100);
              e->SetColor(5);
            }
        }
      }
    }
  }
  into.RecomputeExtents(false);
  // This page has no plan view, so it always shows its own drawing and passes no block or hole.
  ShowDrawing(false, zoom);
}
