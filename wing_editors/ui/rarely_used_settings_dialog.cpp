/*
 * Shows a copy of a project's wing settings in two groups of number fields and hands the copy back
 * on OK. Two tables pair control ids and labels with members of CWingSettings, and the edits
 * created from them are kept in vectors of the same order, so filling and reading are loops over a
 * shared index. The caller sets Settings first, exec() fills the controls from it, and accept()
 * reads them back before closing. The project itself is written in EditRarelyUsedSettings(), after
 * the dialog has been accepted.
 */
#include "wing_editors/ui/rarely_used_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing_editors/rarely_used_settings_logic.h"

using controls::SetControlId;

namespace {

enum class Group { Critical, Cosmetic };

// One length row of the dialog. The pointer to member lets ShowSettings() and ReadControls() reach
// the right setting without a case for each field.
struct LengthField {
  int id;
  int unitLabelId;
  int label;
  double CWingSettings::*value;
  Group group;
};
// The constructor appends one edit to lengths_ per entry, in this order, and lengths_[i] is later
// matched with kLengths[i]. The order is also the order of the rows inside each group. The ids
// 1892 and 1888 are tested in the constructor to place further rows after them, so changing either
// id here means changing it there.
const LengthField kLengths[] = {
    {1892, 1299, platform::text_id::kMaxLengthOfInterpolationForInternal, &CWingSettings::MaxLenTrattoCutElementoMM,
     Group::Critical},
    {1888, 1300, platform::text_id::kToleranceUsedToGenerateCadElements, &CWingSettings::TollMM, Group::Critical},
    {1890, 1301, platform::text_id::kToleranceUsedToRenderExternalContour, &CWingSettings::TollMMTessellazione,
     Group::Cosmetic},
    {1891, 1302, platform::text_id::kToleranceUsedToRenderInternalContour, &CWingSettings::TollMMTessellazioneIsole,
     Group::Cosmetic},
    {1897, 1304, platform::text_id::kFoamCutoutForFirstPreviews, &CWingSettings::LenTrattoUscitaFrontMM,
     Group::Cosmetic},
    {1898, 1305, platform::text_id::kSafeValueOverFoamBlockFor, &CWingSettings::SafeYTemporaneoMM, Group::Cosmetic},
    {1900, 1306, platform::text_id::kRadiusOfTheCuttingWingIn, &CWingSettings::RaggioFilePreviewMM, Group::Cosmetic},
};

struct AreaField {
  int id;
  int unitLabelId;
  int label;
  double CWingSettings::*value;
};
// Matched by index with areas_, as kLengths is with lengths_. Both rows go into the critical
// group.
const AreaField kAreas[] = {
    {1893, 1894, platform::text_id::kMinimalAreaForAnAutomaticGenerated, &CWingSettings::AreaMinimaAlleggAutoMMQ},
    {1895, 1896, platform::text_id::kMinimalAreaForEverySingleLightening,
     &CWingSettings::AreaMinimaSingoloAlleggAutoMMQ},
};

// The validator limits what is typed to 0 to 1000000 but still lets the field be left empty, which
// ReadCount() has to handle.
QLineEdit* CountEdit(QWidget* parent, int id) {
  auto* e = new QLineEdit(parent);
  SetControlId(e, id);
  e->setValidator(new QIntValidator(0, 1000000, e));
  return e;
}

// Text that is empty or not an integer, and values below zero, all become 0: " 40 " gives 40,
// while "" and "-5" give 0.
int ReadCount(const QLineEdit* e) {
  bool ok = false;
  const int v = e->text().trimmed().toInt(&ok);
  return ok && v > 0 ? v : 0;
}

QLabel* Unit(QWidget* parent, int id, const std::string& text) {
  auto* l = new QLabel(QString::fromStdString(text), parent);
  SetControlId(l, id);
  return l;
}

}  // namespace

// Only creates the controls. Their values come later from ShowSettings(), because the caller can
// assign Settings only once the dialog exists.
CDialRarelyUsedSettings::CDialRarelyUsedSettings(QWidget* parent) : QDialog(parent) {
  LogTrace("CDialRarelyUsedSettings::OnInitDialog()");
  SetControlId(this, kDialogId);
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kCustomizeRarelyUsedProjectSettings)));
  const std::string lengthUnit = g_pUnits()->LengthUnitAbbrev();
  const std::string areaUnit = g_pUnits()->AreaUnitAbbrev();

  auto* layout = new QVBoxLayout(this);
  auto* critical = new QGroupBox(
      platform::qt::ToQ(platform::LoadText(platform::text_id::kCriticalSettingsAboutPrecisionAndTolerance)), this);
  auto* cosmetic =
      new QGroupBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kCosmeticSettingsAbout2DAnd3D)), this);
  auto* criticalGrid = new QGridLayout(critical);
  auto* cosmeticGrid = new QGridLayout(cosmetic);
  auto addRow = [](QGridLayout* grid, int label, QWidget* edit, QWidget* unit) {
    // An empty QGridLayout already reports one row, so the first call fills row 1, the next row 2,
    // and so on. Calls therefore decide the order on screen. The label takes the edit's parent,
    // which keeps it inside the same group box.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(platform::qt::ToQ(platform::LoadText(label)), edit->parentWidget()), row, 0);
    grid->addWidget(edit, row, 1);
    if (unit) grid->addWidget(unit, row, 2);
  };

  surfacePoints_ = CountEdit(critical, 1887);
  addRow(criticalGrid, platform::text_id::kNumberOfPointsUsedToCut, surfacePoints_, nullptr);
  internalPoints_ = CountEdit(critical, 1889);
  addRow(criticalGrid, platform::text_id::kNumberOfPointsUsedToCut2, internalPoints_, nullptr);
  for (const auto& f : kLengths) {
    QWidget* box = f.group == Group::Critical ? critical : cosmetic;
    auto* edit = new CEditDoubleUMPos(box, f.id);
    lengths_.push_back(edit);
    // The two area rows are placed right after the first length row, ahead of the other critical
    // ones. They have their own vector, so lengths_ stays in step with kLengths.
    if (f.id == 1892) {
      addRow(criticalGrid, f.label, edit, Unit(box, f.unitLabelId, lengthUnit));
      for (const auto& a : kAreas) {
        auto* area = new CEditDoublePos(critical, a.id);
        areas_.push_back(area);
        addRow(criticalGrid, a.label, area, Unit(critical, a.unitLabelId, areaUnit));
      }
    } else {
      addRow(f.group == Group::Critical ? criticalGrid : cosmeticGrid, f.label, edit,
             Unit(box, f.unitLabelId, lengthUnit));
    }
    // The percentage has no unit label and belongs to neither table, so it is created here to get
    // its place below field 1888.
    if (f.id == 1888) {
      percent_ = new CEditDoublePos(critical, 1914);
      addRow(criticalGrid, platform::text_id::kMaxOffsetForAutoElementInline, percent_, nullptr);
    }
  }
  layout->addWidget(critical);
  layout->addWidget(cosmetic);

  useForNew_ =
      new QCheckBox(platform::qt::ToQ(platform::LoadText(platform::text_id::kUseTheseSettingsForNextNew)), this);
  SetControlId(useForNew_, kUseForNewProjectsId);
  layout->addWidget(useForNew_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  platform::qt::UseProgramButtonTexts(*buttons);
  auto* reset = buttons->addButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kResetToDefault)),
                                   QDialogButtonBox::ResetRole);
  SetControlId(reset, kResetId);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  buttons->button(QDialogButtonBox::Help)->setText(platform::qt::ToQ(platform::LoadText(platform::text_id::kHelp)));
  SetControlId(buttons->button(QDialogButtonBox::Help), 9);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDialRarelyUsedSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDialRarelyUsedSettings::reject);
  connect(reset, &QPushButton::clicked, this, &CDialRarelyUsedSettings::OnReset);
}

void CDialRarelyUsedSettings::ShowSettings() {
  // A negative count is shown as 0, the same value ReadCount() would return for it.
  surfacePoints_->setText(QString::number(std::max(Settings.NumPuntiProfilo, 0)));
  internalPoints_->setText(QString::number(std::max(Settings.NumPuntiCutElemento, 0)));
  for (std::size_t i = 0; i < lengths_.size(); ++i) lengths_[i]->SetValue(Settings.*kLengths[i].value);
  // Areas are converted to the display unit here and back in ReadControls(), whereas the length
  // edits are given the stored value directly. Both directions must use the same unit setting.
  for (std::size_t i = 0; i < areas_.size(); ++i) areas_[i]->SetValue(g_pUnits()->AreaToDisplay(Settings.*kAreas[i].value));
  percent_->SetValue(Settings.MassimoScostamentoPercDaParallPerNonApplicareResynch, 2);
  useForNew_->setChecked(UseForNewProjects);
}

int CDialRarelyUsedSettings::exec() {
  ShowSettings();
  return QDialog::exec();
}

// The reverse of ShowSettings(): a field added to one must be added to the other, or an edit would
// be shown but not kept. Signs are dropped from the decimal values, so -0.5 would be stored as
// 0.5.
void CDialRarelyUsedSettings::ReadControls() {
  Settings.NumPuntiProfilo = ReadCount(surfacePoints_);
  Settings.NumPuntiCutElemento = ReadCount(internalPoints_);
  for (std::size_t i = 0; i < lengths_.size(); ++i) Settings.*kLengths[i].value = std::fabs(lengths_[i]->GetValue());
  for (std::size_t i = 0; i < areas_.size(); ++i)
    Settings.*kAreas[i].value = std::fabs(g_pUnits()->AreaFromDisplay(areas_[i]->GetValue()));
  Settings.MassimoScostamentoPercDaParallPerNonApplicareResynch = std::fabs(percent_->GetValue());
  UseForNewProjects = useForNew_->isChecked();
}

void CDialRarelyUsedSettings::accept() {
  ReadControls();
  // Runs on the values just read and before the dialog closes, so the caller of exec() sees
  // Settings after this step.
  wing_editors::FormRarelyUsedSettings(Settings);
  QDialog::accept();
}

void CDialRarelyUsedSettings::OnReset() {
  // Every field, also those not shown, then OK at once.
  Settings.SetDefaults();
  // accept() reads the controls again, so the defaults must be in them first; otherwise the old
  // field texts would overwrite the defaults just set.
  ShowSettings();
  accept();
}

bool EditRarelyUsedSettings(CProgetto& project, bool fromGeneralPage, QWidget* parent) {
  CDialRarelyUsedSettings dialog(parent);
  dialog.Settings = project.WingSettings;
  // Cancel returns here with the project untouched, since the dialog worked on its own copy of the
  // settings.
  if (dialog.exec() != QDialog::Accepted) return false;
  wing_editors::TakeRarelyUsedSettings(project, dialog.Settings, dialog.UseForNewProjects, fromGeneralPage);
  return true;
}
