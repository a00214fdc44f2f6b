/*
 * Runs a four-page wizard that takes the parts of a wing project, nests them on sheets of stock
 * and opens the sheets as CAM documents. The pages share what the wizard sheet holds: one settings
 * struct, the parts tree made by the first page, and wizardDirection. Pages two to four load their
 * saved settings when they are built; pages two and three copy their controls back when left in
 * either direction, and write to the settings file only after a Next that passed its checks.
 * Moving forward makes them recompute values that depend on earlier pages, while moving back
 * leaves those values alone. The last page nests the checked parts, and the finished flag becomes
 * 1 when at least one document opened.
 */
#include "cam_export/ui/export_cam_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "app/velkor_app.h"
#include "cam/nesting.h"
#include "cam/output_dialogs_logic.h"
#include "cam/ui/new_cam_project_dialog.h"
#include "cam/ui/nesting_settings_dialog.h"
#include "cam/ui/output_dialogs.h"
#include "cam/ui/tool_database_dialogs.h"
#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/filter_edits.h"
#include "controls/option_fillers.h"
#include "drawing/cad_drawing.h"
#include "drawing/linear_tolerance.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "styles/ui/managers/text_style_dialog.h"
#include "wing/preview_options.h"
#include "project/progetto.h"
#include "project/preview_pages.h"
#include "wing_editors/child_cad_viewer.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/labels_dialog.h"
#include "wing_editors/ui/split_lines_dialog.h"

namespace {

namespace tid = platform::text_id;
using controls::SetControlId;
using platform::qt::FromQ;
using platform::qt::ToQ;
using platform::text::StrFormat;

QString WizText(int id) { return ToQ(platform::LoadText(id)); }

QPushButton* WizButton(QWidget* parent, int id, int text) { return controls::WithControlId(new QPushButton(WizText(text), parent), id); }

// The abbreviation is read once, when the label is built, so the label keeps the unit that was
// current at that moment.
QLabel* UnitLabel(QWidget* parent, int id) {
  return controls::WithControlId(new QLabel(ToQ(g_pUnits()->LengthUnitAbbrev()), parent), id);
}

// The placeholder 1010 with the preview viewer over it.
CChildCadViewerWidget* AddViewer(QWidget* page, QBoxLayout* layout) {
  auto* placeholder = controls::WithControlId(new QWidget(page), 1010);
  auto* cover = new QVBoxLayout(placeholder);
  // Without margins the viewer fills the placeholder completely, and the stretch of 1 below gives
  // the placeholder the spare room of the page.
  cover->setContentsMargins(0, 0, 0, 0);
  auto* viewer = controls::WithControlId(new CChildCadViewerWidget(placeholder), CChildCadViewerWidget::kControlId);
  viewer->Viewer().AllowFullScreen = false;
  cover->addWidget(viewer);
  layout->addWidget(placeholder, 1);
  return viewer;
}

// The viewer is given a plain pointer, so the drawing has to outlive its time on screen. The pages
// set Drawing to null before they empty or destroy a drawing of their own. ZoomFit comes after the
// assignment because it has to fit the new drawing, not the previous one.
void ShowOnViewer(CChildCadViewerWidget* viewer, CCadDrawing* drawing) {
  viewer->Viewer().Drawing = drawing;
  viewer->Viewer().ZoomFit();
  viewer->viewport()->update();
}

// Lengths that differ by less than this are taken as equal on the pages.
constexpr double kWizCompare = 1e-7;
// "Select all Parts with thickness =" takes leaves within this of the value.
constexpr double kThicknessMatchMM = 0.01;
// Indexed by part kind, in the same order as settings.copies and kCopiesIds. A new kind needs its
// entry at the same position in each of them, or a copy count ends up beside the wrong label.
constexpr int kPartKindTexts[cam_export::kPartKindCount] = {tid::kCamCopiesRibs,   tid::kCamCopiesNose,
                                                            tid::kCamCopiesSpacedNose, tid::kCamCopiesSpars,
                                                            tid::kCamCopiesWingTip, tid::kCamCopiesSheetings};

}  // namespace

// ---- sheet ------------------------------------------------------------------

CExportCamWizardSheet::CExportCamWizardSheet(CProgetto& p, QWidget* parent)
    : CWizardSheet(WizText(tid::kExportWizardCaption), parent), settings(cam_export::DefaultExportCamSettings()) {
  // The project is referenced, not owned, and has to outlive the sheet. The settings start from
  // defaults here; pages two to four put the saved values over them in their OnInitDialog.
  project = &p;
  setSizeGripEnabled(true);
  // The order of these calls is the order of the wizard. The later pages rely on it: they read the
  // tree that page one creates and the stock values set on page two.
  AddPage(new CExportCamWizardPage1(*this));
  AddPage(new CExportCamWizardPage2(*this));
  AddPage(new CExportCamWizardPage3(*this));
  AddPage(new CExportCamWizardPage4(*this));
}

CExportCamWizardSheet::~CExportCamWizardSheet() = default;

// Walks the tree depth first with its own stack and returns the checked parts in the order they
// are displayed. The pointers still belong to the objects in the tree, so they end with the next
// FillTree. Before page one has made the tree the result is empty.
cam_export::CheckedParts CExportCamWizardSheet::CheckedItems() const {
  cam_export::CheckedParts out;
  if (!partsTree) return out;
  std::vector<QTreeWidgetItem*> stack;
  // Pushed last to first, so that the first one is popped first. With A (children A1, A2) and B
  // the stack starts as B, A; popping A pushes A2, A1, and the visit runs A, A1, A2, B.
  for (int i = partsTree->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(partsTree->topLevelItem(i));
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
    // Group rows carry no CCamPartObject, so the cast gives null and a checked group adds nothing
    // itself; its children are judged by their own check marks.
    auto* object = dynamic_cast<CCamPartObject*>(partsTree->GetItemObject(item));
    if (object && partsTree->IsChecked(item)) out.push_back(object->item.get());
  }
  return out;
}

void CExportCamWizardSheet::GetLargestPartSize(double& width, double& height) const {
  cam_export::LargestPartSize(CheckedItems(), settings, width, height);
}

int CExportCamWizardSheet::OpenCamDocuments(const CDrawingList& sheets) {
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  // Handed to cam_export::OpenCamDocuments as the way to make a new CAM document. It answers false
  // when there is no application object or the document was not created, and page four takes the
  // resulting count as its measure of success.
  const auto open = [app] { return app && app->NewCamDocumentWithData({}, nullptr, 0) != nullptr; };
  return cam_export::OpenCamDocuments(sheets, project ? project->GetName() : std::string(), settings, open);
}

// ---- page 1: the parts ------------------------------------------------------------

CExportCamWizardPage1::CExportCamWizardPage1(CExportCamWizardSheet& sheet)
    : CWizardPage(WizText(tid::kCamWizardPage1Caption)), sheet_(sheet), preview_(std::make_unique<CCadDrawing>()) {
  SetControlId(this, 541);
  preview_->Initialize({}, nullptr);
}

// The preview drawing is a member and is destroyed before the base class deletes the child
// widgets, so the viewer must let go of it first. The viewer is null when the page was never shown
// and OnInitDialog did not run.
CExportCamWizardPage1::~CExportCamWizardPage1() {
  if (viewer_) viewer_->Viewer().Drawing = nullptr;
}

void CExportCamWizardPage1::OnInitDialog() {
  LogTrace("CExportCamWizardPage1::OnInitDialog()");
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(WizText(tid::kCamPartsTreeLabel), this));
  // The tree is a child of this page, but its pointer lives in the sheet, because pages two to
  // four find the checked parts through it.
  sheet_.partsTree = new CCheckTreeCtrl(this, kTree);
  sheet_.partsTree->setHeaderHidden(true);
  left->addWidget(sheet_.partsTree, 1);
  auto* thicknessRow = new QHBoxLayout;
  QPushButton* selectThickness = WizButton(this, kSelectThickness, tid::kCamSelectThickness);
  thicknesses_ = controls::WithControlId(new QComboBox(this), kThicknessCombo);
  thicknessRow->addWidget(selectThickness);
  thicknessRow->addWidget(thicknesses_);
  thicknessRow->addWidget(UnitLabel(this, kUnit));
  left->addLayout(thicknessRow);
  auto* buttons = new QGridLayout;
  QPushButton* checkAll = WizButton(this, kCheckAll, tid::kCamCheckAll);
  QPushButton* uncheckAll = WizButton(this, kUncheckAll, tid::kCamUncheckAll);
  QPushButton* expandAll = WizButton(this, kExpandAll, tid::kCamExpandAll);
  QPushButton* collapseAll = WizButton(this, kCollapseAll, tid::kCamCollapseAll);
  split_ = WizButton(this, kSplit, tid::kCamSplitPart);
  unsplit_ = WizButton(this, kUnsplit, tid::kCamUnsplitPart);
  buttons->addWidget(checkAll, 0, 0);
  buttons->addWidget(uncheckAll, 0, 1);
  buttons->addWidget(expandAll, 1, 0);
  buttons->addWidget(collapseAll, 1, 1);
  buttons->addWidget(split_, 2, 0);
  buttons->addWidget(unsplit_, 2, 1);
  QPushButton* preview3D = WizButton(this, k3DPreview, tid::kCam3DPreviewButton);
  buttons->addWidget(preview3D, 3, 0, 1, 2);
  left->addLayout(buttons);
  auto* copies = new QGridLayout;
  for (int k = 0; k < cam_export::kPartKindCount; ++k) {
    copies->addWidget(new QLabel(WizText(kPartKindTexts[k]), this), k, 0);
    copies_[k] = new CEditIntPos(this, kCopiesIds[k]);
    copies_[k]->SetValue(sheet_.settings.copies[k]);
    copies->addWidget(copies_[k], k, 1);
  }
  left->addLayout(copies);
  count_ = controls::WithControlId(new QLabel(this), kChecked);
  left->addWidget(count_);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* sliderRow = new QHBoxLayout;
  sliderLabel_ = controls::WithControlId(new QLabel(WizText(tid::kCamTransparency), this), kSliderLabel);
  slider_ = controls::WithControlId(new QSlider(Qt::Horizontal, this), kSlider);
  slider_->setRange(0, 255);
  slider_->setValue(128);
  sliderRow->addWidget(sliderLabel_);
  sliderRow->addWidget(slider_, 1);
  right->addLayout(sliderRow);
  viewer_ = AddViewer(this, right);
  layout->addLayout(right, 1);

  // The widgets used by these slots exist by now, so a signal raised while the tree is filled
  // below finds them ready.
  connect(sheet_.partsTree, &CCheckTreeCtrl::checkChanged, this, [this] { UpdateCount(); });
  connect(sheet_.partsTree, &QTreeWidget::currentItemChanged, this, [this] {
    UpdateSplitButtons();
    ShowSelected();
  });
  connect(checkAll, &QPushButton::clicked, this, [this] {
    sheet_.partsTree->SetCheckAll(true);
    UpdateCount();
  });
  connect(uncheckAll, &QPushButton::clicked, this, [this] {
    sheet_.partsTree->SetCheckAll(false);
    UpdateCount();
  });
  connect(expandAll, &QPushButton::clicked, this, [this] { sheet_.partsTree->ExpandAll(true); });
  connect(collapseAll, &QPushButton::clicked, this, [this] { sheet_.partsTree->ExpandAll(false); });
  connect(selectThickness, &QPushButton::clicked, this, [this] { OnSelectThickness(); });
  connect(split_, &QPushButton::clicked, this, [this] { OnSplit(); });
  connect(unsplit_, &QPushButton::clicked, this, [this] { OnUnsplit(); });
  connect(preview3D, &QPushButton::clicked, this, [this] { On3DPreview(); });
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    viewer_->Viewer().SetTransparency(v);
    viewer_->viewport()->update();
  });

  // The tree comes first: the thickness list, the split buttons and the count are all worked out
  // from its rows.
  FillTree();
  FillThicknesses();
  UpdateSplitButtons();
  UpdateCount();
}

// The wing as the wing tip page shows it, with every part the tree lists.
void CExportCamWizardPage1::On3DPreview() {
  LogTrace("CExportCamWizardPage1::On3DPreview()");
  CProgetto& project = *sheet_.project;
  // The check comes before the build because the 3D view needs the end airfoils; without them the
  // user gets a message and no view is made.
  if (!project.Pannelli.HasEndAirfoils()) {
    platform::ShowInfo(platform::LoadText(tid::kEndAirfoilsRequired));
    return;
  }
  Build3DPreviewWingTip(project, PreviewOptionFlags{});
}

// Rebuilds the hierarchy from a flat list in which a row carries just its depth. The parents
// vector holds the path down to the latest row, so its last element after the resize is the parent
// of the next one.
void CExportCamWizardPage1::FillTree() {
  CCheckTreeCtrl& tree = *sheet_.partsTree;
  tree.DeleteAllItems();
  std::vector<QTreeWidgetItem*> parents;
  for (cam_export::CamPartNode& node : cam_export::CollectCamParts(*sheet_.project)) {
    // Cuts the path back to the ancestors of this row. After rows of depth 0, 1 and 2, a row of
    // depth 1 shrinks the path to one entry and hangs under the depth 0 row. A negative depth
    // counts as 0 and gives a top-level row.
    parents.resize(static_cast<size_t>(std::max(node.depth, 0)));
    QTreeWidgetItem* parent = parents.empty() ? nullptr : parents.back();
    QTreeWidgetItem* item = nullptr;
    if (node.item) {
      // The part moves from the collected node into the object attached to the row, which owns it
      // from then on. That is why the loop takes the nodes by non-const reference.
      item = tree.InsertObjectItem(ToQ(node.text), parent, new CCamPartObject(std::move(node.item)));
      tree.RegisterItem(item);
    } else {
      item = tree.InsertItem(ToQ(node.text), parent, 0);
    }
    parents.push_back(item);
  }
  tree.ExpandAll(true);
}

void CExportCamWizardPage1::FillThicknesses() {
  // The set drops duplicates after rounding to two decimals in display units: 3.001 and 3.004 both
  // become "3.00" and give one entry. The entries are sorted as text.
  std::set<std::string> texts;
  for (int i = 0; i < sheet_.partsTree->GetItemCount(); ++i)
    if (auto* o = dynamic_cast<CCamPartObject*>(sheet_.partsTree->GetObjectAt(i)))
      texts.insert(StrFormat("%.2lf", g_pUnits()->LengthToDisplay(o->item->thickness)));
  thicknesses_->clear();
  for (const std::string& t : texts) thicknesses_->addItem(ToQ(t));
  thicknesses_->setCurrentIndex(texts.empty() ? -1 : 0);
}

// The format text from the string table has to take two integers, the checked parts first and the
// total second.
void CExportCamWizardPage1::UpdateCount() {
  const int checked = static_cast<int>(sheet_.CheckedItems().size());
  count_->setText(ToQ(StrFormat(platform::LoadText(tid::kCamPartsChecked).c_str(), checked,
                                sheet_.partsTree->GetItemCount())));
}

// Gives null when there is no tree, no current row, or the current row is a group. The callers use
// that null to disable the split buttons or to fall back to the main drawing.
CCamPartItem* CExportCamWizardPage1::SelectedItem() const {
  QTreeWidgetItem* current = sheet_.partsTree ? sheet_.partsTree->currentItem() : nullptr;
  auto* object = current ? dynamic_cast<CCamPartObject*>(sheet_.partsTree->GetItemObject(current)) : nullptr;
  return object ? object->item.get() : nullptr;
}

void CExportCamWizardPage1::UpdateSplitButtons() {
  const CCamPartItem* item = SelectedItem();
  split_->setEnabled(item != nullptr);
  // Undoing a split makes sense only for a part that has split pieces, while the Split button is
  // open to whichever part is selected.
  unsplit_->setEnabled(item && item->split.GetCount() > 0);
}

// Shows the outlines of the selected part, or the main drawing of the project when no part is
// selected. It is also called after splitting and unsplitting, since both change what Outlines()
// gives.
void CExportCamWizardPage1::ShowSelected() {
  slider_->hide();
  sliderLabel_->hide();
  const CCamPartItem* item = SelectedItem();
  if (!item) {
    ShowOnViewer(viewer_, sheet_.project->GetMainDrawing());
    return;
  }
  CQvxCurves& shown = *preview_->GetCollection();
  // The viewer is detached before the old curves are deleted, so that a repaint in between cannot
  // reach them.
  viewer_->Viewer().Drawing = nullptr;
  shown.RemoveAll();
  const CQvxCurves& outlines = item->Outlines();
  // Copies are shown, so the preview drawing can be emptied for the next selection without
  // touching the curves of the part.
  for (int i = 0; i < outlines.GetCount(); ++i) shown.AddCopy(*outlines.GetAt(i), nullptr, 0);
  // The extents have to match the new curves before ShowOnViewer zooms to fit them.
  shown.RecomputeExtents(false);
  ShowOnViewer(viewer_, preview_.get());
}

// Adds check marks to the parts of the chosen thickness and leaves the marks that are already set.
// An empty list gives a text that is not a number, and nothing happens.
void CExportCamWizardPage1::OnSelectThickness() {
  bool ok = false;
  const double shown = thicknesses_->currentText().toDouble(&ok);
  if (!ok) return;
  // Part thicknesses are kept in millimetres, so the displayed value is converted back before
  // comparing. The list shows rounded text, which is why the match has a tolerance: in millimetres
  // a leaf of 3.004 is listed as "3.00", differs by 0.004 and is still taken.
  const double mm = g_pUnits()->LengthFromDisplay(shown);
  CCheckTreeCtrl& tree = *sheet_.partsTree;
  std::vector<QTreeWidgetItem*> stack;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) stack.push_back(tree.topLevelItem(i));
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    // Here the order of the visit does not matter, as the rows are just marked, so the children
    // are pushed as they come.
    for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
    auto* o = dynamic_cast<CCamPartObject*>(tree.GetItemObject(item));
    if (o && std::fabs(o->item->thickness - mm) <= kThicknessMatchMM) tree.SetCheck(item, true);
  }
  UpdateCount();
}

void CExportCamWizardPage1::OnSplit() {
  CCamPartItem* item = SelectedItem();
  if (!item) return;
  // The dialog works on the split lines of the part itself. The pieces are rebuilt only when it
  // reports a change to keep; the buttons and the preview are refreshed either way.
  if (wing_editors::EditSplitLines(item->splits, item->source, this)) item->RebuildSplit();
  UpdateSplitButtons();
  ShowSelected();
}

void CExportCamWizardPage1::OnUnsplit() {
  if (CCamPartItem* item = SelectedItem()) item->Unsplit();
  UpdateSplitButtons();
  ShowSelected();
}

// A negative count is stored as 0. Until this runs, on Next, the numbers typed into the copy
// fields do not reach the settings.
void CExportCamWizardPage1::ReadCopies() {
  for (int k = 0; k < cam_export::kPartKindCount; ++k) sheet_.settings.copies[k] = std::max(copies_[k]->GetValue(), 0);
}

void CExportCamWizardPage1::OnSetActive() {
  LogTrace("CExportCamWizardPage1::OnSetActive()");
  GetParentSheet()->SetWizardButtons(controls::kWizardNext);
  // These viewer settings are shared, so the change reaches other viewers that read them and not
  // just the one on this page.
  wing_editors::SharedViewerSettings().showMousePosition = 1;
}

controls::WizardMove CExportCamWizardPage1::OnWizardNext() {
  LogTrace("CExportCamWizardPage1::OnWizardNext()");
  // The copies have to be read first, because the refusal check judges the checked parts together
  // with the copy counts in the settings.
  ReadCopies();
  // The refusal is the id of the message to show, with 0 meaning that the page may be left.
  if (const int refusal = cam_export::PartsPageRefusal(sheet_.CheckedItems(), sheet_.settings)) {
    platform::ShowInfo(platform::LoadText(refusal));
    return controls::WizardMove::Stay();
  }
  // Page two reads this in its OnSetActive: anything but -1 makes it measure the checked parts
  // again.
  sheet_.wizardDirection = 1;
  return controls::WizardMove::Default();
}

// ---- page 2: the material -------------------------------------------------------------

CExportCamWizardPage2::CExportCamWizardPage2(CExportCamWizardSheet& sheet)
    : CWizardPage(WizText(tid::kCamWizardPage2Caption)), sheet_(sheet) {
  SetControlId(this, 542);
}

void CExportCamWizardPage2::OnInitDialog() {
  LogTrace("CExportCamWizardPage2::OnInitDialog()");
  auto* layout = new QHBoxLayout(this);
  auto* grid = new QGridLayout;
  // One entry per row of the grid. The last field is the address of the member pointer, which the
  // loop fills with the edit it creates.
  const struct {
    int text, id, unitId;
    CEditDoubleUM** edit;
  } edits[] = {{tid::kCamMaterialWidth, kWidth, 1299, &width_},
               {tid::kCamMaterialHeight, kHeight, 1300, &height_},
               {tid::kCamMaterialThickness, kThickness, 1301, &thickness_},
               {tid::kCamPartsSpace, kSpace, 1302, &space_}};
  int row = 0;
  for (const auto& e : edits) {
    grid->addWidget(new QLabel(WizText(e.text), this), row, 0);
    *e.edit = new CEditDoubleUMPos(this, e.id);
    grid->addWidget(*e.edit, row, 1);
    grid->addWidget(UnitLabel(this, e.unitId), row, 2);
    ++row;
  }
  minWidth_ = controls::WithControlId(new QLabel(this), kMinWidth);
  minHeight_ = controls::WithControlId(new QLabel(this), kMinHeight);
  grid->addWidget(minWidth_, row++, 0, 1, 3);
  grid->addWidget(minHeight_, row++, 0, 1, 3);
  grid->addWidget(new QLabel(WizText(tid::kCamRotation), this), row, 0);
  rotation_ = controls::WithControlId(new QComboBox(this), kRotation);
  controls::FillOptionCombo(this, kRotation, tid::kCamRotationOptions, 4);
  grid->addWidget(rotation_, row++, 1, 1, 2);
  keepTogether_ = controls::WithControlId(new QCheckBox(WizText(tid::kCamKeepRibsTogether), this), kKeepTogether);
  grid->addWidget(keepTogether_, row++, 0, 1, 3);
  labels_ = controls::WithControlId(new QCheckBox(WizText(tid::kCamApplyLabels), this), kLabels);
  grid->addWidget(labels_, row, 0, 1, 2);
  QPushButton* style = WizButton(this, kTextStyle, tid::kCamSetTextStyle);
  grid->addWidget(style, row++, 2);
  grid->setRowStretch(row, 1);
  layout->addLayout(grid);
  origin_ = new COriginPicture(this);
  layout->addWidget(origin_, 1);

  connect(style, &QPushButton::clicked, this, [this] {
    styles::ui::TextStyleDialog dialog(sheet_.settings.labelStyle, nullptr, this);
    dialog.exec();
  });
  // The minimum size depends on the spacing and the rotation, so both refresh the two labels while
  // the user is still editing.
  connect(space_, &QLineEdit::textChanged, this, [this] { ShowMinimalSize(); });
  connect(rotation_, &QComboBox::currentIndexChanged, this, [this] { ShowMinimalSize(); });
  origin_->picked = [this](int index) { sheet_.settings.originIndex = index; };

  // The default font is set before the saved settings are read, so this line cannot overwrite
  // anything the read brings in.
  sheet_.settings.labelStyle.font = "Engr#Arial";
  CSettingsFile file;
  cam_export::ReadMaterialSettings(file, sheet_.settings);
  ToControls();
}

void CExportCamWizardPage2::ToControls() {
  const cam_export::ExportCamSettings& s = sheet_.settings;
  width_->SetValue(s.width);
  height_->SetValue(s.height);
  thickness_->SetValue(s.thickness);
  space_->SetValue(s.space);
  // The combo has four options, so a stored index outside 0 to 3 is pulled to the nearest one: 7
  // selects the last, -1 the first.
  rotation_->setCurrentIndex(std::clamp(s.rotationIndex, 0, 3));
  keepTogether_->setChecked(s.keepRibsTogether != 0);
  labels_->setChecked(s.labels != 0);
  origin_->SetIndex(s.originIndex);
}

void CExportCamWizardPage2::FromControls() {
  cam_export::ExportCamSettings& s = sheet_.settings;
  s.width = width_->GetValue();
  s.height = height_->GetValue();
  s.thickness = thickness_->GetValue();
  // What is stored is the spacing that UsedSpace makes of the typed value, which need not be the
  // typed value itself.
  s.space = cam_export::UsedSpace(space_->GetValue());
  // A combo without a selection reports -1, which is stored as the first option.
  s.rotationIndex = std::max(rotation_->currentIndex(), 0);
  s.keepRibsTogether = keepTogether_->isChecked() ? 1 : 0;
  s.labels = labels_->isChecked() ? 1 : 0;
  s.originIndex = origin_->Index();
}

// Works on a copy of the settings with the spacing and rotation now on screen, so that typing
// previews the minimum without committing anything. It uses the largest part size that OnSetActive
// stored; a negative size counts as 0.
void CExportCamWizardPage2::ShowMinimalSize() {
  if (!minWidth_) return;
  cam_export::ExportCamSettings s = sheet_.settings;
  s.space = space_->GetValue();
  s.rotationIndex = std::max(rotation_->currentIndex(), 0);
  double w = 0, h = 0;
  cam_export::MinimalMaterialSize(s, std::max(largestWidth_, 0.0), std::max(largestHeight_, 0.0), w, h);
  const bool inch = g_pUnits()->IsInch();
  const CUnitsOfMeasure& units = *g_pUnits();
  // The values are converted to display units, and the text is chosen for the same unit system so
  // that number and wording agree.
  minWidth_->setText(ToQ(StrFormat(platform::LoadText(inch ? tid::kCamMinimalWidthInch : tid::kCamMinimalWidthMM).c_str(),
                                   units.LengthToDisplay(w))));
  minHeight_->setText(ToQ(StrFormat(
      platform::LoadText(inch ? tid::kCamMinimalHeightInch : tid::kCamMinimalHeightMM).c_str(), units.LengthToDisplay(h))));
}

void CExportCamWizardPage2::OnSetActive() {
  LogTrace("CExportCamWizardPage2::OnSetActive()");
  GetParentSheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  // Coming back from page three the parts are unchanged, because they can be altered only on page
  // one. Returning here keeps a thickness the user typed and avoids repeating the warning.
  if (sheet_.wizardDirection == -1) return;
  const cam_export::CheckedParts checked = sheet_.CheckedItems();
  // The result is kept in members, since both the labels and the check on Next need it after this
  // call.
  cam_export::LargestPartSize(checked, sheet_.settings, largestWidth_, largestHeight_);
  double reference = 0;
  bool mixed = false;
  if (cam_export::ReferenceThickness(checked, sheet_.settings, drawing::CurrentLinearTolerance(), reference, mixed)) {
    // The thickness of the parts replaces the stock thickness only when they differ by more than
    // the tolerance, so a value that already matches is not rewritten.
    if (std::fabs(sheet_.settings.thickness - reference) > drawing::CurrentLinearTolerance()) {
      sheet_.settings.thickness = reference;
      thickness_->SetValue(reference);
    }
    // Parts of different thickness bring a warning, not a refusal; the user may still go on with
    // the reference thickness.
    if (mixed) platform::ShowWarning(platform::LoadText(tid::kCamMixedThickness));
  }
  ShowMinimalSize();
}

controls::WizardMove CExportCamWizardPage2::OnWizardNext() {
  LogTrace("CExportCamWizardPage2::OnWizardNext()");
  // Has to come before the size check, which reads the spacing, rotation, width and height from
  // the settings.
  FromControls();
  double w = 0, h = 0;
  cam_export::MinimalMaterialSize(sheet_.settings, std::max(largestWidth_, 0.0), std::max(largestHeight_, 0.0), w, h);
  // The slack absorbs rounding. A need of 500.00000005 passes on a width of 500, since taking off
  // 1e-7 leaves less than 500, while a need of 500.1 is refused.
  if (w - kWizCompare > sheet_.settings.width || h - kWizCompare > sheet_.settings.height) {
    platform::ShowInfo(platform::LoadText(tid::kCamMaterialTooSmall));
    return controls::WizardMove::Stay();
  }
  sheet_.wizardDirection = 1;
  // The file is written after the check has passed, so a size that was refused does not become the
  // default of the next run.
  CSettingsFile file;
  cam_export::WriteMaterialSettings(file, sheet_.settings);
  return controls::WizardMove::Default();
}

// Keeps the typed values for the next visit, but neither checks them nor writes them to the file.
// Page one sets the direction forward again on its Next, so this page then measures the parts
// anew.
controls::WizardMove CExportCamWizardPage2::OnWizardBack() {
  LogTrace("CExportCamWizardPage2::OnWizardBack()");
  FromControls();
  sheet_.wizardDirection = -1;
  return controls::WizardMove::Default();
}

// ---- page 3: cutting ------------------------------------------------------------------

CExportCamWizardPage3::CExportCamWizardPage3(CExportCamWizardSheet& sheet)
    : CWizardPage(WizText(tid::kCamWizardPage3Caption)), sheet_(sheet) {
  SetControlId(this, 543);
}

void CExportCamWizardPage3::OnInitDialog() {
  LogTrace("CExportCamWizardPage3::OnInitDialog()");
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(new QLabel(WizText(tid::kCamCuttingTool), this), row, 0);
  toolName_ = controls::WithControlId(new QLabel(this), kToolName);
  grid->addWidget(toolName_, row, 1);
  QPushButton* selectTool = WizButton(this, kSelectTool, tid::kCamSelectTool);
  QPushButton* editTool = WizButton(this, kEditTool, tid::kCamEditTool);
  grid->addWidget(selectTool, row, 2);
  grid->addWidget(editTool, row++, 3);
  engrave_ = controls::WithControlId(new QCheckBox(WizText(tid::kCamEngraveLabels), this), kEngrave);
  grid->addWidget(engrave_, row++, 0, 1, 4);
  grid->addWidget(new QLabel(WizText(tid::kCamEngravingTool), this), row, 0);
  engravingName_ = controls::WithControlId(new QLabel(this), kEngravingName);
  grid->addWidget(engravingName_, row, 1);
  selectEngraving_ = WizButton(this, kSelectEngraving, tid::kCamSelectTool);
  editEngraving_ = WizButton(this, kEditEngraving, tid::kCamEditTool);
  grid->addWidget(selectEngraving_, row, 2);
  grid->addWidget(editEngraving_, row++, 3);
  // As on page two, an entry makes one row. The positive flag picks the edit class: the engraving
  // depth gets the one for positive values, while safe Z and the home position use the general
  // one.
  const struct {
    int text, id, unitId;
    CEditDoubleUM** edit;
    bool positive;
  } edits[] = {{tid::kCamEngravingDepth, kDepth, 1300, &depth_, true},
               {tid::kCamMachineSafeZ, kSafeZ, 1303, &safeZ_, false},
               {tid::kCamHomeX, kHomeX, 1304, &homeX_, false},
               {tid::kCamHomeY, kHomeY, 1305, &homeY_, false},
               {tid::kCamHomeZ, kHomeZ, 1306, &homeZ_, false}};
  for (const auto& e : edits) {
    grid->addWidget(new QLabel(WizText(e.text), this), row, 0);
    *e.edit = e.positive ? new CEditDoubleUMPos(this, e.id) : new CEditDoubleUM(this, e.id);
    grid->addWidget(*e.edit, row, 1);
    grid->addWidget(UnitLabel(this, e.unitId), row, 2);
    // The note about a corrected safe Z sits in the same row as its field and stays hidden until
    // OnSetActive finds that the height has moved.
    if (e.id == kSafeZ) {
      note_ = controls::WithControlId(new QLabel(WizText(tid::kCamSafeZCorrected), this), kSafeZNote);
      note_->setStyleSheet(QStringLiteral("color: red"));
      note_->hide();
      grid->addWidget(note_, row, 3);
    }
    ++row;
  }
  bridges_ = controls::WithControlId(new QCheckBox(WizText(tid::kCamApplyBridges), this), kBridges);
  grid->addWidget(bridges_, row, 0, 1, 2);
  editBridges_ = WizButton(this, kEditBridges, tid::kCamEditBridges);
  grid->addWidget(editBridges_, row++, 3);
  summary_ = controls::WithControlId(new QLabel(this), kBridgeSummary);
  grid->addWidget(summary_, row++, 0, 1, 4);
  overcut_ = controls::WithControlId(new QCheckBox(WizText(tid::kCamCornerOvercut), this), kOvercut);
  grid->addWidget(overcut_, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);

  connect(selectTool, &QPushButton::clicked, this, [this] { SelectTool(false); });
  connect(editTool, &QPushButton::clicked, this, [this] { EditTool(false); });
  connect(selectEngraving_, &QPushButton::clicked, this, [this] { SelectTool(true); });
  connect(editEngraving_, &QPushButton::clicked, this, [this] { EditTool(true); });
  connect(editBridges_, &QPushButton::clicked, this, [this] { EditBridges(); });
  for (QCheckBox* box : {engrave_, bridges_})
    connect(box, &QCheckBox::toggled, this, [this] {
      // UpdateEnabling looks at the settings and not at the boxes, so the new state has to be
      // copied over first.
      FromControls();
      UpdateEnabling();
    });

  CSettingsFile file;
  cam_export::ReadCuttingSettings(file, sheet_.settings);
  // Safe Z is derived from the clearance just read, so this has to follow the read and come before
  // the controls are filled.
  sheet_.settings.safeZ = cam_export::SafeZFromClearance(sheet_.settings, sheet_.settings.clearance);
  ToControls();
}

void CExportCamWizardPage3::ToControls() {
  const cam_export::ExportCamSettings& s = sheet_.settings;
  // Without the blockers, setting a box would run its toggled slot, and FromControls would copy
  // the fields not yet filled over the settings. The lines below would then show the old depth,
  // safe Z and home values again.
  const QSignalBlocker a(engrave_), b(bridges_);
  engrave_->setChecked(s.engraveLabels != 0);
  bridges_->setChecked(s.applyBridges != 0);
  overcut_->setChecked(s.cornerOvercut != 0);
  depth_->SetValue(s.engravingDepth);
  safeZ_->SetValue(s.safeZ);
  homeX_->SetValue(s.homeX);
  homeY_->SetValue(s.homeY);
  homeZ_->SetValue(s.homeZ);
  UpdateEnabling();
}

void CExportCamWizardPage3::FromControls() {
  cam_export::ExportCamSettings& s = sheet_.settings;
  // Engraving needs labels. With labels switched off on page two the result is 0, even if the box
  // is still ticked.
  s.engraveLabels = engrave_->isChecked() && s.labels ? 1 : 0;
  s.applyBridges = bridges_->isChecked() ? 1 : 0;
  s.cornerOvercut = overcut_->isChecked() ? 1 : 0;
  s.engravingDepth = depth_->GetValue();
  s.safeZ = safeZ_->GetValue();
  s.homeX = homeX_->GetValue();
  s.homeY = homeY_->GetValue();
  s.homeZ = homeZ_->GetValue();
}

// Derives the look of the page from the settings alone, so callers change the settings first and
// call this afterwards.
void CExportCamWizardPage3::UpdateEnabling() {
  const cam_export::ExportCamSettings& s = sheet_.settings;
  const auto showName = [](QLabel* label, const CCamTool& tool, bool active) {
    // A tool counts as defined when it has a description. The name is blue when defined, red when
    // missing, and grey when the tool is not in use, whether defined or not.
    const bool set = !tool.description.empty();
    label->setText(set ? ToQ(tool.description) : WizText(tid::kCamUndefinedTool));
    label->setStyleSheet(!active ? QStringLiteral("color: grey")
                                 : set ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
  };
  showName(toolName_, s.cuttingTool, true);
  const bool engraving = s.labels && s.engraveLabels;
  showName(engravingName_, s.engravingTool, engraving);
  engrave_->setEnabled(s.labels != 0);
  for (QWidget* w : std::initializer_list<QWidget*>{engravingName_, selectEngraving_, editEngraving_, depth_})
    w->setEnabled(engraving);
  editBridges_->setEnabled(s.applyBridges != 0);
  summary_->setText(ToQ(cam_export::BridgeSummary(s)));
}

void CExportCamWizardPage3::SelectTool(bool engraving) {
  CCamTool& tool = engraving ? sheet_.settings.engravingTool : sheet_.settings.cuttingTool;
  PickToolFromDatabase(this, tool);
  UpdateEnabling();
}

void CExportCamWizardPage3::EditTool(bool engraving) {
  // The call below needs its leading :: to reach the free function; the bare name would find this
  // method, which hides it.
  CCamTool& tool = engraving ? sheet_.settings.engravingTool : sheet_.settings.cuttingTool;
  ::EditTool(this, tool);
  UpdateEnabling();
}

// The settings keep lengths in millimetres while the dialog works in the display unit. The three
// lengths are divided by f on the way in and multiplied by it on the way out: in inches 254 is
// shown as 10 and stored as 254 again. The counts are passed unscaled. Cancelling returns before
// anything is stored.
void CExportCamWizardPage3::EditBridges() {
  const bool inch = g_pUnits()->IsInch();
  const double f = inch ? kMMPerInch : 1.0;
  CamBridgeValues& b = sheet_.settings.bridges;
  cam::BridgeDialogValues v;
  v.mode = b.mode != 0 ? 1 : 0;
  v.count = b.count;
  v.spacing = b.spacing / f;
  v.minCount = b.minCount;
  v.maxCount = b.maxCount;
  v.length = b.length / f;
  v.height = b.height / f;
  cam_ui::CDialAddBridgesToPaths dialog(v, inch, g_pUnits()->LengthUnitAbbrev(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const cam::BridgeDialogValues& r = dialog.Values();
  b.mode = r.mode;
  b.count = r.count;
  b.spacing = r.spacing * f;
  b.minCount = r.minCount;
  b.maxCount = r.maxCount;
  b.length = r.length * f;
  b.height = r.height * f;
  UpdateEnabling();
}

void CExportCamWizardPage3::OnSetActive() {
  LogTrace("CExportCamWizardPage3::OnSetActive()");
  GetParentSheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  cam_export::ExportCamSettings& s = sheet_.settings;
  // Labels may have been switched off on page two since the last visit, and engraving cannot stay
  // on without them.
  if (!s.labels) s.engraveLabels = 0;
  if (sheet_.wizardDirection != -1) {
    // Going forward, the stock may have changed on page two, so safe Z is worked out again from
    // the clearance. Coming back from page four it is left as the user had it.
    const double safeZ = cam_export::SafeZFromClearance(s, s.clearance);
    const bool corrected = std::fabs(safeZ - s.safeZ) > kWizCompare;
    // A home at the clearance height stays there when the stock changed.
    if (std::fabs(s.homeZ - s.safeZ) <= kWizCompare) s.homeZ = safeZ;
    // Assigned last, because the two comparisons above need the old height. If safe Z goes from 15
    // to 18, a home Z of 15 moves to 18 with it, while a home Z of 40 stays.
    s.safeZ = safeZ;
    note_->setVisible(corrected);
  }
  ToControls();
}

controls::WizardMove CExportCamWizardPage3::OnWizardNext() {
  LogTrace("CExportCamWizardPage3::OnWizardNext()");
  FromControls();
  cam_export::ExportCamSettings& s = sheet_.settings;
  // The refusal is a message id that also decides where the user is taken: to the tool selection,
  // to the home Z field or, in the remaining cases, to the safe Z field. The page stays open even
  // if a tool is picked there, so Next has to be pressed again.
  if (const int refusal = cam_export::CuttingPageRefusal(s)) {
    platform::ShowError(cam_export::CuttingPageRefusalText(s, refusal));
    if (refusal == tid::kCamUndefinedCuttingTool)
      SelectTool(false);
    else if (refusal == tid::kCamUndefinedEngravingTool)
      SelectTool(true);
    else if (refusal == tid::kCamHomeInsideStock)
      homeZ_->setFocus();
    else
      safeZ_->setFocus();
    return controls::WizardMove::Stay();
  }
  // The accepted safe Z is turned back into a clearance before saving. Later forward visits and
  // later runs start from the clearance, so without this step they would bring back the earlier
  // height.
  s.clearance = cam_export::ClearanceFromSafeZ(s);
  CSettingsFile file;
  cam_export::WriteCuttingSettings(file, s);
  sheet_.wizardDirection = 1;
  return controls::WizardMove::Default();
}

controls::WizardMove CExportCamWizardPage3::OnWizardBack() {
  LogTrace("CExportCamWizardPage3::OnWizardBack()");
  FromControls();
  sheet_.wizardDirection = -1;
  return controls::WizardMove::Default();
}

// ---- page 4: nesting and preview ----------------------------------------------------

CExportCamWizardPage4::CExportCamWizardPage4(CExportCamWizardSheet& sheet)
    : CWizardPage(WizText(tid::kCamWizardPage4Caption)), sheet_(sheet) {
  SetControlId(this, 544);
  wing_editors::SharedViewerSettings().showHelpLine = 0;
}

// The sheet drawings are members and go before the child widgets do, so the viewer has to drop its
// pointer here.
CExportCamWizardPage4::~CExportCamWizardPage4() {
  if (viewer_) viewer_->Viewer().Drawing = nullptr;
}

void CExportCamWizardPage4::OnInitDialog() {
  LogTrace("CExportCamWizardPage4::OnInitDialog()");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  create_ = WizButton(this, kCreatePreview, tid::kCamCreatePreview);
  QPushButton* nesting = WizButton(this, kNestingSettings, tid::kCamNestingSettingsButton);
  adjust_ = WizButton(this, kAdjustLabels, tid::kCamAdjustLabels);
  bar->addWidget(create_);
  bar->addWidget(nesting);
  bar->addWidget(adjust_);
  bar->addWidget(new QLabel(WizText(tid::kCamPreviewSheet), this));
  combo_ = controls::WithControlId(new QComboBox(this), kSheetCombo);
  bar->addWidget(combo_);
  bar->addStretch(1);
  layout->addLayout(bar);
  viewer_ = AddViewer(this, layout);

  connect(create_, &QPushButton::clicked, this, [this] { CreatePreview(); });
  connect(nesting, &QPushButton::clicked, this, [this] { OnNestingSettings(); });
  connect(adjust_, &QPushButton::clicked, this, [this] { OnAdjustLabels(); });
  connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) { ShowSheet(index); });

  CSettingsFile file;
  cam_export::ReadNestingSettings(file, sheet_.settings);
}

// Keeps the buttons in step with the state of the preview: Create is open while the preview is out
// of date, Adjust labels when it is current and has sheets with labels. The sheet count is read
// here, so the sheets must be in place before the call.
void CExportCamWizardPage4::SetUpToDate(bool upToDate) {
  upToDate_ = upToDate;
  create_->setEnabled(!upToDate);
  adjust_->setEnabled(upToDate && sheet_.settings.labels != 0 && sheets_.GetCount() > 0);
}

void CExportCamWizardPage4::ShowSheet(int index) { ShowOnViewer(viewer_, sheets_.GetAt(index)); }

// Nests the checked parts and rebuilds the sheets, the list and the view. The new job stays local
// until it has run, so a cancelled one leaves the previous job, sheets and view as they were. The
// result is true even when no sheet came out; OnWizardFinish checks for that itself.
bool CExportCamWizardPage4::CreatePreview() {
  std::unique_ptr<CNestingJob> job = cam_export::MakeNestingJob(sheet_.CheckedItems(), sheet_.settings);
  job->Run();
  if (job->cancelled) {
    platform::ShowInfo(platform::LoadText(tid::kCamNestingCancelled));
    return false;
  }
  job_ = std::move(job);
  // The viewer lets go of its drawing first, since the next line removes the sheets and the one on
  // screen is among them.
  viewer_->Viewer().Drawing = nullptr;
  while (sheets_.GetCount() > 0) sheets_.RemoveAt(0);
  job_->BuildSheets(sheets_, platform::LoadText(tid::kPartsLayerName), platform::LoadText(tid::kLabelsLayerName),
                    sheet_.settings.labels != 0, sheet_.settings.labelStyle);
  {
    // Adding the first entry to an empty combo selects it, which would call ShowSheet in the
    // middle of the refill. With signals blocked the sheet is shown once, after the list is
    // complete.
    const QSignalBlocker block(combo_);
    combo_->clear();
    // The list counts from 1 and the sheets from 0, so the entry "1" at index 0 stands for the
    // first sheet.
    for (int i = 0; i < sheets_.GetCount(); ++i) combo_->addItem(ToQ(StrFormat("%i", i + 1)));
    combo_->setCurrentIndex(sheets_.GetCount() > 0 ? 0 : -1);
  }
  ShowSheet(combo_->currentIndex());
  SetUpToDate(true);
  return true;
}

void CExportCamWizardPage4::OnNestingSettings() {
  cam_export::ExportCamSettings& s = sheet_.settings;
  const cam_ui::NestingSettingsValues before{s.nestingPrecision, s.nestingSide, s.allowTurn, s.partsInsideHoles};
  cam_ui::CDialNestingSettings dialog(before, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const cam_ui::NestingSettingsValues& v = dialog.Values();
  s.nestingPrecision = v.precision;
  s.nestingSide = v.side;
  s.allowTurn = v.allowTurn;
  s.partsInsideHoles = v.partsInsideHoles;
  // Accepting the dialog with the same values keeps the current preview; a real change calls for a
  // new nesting. The file is written in both cases.
  if (!(v == before)) SetUpToDate(false);
  CSettingsFile file;
  cam_export::WriteNestingSettings(file, s);
}

void CExportCamWizardPage4::OnAdjustLabels() {
  // The labels are edited in the sheet that will be exported, not in a copy. Creating a new
  // preview replaces the sheets, and these edits go with them.
  CCadDrawing* shown = sheets_.GetAt(combo_->currentIndex());
  if (!shown) return;
  if (wing_editors::EditLabels(*shown, this)) ShowSheet(combo_->currentIndex());
}

void CExportCamWizardPage4::OnSetActive() {
  LogTrace("CExportCamWizardPage4::OnSetActive()");
  GetParentSheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardFinish);
  // The earlier pages may have changed parts, stock or tools, so a preview from a former visit
  // counts as out of date. Its sheets stay in place until a new one is created.
  SetUpToDate(false);
}

controls::WizardMove CExportCamWizardPage4::OnWizardNext() {
  LogTrace("CExportCamWizardPage4::OnWizardNext()");
  sheet_.wizardDirection = 1;
  return controls::WizardMove::Default();
}

controls::WizardMove CExportCamWizardPage4::OnWizardBack() {
  LogTrace("CExportCamWizardPage4::OnWizardBack()");
  // Tells page three to keep its safe Z and home Z instead of working them out again.
  sheet_.wizardDirection = -1;
  return controls::WizardMove::Default();
}

bool CExportCamWizardPage4::OnWizardFinish() {
  LogTrace("CExportCamWizardPage4::OnWizardFinish()");
  // An out-of-date preview is nested again first, so the exported sheets match the current
  // settings. If the user cancels that run, the finish is refused.
  if (!upToDate_ && !CreatePreview()) return false;
  // Nothing fits a sheet (the nesting said which parts): there is nothing to open.
  if (sheets_.GetCount() == 0) return false;
  viewer_->Viewer().Drawing = nullptr;
  // The archive closes on a finished export only: a sheet that did not open
  // has said why, and with none open nothing was exported.
  sheet_.finished = sheet_.OpenCamDocuments(sheets_) > 0 ? 1 : 0;
  return true;
}

// Runs the wizard until it is closed and returns its finished flag rather than the dialog result.
// A completed wizard gives 1 if a CAM document opened and 0 if none did. The sheet lives on the
// stack, so its settings end here except for what the pages wrote to the settings file.
int RunExportCamWizard(CProgetto& project, QWidget* parent) {
  CExportCamWizardSheet sheet(project, parent);
  sheet.exec();
  return sheet.finished;
}
