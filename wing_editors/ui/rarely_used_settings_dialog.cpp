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
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "project/progetto.h"
#include "wing_editors/rarely_used_settings_logic.h"

using controls::SetControlId;

namespace {

enum class Group { Critical, Cosmetic };

struct LengthField {
  int id;
  int unitLabelId;
  const char* label;
  double CWingSettings::*value;
  Group group;
};
const LengthField kLengths[] = {
    {1892, 1299, "Max length of interpolation for internal linear elements",
     &CWingSettings::MaxLenTrattoCutElementoMM, Group::Critical},
    {1888, 1300, "Tolerance used to generate Cad elements in the Cad engine:", &CWingSettings::TollMM,
     Group::Critical},
    {1890, 1301, "Tolerance used to Render external contour in 3D Previews:", &CWingSettings::TollMMTessellazione,
     Group::Cosmetic},
    {1891, 1302, "Tolerance used to Render internal contour in 3D Previews:",
     &CWingSettings::TollMMTessellazioneIsole, Group::Cosmetic},
    {1897, 1304, "Foam cutout for first previews:", &CWingSettings::LenTrattoUscitaFrontMM, Group::Cosmetic},
    {1898, 1305, "Safe value over Foam block for first previews:", &CWingSettings::SafeYTemporaneoMM,
     Group::Cosmetic},
    {1900, 1306, "Radius of the cutting wing in the 3D cutting preview:", &CWingSettings::RaggioFilePreviewMM,
     Group::Cosmetic},
};

struct AreaField {
  int id;
  int unitLabelId;
  const char* label;
  double CWingSettings::*value;
};
const AreaField kAreas[] = {
    {1893, 1894, "Minimal Area for an Automatic generated  lightening hole:", &CWingSettings::AreaMinimaAlleggAutoMMQ},
    {1895, 1896, "Minimal Area for every single lightening hole:", &CWingSettings::AreaMinimaSingoloAlleggAutoMMQ},
};

QLineEdit* CountEdit(QWidget* parent, int id) {
  auto* e = new QLineEdit(parent);
  SetControlId(e, id);
  e->setValidator(new QIntValidator(0, 1000000, e));
  return e;
}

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

CDialRarelyUsedSettings::CDialRarelyUsedSettings(QWidget* parent) : QDialog(parent) {
  LogTrace("CDialRarelyUsedSettings::OnInitDialog()");
  SetControlId(this, kDialogId);
  setWindowTitle(QStringLiteral("Customize rarely used Project settings...."));
  const std::string lengthUnit = g_pUnits()->LengthUnitAbbrev();
  const std::string areaUnit = g_pUnits()->AreaUnitAbbrev();

  auto* layout = new QVBoxLayout(this);
  auto* critical = new QGroupBox(QStringLiteral(" Critical Settings about precision and tolerance: "), this);
  auto* cosmetic = new QGroupBox(QStringLiteral(" Cosmetic Settings about 2D and 3D preview "), this);
  auto* criticalGrid = new QGridLayout(critical);
  auto* cosmeticGrid = new QGridLayout(cosmetic);
  auto addRow = [](QGridLayout* grid, const char* label, QWidget* edit, QWidget* unit) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromUtf8(label), edit->parentWidget()), row, 0);
    grid->addWidget(edit, row, 1);
    if (unit) grid->addWidget(unit, row, 2);
  };

  surfacePoints_ = CountEdit(critical, 1887);
  addRow(criticalGrid, "Number of Points used to cut the Upper and Lower wing surface:", surfacePoints_, nullptr);
  internalPoints_ = CountEdit(critical, 1889);
  addRow(criticalGrid, "Number of Points used to cut internal curved elements:", internalPoints_, nullptr);
  for (const auto& f : kLengths) {
    QWidget* box = f.group == Group::Critical ? critical : cosmetic;
    auto* edit = new CEditDoubleUMPos(box, f.id);
    lengths_.push_back(edit);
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
    if (f.id == 1888) {
      percent_ = new CEditDoublePos(critical, 1914);
      addRow(criticalGrid, "Max. % offset for Auto element Inline cutting  (see Help):", percent_, nullptr);
    }
  }
  layout->addWidget(critical);
  layout->addWidget(cosmetic);

  useForNew_ = new QCheckBox(QStringLiteral("Use these settings for next new Projects"), this);
  SetControlId(useForNew_, kUseForNewProjectsId);
  layout->addWidget(useForNew_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  auto* reset = buttons->addButton(QStringLiteral("Reset to default..."), QDialogButtonBox::ResetRole);
  SetControlId(reset, kResetId);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
  SetControlId(buttons->button(QDialogButtonBox::Help), 9);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDialRarelyUsedSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDialRarelyUsedSettings::reject);
  connect(reset, &QPushButton::clicked, this, &CDialRarelyUsedSettings::OnReset);
}

void CDialRarelyUsedSettings::ShowSettings() {
  surfacePoints_->setText(QString::number(std::max(Settings.NumPuntiProfilo, 0)));
  internalPoints_->setText(QString::number(std::max(Settings.NumPuntiCutElemento, 0)));
  for (std::size_t i = 0; i < lengths_.size(); ++i) lengths_[i]->SetValue(Settings.*kLengths[i].value);
  for (std::size_t i = 0; i < areas_.size(); ++i) areas_[i]->SetValue(g_pUnits()->AreaToDisplay(Settings.*kAreas[i].value));
  percent_->SetValue(Settings.MassimoScostamentoPercDaParallPerNonApplicareResynch, 2);
  useForNew_->setChecked(UseForNewProjects);
}

int CDialRarelyUsedSettings::exec() {
  ShowSettings();
  return QDialog::exec();
}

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
  wing_editors::FormRarelyUsedSettings(Settings);
  QDialog::accept();
}

void CDialRarelyUsedSettings::OnReset() {
  // Every field, also those not shown, then OK at once.
  Settings.SetDefaults();
  ShowSettings();
  accept();
}

bool EditRarelyUsedSettings(CProgetto& project, bool fromGeneralPage, QWidget* parent) {
  CDialRarelyUsedSettings dialog(parent);
  dialog.Settings = project.WingSettings;
  if (dialog.exec() != QDialog::Accepted) return false;
  wing_editors::TakeRarelyUsedSettings(project, dialog.Settings, dialog.UseForNewProjects, fromGeneralPage);
  return true;
}
