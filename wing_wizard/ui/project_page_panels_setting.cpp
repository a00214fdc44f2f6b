/*
 * Edits the airfoils, trailing edges, dihedral and washout of one panel at a time, together with
 * settings shared by the whole wing. Selecting a panel loads it into edit_ and the controls;
 * ReadEdit joins the two again, and ApplyPanel writes the result to the project. Until then
 * changes to the panel live only on this page. Shared settings take a separate path through
 * ApplyGlobal. Both paths rebuild the sections, record an undo step and mark the page changed. The
 * preview shows either the project's main drawing or a section built in the page's own drawing.
 */
#include "wing_wizard/ui/project_page_panels_setting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "airfoils/ui/airfoil_selection_dialog.h"
#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "drawing/cad_drawing.h"
#include "foam_blocks/foam_block.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "wing/preview_options.h"
#include "project/progetto.h"
#include "wing/section_pickers.h"
#include "wing/ui/airfoil_modification_dialog.h"
#include "wing/wing_settings.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "project/preview_pages.h"
#include "wing_wizard/planform_page_logic.h"
#include "wing_wizard/project_pages_logic.h"
#include "wing_wizard/wing_layers.h"

namespace {

using controls::SetControlId;
using platform::qt::ToQ;

// The option texts must have consecutive ids, since the index in the list is the value the
// settings use. With a count of 3, firstText, firstText + 1 and firstText + 2 become the values 0,
// 1 and 2.
QComboBox* Options(QWidget* parent, int id, int firstText, int count) {
  auto* combo = new QComboBox(parent);
  SetControlId(combo, id);
  for (int i = 0; i < count; ++i) combo->addItem(ToQ(platform::LoadText(firstText + i)));
  return combo;
}

// The index becomes the button's id in the group, so checkedId returns the setting's value
// directly. It is separate from id, the control number.
QRadioButton* Radio(QWidget* parent, QButtonGroup* group, int id, int index, int text) {
  auto* b = new QRadioButton(ToQ(platform::LoadText(text)), parent);
  SetControlId(b, id);
  group->addButton(b, index);
  return b;
}

QPushButton* Button(QWidget* parent, int id, int text) {
  auto* b = new QPushButton(ToQ(platform::LoadText(text)), parent);
  SetControlId(b, id);
  return b;
}

// An index of -1 matches no button, because Qt gives automatic ids from -2 downwards and the ids
// here start at 0.
void Check(QButtonGroup* group, int index) {
  if (QAbstractButton* b = group->button(index)) {
    b->setChecked(true);
    return;
  }
  // No choice yet: none of the buttons is on.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

CProgettoPagePanelsSetting::CProgettoPagePanelsSetting()
    : CProgettoPageBase(platform::qt::ToQ(platform::LoadText(wing_wizard::PageInfo(kPagePanelsSetting).caption))),
      preview_(std::make_unique<CCadDrawing>()) {
  SetControlId(this, kDialogId);
  // Section previews get a drawing of the page's own, so that building one leaves the project's
  // main drawing alone.
  preview_->Initialize({}, nullptr);
  // -1 means no choice made, the same value checkedId gives when no button of a group is on.
  edit_.dihedralType = edit_.rootWashoutType = edit_.tipWashoutType = -1;
}

// Deleting the drawing held by preview_ needs its complete type, which cad_drawing.h provides
// here.
CProgettoPagePanelsSetting::~CProgettoPagePanelsSetting() = default;

void CProgettoPagePanelsSetting::OnInitDialog() {
  LogTrace("CProgettoPagePanelsSetting::OnInitDialog()");
  InitPage(*GetParentSheetProject());
  QWidget* body = Body();
  auto* columns = new QHBoxLayout(body);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  const QString unit = ToQ(g_pUnits()->LengthUnitAbbrev());

  left->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kListOfPanelsLabel)), body));
  list_ = new QTreeWidget(body);
  SetControlId(list_, kListId);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setHeaderLabels({QStringLiteral("#")});
  list_->setColumnWidth(0, 50);
  list_->setMaximumHeight(100);
  left->addWidget(list_);

  auto* grid = new QGridLayout;
  left->addLayout(grid);
  int row = 0;
  // Builds one row for the root or the tip; tip is copied into the three handlers, so both rows
  // share the same methods. Only the name label and the modify button are returned, because they
  // are changed later, while select and interpolate stay enabled.
  auto airfoilRow = [&](int label, int nameId, int selectId, int interpId, int modifyId, bool tip) {
    grid->addWidget(new QLabel(ToQ(platform::LoadText(label)), body), row, 0);
    auto* name = new QLabel(body);
    SetControlId(name, nameId);
    grid->addWidget(name, row, 1);
    auto* select = Button(body, selectId, platform::text_id::kSelectArrowButton);
    auto* interp = Button(body, interpId, platform::text_id::kInterpArrowButton);
    auto* modify = Button(body, modifyId, platform::text_id::kModifyArrowButton);
    grid->addWidget(select, row, 2);
    grid->addWidget(interp, row, 3);
    grid->addWidget(modify, row++, 4);
    connect(select, &QPushButton::clicked, this, [this, tip] { OnSelectAirfoil(tip); });
    connect(interp, &QPushButton::clicked, this, [this, tip] { OnInterpolateAirfoil(tip); });
    connect(modify, &QPushButton::clicked, this, [this, tip] { OnModifyAirfoil(tip); });
    return std::pair{name, modify};
  };
  std::tie(rootName_, modifyRoot_) =
      airfoilRow(platform::text_id::kRootAirfoilLabel, kRootNameId, kRootSelectId, kRootInterpId, kRootModifyId, false);
  std::tie(tipName_, modifyTip_) =
      airfoilRow(platform::text_id::kTipAirfoilLabel, kTipNameId, kTipSelectId, kTipInterpId, kTipModifyId, true);

  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kTrailingEdgeRootLabel)), body), row, 0);
  rootTE_ = new CEditDoubleUMPos(body, kRootTEId);
  grid->addWidget(rootTE_, row, 1);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kTipEqualsLabel)), body), row, 2);
  tipTE_ = new CEditDoubleUMPos(body, kTipTEId);
  grid->addWidget(tipTE_, row, 3);
  auto* unitLabel = new QLabel(unit, body);
  SetControlId(unitLabel, 1299);
  grid->addWidget(unitLabel, row++, 4);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kThicknessTransitionLabel)), body), row, 0);
  thicknessTransition_ = Options(body, kThicknessTransitionId, platform::text_id::kThicknessProgressionOptions, 3);
  grid->addWidget(thicknessTransition_, row++, 1, 1, 3);

  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kDefineDihedralLabel)), body), row++, 0);
  // Radio buttons with the same parent would otherwise exclude one another across the whole page.
  // The groups keep the dihedral, root washout and tip washout choices independent.
  dihedral_ = new QButtonGroup(body);
  grid->addWidget(Radio(body, dihedral_, kDihedralIds[0], 0, platform::text_id::kDihedralAngleRadio), row, 0);
  dihedralAngle_ = new CEditDouble(body, kDihedralAngleId);
  grid->addWidget(dihedralAngle_, row++, 1);
  grid->addWidget(Radio(body, dihedral_, kDihedralIds[1], 1, platform::text_id::kDihedralElevationRadio), row, 0);
  tipElevation_ = new CEditDoubleUM(body, kTipElevationId);
  grid->addWidget(tipElevation_, row, 1);
  auto* elevationUnit = new QLabel(unit, body);
  SetControlId(elevationUnit, 1300);
  grid->addWidget(elevationUnit, row++, 2);
  // Kept in a member because RefreshControls hides this choice for panels where it does not apply.
  interpolatedDihedral_ = Radio(body, dihedral_, kDihedralIds[2], 2, platform::text_id::kInterpolatedRadio);
  grid->addWidget(interpolatedDihedral_, row++, 0);

  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kDefineWashoutLabel)), body), row++, 0);
  rootWashoutType_ = new QButtonGroup(body);
  grid->addWidget(Radio(body, rootWashoutType_, kRootWashoutIds[0], 0, platform::text_id::kRootEqualsRadio), row, 0);
  rootWashout_ = new CEditDouble(body, kRootWashoutId);
  grid->addWidget(rootWashout_, row, 1);
  grid->addWidget(Radio(body, rootWashoutType_, kRootWashoutIds[1], 1, platform::text_id::kRootInterpolatedRadio),
                  row++, 2, 1, 2);
  tipWashoutType_ = new QButtonGroup(body);
  grid->addWidget(Radio(body, tipWashoutType_, kTipWashoutIds[0], 0, platform::text_id::kTipEqualsLabel), row, 0);
  tipWashout_ = new CEditDouble(body, kTipWashoutId);
  grid->addWidget(tipWashout_, row, 1);
  grid->addWidget(Radio(body, tipWashoutType_, kTipWashoutIds[1], 1, platform::text_id::kTipInterpolatedRadio), row++,
                  2, 1, 2);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kTransitionLabel)), body), row, 0);
  washoutTransition_ = Options(body, kWashoutTransitionId, platform::text_id::kTrailingEdgeKindOptions, 2);
  grid->addWidget(washoutTransition_, row++, 1, 1, 3);
  applyPanel_ = Button(body, kApplyPanelId, platform::text_id::kApplyPanelSettingsButton);
  applyPanel_->setDefault(true);
  grid->addWidget(applyPanel_, row++, 0, 1, 2);

  auto* global = new QGridLayout;
  left->addLayout(global);
  global->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kSectionInterpLabel)), body), 0, 0);
  interpolation_ = Options(body, kInterpolationId, platform::text_id::kLoftingOptions, 2);
  global->addWidget(interpolation_, 0, 1, 1, 2);
  global->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kTrailingEdgeThicknessField)), body), 1, 0);
  teThicknessType_ = Options(body, kTEThicknessTypeId, platform::text_id::kAirfoilSourceOptions, 2);
  global->addWidget(teThicknessType_, 1, 1, 1, 2);
  global->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kWashoutAroundLabel)), body), 2, 0);
  washoutPercent_ = new CEditDoublePos(body, kWashoutPercentId);
  // The ranges are applied once the last numeric field exists, as a field created after this call
  // could not receive its range from it.
  controls::ApplyFieldRanges(*body, wing_wizard::PanelSettingsRanges());
  global->addWidget(washoutPercent_, 2, 1);
  global->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kPercentOfChordLabel)), body), 2, 2);
  joining_ = Options(body, kJoiningId, platform::text_id::kJoiningAngleOptions, 3);
  global->addWidget(joining_, 3, 0, 1, 3);
  auto* applyGlobal = Button(body, kApplyGlobalId, platform::text_id::kApplyGlobalSettingsButton);
  global->addWidget(applyGlobal, 4, 0, 1, 3);

  QHBoxLayout* undoRow = CreatePanelUndoButtons(body);
  auto* preview3D = Button(body, k3DPreviewId, platform::text_id::kPreview3DButton);
  undoRow->addWidget(preview3D);
  left->addLayout(undoRow);
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  columns->addLayout(right, 1);
  auto* top = new QHBoxLayout;
  sections_ = new QComboBox(body);
  SetControlId(sections_, kSectionComboId);
  top->addWidget(sections_, 1);
  washoutInPreview_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kWashoutInPreviewBox)), body);
  SetControlId(washoutInPreview_, kWashoutInPreviewId);
  top->addWidget(washoutInPreview_);
  right->addLayout(top);
  // The viewer is created here, and ShowPreview does nothing without it.
  right->addLayout(CreatePreviewColumn(body), 1);

  // The shared settings are filled in here, while the panel list stays empty until the page is
  // activated.
  WriteGlobal();
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { LoadPanel(); });
  connect(applyPanel_, &QPushButton::clicked, this, [this] { ApplyPanel(); });
  connect(applyGlobal, &QPushButton::clicked, this, [this] { ApplyGlobal(); });
  // The activated signal comes only from a choice by the user, so setting these lists in code
  // applies nothing. The washout percentage has no handler: it waits for the button, or goes along
  // with the next choice in one of these lists, because ApplyGlobal reads all four values.
  for (QComboBox* c : {interpolation_, teThicknessType_, joining_})
    connect(c, &QComboBox::activated, this, [this] { ApplyGlobal(); });
  // A click on a radio button only changes which fields are enabled; the value reaches the project
  // with ApplyPanel.
  for (QButtonGroup* g : {dihedral_, rootWashoutType_, tipWashoutType_})
    connect(g, &QButtonGroup::idClicked, this, [this] { RefreshControls(); });
  // Another section can have quite different dimensions, so choosing one fits the view, while the
  // washout box keeps the present zoom.
  connect(sections_, &QComboBox::activated, this, [this] { ShowPreview(true); });
  connect(washoutInPreview_, &QCheckBox::clicked, this, [this] { ShowPreview(false); });
  connect(preview3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
  RefreshControls();
}

void CProgettoPagePanelsSetting::OnSetActive() {
  LogTrace("CProgettoPagePanelsSetting::OnSetActive()");
  platform::WaitCursor wait;
  SectionCombo combo;
  // The panels may have changed on other pages, so the list of sections is built anew on each
  // activation.
  FillSectionCombo(GetProject()->Pannelli, combo, true, false);
  const int shown = sections_->currentIndex();
  {
    const QSignalBlocker block(sections_);
    sections_->clear();
    for (const SectionComboItem& item : combo.items) sections_->addItem(ToQ(item.text), item.data);
    // The earlier choice is kept by position, not by section. Position 5 in a list that now has 4
    // entries falls back to 0, and so does the -1 of the first activation.
    sections_->setCurrentIndex(shown >= 0 && shown < sections_->count() ? shown : 0);
  }
  // The view is fitted here, once per activation; FillList below shows the preview again through
  // LoadPanel but leaves the zoom alone.
  ShowPreview(true);
  ActivateSheetLook();
  FillList();
  CProgettoPageBase::OnSetActive();
  // The undo history starts afresh when the page is activated, so the buttons are brought up to
  // date after the base call.
  RefreshControls();
}

bool CProgettoPagePanelsSetting::OnKillActive() {
  LogTrace("CProgettoPagePanelsSetting::OnKillActive()");
  return CProgettoPageBase::OnKillActive();
}

controls::WizardMove CProgettoPagePanelsSetting::OnWizardNext() {
  LogTrace("CProgettoPagePanelsSetting::OnWizardNext()");
  const int panel = SelectedPanel();
  // Compares the controls with the stored panel, within the project's length tolerance, and asks
  // before leaving values behind that were not applied. Yes is the preselected answer; with No the
  // page moves on and the stored panel stays as it was. No question is asked when no panel is
  // selected.
  if (panel >= 0 &&
      wing_wizard::PanelSettingsPending(ReadEdit(), *GetProject()->Pannelli.items[panel],
                                        CurrentWingSettings().TollMM) &&
      platform::Ask(platform::LoadText(platform::text_id::kPendingPanelSettingsQuestion), platform::Buttons::YesNo,
                    platform::Answer::Yes) == platform::Answer::Yes)
    ApplyPanel();
  return GoNextPage();
}

controls::WizardMove CProgettoPagePanelsSetting::OnWizardBack() {
  LogTrace("CProgettoPagePanelsSetting::OnWizardBack()");
  return GoPreviousPage();
}

// Gives the index in Pannelli and not the row, which differ after a skipped wing tip: if panel 1
// of three were a wing tip, row 1 would stand for panel 2. The result is -1 when no row is
// selected, and callers must test for it before indexing.
int CProgettoPagePanelsSetting::SelectedPanel() const {
  const QTreeWidgetItem* item = list_ ? list_->currentItem() : nullptr;
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Changing the current item runs LoadPanel through the list's signal. A row outside the list gives
// no item and is ignored.
void CProgettoPagePanelsSetting::SelectPanelRow(int row) {
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) list_->setCurrentItem(item);
}

void CProgettoPagePanelsSetting::FillList() {
  // The row is noted before the list is cleared, so the selection can be restored afterwards.
  const int previous = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  const CPannelli& panels = GetProject()->Pannelli;
  {
    // Clearing the list and selecting a row would each call LoadPanel, the first on a half-built
    // list. With the signals blocked it runs just once, at the end.
    const QSignalBlocker block(list_);
    list_->clear();
    for (int i = 0; i < panels.GetSize(); ++i) {
      // Wing tips are not edited here, so they get no row; the true index travels in the item's
      // user data.
      if (panels.items[i]->IS_WINGTIP) continue;
      auto* item = new QTreeWidgetItem({ToQ(panels.PanelName(i))});
      item->setData(0, Qt::UserRole, i);
      list_->addTopLevelItem(item);
    }
    // An empty list gives no item, and LoadPanel then runs with no panel selected.
    if (QTreeWidgetItem* item = list_->topLevelItem(wing_wizard::RowToSelect(previous, list_->topLevelItemCount())))
      list_->setCurrentItem(item);
  }
  LoadPanel();
}

// Loading replaces edit_ and the controls with the stored panel, so values typed for another panel
// and not applied are dropped when the selection moves. Without a selection the layers and the
// preview are still refreshed, but the controls keep their last values.
void CProgettoPagePanelsSetting::LoadPanel() {
  const int panel = SelectedPanel();
  CProgetto& project = *GetProject();
  wing_wizard::DrawWingPlanLayer(project, panel);
  if (panel >= 0) WriteEdit(wing_wizard::LoadPanelSettingsEdit(*project.Pannelli.items[panel]));
  wing_wizard::DrawRibsLayer(project, panel, -1);
  ShowPreview(false);
  RefreshControls();
}

void CProgettoPagePanelsSetting::WriteEdit(const wing_wizard::PanelSettingsEdit& e) {
  // The whole record is kept because it carries the airfoils, of which the controls show only the
  // names.
  edit_ = e;
  rootName_->setText(ToQ(wing_wizard::AirfoilShownName(e.root)));
  tipName_->setText(ToQ(wing_wizard::AirfoilShownName(e.tip)));
  rootTE_->SetValue(e.rootTEMM);
  tipTE_->SetValue(e.tipTEMM);
  // A negative index would leave the list blank, so -1 is shown as the first entry and read back
  // as 0. The radio groups differ: Check turns them all off for -1, and they read back as -1.
  thicknessTransition_->setCurrentIndex(std::max(0, e.thicknessTransition));
  Check(dihedral_, e.dihedralType);
  dihedralAngle_->SetValue(e.dihedralDegrees, 2);
  tipElevation_->SetValue(e.tipElevationMM);
  Check(rootWashoutType_, e.rootWashoutType);
  rootWashout_->SetValue(e.rootWashoutDegrees, 2);
  Check(tipWashoutType_, e.tipWashoutType);
  tipWashout_->SetValue(e.tipWashoutDegrees, 2);
  washoutTransition_->setCurrentIndex(std::max(0, e.washoutTransition));
}

wing_wizard::PanelSettingsEdit CProgettoPagePanelsSetting::ReadEdit() const {
  // Starts from edit_ to take over the working airfoils, then overwrites the remaining values from
  // the controls. Edits still being typed are therefore included.
  wing_wizard::PanelSettingsEdit e = edit_;
  e.rootTEMM = rootTE_->GetValue();
  e.tipTEMM = tipTE_->GetValue();
  e.thicknessTransition = thicknessTransition_->currentIndex();
  e.dihedralType = dihedral_->checkedId();
  e.dihedralDegrees = dihedralAngle_->GetValue();
  e.tipElevationMM = tipElevation_->GetValue();
  e.rootWashoutType = rootWashoutType_->checkedId();
  e.rootWashoutDegrees = rootWashout_->GetValue();
  e.tipWashoutType = tipWashoutType_->checkedId();
  e.tipWashoutDegrees = tipWashout_->GetValue();
  e.washoutTransition = washoutTransition_->currentIndex();
  return e;
}

void CProgettoPagePanelsSetting::WriteGlobal() {
  // Reads the settings back from the project, so it also serves after an undo; setting the lists
  // here does not trigger ApplyGlobal.
  const wing_wizard::GlobalPanelSettings g = wing_wizard::LoadGlobalPanelSettings(*GetProject());
  interpolation_->setCurrentIndex(g.interpolation);
  teThicknessType_->setCurrentIndex(g.teThickness);
  washoutPercent_->SetValue(g.washoutPercent, 2);
  joining_->setCurrentIndex(g.joining);
}

void CProgettoPagePanelsSetting::RefreshControls() {
  // The rules are worked out from what the controls show now and not from the stored panel, so a
  // click on a radio button enables its field immediately. The trailing edge fields depend on a
  // shared setting as well, which is why that list's index is passed along.
  const wing_wizard::PanelSettingsEdit e = ReadEdit();
  const wing_wizard::PanelSettingsControls c = wing_wizard::PanelSettingsControlsFor(
      GetProject()->Pannelli, SelectedPanel(), e, teThicknessType_->currentIndex());
  UpdateUndoButtons();
  applyPanel_->setEnabled(c.apply);
  rootTE_->setEnabled(c.teThickness);
  tipTE_->setEnabled(c.teThickness);
  dihedralAngle_->setEnabled(c.dihedralAngle);
  tipElevation_->setEnabled(c.tipElevation);
  rootWashout_->setEnabled(c.rootWashout);
  tipWashout_->setEnabled(c.tipWashout);
  modifyRoot_->setEnabled(c.modifyRoot);
  modifyTip_->setEnabled(c.modifyTip);
  interpolatedDihedral_->setVisible(c.interpolatedDihedral);
}

void CProgettoPagePanelsSetting::ApplyPanel() {
  const int panel = SelectedPanel();
  if (panel < 0) return;
  platform::WaitCursor wait;
  CProgetto& project = *GetProject();
  // A refused edit stops here: no undo step, no changed mark, and the controls keep what the user
  // typed.
  if (!wing_wizard::ApplyPanelSettingsEdit(project.Pannelli, panel, ReadEdit())) return;
  // The sections are derived from the panels and have to follow the new values before the preview
  // draws them.
  CreateSections(project.Pannelli);
  PushUndo();
  SetChanged(1);
  // Filling the list loads the panel again, so the controls end up showing what the project really
  // stored.
  FillList();
  ShowPreview(false);
}

void CProgettoPagePanelsSetting::ApplyGlobal() {
  platform::WaitCursor wait;
  CProgetto& project = *GetProject();
  // The values are given by position, so their order must match the fields of GlobalPanelSettings.
  wing_wizard::ApplyGlobalPanelSettings(
      {interpolation_->currentIndex(), teThicknessType_->currentIndex(), washoutPercent_->GetValue(),
       joining_->currentIndex()},
      project);
  PushUndo();
  SetChanged(1);
  // The trailing edge choice decides whether the root and tip thickness fields can be edited, so
  // the controls are refreshed along with it.
  RefreshControls();
  CreateSections(project.Pannelli);
  ShowPreview(false);
}

void CProgettoPagePanelsSetting::ShowPreview(bool fit) {
  CChildCadViewerWidget* viewer = PreviewViewer();
  if (!viewer) return;
  CProgetto& project = *GetProject();
  // An empty section list counts as the planform entry, so there is something to show before the
  // list is filled.
  const int data = sections_->currentIndex() >= 0 ? sections_->currentData().toInt() : kPlanformItemData;
  if (data == kPlanformItemData) {
    ShowMainDrawingInPreview();
  } else {
    wing_wizard::BuildSectionPreview(project.Pannelli, data, *preview_, washoutInPreview_->isChecked());
    // The viewer gets a plain pointer; the page keeps ownership of the drawing through preview_.
    viewer->Viewer().Drawing = preview_.get();
    // The transparency controls belong to the background picture of the main drawing, so they are
    // hidden for a section.
    SetTransparencyControlsVisible(false);
  }
  // The same drawing object is refilled for each section, so the viewer has to be told that its
  // content has changed even when the pointer has not.
  viewer->InvalidateDrawing();
  if (fit)
    viewer->Viewer().ZoomFit();
  else
    viewer->Viewer().Redraw();
}

void CProgettoPagePanelsSetting::OnSelectAirfoil(bool tip) {
  CAirfoil& working = tip ? edit_.tip : edit_.root;
  // The dialog works on a copy. The working airfoil changes only after OK, a nonempty name and
  // accepted geometry, and the project's panel only with ApplyPanel.
  CAirfoil chosen = working;
  CDialSelectAirfoil dialog(1, this);
  dialog.SetTarget(&chosen);
  if (dialog.exec() != QDialog::Accepted || chosen.Nome.empty()) return;
  if (!wing_wizard::AcceptAirfoilGeometry(GetProject()->Pannelli, chosen)) return;
  working = chosen;
  (tip ? tipName_ : rootName_)->setText(ToQ(working.Nome));
  RefreshControls();
}

void CProgettoPagePanelsSetting::OnInterpolateAirfoil(bool tip) {
  CAirfoil& working = tip ? edit_.tip : edit_.root;
  // An airfoil without name, note and points stands for one interpolated from its neighbours. It
  // is emptied in edit_ alone, so the panel keeps its airfoil until the settings are applied.
  working.Nome.clear();
  working.Note.clear();
  working.XYSup.RemoveAll();
  working.XYInf.RemoveAll();
  (tip ? tipName_ : rootName_)->setText(ToQ(wing_wizard::AirfoilShownName(working)));
  RefreshControls();
}

void CProgettoPagePanelsSetting::OnModifyAirfoil(bool tip) {
  const int panel = SelectedPanel();
  // Unlike the selection of an airfoil, modifying one needs a panel, because the dialog is given
  // the chord at that end.
  if (panel < 0) return;
  CAirfoil& working = tip ? edit_.tip : edit_.root;
  CAirfoil modified = working;
  const CPannello& p = *GetProject()->Pannelli.items[panel];
  // The chord comes from the stored panel, at the tip or the root to match the airfoil being
  // modified.
  CDialModificaProfilo dialog(modified, tip ? p.GetTipChord() : p.GetRootChord(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Rejected geometry drops the modified copy and leaves the working airfoil as it was.
  if (!wing_wizard::AcceptAirfoilGeometry(GetProject()->Pannelli, modified)) return;
  working = modified;
  (tip ? tipName_ : rootName_)->setText(ToQ(wing_wizard::AirfoilShownName(working)));
  RefreshControls();
}

void CProgettoPagePanelsSetting::On3DPreview() {
  // When an end airfoil is undefined, the check has already told the user, so there is nothing
  // more to report here.
  if (!CanShow3DPreview()) return;
  PreviewOptionFlags options;
  Build3DPreviewPanels(*GetProject(), options, -1);
}

void CProgettoPagePanelsSetting::OnUndoRedone() {
  CPannelli& panels = GetProject()->Pannelli;
  // Undo and redo restore the panel list, so what is derived from it is worked out again:
  // positions first, then the ribs and their validation, then the sections, and only after that
  // the preview.
  panels.UpdatePanelPositions(0);
  panels.BuildCustomizedRibs();
  panels.ValidateCentine();
  CreateSections(panels);
  ShowPreview(false);
  FillList();
  // Shared settings are among the recorded steps, since ApplyGlobal pushes one too, so their
  // controls are reloaded along with the panel's.
  WriteGlobal();
}
