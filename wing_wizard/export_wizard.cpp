/*
 * Runs the draw-export wizard as a modal sheet of three pages that share one ExportChoices, kept
 * in the sheet's model. The first page picks the items, the second the drawing size and layout
 * options, and the third builds the drawings and previews them. Pages copy choices into their
 * controls and back when the user moves on, so a later page works from what an earlier one stored.
 * The shared navigationDirection tells the second page whether it was reached forwards or by Back.
 * On Finish the drawings are handed to the application as new documents.
 */
#include "wing_wizard/export_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/paper_formats.h"
#include "app/print_layout_sheet.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "drawing/cad_drawing.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "styles/ui/managers/text_style_dialog.h"
#include "project/progetto.h"
#include "wing/wing_panel.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_wizard/ui/export_wizard.h"

using controls::SetControlId;
using platform::qt::ToQ;
using wing_wizard::ExportChoices;

namespace {

constexpr int kPlaceholderId = 1010;

// Makes a checkbox with a loaded caption and a control id. The ids need to differ only within one
// page: 1162 and 1163, for example, appear on both the first and the second page.
QCheckBox* Check(QWidget* parent, int id, int text) {
  auto* b = new QCheckBox(ToQ(platform::LoadText(text)), parent);
  SetControlId(b, id);
  return b;
}

}  // namespace

// ---- sheet ------------------------------------------------------------------

CExportWizardSheet::CExportWizardSheet(CProgetto& p, QWidget* parent)
    : CWizardSheet(ToQ(platform::LoadText(platform::text_id::kExportWizardCaption)), parent), model(&p) {
  project = &p;
  setSizeGripEnabled(true);
  // The order of these calls is the order of the wizard's steps. Each page keeps a reference to
  // this sheet and reaches the choices and the model through it.
  AddPage(new CExportWizardPage1(*this));
  AddPage(new CExportWizardPage2(*this));
  AddPage(new CExportWizardPage3(*this));
}

CExportWizardSheet::~CExportWizardSheet() = default;

// Opens one document per built drawing and returns how many were opened. Without an application
// object nothing is opened and the answer is 0; a drawing without a collection is skipped and not
// counted.
int CExportWizardSheet::OpenDrawings() {
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  if (!app) return 0;
  int opened = 0;
  for (int i = 0; i < model.GetCount(); ++i) {
    CCadDrawing& d = *model.GetAt(i);
    CQvxCurves* entities = d.GetCollection();
    if (!entities) continue;
    // The extents are brought up to date before the entities are handed over.
    entities->RecomputeExtents(false);
    // Stays empty unless the drawing has a background path, so a placement is passed only along
    // with a background.
    std::optional<CRectD> placement;
    if (!d.background.path.empty()) placement = d.background.placement;
    // The new document takes a copy; the sheet's records go with the sheet.
    if (app->NewCadDocumentWithData(model.DrawingTitle(i), entities, d.background.path, placement)) ++opened;
  }
  return opened;
}

// ---- page 1: the items ----------------------------------------------------------

CExportWizardPage1::CExportWizardPage1(CExportWizardSheet& sheet)
    : CWizardPage(ToQ(platform::LoadText(platform::text_id::kExportItemsPageTitle))), sheet_(sheet) {
  SetControlId(this, 108);
}

void CExportWizardPage1::OnInitDialog() {
  LogTrace("CExportWizardPage1::OnInitDialog()");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(ToQ(platform::LoadText(platform::text_id::kExportItemsGroup)), this);
  auto* inner = new QVBoxLayout(group);
  // Each row ties a control id and a caption to the choice it edits. ToControls and FromControls
  // loop over the pairs kept from here, so a new item needs only a new row.
  const struct {
    int id;
    int text;
    int ExportChoices::*member;
  } items[] = {
      {1155, platform::text_id::kExportPureRibs, &ExportChoices::DrawPureRibs},
      {1178, platform::text_id::kExportSheetings, &ExportChoices::DrawSheetings},
      {1161, platform::text_id::kExportNoseTemplates, &ExportChoices::DrawNoseTemplates},
      {1162, platform::text_id::kExportSpacedNoseTemplates, &ExportChoices::DrawSpacedNoseTemplates},
      {1163, platform::text_id::kExportShapedSpars, &ExportChoices::DrawShapedSpars},
      {1174, platform::text_id::kExportWingTip, &ExportChoices::DrawWingTip},
      {1170, platform::text_id::kExportWingPlanProjected, &ExportChoices::DrawWingPlanProjected},
      {1172, platform::text_id::kExportWingPlanReal, &ExportChoices::DrawWingPlanReal},
  };
  for (const auto& item : items) {
    QCheckBox* box = Check(group, item.id, item.text);
    inner->addWidget(box);
    checks_.push_back({box, item.member});
  }
  layout->addWidget(group);
  layout->addStretch(1);
  // The starting choices must be set before ToControls below, which shows them. They replace the
  // struct's own defaults: ribs and nose templates start on, and the wing tip follows the project.
  ExportChoices& c = sheet_.Choices();
  c.DrawPureRibs = 1;
  c.DrawNoseTemplates = 1;
  const CPannelli& panels = sheet_.model.project->Pannelli;
  // The size is tested first because back() on an empty list is undefined. Only the last panel is
  // looked at for a wing tip.
  const bool tip = panels.GetSize() > 0 && panels.items.back()->IS_WINGTIP;
  c.DrawWingTip = tip ? 1 : 0;
  // Without a tip panel the box is unchecked and disabled. FromControls still reads it, and since
  // the user can't tick it, DrawWingTip stays 0.
  for (auto& [box, member] : checks_)
    if (member == &ExportChoices::DrawWingTip) box->setEnabled(tip);
  ToControls();
}

void CExportWizardPage1::ToControls() {
  for (auto& [box, member] : checks_) box->setChecked(sheet_.Choices().*member != 0);
}

void CExportWizardPage1::FromControls() {
  for (auto& [box, member] : checks_) sheet_.Choices().*member = box->isChecked() ? 1 : 0;
}

// Shows the stored choices again on each activation, so the boxes match them after a return from
// the next page.
void CExportWizardPage1::OnSetActive() {
  LogTrace("CExportWizardPage1::OnSetActive()");
  GetParentSheet()->SetWizardButtons(controls::kWizardNext);
  ToControls();
}

controls::WizardMove CExportWizardPage1::OnWizardNext() {
  LogTrace("CExportWizardPage1::OnWizardNext()");
  FromControls();
  // Makes the second page measure the parts again, since the chosen items may have changed.
  sheet_.navigationDirection = 1;
  return controls::WizardMove::Default();
}

controls::WizardMove CExportWizardPage1::OnWizardBack() {
  LogTrace("CExportWizardPage1::OnWizardBack()");
  sheet_.navigationDirection = -1;
  return controls::WizardMove::Default();
}

// ---- page 2: size and options -----------------------------------------------------

CExportWizardPage2::CExportWizardPage2(CExportWizardSheet& sheet)
    : CWizardPage(ToQ(platform::LoadText(platform::text_id::kExportSizePageTitle))), sheet_(sheet) {
  SetControlId(this, 109);
}

// Builds the controls first and loads the stored options last, because ToControls and
// EnableControls use the widgets made here.
void CExportWizardPage2::OnInitDialog() {
  LogTrace("CExportWizardPage2::OnInitDialog()");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(ToQ(platform::LoadText(platform::text_id::kExportSizeGroup)), this);
  auto* grid = new QGridLayout(group);
  freeSize_ = new QRadioButton(ToQ(platform::LoadText(platform::text_id::kOneFreeSizeDrawing)), group);
  SetControlId(freeSize_, 1158);
  sheets_ = new QRadioButton(ToQ(platform::LoadText(platform::text_id::kDrawingsOfSize)), group);
  SetControlId(sheets_, 1159);
  formats_ = new QComboBox(group);
  SetControlId(formats_, 1160);
  grid->addWidget(freeSize_, 0, 0, 1, 3);
  grid->addWidget(sheets_, 1, 0);
  grid->addWidget(formats_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kMinSpaceBetweenElements)), group), 2, 0);
  spacing_ = new CEditDoubleUM(group, 1162);
  grid->addWidget(spacing_, 2, 1);
  unit_ = new QLabel(ToQ(g_pUnits()->LengthUnitAbbrev()), group);
  SetControlId(unit_, 1299);
  grid->addWidget(unit_, 2, 2);
  const struct {
    int id;
    int text;
    int ExportChoices::*member;
  } items[] = {
      {1163, platform::text_id::kApplyLabelEveryElement, &ExportChoices::DisegnaLabels},
      {1166, platform::text_id::kDrawRibsReferenceLines, &ExportChoices::DisegnaLineeRef},
      {1168, platform::text_id::kDrawBothWingPlans, &ExportChoices::DisegnaFullWingPlan},
      {1165, platform::text_id::kApplyInternalColor, &ExportChoices::ApplicaColoreFloodfill},
      {1167, platform::text_id::kDrawingForEveryItemType, &ExportChoices::NewDrawingForEveryItemType},
  };
  int row = 3;
  for (const auto& item : items) {
    QCheckBox* box = Check(group, item.id, item.text);
    checks_.push_back({box, item.member});
    // Kept apart from the list because EnableControls switches this box by itself.
    if (item.member == &ExportChoices::DisegnaLineeRef) referenceLines_ = box;
    // The label option spans two of the three columns, leaving the third for the text style
    // button; the other options span all three.
    grid->addWidget(box, row, 0, 1, item.id == 1163 ? 2 : 3);
    if (item.id == 1163) {
      auto* style = new QPushButton(ToQ(platform::LoadText(platform::text_id::kSetTextStyleButton)), group);
      SetControlId(style, 1164);
      grid->addWidget(style, row, 2);
      connect(style, &QPushButton::clicked, this, [this] {
        styles::ui::TextStyleDialog dialog(sheet_.Choices().StileTesto, nullptr, this);
        dialog.exec();
      });
    }
    ++row;
  }
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kDrawingSizeNote)), group), row++, 0, 1, 3);
  grid->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kTilingWhenPrinting)), group), row, 0, 1, 3);
  layout->addWidget(group);
  layout->addStretch(1);
  // The clicked signal comes from the user's action and not from setChecked, so code that changes
  // a radio button itself must also update UseSheets and call EnableControls.
  for (QRadioButton* radio : {freeSize_, sheets_})
    connect(radio, &QRadioButton::clicked, this, [this] {
      FromControls();
      EnableControls();
    });

  ExportChoices& c = sheet_.Choices();
  // The size mode is not among the stored options, so it is set here and each run starts with one
  // free-size drawing.
  c.UseSheets = 0;
  CSettingsFile settings;
  wing_wizard::ReadExportSettings(settings, c, sheet_.model.project->GetFullLoad() != 0);
  ToControls();
  EnableControls();
}

// Both radio buttons share a parent, so checking one unchecks the other.
void CExportWizardPage2::ToControls() {
  const ExportChoices& c = sheet_.Choices();
  (c.UseSheets ? sheets_ : freeSize_)->setChecked(true);
  spacing_->SetValue(c.SpazioMM);
  for (auto& [box, member] : checks_) box->setChecked(c.*member != 0);
}

// Takes over the size mode and the checkboxes only. The spacing and the paper are read in
// OnWizardNext, so a click on a radio button does not touch them.
void CExportWizardPage2::FromControls() {
  ExportChoices& c = sheet_.Choices();
  c.UseSheets = sheets_->isChecked() ? 1 : 0;
  for (auto& [box, member] : checks_) c.*member = box->isChecked() ? 1 : 0;
}

// The paper list is usable only in sheet mode and while some paper is large enough. Reference
// lines need the full project data.
void CExportWizardPage2::EnableControls() {
  formats_->setEnabled(sheet_.Choices().UseSheets == 1 && sheets_->isEnabled());
  referenceLines_->setEnabled(sheet_.model.project->GetFullLoad() != 0);
}

void CExportWizardPage2::OnSetActive() {
  LogTrace("CExportWizardPage2::OnSetActive()");
  GetParentSheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardNext);
  // On return from the preview the items are unchanged, so the paper list and the user's selection
  // are kept as they are.
  if (sheet_.navigationDirection == -1) return;
  double w = 0.0, h = 0.0;
  sheet_.ComputeLargestElement(w, h);
  // Converts a part's size into the paper size it needs. With 0.97 of the paper usable, a part 200
  // mm wide asks for about 206.2 mm of paper.
  constexpr double kRoom = 1.0 / wing_wizard::kUsablePaperFraction;
  ComboEntries entries = ComboEntriesOf(formats_);
  CPaperFormatList().FillComboLarger(entries, true, w * kRoom, h * kRoom, g_pUnits()->IsInch());
  // Falls back to the last entry when none is selected: with four papers, index 3.
  if (!entries.items.empty() && entries.selected < 0) entries.selected = static_cast<int>(entries.items.size()) - 1;
  FillComboBox(formats_, entries);
  const bool any = !entries.items.empty();
  sheets_->setEnabled(any);
  if (!any && sheets_->isChecked()) {
    // No paper holds the largest part: only the free size is left.
    freeSize_->setChecked(true);
    // Set by hand because setChecked does not run the radio button's clicked handler.
    sheet_.Choices().UseSheets = 0;
  }
  EnableControls();
}

controls::WizardMove CExportWizardPage2::OnWizardNext() {
  LogTrace("CExportWizardPage2::OnWizardNext()");
  FromControls();
  ExportChoices& c = sheet_.Choices();
  // The used value may differ from the typed one: a spacing of 0 becomes 1 mm.
  c.SpazioMM = wing_wizard::SpacingFromTyped(spacing_->GetValue());
  std::string name;
  double w = 0.0, h = 0.0;
  int rotated = 0;
  // Without a valid selection, the paper fields keep their earlier values.
  if (CPaperFormatList().GetSelection(ComboEntriesOf(formats_), name, w, h, rotated)) {
    c.paperName = name;
    c.SheetWidthMM = w;
    c.SheetHeightMM = h;
    c.landscape = static_cast<uint8_t>(rotated);
  }
  CSettingsFile settings;
  // The options are written as soon as the user moves on to the preview, even if the wizard is
  // cancelled there.
  wing_wizard::WriteExportSettings(settings, c);
  sheet_.navigationDirection = 1;
  return controls::WizardMove::Default();
}

controls::WizardMove CExportWizardPage2::OnWizardBack() {
  LogTrace("CExportWizardPage2::OnWizardBack()");
  sheet_.navigationDirection = -1;
  return controls::WizardMove::Default();
}

// ---- page 3: the preview ----------------------------------------------------------

CExportWizardPage3::CExportWizardPage3(CExportWizardSheet& sheet)
    : CWizardPage(ToQ(platform::LoadText(platform::text_id::kExportPreviewPageTitle))), sheet_(sheet) {
  SetControlId(this, 110);
}

void CExportWizardPage3::OnInitDialog() {
  LogTrace("CExportWizardPage3::OnInitDialog()");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(ToQ(platform::LoadText(platform::text_id::kPreviewOfDrawing)), this));
  list_ = new QComboBox(this);
  SetControlId(list_, 1161);
  bar->addWidget(list_);
  bar->addStretch(1);
  layout->addLayout(bar);
  auto* placeholder = new QWidget(this);
  SetControlId(placeholder, kPlaceholderId);
  auto* cover = new QVBoxLayout(placeholder);
  cover->setContentsMargins(0, 0, 0, 0);
  viewer_ = new CChildCadViewerWidget(placeholder);
  SetControlId(viewer_, CChildCadViewerWidget::kControlId);
  viewer_->Viewer().AllowFullScreen = false;
  cover->addWidget(viewer_);
  layout->addWidget(placeholder, 1);
  // Positions in the list equal drawing indexes in the model, so the index is passed on unchanged.
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) { ShowDrawing(index); });
}

// The viewer gets a plain pointer to a drawing the model owns. It must be cleared before the model
// rebuilds or drops its drawings.
void CExportWizardPage3::ShowDrawing(int index) {
  viewer_->Viewer().Drawing = sheet_.model.GetAt(index);
  viewer_->Viewer().ZoomFit();
  viewer_->viewport()->update();
}

// Rebuilds the drawings on every entry, so the preview reflects the latest choices.
void CExportWizardPage3::OnSetActive() {
  LogTrace("CExportWizardPage3::OnSetActive()");
  GetParentSheet()->SetWizardButtons(controls::kWizardBack | controls::kWizardFinish);
  viewer_->Viewer().Drawing = nullptr;  // the drawings are made anew
  sheet_.BuildDrawings();
  // Clearing and refilling the list would change its current index and call ShowDrawing midway.
  // With signals blocked, it is called just once, at the end.
  list_->blockSignals(true);
  list_->clear();
  // The user sees numbers from 1, so the drawing at index 0 is listed as 1.
  for (int i = 0; i < sheet_.model.GetCount(); ++i) list_->addItem(QString::number(i + 1));
  list_->setCurrentIndex(sheet_.model.GetCount() > 0 ? 0 : -1);
  list_->blockSignals(false);
  ShowDrawing(list_->currentIndex());
}

controls::WizardMove CExportWizardPage3::OnWizardNext() {
  LogTrace("CExportWizardPage3::OnWizardNext()");
  sheet_.navigationDirection = 1;
  return controls::WizardMove::Default();
}

controls::WizardMove CExportWizardPage3::OnWizardBack() {
  LogTrace("CExportWizardPage3::OnWizardBack()");
  sheet_.navigationDirection = -1;
  return controls::WizardMove::Default();
}

// Sets the flag RunDrawExportWizard reads after the sheet closes, and detaches the viewer before
// the drawings are opened as documents.
bool CExportWizardPage3::OnWizardFinish() {
  LogTrace("CExportWizardPage3::OnWizardFinish()");
  sheet_.finished = 1;
  viewer_->Viewer().Drawing = nullptr;
  sheet_.OpenDrawings();
  return true;
}

// The sheet and its drawings live only for this call; the opened documents have their own copies.
// Returns 0 when the wizard was left without Finish.
int RunDrawExportWizard(CProgetto& project, QWidget* parent) {
  CExportWizardSheet sheet(project, parent);
  sheet.exec();
  // The archive closes on this answer; 1 never matched what it compares with.
  return sheet.finished ? CWizardSheet::kIdWizFinish : 0;
}
