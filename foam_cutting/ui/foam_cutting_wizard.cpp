#include "foam_cutting/ui/foam_cutting_wizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/option_fillers.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_transforms.h"
#include "drawing/qvx_curves.h"
#include "foam_cutting/ui/ui_helpers.h"
#include "geometry/box3d.h"
#include "project/blocks_layer.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/foam_project_file.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"
#include "foam_cutting/ui/output_dialogs.h"
#include "foam_cutting/ui/wizard_dialogs.h"
#include "foam_cutting/wizard_logic.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "wing_editors/ui/rarely_used_settings_dialog.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing/station.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/preview_layers.h"
#include "wing_editors/ui/preview_options_dialog.h"
#include "project/preview_pages.h"

using platform::qt::ToQ;
namespace tid = platform::text_id;
using controls::WizardMove;

namespace {


QPushButton* Button(QWidget* page, int id, const QString& text) {
  auto* b = controls::WithControlId(new QPushButton(text, page), id);
  b->setAutoDefault(false);
  return b;
}

QTreeWidget* ListView(QWidget* page, int id, const QStringList& columns, const std::vector<int>& widths) {
  auto* list = controls::WithControlId(new QTreeWidget(page), id);
  list->setRootIsDecorated(false);
  list->setColumnCount(static_cast<int>(columns.size()));
  list->setHeaderLabels(columns);
  for (size_t i = 0; i < widths.size(); ++i) list->setColumnWidth(static_cast<int>(i), widths[i]);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

int CurrentRow(const QTreeWidget* list) {
  const QTreeWidgetItem* item = list->currentItem();
  return item && item->isSelected() ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void SelectRow(QTreeWidget* list, int row) {
  if (list->topLevelItemCount() == 0) return;
  row = std::clamp(row, 0, list->topLevelItemCount() - 1);
  QTreeWidgetItem* item = list->topLevelItem(row);
  list->setCurrentItem(item);
  item->setSelected(true);
  list->scrollToItem(item);
}

QString Text(int id) { return ToQ(platform::LoadText(id)); }
QString Unit() { return ToQ(g_pUnits()->LengthUnitAbbrev()); }

CQvxCurves& Entities(CCadDrawing& d) { return *d.GetCollection(); }

// A copy of a path as a polyline of the preview, moved by (dx, dy); null for fewer than two points.
CQvxCurve* AddPath(CCadDrawing& d, const CPointArray& points, int colour, double dx = 0, double dy = 0,
                   int width = 0) {
  if (points.GetSize() < 2) return nullptr;
  CQvxCurve* c = Entities(d).AddNew(nullptr);
  c->StartPolylineReserve(CPoint2D(points[0].x + dx, points[0].y + dy), points.GetSize());
  for (int i = 1; i < points.GetSize(); ++i) c->AddVertex(CPoint2D(points[i].x + dx, points[i].y + dy));
  c->SetColor(colour);
  if (width > 0) c->SetLineweight(static_cast<int16_t>(width * 10));
  return c;
}

void AddRectangle(CCadDrawing& d, double x, double y, double w, double h, int colour) {
  CPointArray r;
  r.AddPoint(x, y);
  r.AddPoint(x + w, y);
  r.AddPoint(x + w, y + h);
  r.AddPoint(x, y + h);
  r.AddPoint(x, y);
  AddPath(d, r, colour);
}

// The machine area and the foam block of pages 4 and 5: half-transparent regions.
void AddShadedRectangle(CCadDrawing& d, double x, double y, double w, double h, int16_t fill) {
  constexpr uint8_t kShadeTransparency = 50;
  CQvxCurve outline;
  outline.StartPolyline(CPoint2D(x, y));
  outline.AddVertex(CPoint2D(x + w, y));
  outline.AddVertex(CPoint2D(x + w, y + h));
  outline.AddVertex(CPoint2D(x, y + h));
  outline.AddVertex(CPoint2D(x, y));
  CQvxCurve* region = Entities(d).AddNew(nullptr);
  if (region->MakeRegion(outline, false, false, 0)) {
    region->SetRegionFillColor(fill);
    region->SetRegionTransparency(kShadeTransparency);
  } else {
    region->CopyFrom(outline);
    region->SetColor(fill);
  }
}

// Two lines joining the lowest points (least y) of two paths and their highest.
void AddJoiningLines(CCadDrawing& d, const CPointArray& a, const CPointArray& b, int colour, int width = 0) {
  if (a.IsEmpty() || b.IsEmpty()) return;
  const auto extreme = [](const CPointArray& v, bool highest) {
    int best = 0;
    for (int k = 1; k < v.GetSize(); ++k)
      if (highest ? v[k].y > v[best].y : v[k].y < v[best].y) best = k;
    return v[best];
  };
  for (bool highest : {false, true}) {
    CPointArray join;
    join.Add(extreme(a, highest));
    join.Add(extreme(b, highest));
    AddPath(d, join, colour, 0, 0, width);
  }
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const auto& a : arguments) args << ToQ(a);
  return QProcess::startDetached(ToQ(program), args);
}

int CheckedId(const QButtonGroup* group) { return std::max(0, group->checkedId()); }

}  // namespace

// ---- entries -----------------------------------------------------------------------------------

namespace {
int RunSheet(CProgetto& project, QWidget* parent) {
  CFoamCuttingWizardSheet sheet(parent);
  sheet.project = &project;
  // As large as the program's main window.
  if (parent) sheet.setGeometry(parent->window()->geometry());
  return sheet.exec();
}
}  // namespace

int RunFoamCuttingWizard(CProgetto& project, QWidget* parent) {
  project.SetAllPagesDirty();
  int stop = 0;
  if (project.ValidateAndApplyPages(kPageGen + 1, kProjectPageCount - 1, stop) != 1) return -1;
  for (const auto& b : project.BlocchiToCut.items) b->project = &project;
  return RunSheet(project, parent);
}

int RunFoamCuttingProjectFile(const std::string& archiveFolder, const std::string& path, QWidget* parent) {
  auto project = std::make_unique<CProgetto>(archiveFolder, "", 1);
  const bool opened = path.empty() ? OpenFoamCuttingProject(project) : OpenFoamCuttingProjectFile(project, path);
  if (!opened || !project) return -1;
  return RunSheet(*project, parent);
}

// ---- sheet --------------------------------------------------------------------------------------

CFoamCuttingWizardSheet::CFoamCuttingWizardSheet(QWidget* parent)
    : CWizardSheet(Text(tid::kFoamCuttingWizardCaption), parent) {
  controls::SetControlId(this, 112);
  AddPage(new CFoamCuttingWizardPage1);
  AddPage(new CFoamCuttingWizardPage2);
  AddPage(new CFoamCuttingWizardPage3);
  AddPage(new CFoamCuttingWizardPlacementPage(0));
  AddPage(new CFoamCuttingWizardPlacementPage(1));
  AddPage(new CFoamCuttingWizardPage6);
  resize(1000, 720);
}

CFoamCuttingWizardSheet::~CFoamCuttingWizardSheet() = default;

void CFoamCuttingWizardSheet::reject() {
  if (platform::Ask(platform::LoadText(tid::kCloseWizardQuestion), platform::Buttons::YesNo, platform::Answer::Yes) !=
      platform::Answer::Yes)
    return;
  CWizardSheet::reject();
}

// ---- page frame ----------------------------------------------------------------------------------

CFoamWizardPage::CFoamWizardPage(const char* className, QString caption, QWidget* parent)
    : CWizardPage(std::move(caption), parent), className_(className), drawing_(std::make_unique<CCadDrawing>()) {
  drawing_->Initialize({}, nullptr);
  placeholder_ = controls::WithControlId(new QFrame(this), 1010);
  static_cast<QFrame*>(placeholder_)->setFrameShape(QFrame::StyledPanel);
  placeholder_->setMinimumSize(200, 150);
  auto* layout = new QVBoxLayout(placeholder_);
  layout->setContentsMargins(0, 0, 0, 0);
  viewer_ = controls::WithControlId(new CChildCadViewerWidget(placeholder_), 999);
  layout->addWidget(viewer_);
  viewer_->Viewer().Drawing = drawing_.get();
}

CFoamWizardPage::~CFoamWizardPage() { viewer_->Viewer().Drawing = nullptr; }

CFoamCuttingWizardSheet* CFoamWizardPage::Sheet() const {
  return static_cast<CFoamCuttingWizardSheet*>(GetParentSheet());
}

CProgetto& CFoamWizardPage::Project() const { return *GetParentSheetProject(); }

void CFoamWizardPage::Trace(const char* method) const {
  LogTrace(std::string(className_) + "::" + method + "()");
}

void CFoamWizardPage::FinishActivation() {
  CFoamCuttingWizardSheet* s = Sheet();
  if (s && s->PageWidth > 0 && s->PageHeight > 0 && size() != QSize(s->PageWidth, s->PageHeight))
    resize(s->PageWidth, s->PageHeight);
}

WizardMove CFoamWizardPage::OnWizardNext() {
  Trace("OnWizardNext");
  Sheet()->NavigationDirection = 1;
  return WizardMove::Default();
}

WizardMove CFoamWizardPage::OnWizardBack() {
  Trace("OnWizardBack");
  Sheet()->NavigationDirection = -1;
  return WizardMove::Default();
}

bool CFoamWizardPage::OnKillActive() {
  if (CFoamCuttingWizardSheet* s = Sheet()) {
    s->PageWidth = width();
    s->PageHeight = height();
  }
  return true;
}

void CFoamWizardPage::resizeEvent(QResizeEvent* e) {
  CWizardPage::resizeEvent(e);
  if (CFoamCuttingWizardSheet* s = Sheet(); s && isVisible()) {
    s->PageWidth = e->size().width();
    s->PageHeight = e->size().height();
  }
}

void CFoamWizardPage::ClearOwnDrawing() { Entities(*drawing_).RemoveAll(); }

void CFoamWizardPage::ShowDrawing(CCadDrawing* drawing, bool fit) {
  viewer_->Viewer().Drawing = drawing;
  if (drawing) drawing->GetExtents();
  if (fit)
    viewer_->Viewer().ZoomFit();
  else
    viewer_->Viewer().Redraw();
}

// ---- page 1 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage1::CFoamCuttingWizardPage1(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage1", QStringLiteral("1) Blocks selection"), parent) {
  controls::SetControlId(this, 113);
  Options.ShowSheetings = 0;
  Options.ShowLeadingEdges = Options.ShowTrailingEdges = Options.ShowSpars = 1;
  Options.ShowPhantomSpars = 0;
  Options.ShowSlots = 1;
  Options.ShowLighteningHoles = -1;
  Options.ShowRealCutsIn3D = 1;
}

void CFoamCuttingWizardPage1::OnInitDialog() {
  Trace("OnInitDialog");
  const QStringList columns{Text(tid::kColumnName), Text(tid::kBlockLengthColumn)};
  available_ = ListView(this, 1800, columns, {100, 80});
  selected_ = ListView(this, 1801, columns, {150, 80});
  const std::pair<int, const char*> buttons[6] = {
      {1802, "Add the selected Block as a Right Block ->"},
      {1803, "Add the selected Block as a Left Block ->"},
      {1806, "Add the selected Block as a Right Block TopDown Inverted ->"},
      {1807, "Add the selected Block as a Left Block TopDown Inverted ->"},
      {1106, "Delete the selected Block from Foam cutting list ->"},
      {1109, "Delete All Blocks from Foam cutting list ->"}};
  for (int i = 0; i < 6; ++i) buttons_[i] = Button(this, buttons[i].first, tr(buttons[i].second));
  connect(buttons_[0], &QPushButton::clicked, this, [this] { Add(false, false); });
  connect(buttons_[1], &QPushButton::clicked, this, [this] { Add(true, false); });
  connect(buttons_[2], &QPushButton::clicked, this, [this] { Add(false, true); });
  connect(buttons_[3], &QPushButton::clicked, this, [this] { Add(true, true); });
  connect(buttons_[4], &QPushButton::clicked, this, [this] {
    if (foam_wizard::DeleteBlockToCut(Project(), CurrentRow(selected_))) FillLists();
  });
  connect(buttons_[5], &QPushButton::clicked, this, [this] {
    foam_wizard::DeleteAllBlocksToCut(Project());
    FillLists();
  });
  auto* rarely = Button(this, 1900, tr("Go to customize rarely used Project settings...."));
  connect(rarely, &QPushButton::clicked, this, [this] {
    if (!EditRarelyUsedSettings(Project(), false, this)) return;
    // The new precision reaches the blocks only through the pages again, and
    // the job is read back onto the rebuilt blocks: it is written first so
    // the blocks chosen on this page survive.
    platform::WaitCursor wait;
    SaveFoamCuttingData(Project());
    int stop = 0;
    if (Project().ValidateAndApplyPages(kPageGen + 1, kProjectPageCount - 1, stop) == 1) LoadFoamCuttingData(Project());
    FillLists();
    BuildPreview(true);
  });
  auto* preview3d = Button(this, 1374, tr("3D Preview"));
  connect(preview3d, &QPushButton::clicked, this,
          [this] { Build3DPreviewHoles(Project(), Options, CurrentRow(available_), -1); });
  auto* options = Button(this, 1611, tr("Preview pict. customization"));
  connect(options, &QPushButton::clicked, this, [this] {
    CDialPreviewOptions dialog(Options, this);
    if (dialog.exec() == QDialog::Accepted) BuildPreview(false);
  });
  previewType_ = controls::WithControlId(new QComboBox(this), 1373);
  controls::FillOptionCombo(this, 1373, tid::kPlanformOrBlocksOptions, 2);
  connect(previewType_, &QComboBox::activated, this, [this] { BuildPreview(true); });
  transparencyLabel_ = controls::WithControlId(new QLabel(tr("Transparency :"), this), 1011);
  transparency_ = controls::WithControlId(new QSlider(Qt::Horizontal, this), 1008);
  transparency_->setRange(0, 255);
  transparency_->setValue(128);
  transparency_->setTickPosition(QSlider::TicksBelow);
  transparency_->setTickInterval(128);
  connect(transparency_, &QSlider::sliderReleased, this,
          [this] { Viewer()->Viewer().SetTransparency(transparency_->value()); });
  connect(available_, &QTreeWidget::itemSelectionChanged, this, [this] {
    UpdateButtons();
    BuildPreview(true);
  });
  connect(selected_, &QTreeWidget::itemSelectionChanged, this, &CFoamCuttingWizardPage1::UpdateButtons);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("List of the available Blocks:"), this), 0, 0);
  grid->addWidget(available_, 1, 0, 7, 1);
  for (int i = 0; i < 6; ++i) grid->addWidget(buttons_[i], 1 + i, 1);
  grid->addWidget(new QLabel(tr("List of the selected Blocks for Foam cutting:"), this), 0, 2);
  grid->addWidget(selected_, 1, 2, 7, 1);
  auto* row = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{rarely, preview3d, options, previewType_, transparencyLabel_,
                                                     transparency_})
    row->addWidget(w);
  grid->addLayout(row, 8, 0, 1, 3);
  grid->addWidget(Placeholder(), 9, 0, 1, 3);
  grid->setRowStretch(9, 1);
}

void CFoamCuttingWizardPage1::OnSetActive() {
  Trace("OnSetActive");
  const bool picture = Project().GetMainDrawing() && Project().GetMainDrawing()->background.IsPresent();
  transparencyLabel_->setVisible(picture);
  transparency_->setVisible(picture);
  previewType_->setCurrentIndex(0);
  Sheet()->SetWizardButtons(controls::kWizardNext);
  FillLists();
  FinishActivation();
}

void CFoamCuttingWizardPage1::FillLists() {
  CProgetto& p = Project();
  const auto fill = [](QTreeWidget* list, const CBlocchi& blocks, bool selected) {
    const int keep = CurrentRow(list);
    const QSignalBlocker block(list);
    list->clear();
    for (int i = 0; i < blocks.GetSize(); ++i) {
      const CBlocco& b = *blocks.GetAt(i);
      auto* item = new QTreeWidgetItem(
          {ToQ(selected ? b.GetDisplayName(i) : b.FormatLabel(i)), ToQ(foam_wizard::BlockLengthText(b))});
      item->setData(0, Qt::UserRole, i);
      list->addTopLevelItem(item);
    }
    if (keep >= 0 || !selected) SelectRow(list, std::max(keep, 0));
  };
  fill(available_, p.Blocchi, false);
  fill(selected_, p.BlocchiToCut, true);
  UpdateButtons();
  BuildPreview(true);
}

void CFoamCuttingWizardPage1::UpdateButtons() {
  const bool availableRow = CurrentRow(available_) >= 0;
  buttons_[0]->setEnabled(availableRow);
  buttons_[1]->setEnabled(availableRow);
  buttons_[4]->setEnabled(CurrentRow(selected_) >= 0);
  buttons_[5]->setEnabled(selected_->topLevelItemCount() > 0);
}

void CFoamCuttingWizardPage1::Add(bool left, bool inverted) {
  if (!foam_wizard::AddBlockToCut(Project(), CurrentRow(available_), left, inverted)) return;
  FillLists();
}

void CFoamCuttingWizardPage1::BuildPreview(bool fit) {
  CProgetto& p = Project();
  if (previewType_->currentIndex() == 0 && p.GetMainDrawing()) {
    if (const auto& drawPlan = wing_editors::SharedPreviewLayerDrawers().drawPlan)
      drawPlan(p, Options, wing_editors::PlanPreviewRequest{});
    // Only the selected available block is marked, without its holes.
    DrawBlocksLayer(p, CurrentRow(available_), -1, false);
    ShowDrawing(p.GetMainDrawing(), fit);
    return;
  }
  ClearOwnDrawing();
  transparencyLabel_->hide();
  transparency_->hide();
  const int row = CurrentRow(available_);
  if (previewType_->currentIndex() == 1 && row >= 0 && row < p.Blocchi.GetSize()) {
    const CBlocco& b = *p.Blocchi.GetAt(row);
    wing_editors::DrawBlockSidesPreview(p, OwnDrawing(), b.GetSection(0), b.GetSection(1), Options);
  }
  ShowDrawing(&OwnDrawing(), fit);
}

WizardMove CFoamCuttingWizardPage1::OnWizardNext() {
  Trace("OnWizardNext");
  CProgetto& p = Project();
  switch (foam_wizard::CheckBlocksToCut(p, GeometryValid != 0)) {
    case foam_wizard::Page1Check::GeometryInvalid:
      platform::ShowError(platform::LoadText(tid::kOddRarelyUsedSettings));
      return WizardMove::Stay();
    case foam_wizard::Page1Check::NoBlocks:
      platform::ShowInfo(platform::LoadText(tid::kAddOneBlock));
      return WizardMove::Stay();
    case foam_wizard::Page1Check::UnequalLengths:
      if (platform::Ask(platform::LoadText(tid::kBlocksDifferentLength), platform::Buttons::YesNo,
                        platform::Answer::No) != platform::Answer::Yes)
        return WizardMove::Stay();
      break;
    case foam_wizard::Page1Check::Ok: break;
  }
  foam_wizard::PrepareCuttingOrder(p);
  Sheet()->NavigationDirection = 1;
  return WizardMove::Default();
}

// ---- page 2 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage2::CFoamCuttingWizardPage2(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage2", QStringLiteral("2) Speed, Kerf and cutting strategy settings"),
                      parent) {
  controls::SetControlId(this, 114);
}

void CFoamCuttingWizardPage2::OnInitDialog() {
  Trace("OnInitDialog");
  tree_ = controls::WithControlId(new QTreeWidget(this), 2160);
  tree_->setHeaderHidden(true);
  auto* strategy = Button(this, 1822, tr("Set the cutting Strategy of the selected Block"));
  entryExit_ = Button(this, 1823, tr("Set the cutting Strategy of the selected Internal Element"));
  brothers_ = controls::WithControlId(new QCheckBox(tr("Apply also to Brothers Blocks"), this), 1732);
  same_ = controls::WithControlId(new QCheckBox(tr("Apply also to same Internal Elements"), this), 1733);
  const int speedIds[3] = {1809, 1811, 1813};
  for (int i = 0; i < 3; ++i) speeds_[i] = new CEditDoublePos(this, speedIds[i]);
  kerf_[0] = new CEditDoubleUMPos(this, 1804);
  kerf_[1] = new CEditDoubleUMPos(this, 1805);
  controls::ApplyFieldRanges(*this, foam_wizard::SpeedKerfPageRanges());
  maxKerf_ = controls::WithControlId(new QLabel(this), 1830);
  auto* speedSelected = Button(this, 1828, tr("Apply to the selected Block"));
  auto* speedAll = Button(this, 1829, tr("Apply to ALL Blocks"));
  auto* kerfSelected = Button(this, 1806, tr("Apply these Kerf values to the selected item of the Tree list"));
  auto* kerfAll = Button(this, 1807, tr("Apply these Kerf values to ALL the items of the Tree list"));
  auto* smart = Button(this, 1808, tr("Apply Smart Kerf values to ALL the items of the Tree list"));
  previewType_ = controls::WithControlId(new QComboBox(this), 1833);
  controls::FillOptionCombo(this, 1833, tid::kCutPreviewOptions, 2);
  auto* preview3d = Button(this, 1020, tr("3D Preview of the selected Block"));

  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CFoamCuttingWizardPage2::OnSelection);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] {
    const auto item = foam_wizard::DecodeTreeItem(SelectedData());
    if (SelectedData() <= 0) return;
    if (item.cut >= 0)
      OnEntryExit();
    else
      OnBlockStrategy();
  });
  connect(strategy, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::OnBlockStrategy);
  connect(entryExit_, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::OnEntryExit);
  const auto applySpeeds = [this](bool all) {
    ReadEdits();
    const foam_wizard::SpeedKerfValues v{values_[0], values_[1], values_[2], values_[3], values_[4]};
    CBlocchi& blocks = Project().BlocchiToCut;
    std::vector<int> targets;
    if (all) {
      for (int i = 0; i < blocks.GetSize(); ++i) targets.push_back(i);
    } else if (SelectedData() > 0) {
      targets = foam_wizard::TargetBlocks(blocks, foam_wizard::DecodeTreeItem(SelectedData()).block,
                                          brothers_->isChecked());
    }
    foam_wizard::ApplySpeeds(blocks, targets, v);
    RewriteLabels();
  };
  connect(speedSelected, &QPushButton::clicked, this, [applySpeeds] { applySpeeds(false); });
  connect(speedAll, &QPushButton::clicked, this, [applySpeeds] { applySpeeds(true); });
  connect(kerfSelected, &QPushButton::clicked, this, [this] {
    if (SelectedData() <= 0) return;
    ReadEdits();
    const foam_wizard::SpeedKerfValues v{values_[0], values_[1], values_[2], values_[3], values_[4]};
    foam_wizard::ApplyKerfToItem(Project(), foam_wizard::DecodeTreeItem(SelectedData()), v, brothers_->isChecked(),
                                 same_->isChecked());
    AfterChange();
  });
  connect(kerfAll, &QPushButton::clicked, this, [this] {
    ReadEdits();
    const foam_wizard::SpeedKerfValues v{values_[0], values_[1], values_[2], values_[3], values_[4]};
    foam_wizard::ApplyKerfToAllItems(Project(), v);
    AfterChange();
  });
  connect(smart, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::OnSmartKerf);
  connect(previewType_, &QComboBox::activated, this, [this] {
    BuildPreview(true);
    tree_->setFocus();
  });
  connect(preview3d, &QPushButton::clicked, this, &CFoamCuttingWizardPage2::On3DPreview);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Tree list of the Blocks and cutting items:"), this), 0, 0);
  grid->addWidget(tree_, 1, 0, 8, 1);
  grid->addWidget(strategy, 1, 1, 1, 3);
  grid->addWidget(entryExit_, 2, 1, 1, 3);
  grid->addWidget(brothers_, 3, 1);
  grid->addWidget(same_, 3, 2);
  const char* speedLabels[3] = {"Cutting:", "Returning:", "Out Foam:"};
  const QString speedUnit = ToQ(g_pUnits()->SpeedUnitAbbrev());
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(tr(speedLabels[i]), this), 4, 1 + i);
    auto* row = new QHBoxLayout;
    row->addWidget(speeds_[i]);
    row->addWidget(controls::WithControlId(new QLabel(speedUnit, this), 1810 + 2 * i));
    grid->addLayout(row, 5, 1 + i);
  }
  grid->addWidget(speedSelected, 6, 1);
  grid->addWidget(speedAll, 6, 2);
  grid->addWidget(new QLabel(tr("Root side:"), this), 7, 1);
  grid->addWidget(kerf_[0], 7, 2);
  grid->addWidget(new QLabel(tr("Tip side:"), this), 8, 1);
  grid->addWidget(kerf_[1], 8, 2);
  grid->addWidget(controls::WithControlId(new QLabel(Unit(), this), 1643), 8, 3);
  grid->addWidget(maxKerf_, 7, 3);
  grid->addWidget(kerfSelected, 9, 1, 1, 3);
  grid->addWidget(kerfAll, 10, 1, 1, 3);
  grid->addWidget(smart, 11, 1, 1, 3);
  grid->addWidget(new QLabel(tr("2D Preview type:"), this), 9, 0);
  grid->addWidget(previewType_, 10, 0);
  grid->addWidget(preview3d, 11, 0);
  grid->addWidget(Placeholder(), 12, 0, 1, 4);
  grid->setRowStretch(12, 1);
  ShowEdits();
}

void CFoamCuttingWizardPage2::OnSetActive() {
  Trace("OnSetActive");
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  if (Sheet()->NavigationDirection == 1) {
    platform::WaitCursor wait;
    foam_wizard::RecomputeKerfAndPaths(Project());
  }
  FillTree();
  FinishActivation();
}

int CFoamCuttingWizardPage2::SelectedData() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  return item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CFoamCuttingWizardPage2::FillTree() {
  const int keep = SelectedData();
  RefillingTree = 1;
  tree_->clear();
  RefillingTree = 0;
  const QSignalBlocker block(tree_);
  CBlocchi& blocks = Project().BlocchiToCut;
  QTreeWidgetItem* reselect = nullptr;
  for (int b = 0; b < blocks.GetSize(); ++b) {
    const CBlocco& blockRec = *blocks.GetAt(b);
    auto* root = new QTreeWidgetItem({ToQ(foam_wizard::BlockTreeLabel(blockRec, b))});
    root->setData(0, Qt::UserRole, foam_wizard::BlockItemData(b));
    tree_->addTopLevelItem(root);
    auto* external = new QTreeWidgetItem({ToQ(foam_wizard::ExternalTreeLabel(blockRec))});
    external->setData(0, Qt::UserRole, foam_wizard::ExternalItemData(b));
    root->addChild(external);
    for (int c = 0; c < blockRec.Tagli.GetSize(); ++c) {
      auto* cut = new QTreeWidgetItem({ToQ(foam_wizard::CutTreeLabel(*blockRec.Tagli.GetAt(c)))});
      cut->setData(0, Qt::UserRole, foam_wizard::CutItemData(b, c));
      root->addChild(cut);
    }
    root->setExpanded(true);
    for (QTreeWidgetItem* i : {root, external})
      if (i->data(0, Qt::UserRole).toInt() == keep) reselect = i;
    for (int c = 0; c < root->childCount(); ++c)
      if (root->child(c)->data(0, Qt::UserRole).toInt() == keep) reselect = root->child(c);
  }
  if (!reselect && tree_->topLevelItemCount() > 0) reselect = tree_->topLevelItem(0);
  if (reselect) {
    tree_->setCurrentItem(reselect);
    reselect->setSelected(true);
  }
  OnSelection();
}

void CFoamCuttingWizardPage2::RewriteLabels() {
  CBlocchi& blocks = Project().BlocchiToCut;
  for (int b = 0; b < tree_->topLevelItemCount() && b < blocks.GetSize(); ++b) {
    const CBlocco& blockRec = *blocks.GetAt(b);
    QTreeWidgetItem* root = tree_->topLevelItem(b);
    root->setText(0, ToQ(foam_wizard::BlockTreeLabel(blockRec, b)));
    if (root->childCount() > 0) root->child(0)->setText(0, ToQ(foam_wizard::ExternalTreeLabel(blockRec)));
    for (int c = 0; c + 1 < root->childCount() && c < blockRec.Tagli.GetSize(); ++c)
      root->child(c + 1)->setText(0, ToQ(foam_wizard::CutTreeLabel(*blockRec.Tagli.GetAt(c))));
  }
}

void CFoamCuttingWizardPage2::OnSelection() {
  if (RefillingTree) return;
  const int data = SelectedData();
  const auto item = foam_wizard::DecodeTreeItem(data);
  CBlocchi& blocks = Project().BlocchiToCut;
  const CBlocco* b = data > 0 && item.block < blocks.GetSize() ? blocks.GetAt(item.block) : nullptr;
  bool isCut = false;
  if (b && item.cut >= 0 && item.cut < b->Tagli.GetSize()) {
    const CTaglio& t = *b->Tagli.GetAt(item.cut);
    values_[0] = t.LimitedKerf(0);
    values_[1] = t.LimitedKerf(1);
    maxKerf_->setText(ToQ(foam_wizard::CutMaxKerfText(t)));
    isCut = true;
  } else if (b) {
    values_[0] = b->KerfMM[0];
    values_[1] = b->KerfMM[1];
    values_[2] = b->Speed1MM_Sec;
    values_[3] = b->Speed2MM_Sec;
    values_[4] = b->SpeedFastMM_Sec;
    maxKerf_->clear();
  }
  ShowEdits();
  entryExit_->setEnabled(isCut);
  BuildPreview(true);
}

void CFoamCuttingWizardPage2::ShowEdits() {
  kerf_[0]->SetValue(values_[0]);
  kerf_[1]->SetValue(values_[1]);
  for (int i = 0; i < 3; ++i) speeds_[i]->SetValue(g_pUnits()->SpeedToDisplay(values_[2 + i]), 2);
}

void CFoamCuttingWizardPage2::ReadEdits() {
  foam_wizard::SpeedKerfValues v;
  v.kerfRoot = kerf_[0]->GetValue();
  v.kerfTip = kerf_[1]->GetValue();
  v.cutting = g_pUnits()->SpeedFromDisplay(speeds_[0]->GetValue());
  v.returning = g_pUnits()->SpeedFromDisplay(speeds_[1]->GetValue());
  v.outFoam = g_pUnits()->SpeedFromDisplay(speeds_[2]->GetValue());
  v = foam_wizard::AcceptSpeedKerf(v);
  const double read[5] = {v.kerfRoot, v.kerfTip, v.cutting, v.returning, v.outFoam};
  std::copy(read, read + 5, values_);
}

void CFoamCuttingWizardPage2::AfterChange() {
  RewriteLabels();
  BuildPreview(true);
}

void CFoamCuttingWizardPage2::OnBlockStrategy() {
  if (SelectedData() <= 0) return;
  const int block = foam_wizard::DecodeTreeItem(SelectedData()).block;
  CBlocchi& blocks = Project().BlocchiToCut;
  if (block < 0 || block >= blocks.GetSize()) return;
  CCuttingStrategy s = blocks.GetAt(block)->GetStrategy();
  if (!EditBlockCuttingStrategy(s, this)) return;
  platform::WaitCursor wait;
  foam_wizard::ApplyStrategyToBlock(Project(), block, s, brothers_->isChecked());
  AfterChange();
}

void CFoamCuttingWizardPage2::OnEntryExit() {
  if (SelectedData() <= 0) return;
  const auto item = foam_wizard::DecodeTreeItem(SelectedData());
  CBlocchi& blocks = Project().BlocchiToCut;
  if (item.cut < 0 || item.block >= blocks.GetSize() || item.cut >= blocks.GetAt(item.block)->Tagli.GetSize()) return;
  CModoInOutTaglio m = blocks.GetAt(item.block)->Tagli.GetAt(item.cut)->Modo;
  if (!EditEntryExitStrategy(m, this)) return;
  platform::WaitCursor wait;
  foam_wizard::ApplyEntryExitToCut(Project(), item.block, item.cut, m, same_->isChecked());
  AfterChange();
}

void CFoamCuttingWizardPage2::OnSmartKerf() {
  CDialSmartKerf dialog(this);
  dialog.Blocks = &Project().BlocchiToCut;
  dialog.Settings.MeanKerf = values_[0];
  dialog.Settings.CuttingSpeed = values_[2];
  dialog.Settings.ReturningSpeed = values_[3];
  dialog.Settings.SpeedReference = Project().FoamJob.GCodeStrategy.TipoCalcoloF;
  if (dialog.exec() != QDialog::Accepted) return;
  Project().FoamJob.GCodeStrategy.TipoCalcoloF = dialog.Settings.SpeedReference;
  platform::WaitCursor wait;
  foam_wizard::RecomputeKerfAndPaths(Project());
  AfterChange();
}

void CFoamCuttingWizardPage2::On3DPreview() {
  if (SelectedData() <= 0) return;
  const int block = foam_wizard::DecodeTreeItem(SelectedData()).block;
  CBlocchi& blocks = Project().BlocchiToCut;
  if (block < 0 || block >= blocks.GetSize()) return;
  const CBlocco& b = *blocks.GetAt(block);
  CRectD r = b.CarriagePath[0].GetBounds();
  const CRectD r1 = b.CarriagePath[1].GetBounds();
  r.SetUnion(r.left, r.top, r.right, r.bottom, r1.left, r1.top, r1.right, r1.bottom);
  CBox3D box;
  box.SetUnion(b.XYZPath[0].GetBounds(), b.XYZPath[1].GetBounds());
  GCodePreview preview;
  preview.sizesMM = {r.right - r.left, r.top - r.bottom + 2.0, box.SizeX()};
  for (int s = 0; s < 2; ++s) {
    CPointArray& list = preview.carriage[static_cast<size_t>(s)];
    if (!b.ShapingCarriagePath[0].IsEmpty()) list.Copy(b.ShapingCarriagePath[static_cast<size_t>(s)]);
    list.Copy(b.CarriagePath[static_cast<size_t>(s)], true);
    for (int i = 0; i < list.GetSize(); ++i) list[i].y -= r.bottom;
  }
  SimulatePreview(FoamJobOf(Project()), preview);
}

namespace {

// The gap between the two faces of a page-2 preview besides the block's clearances.
constexpr double kFacePreviewSpacingMM = 10.0;
// A real-path preview keeps this share of each face's height between them.
constexpr double kRealPathGapShare = 5.0 / 9.0;

// The points turned by pi about the centre: an inverted block's face.
CPointArray TurnedHalfRound(const CPointArray& points, const CPoint2D& centre) {
  CPointArray out;
  for (int i = 0; i < points.GetSize(); ++i) out.AddPoint(2 * centre.x - points[i].x, 2 * centre.y - points[i].y);
  return out;
}

void MoveEntitiesFrom(CQvxCurves& all, int first, double dx, double dy) {
  for (int i = first; i < all.GetCount(); ++i) drawing::TranslateEntity(*all.GetAt(i), dx, dy);
}

}  // namespace

void CFoamCuttingWizardPage2::BuildPreview(bool fit) {
  ClearOwnDrawing();
  const int data = SelectedData();
  const auto item = foam_wizard::DecodeTreeItem(data);
  CBlocchi& blocks = Project().BlocchiToCut;
  if (data > 0 && item.block >= 0 && item.block < blocks.GetSize()) {
    const CBlocco& b = *blocks.GetAt(item.block);
    CCadDrawing& d = OwnDrawing();
    CQvxCurves& all = Entities(d);
    const bool real = previewType_->currentIndex() == 1;
    const auto& drawers = wing_editors::SharedPreviewLayerDrawers();
    const auto unavailable = [&] {
      if (drawers.ribUnavailable) drawers.ribUnavailable(d);
    };
    double offsets[2] = {0.0, 0.0};
    const CCentina* stations[2] = {b.GetSection(0), b.GetSection(1)};
    const double carriageLeft = std::min(b.CarriagePath[0].GetBounds().left, b.CarriagePath[1].GetBounds().left);
    for (int s = 0; s < 2; ++s) {
      const size_t side = static_cast<size_t>(s);
      const int first = all.GetCount();
      double dx = 0.0, dy = 0.0;
      if (real) {
        const CRectD e = b.CarriagePath[side].GetBounds();
        if (b.CarriagePath[side].GetSize() >= 2) {
          const double centre = (e.top + e.bottom) / 2;
          AddPath(d, b.CarriagePath[side], 5, -carriageLeft, -centre);
          AddPath(d, b.ShapingCarriagePath[side], 5, -carriageLeft, -centre);
        } else {
          unavailable();
        }
        const double height = std::fabs(e.top - e.bottom);
        dy = s == 0 ? kRealPathGapShare * height + b.Strategy.LowerSpaceMM + kFacePreviewSpacingMM
                    : -kRealPathGapShare * height;
      } else {
        const CCentina* station = stations[s];
        const bool turned = b.TOP_DOWN != 0;
        // The root station's bay towards the next station, the tip's towards the previous.
        const CQvxCurves* rib = station ? wing_editors::BayRibRegions(station->Section, s == 0 ? 1 : 0) : nullptr;
        if (!rib) {
          unavailable();
        } else {
          for (int k = 0; k < rib->GetCount(); ++k) {
            const int at = all.AddCopy(*rib->GetAt(k), nullptr, 0);
            if (CQvxCurve* e = at >= 0 ? all.GetAt(at) : nullptr; e && turned)
              drawing::RotateEntity(*e, b.FlipCentre[side], std::numbers::pi);
          }
        }
        AddPath(d, b.ShapingCutPath[side], 5);
        AddPath(d, b.XYPath[side], 5);
        const auto red = [&](const CPointArray& points) {
          AddPath(d, turned ? TurnedHalfRound(points, b.FlipCentre[side]) : points, 1, 0, 0, 2);
        };
        if (item.external) {
          red(b.KerfUpperPoints[side]);
          red(b.KerfLowerPoints[side]);
        } else if (item.cut >= 0 && item.cut < b.Tagli.GetSize()) {
          red(b.Tagli.GetAt(item.cut)->KerfPoints[side]);
        }
        const CRectD rootBox = stations[0] ? stations[0]->Section.Outline.GetExtents() : CRectD{};
        if (s == 0) {
          dy = 1.5 * std::fabs(rootBox.top - rootBox.bottom) + b.Strategy.UpperSpaceMM + b.Strategy.LowerSpaceMM +
               kFacePreviewSpacingMM;
        } else if (stations[0] && stations[1]) {
          dx = rootBox.left - stations[1]->Section.Outline.GetExtents().left;
        }
      }
      MoveEntitiesFrom(all, first, dx, dy);
      offsets[s] = dy;
    }
    // Seen from the side the wire enters: the home side on the left.
    if (!real && b.Strategy.TipoCutDir == b.TOP_DOWN) all.MirrorAll(CPoint2D(0, 10), CPoint2D(0, -10));
    if (all.GetCount() > 0) {
      const CRectD e = d.GetExtents();
      all.MoveAll(-e.left, 0);
    }
    if (drawers.rootTipLabel)
      for (int s = 0; s < 2; ++s) {
        const int first = all.GetCount();
        drawers.rootTipLabel(d, s == 1);
        MoveEntitiesFrom(all, first, 0.0, offsets[s]);
      }
    all.RecomputeExtents(false);
  }
  ShowDrawing(&OwnDrawing(), fit);
}

// ---- page 3 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage3::CFoamCuttingWizardPage3(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage3", QStringLiteral("3) Set cutting order and Foam Block size"), parent) {
  controls::SetControlId(this, 115);
}

void CFoamCuttingWizardPage3::OnInitDialog() {
  Trace("OnInitDialog");
  list_ = ListView(this, 1188, {Text(tid::kColumnName), Text(tid::kBlockSizeColumn)}, {100, 170});
  lower_[0] = new CEditDoubleUM(this, 1928);
  lower_[1] = new CEditDoubleUM(this, 1927);
  for (auto* e : lower_) e->setReadOnly(true);
  up_ = Button(this, 1837, tr("Move Up the selected Block in the cutting list"));
  down_ = Button(this, 1838, tr("Move Down the selected Block in the cutting list"));
  const int sizeIds[3] = {1839, 1841, 1843};
  for (int i = 0; i < 3; ++i) {
    size_[i] = new CEditDoubleUMPos(this, sizeIds[i]);
    minimum_[i] = controls::WithControlId(new QLabel(this), 1840 + 2 * i);
  }
  controls::ApplyFieldRanges(*this, foam_wizard::FoamSizeRanges());
  auto* applyMin = Button(this, 1845, tr("Apply Min size"));
  auto* applySpecified = Button(this, 1846, tr("Apply specified values"));
  ignoreMinZ_ = controls::WithControlId(new QCheckBox(tr("Ignore min. Height (see Help)"), this), 1730);
  auto* placement =
      Button(this, 1823, tr("Go to 'Block placement in the Foam Block material'\n dialog for the selected Block"));
  auto* jobStrategy = Button(this, 1824, tr("Got to customize the cutting strategy and settings\n of the full Job"));
  auto* preview3d = Button(this, 1020, tr("3D Preview of all the Blocks"));
  auto* preview3dSides = Button(this, 1021, tr("3D Preview of the Side Shaping of the Foam "));
  previewType_ = controls::WithControlId(new QComboBox(this), 1226);
  controls::FillOptionCombo(this, 1226, tid::kCutViewOptions, 4);

  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    UpdateButtons();
    BuildPreview(true);
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &CFoamCuttingWizardPage3::OnPlacement);
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(+1); });
  connect(applyMin, &QPushButton::clicked, this, [this] {
    const CFoamJob& j = Project().FoamJob;
    size_[0]->SetValue(j.NeededLengthMM);
    size_[1]->SetValue(j.NeededWidthMM);
    size_[2]->SetValue(j.NeededHeightMM);
    ApplySpecified();
  });
  connect(applySpecified, &QPushButton::clicked, this, &CFoamCuttingWizardPage3::ApplySpecified);
  connect(placement, &QPushButton::clicked, this, &CFoamCuttingWizardPage3::OnPlacement);
  connect(jobStrategy, &QPushButton::clicked, this, &CFoamCuttingWizardPage3::OnJobStrategy);
  connect(preview3d, &QPushButton::clicked, this, [this] { On3DPreview(false); });
  connect(preview3dSides, &QPushButton::clicked, this, [this] { On3DPreview(true); });
  connect(previewType_, &QComboBox::activated, this, [this] {
    BuildPreview(true);
    list_->setFocus();
  });

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Cutting ordered list of the Blocks:"), this), 0, 0);
  grid->addWidget(list_, 1, 0, 6, 1);
  grid->addWidget(up_, 1, 1);
  grid->addWidget(down_, 2, 1);
  grid->addWidget(new QLabel(tr("Left side Lower space of sel. Block:"), this), 3, 1);
  grid->addWidget(lower_[0], 3, 2);
  grid->addWidget(new QLabel(tr("Right side Lower space of sel. Block:"), this), 4, 1);
  grid->addWidget(lower_[1], 4, 2);
  const char* sizeLabels[3] = {"Length (L):", "Width (W):", "Height (H):"};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(tr(sizeLabels[i]), this), i, 3);
    grid->addWidget(size_[i], i, 4);
    grid->addWidget(minimum_[i], i, 5);
  }
  grid->addWidget(applyMin, 3, 3);
  grid->addWidget(applySpecified, 3, 4);
  grid->addWidget(ignoreMinZ_, 4, 3, 1, 2);
  grid->addWidget(placement, 5, 1, 1, 2);
  grid->addWidget(jobStrategy, 5, 3, 1, 2);
  grid->addWidget(preview3d, 6, 1);
  grid->addWidget(preview3dSides, 6, 2);
  grid->addWidget(new QLabel(tr("Select the 2D Preview displayed in the below picture:"), this), 6, 3);
  grid->addWidget(previewType_, 6, 4, 1, 2);
  grid->addWidget(Placeholder(), 7, 0, 1, 6);
  grid->setRowStretch(7, 1);
  UpdateButtons();
}

void CFoamCuttingWizardPage3::OnSetActive() {
  Trace("OnSetActive");
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  if (Sheet()->NavigationDirection == 1) foam_wizard::ComputeMainJobOnEntry(Project());
  FillList();
  ShowSizes();
  FinishActivation();
}

int CFoamCuttingWizardPage3::SelectedRow() const { return CurrentRow(list_); }

void CFoamCuttingWizardPage3::FillList() {
  CProgetto& p = Project();
  const int keep = SelectedRow();
  {
    const QSignalBlocker block(list_);
    list_->clear();
    const auto& order = p.FoamJob.IndiciBlocchiToCut;
    for (size_t i = 0; i < order.size(); ++i) {
      const CBlocco* b = BlockInCuttingOrder(p, static_cast<int>(i));
      if (!b) continue;
      auto* item = new QTreeWidgetItem(
          {ToQ(b->GetDisplayName(static_cast<int>(i))), ToQ(foam_wizard::CuttingListSizeText(*b))});
      item->setData(0, Qt::UserRole, order[i]);
      list_->addTopLevelItem(item);
    }
    SelectRow(list_, std::max(keep, 0));
  }
  UpdateButtons();
  BuildPreview(true);
}

void CFoamCuttingWizardPage3::ShowSizes() {
  const CProgetto& p = Project();
  const CFoamJob& j = p.FoamJob;
  const double minimum[3] = {j.NeededLengthMM, j.NeededWidthMM, j.NeededHeightMM};
  const double value[3] = {p.FoamValues.FoamSizeXMM, p.FoamValues.FoamSizeYMM, p.FoamValues.FoamSizeZMM};
  for (int i = 0; i < 3; ++i) {
    minimum_[i]->setText(Unit() + QStringLiteral(" - min: ") +
                         ToQ(g_pUnits()->FormatLengthWithUnit(minimum[i], 2, 3)));
    size_[i]->SetValue(value[i]);
  }
  ignoreMinZ_->setChecked(p.FoamValues.IGNORE_MIN_Z != 0);
}

void CFoamCuttingWizardPage3::UpdateButtons() {
  const int row = SelectedRow();
  up_->setEnabled(row > 0);
  down_->setEnabled(row < list_->topLevelItemCount() - 1);
}

void CFoamCuttingWizardPage3::Move(int step) {
  const int row = SelectedRow();
  platform::WaitCursor wait;
  if (!foam_wizard::MoveInCuttingOrder(Project(), row, step) && (row < 0 || row + step < 0 ||
                                                                 row + step >= list_->topLevelItemCount()))
    return;
  FillList();
  SelectRow(list_, row + step);
  UpdateButtons();
}

void CFoamCuttingWizardPage3::ApplySpecified() {
  platform::WaitCursor wait;
  foam_wizard::ApplyFoamSize(Project(), size_[0]->GetValue(), size_[1]->GetValue(), size_[2]->GetValue(),
                             ignoreMinZ_->isChecked());
  FillList();
  ShowSizes();
}

void CFoamCuttingWizardPage3::OnPlacement() {
  const int row = SelectedRow();
  if (row < 0) return;
  ApplySpecified();
  CBlocco* b = BlockInCuttingOrder(Project(), row);
  if (!b) return;
  CDialBlockPlacement dialog(this);
  dialog.Strategy = b->GetStrategy();
  dialog.BlockHeightMM = foam_wizard::PlacedBlockHeight(*b);
  dialog.HeightButtonEnabled = Project().FoamJob.NeededHeightMM - 0.1 >= Project().FoamValues.FoamSizeZMM ? 0 : 1;
  if (dialog.exec() != QDialog::Accepted) return;
  b->Strategy.CopyFrom(dialog.Strategy);
  platform::WaitCursor wait;
  ComputeCuttingPaths(Project());
  ComputeMainJob(Project());
  ApplySpecified();
}

void CFoamCuttingWizardPage3::OnJobStrategy() {
  CDialCuttingStrategyJob dialog(Project(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  platform::WaitCursor wait;
  ComputeCuttingPaths(Project());
  ComputeMainJob(Project());
  BuildPreview(true);
}

void CFoamCuttingWizardPage3::On3DPreview(bool sides) {
  CProgetto& p = Project();
  const CProjectFoamValues& f = p.FoamValues;
  GCodePreview preview;
  preview.sizesMM = sides ? std::array<double, 3>{f.FoamSizeXMM, f.FoamSizeZMM, f.FoamSizeYMM}
                          : std::array<double, 3>{f.FoamSizeYMM, f.FoamSizeZMM, f.FoamSizeXMM};
  const CShapingPath& shaping = sides ? p.FoamJob.SideShaping : p.FoamJob.LeTeShaping;
  for (int s = 0; s < 2; ++s) preview.carriage[static_cast<size_t>(s)].Copy(shaping.face[static_cast<size_t>(s)]);
  if (!sides)
    for (size_t i = 0; i < p.FoamJob.IndiciBlocchiToCut.size(); ++i)
      if (const CBlocco* b = BlockInCuttingOrder(p, static_cast<int>(i)))
        for (int s = 0; s < 2; ++s)
          preview.carriage[static_cast<size_t>(s)].Copy(b->PlacedCarriagePath[static_cast<size_t>(s)], true);
  SimulatePreview(FoamJobOf(p), preview);
}

void CFoamCuttingWizardPage3::BuildPreview(bool fit) {
  platform::WaitCursor wait;
  ClearOwnDrawing();
  CProgetto& p = Project();
  const CProjectFoamValues& f = p.FoamValues;
  CCadDrawing& d = OwnDrawing();
  const int type = std::max(0, previewType_->currentIndex());
  const int selected = SelectedRow();
  const int n = static_cast<int>(p.FoamJob.IndiciBlocchiToCut.size());
  if (type <= 1) {
    AddRectangle(d, 0, 0, f.FoamSizeYMM, f.FoamSizeZMM, 5);
    AddPath(d, p.FoamJob.LeTeShaping.face[static_cast<size_t>(type)], 1);
    for (int i = 0; i < n; ++i)
      if (const CBlocco* b = BlockInCuttingOrder(p, i))
        AddPath(d, b->PlacedCarriagePath[static_cast<size_t>(type)], i == selected ? 1 : 5, 0, 0, i == selected ? 2 : 0);
  } else {
    const bool top = type == 2;
    AddRectangle(d, 0, 0, f.FoamSizeXMM, top ? f.FoamSizeYMM : f.FoamSizeZMM, 5);
    for (int i = 0; i < n; ++i) {
      const CBlocco* b = BlockInCuttingOrder(p, i);
      if (!b) continue;
      const int colour = i == selected ? 1 : 5, width = i == selected ? 2 : 0;
      CPointArray views[2], approach[2];
      for (int s = 0; s < 2; ++s) {
        const CPathPointArray& path = b->PlacedXYZPath[static_cast<size_t>(s)];
        for (int k = 0; k < path.GetSize(); ++k) {
          const CPoint2D at(path[k].x, top ? path[k].y : path[k].z);
          if (path[k].kind == path_flag::kSurface) views[s].AddPoint(at.x, at.y);
          if (path[k].kind & path_flag::kUpperLine) approach[s].AddPoint(at.x, at.y);
        }
        AddPath(d, views[s], colour, 0, 0, width);
      }
      // The two faces joined at their lowest and at their highest points.
      AddJoiningLines(d, views[0], views[1], colour, width);
      // From the rear, the wire's approach above the block: its lower-left corners joined.
      if (!top && !approach[0].IsEmpty() && !approach[1].IsEmpty()) {
        const CRectD a = approach[0].GetBounds(), c = approach[1].GetBounds();
        if (a.bottom > 0.0 && c.bottom > 0.0) {
          CPointArray join;
          join.AddPoint(a.left, a.bottom);
          join.AddPoint(c.left, c.bottom);
          AddPath(d, join, colour, 0, 0, width);
        }
      }
    }
  }
  if (selected >= 0) {
    const auto below = foam_wizard::LowerSpaceBelow(p, selected);
    lower_[0]->SetValue(below[0]);
    lower_[1]->SetValue(below[1]);
  }
  ShowDrawing(&d, fit);
}

// ---- pages 4 and 5 ------------------------------------------------------------------------------------

CFoamCuttingWizardPlacementPage::CFoamCuttingWizardPlacementPage(int job, QWidget* parent)
    : CFoamWizardPage(job == 0 ? "CFoamCuttingWizardPage4" : "CFoamCuttingWizardPage5",
                      job == 0 ? QStringLiteral("4) Main Blocks cutting: Foam block placement and setting (the main "
                                                "cutting job to cut the final wing blocks)")
                               : QStringLiteral("5) Sides Shaping cutting: Foam block placement and setting (an "
                                                "optional cutting job to shape the Foam block before cutting the "
                                                "wing blocks)"),
                      parent),
      job_(job) {
  controls::SetControlId(this, job == 0 ? 116 : 599);
}

void CFoamCuttingWizardPlacementPage::OnInitDialog() {
  Trace("OnInitDialog");
  const int machineIds[3] = {1011, 1052, 1053};
  for (int i = 0; i < 3; ++i) machine_[i] = controls::WithControlId(new QLabel(this), machineIds[i]);
  auto* modify = Button(this, 1780, tr("Modify these settings"));
  edits_[0] = new CEditDoubleUMPos(this, 1660);
  edits_[1] = new CEditDoubleUMPos(this, 1661);
  edits_[2] = new CEditDoubleUMPos(this, 1662);
  edits_[3] = new CEditDoubleUM(this, 1663);
  controls::ApplyFieldRanges(*this, foam_wizard::PlacementRanges());
  auto* centre = Button(this, 1911, tr("Center"));
  auto* optimise = Button(this, 1244, tr("Optimize X and Y placement"));
  auto* views = new QButtonGroup(this);
  views_[0] = controls::WithControlId(new QRadioButton(tr("Top View of foam block placement"), this), 1226);
  views_[1] = controls::WithControlId(new QRadioButton(tr("Side View of foam block placement"), this), 1227);
  views->addButton(views_[0], 0);
  views->addButton(views_[1], 1);
  views_[0]->setChecked(true);
  block_ = controls::WithControlId(new QComboBox(this), 1848);
  const char* showCaptions[4] = {"Show Left side", "Show Right side", "Show real Left carriage Paths",
                                 "Show real Right carriage Paths"};
  for (int i = 0; i < 4; ++i) show_[i] = controls::WithControlId(new QCheckBox(tr(showCaptions[i]), this), 1240 + i);
  show_[0]->setChecked(true);
  auto* apply = Button(this, 1234, tr("Apply and Update Preview"));
  auto* test = Button(this, 1221, tr("Apply and Test Path limits"));
  auto* simulate = Button(this, 1245, tr("Start 3D cutting simulation"));

  connect(modify, &QPushButton::clicked, this, &CFoamCuttingWizardPlacementPage::OnModifyMachine);
  connect(edits_[0], &QLineEdit::textEdited, this, [this] { OnGapEdited(true); });
  connect(edits_[1], &QLineEdit::textEdited, this, [this] { OnGapEdited(false); });
  connect(centre, &QPushButton::clicked, this, [this] {
    ReadEdits();
    foam_wizard::CentrePlacement(foam_wizard::PlacementOf(Project(), job_));
    FillEdits();
    ApplyAndPreview();
  });
  connect(optimise, &QPushButton::clicked, this, [this] {
    ReadEdits();
    foam_wizard::OptimisePlacement(Project(), job_);
    FillEdits();
    ApplyAndPreview();
  });
  connect(views, &QButtonGroup::idClicked, this, [this] {
    UpdateChecks();
    BuildPreview(true);
  });
  for (auto* c : show_) connect(c, &QCheckBox::clicked, this, [this] { BuildPreview(true); });
  connect(block_, &QComboBox::activated, this, [this] { BuildPreview(true); });
  connect(apply, &QPushButton::clicked, this, &CFoamCuttingWizardPlacementPage::ApplyAndPreview);
  connect(test, &QPushButton::clicked, this, &CFoamCuttingWizardPlacementPage::OnTestLimits);
  connect(simulate, &QPushButton::clicked, this, [this] { SimulateJob(FoamJobOf(Project()), job_); });

  auto* grid = new QGridLayout(this);
  const char* machineLabels[3] = {"Right/Left carriages distance :", "Max Horizontal carriage run :",
                                  "Max Vertical carriage run :"};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(tr(machineLabels[i]), this), i, 0);
    grid->addWidget(machine_[i], i, 1);
  }
  grid->addWidget(modify, 3, 0);
  if (job_ == 1) grid->addWidget(new QLabel(tr("Note: can be different from the previous page!"), this), 3, 1);
  const char* editLabels[4] = {"Left :", "Right :", "Offset X :", "Offset Y : "};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(tr(editLabels[i]), this), i, 2);
    grid->addWidget(edits_[i], i, 3);
    grid->addWidget(controls::WithControlId(new QLabel(Unit(), this), 1302 + i), i, 4);
  }
  grid->addWidget(centre, 0, 5);
  grid->addWidget(optimise, 2, 5);
  grid->addWidget(views_[0], 4, 0);
  grid->addWidget(views_[1], 4, 1);
  grid->addWidget(block_, 4, 2, 1, 2);
  for (int i = 0; i < 4; ++i) grid->addWidget(show_[i], 5, i);
  grid->addWidget(apply, 6, 0);
  grid->addWidget(test, 6, 1);
  grid->addWidget(simulate, 6, 2);
  grid->addWidget(Placeholder(), 7, 0, 1, 6);
  grid->setRowStretch(7, 1);

  if (foam_wizard::InitialisePlacement(Project(), job_))
    platform::ShowInfo(platform::LoadText(tid::kCarriageDistanceEnlarged));
  FillEdits();
  UpdateChecks();
  reactions_ = 1;
}

void CFoamCuttingWizardPlacementPage::OnSetActive() {
  Trace("OnSetActive");
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  if (Sheet()->NavigationDirection == 1) {
    foam_wizard::PlaceJob(Project(), job_);
    ShowMachine();
    block_->clear();
    CProgetto& p = Project();
    for (size_t i = 0; i < p.FoamJob.IndiciBlocchiToCut.size(); ++i)
      if (const CBlocco* b = BlockInCuttingOrder(p, static_cast<int>(i)))
        block_->addItem(ToQ(b->GetDisplayName(static_cast<int>(i))));
    block_->setCurrentIndex(0);
    BuildPreview(true);
  }
  ShowMachine();
  FinishActivation();
}

void CFoamCuttingWizardPlacementPage::FillEdits() {
  const int keep = reactions_;
  reactions_ = 0;
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  edits_[0]->SetValue(*p.dLeft);
  edits_[1]->SetValue(*p.dRight);
  edits_[2]->SetValue(*p.ox);
  edits_[3]->SetValue(*p.oy);
  reactions_ = keep;
}

void CFoamCuttingWizardPlacementPage::ReadEdits() {
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  *p.dLeft = edits_[0]->GetValue();
  *p.dRight = edits_[1]->GetValue();
  *p.ox = edits_[2]->GetValue();
  *p.oy = edits_[3]->GetValue();
  if (job_ == 0) {
    CSettingsFile file;
    file.WriteDouble("FoamSettings", "OXMM", *p.ox);
    file.WriteDouble("FoamSettings", "OYMM", *p.oy);
  }
}

void CFoamCuttingWizardPlacementPage::ShowMachine() {
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  const double values[3] = {*p.L, *p.maxX, *p.maxY};
  for (int i = 0; i < 3; ++i)
    machine_[i]->setText(QString::asprintf("%.3f %s", g_pUnits()->LengthToDisplay(values[i]),
                                           g_pUnits()->LengthUnitAbbrev().c_str()));
}

void CFoamCuttingWizardPlacementPage::UpdateChecks() {
  for (auto* c : show_) c->setEnabled(views_[1]->isChecked());
}

void CFoamCuttingWizardPlacementPage::OnGapEdited(bool left) {
  if (!reactions_) return;
  reactions_ = 0;
  const auto p = foam_wizard::PlacementOf(Project(), job_);
  const double before = left ? *p.dLeft : *p.dRight;
  const double typed = edits_[left ? 0 : 1]->GetValue();
  if (std::abs(typed - before) > 1e-7) {
    foam_wizard::TypeGap(p, left, typed);
    edits_[left ? 1 : 0]->SetValue(left ? *p.dRight : *p.dLeft);
    if (std::abs((left ? *p.dLeft : *p.dRight) - typed) > 1e-7) edits_[left ? 0 : 1]->SetValue(left ? *p.dLeft : *p.dRight);
  }
  reactions_ = 1;
}

void CFoamCuttingWizardPlacementPage::ApplyAndPreview() {
  platform::WaitCursor wait;
  ReadEdits();
  foam_wizard::PlaceJob(Project(), job_);
  BuildPreview(true);
  FillEdits();
}

void CFoamCuttingWizardPlacementPage::OnModifyMachine() {
  CProgetto& project = Project();
  const auto p = foam_wizard::PlacementOf(project, job_);
  if (job_ == 1) platform::ShowInfo(platform::LoadText(tid::kSidesShapingMachineNote));
  CDial3DPreviewSetting dialog(job_ == 1, this);
  dialog.Values.DistanzaCarrelliMM = *p.L;
  dialog.Values.MaxXCarrelloMM = *p.maxX;
  dialog.Values.MaxYCarrelloMM = *p.maxY;
  dialog.Values.MaterialThicknessMM = p.foamLength;
  dialog.LengthEditable = 0;
  dialog.MinCarriageDistance = p.foamLength;
  if (dialog.exec() != QDialog::Accepted) return;
  ReadEdits();
  foam_wizard::ApplyMachineDimensions(p, dialog.Values);
  ShowMachine();
  FillEdits();
  if (job_ == 0 &&
      platform::Ask(platform::LoadText(tid::kApplyToSidesShapingQuestion), platform::Buttons::YesNo,
                    platform::Answer::Yes) == platform::Answer::Yes)
    foam_wizard::CopyMachineToSidesJob(project);
  ApplyAndPreview();
}

void CFoamCuttingWizardPlacementPage::OnTestLimits() {
  ApplyAndPreview();
  std::vector<std::string> problems;
  const bool ok = foam_wizard::TestJobLimits(Project(), job_, problems);
  const std::string report = FormatLimitTestReport(problems);
  if (ok)
    platform::ShowInfo(report);
  else
    platform::ShowError(report);
}

WizardMove CFoamCuttingWizardPlacementPage::OnWizardNext() {
  Trace("OnWizardNext");
  ReadEdits();
  foam_wizard::PlaceJob(Project(), job_);
  std::vector<std::string> problems;
  if (!foam_wizard::TestJobLimits(Project(), job_, problems)) {
    platform::ShowError(FormatLimitTestReport(problems));
    if (platform::Ask(platform::LoadText(tid::kCorrectLimitsQuestion), platform::Buttons::YesNo,
                      platform::Answer::Yes) == platform::Answer::Yes)
      return WizardMove::Stay();
  }
  Sheet()->NavigationDirection = 1;
  return WizardMove::Default();
}

void CFoamCuttingWizardPlacementPage::BuildPreview(bool fit) {
  ClearOwnDrawing();
  CProgetto& project = Project();
  const CProjectFoamValues& f = project.FoamValues;
  const auto p = foam_wizard::PlacementOf(project, job_);
  CCadDrawing& d = OwnDrawing();
  const auto& extent = job_ == 0 ? project.FoamJob.MainJobExtent : project.FoamJob.SidesJobExtent;
  const double foamWidth = job_ == 0 ? f.FoamSizeYMM : f.FoamSizeXMM;
  if (views_[0]->isChecked()) {
    AddShadedRectangle(d, 0, 0, *p.L, *p.maxX, 254);
    AddShadedRectangle(d, *p.dLeft, *p.ox, p.foamLength, foamWidth, 51);
    CPointArray run;
    run.AddPoint(0, extent[0].left);
    run.AddPoint(0, extent[0].right);
    AddPath(d, run, 1);
    run.RemoveAll();
    run.AddPoint(*p.L, extent[1].left);
    run.AddPoint(*p.L, extent[1].right);
    AddPath(d, run, 1);
    if (const CBlocco* b = BlockInCuttingOrder(project, block_->currentIndex())) {
      CPointArray views[2];
      for (int s = 0; s < 2; ++s) {
        CPointArray& view = views[s];
        if (job_ == 0) {
          const CPathPointArray& path = b->MachineXYZPath[static_cast<size_t>(s)];
          for (int k = 0; k < path.GetSize(); ++k)
            if (path[k].kind == path_flag::kSurface) view.AddPoint(path[k].x + *p.dLeft, path[k].y);
        } else {
          // The foam lies turned for the sides job: the block's span runs
          // along the carriage run, a quarter turn counter-clockwise.
          const CPathPointArray& path = b->PlacedXYZPath[static_cast<size_t>(s)];
          for (int k = 0; k < path.GetSize(); ++k)
            if (path[k].kind == path_flag::kSurface)
              view.AddPoint(-path[k].y + f.FoamSizeYMM + *p.dLeft, path[k].x + *p.ox);
        }
        AddPath(d, view, 1);
      }
      AddJoiningLines(d, views[0], views[1], 1);
    }
  } else {
    CPointArray axis;
    axis.AddPoint(-10, 0);
    axis.AddPoint(foamWidth + *p.ox + 10, 0);
    AddPath(d, axis, 5);
    axis.RemoveAll();
    axis.AddPoint(0, -10);
    axis.AddPoint(0, f.FoamSizeZMM + *p.oy + 10);
    AddPath(d, axis, 5);
    if (*p.maxX > 1 && *p.maxY > 1) AddShadedRectangle(d, 0, 0, *p.maxX, *p.maxY, 254);
    if (foamWidth > 1 && f.FoamSizeZMM > 1) AddShadedRectangle(d, *p.ox, *p.oy, foamWidth, f.FoamSizeZMM, 51);
    if (job_ == 0) {
      for (size_t i = 0; i < project.FoamJob.IndiciBlocchiToCut.size(); ++i)
        if (const CBlocco* b = BlockInCuttingOrder(project, static_cast<int>(i))) {
          if (show_[0]->isChecked()) AddPath(d, b->FoamFacePath[0], 1);
          if (show_[2]->isChecked()) AddPath(d, b->MachinePath[0], 1);
          if (show_[1]->isChecked()) AddPath(d, b->FoamFacePath[1], 1);
          if (show_[3]->isChecked()) AddPath(d, b->MachinePath[1], 1);
        }
    } else {
      const CShapingPath& sp = project.FoamJob.SideShaping;
      if (show_[0]->isChecked()) AddPath(d, sp.face[0], 1);
      if (show_[2]->isChecked()) AddPath(d, sp.carriage[0], 1);
      if (show_[1]->isChecked()) AddPath(d, sp.face[1], 1);
      if (show_[3]->isChecked()) AddPath(d, sp.carriage[1], 1);
    }
  }
  ShowDrawing(&d, fit);
}

// ---- page 6 ------------------------------------------------------------------------------------------

CFoamCuttingWizardPage6::CFoamCuttingWizardPage6(QWidget* parent)
    : CFoamWizardPage("CFoamCuttingWizardPage6", QStringLiteral("6) Last page - Cutting file creation"), parent) {
  controls::SetControlId(this, 600);
}

CFoamCuttingWizardPage6::~CFoamCuttingWizardPage6() {
  if (IsInitialised()) foam_wizard::SaveControllerIndex(controller_->currentIndex());
}

int CFoamCuttingWizardPage6::Job() const { return CheckedId(jobs_); }
int CFoamCuttingWizardPage6::RenderMode() const { return CheckedId(render_); }

void CFoamCuttingWizardPage6::OnInitDialog() {
  Trace("OnInitDialog");
  auto* advanced = Button(this, 1259, tr("Advanced Path settings"));
  jobs_ = new QButtonGroup(this);
  auto* mainJob = controls::WithControlId(new QRadioButton(tr("Export Main Blocks cutting (the main cutting job to cut the final wing "
                                            "blocks)"),
                                         this),
                        1912);
  auto* sidesJob = controls::WithControlId(new QRadioButton(tr("Export Sides Shaping cutting  (an optional cutting job to shape the Foam "
                                             "block before cutting the wing blocks)"),
                                          this),
                         1913);
  jobs_->addButton(mainJob, 0);
  jobs_->addButton(sidesJob, 1);
  mainJob->setChecked(true);
  controller_ = controls::WithControlId(new QComboBox(this), 1916);
  for (int i = 0; i < foam_wizard::kControllerCount; ++i) controller_->addItem(foam_wizard::Controller(i).name);
  controller_->setCurrentIndex(foam_wizard::LoadControllerIndex());
  auto* run = Button(this, 1917, tr("Create the right Gcode and run the selected application"));
  auto* controllerFile = Button(this, 1918, tr("Create the right Gcode for the selected application"));
  auto* gcode = Button(this, 1246, tr("Create a 4 Axis GCode file for both carriages"));
  auto* strategy = Button(this, 1836, tr("Set GCode creation strategy"));
  auto* gmfc = Button(this, 1258, tr("Create a GMFC 4 Axis .cut file for both carriages"));
  QPushButton* sideButtons[6] = {Button(this, 1247, tr("Create a DXF file for Left carriage")),
                                 Button(this, 1248, tr("Create a DXF file for Right carriage")),
                                 Button(this, 1253, tr("Create a DAT file for Left carriage")),
                                 Button(this, 1254, tr("Create a DAT file for Right carriage")),
                                 Button(this, 1255, tr("Create a Hpgl/PLT file for Left carriage")),
                                 Button(this, 1256, tr("Create a Hpgl/PLT file for Right carriage"))};
  render_ = new QButtonGroup(this);
  const char* renderCaptions[4] = {"Render the full Path as a single Polyline", "Render the Path as multiple Polylines",
                                   "Render the Path using only Lines", "Render the Path using only Points"};
  QRadioButton* renders[4];
  for (int i = 0; i < 4; ++i) {
    renders[i] = controls::WithControlId(new QRadioButton(tr(renderCaptions[i]), this), 1249 + i);
    render_->addButton(renders[i], i);
  }
  renders[0]->setChecked(true);
  auto* simulate = Button(this, 1245, tr("Start 3D cutting simulation"));
  auto* report = Button(this, 1383, tr("View/Print block size and placement"));
  auto* save = Button(this, 2295, tr("Save as a cutting project"));

  connect(advanced, &QPushButton::clicked, this, [this] {
    CDialAdvancedPath dialog(Project().FoamJob.AdvancedPathSettings, this);
    if (dialog.exec() == QDialog::Accepted) Project().FoamJob.AdvancedPathSettings = dialog.Record();
  });
  connect(strategy, &QPushButton::clicked, this, [this] {
    CDialGCodeStrategy dialog(Project().FoamJob.GCodeStrategy, this);
    if (dialog.exec() == QDialog::Accepted) Project().FoamJob.GCodeStrategy = dialog.Record();
  });
  connect(run, &QPushButton::clicked, this, [this] {
    if (controller_->currentIndex() < 0) return;
    foam_wizard::RunController(Project(), controller_->currentIndex(), Job(), &StartDetached);
  });
  connect(controllerFile, &QPushButton::clicked, this, &CFoamCuttingWizardPage6::OnControllerFile);
  connect(gcode, &QPushButton::clicked, this,
          [this] { SaveGCodeFile(FoamJobOf(Project()), Job(), 0, GCodeFormatDialogEditor(this)); });
  connect(gmfc, &QPushButton::clicked, this,
          [this] { SaveGmfcCutFile(FoamJobOf(Project()), Job(), GmfcCutDialogEditor(this)); });
  for (int side = 0; side < 2; ++side) {
    connect(sideButtons[side], &QPushButton::clicked, this, [this, side] {
      SaveDxfFile(FoamJobOf(Project()), static_cast<DxfPathMode>(RenderMode()), side, Job());
    });
    connect(sideButtons[2 + side], &QPushButton::clicked, this,
            [this, side] { SaveDatFile(FoamJobOf(Project()), side, Job()); });
    connect(sideButtons[4 + side], &QPushButton::clicked, this,
            [this, side] { SaveHpglFile(FoamJobOf(Project()), side, Job()); });
  }
  connect(simulate, &QPushButton::clicked, this, [this] { SimulateJob(FoamJobOf(Project()), Job()); });
  connect(report, &QPushButton::clicked, this, [this] { ShowPlacementReport(Project(), Job()); });
  connect(save, &QPushButton::clicked, this, [this] { SaveFoamCuttingProjectAs(Project()); });

  auto* grid = new QGridLayout(this);
  grid->addWidget(advanced, 0, 0);
  grid->addWidget(mainJob, 1, 0, 1, 3);
  grid->addWidget(sidesJob, 2, 0, 1, 3);
  grid->addWidget(controller_, 3, 0);
  grid->addWidget(run, 3, 1);
  grid->addWidget(controllerFile, 3, 2);
  grid->addWidget(gcode, 4, 0);
  grid->addWidget(strategy, 4, 1);
  grid->addWidget(gmfc, 5, 0);
  grid->addWidget(new QLabel(tr("Note: Use then the GMFC \"Cut - Script execution\" menu to run the created .cut file"),
                             this),
                  5, 1, 1, 2);
  for (int i = 0; i < 6; ++i) grid->addWidget(sideButtons[i], 6 + i / 2, i % 2);
  for (int i = 0; i < 4; ++i) grid->addWidget(renders[i], 6 + i, 2);
  grid->addWidget(simulate, 10, 0);
  grid->addWidget(report, 10, 1);
  grid->addWidget(save, 11, 0);
  grid->setRowStretch(12, 1);
  Placeholder()->hide();
}

void CFoamCuttingWizardPage6::OnSetActive() {
  Trace("OnSetActive");
  Sheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardFinish);
  FinishActivation();
}

void CFoamCuttingWizardPage6::OnControllerFile() {
  const int c = controller_->currentIndex();
  if (c < 0) return;
  // One remembered file for the companion editions, another for the third program.
  static std::string remembered[2];
  const int which = foam_wizard::Controller(c).cncUsbWriter ? 1 : 0;
  const std::string kind = which == 1 ? "controller1" : "controller0";
  std::string& last = remembered[which];
  if (last.empty()) {
    const std::string folder = platform::LastFolderFor(kind);
    last = platform::paths::Join(folder.empty() ? CCadDrawing::GetDocumentsFolder() : folder, "Untitled.nc");
  }
  platform::FileRequest request;
  request.fileName = last;
  request.filters = {{platform::LoadText(tid::kGCodeFileFilter), {"*.nc"}}, {"All files", {"*.*"}}};
  const auto chosen = platform::UI().ChooseFileToSave(request);
  if (!chosen) return;
  last = *chosen;
  platform::RememberFolderOf(kind, *chosen);
  foam_wizard::WriteControllerFileTo(Project(), c, Job(), *chosen);
}
