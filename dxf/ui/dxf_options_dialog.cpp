/*
 * Builds the dialog from settings loaded out of the given file and writes them back when OK is
 * pressed. The checked radio button decides which tolerance edit can be used, and it is looked up
 * afresh both when a button is clicked and on OK. The edits take and give millimetres while
 * showing the user's unit. The settings held here change only after a successful write, so a
 * cancelled or failed edit leaves them as loaded.
 */
#include "dxf/ui/dxf_options_dialog.h"
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "platform/qt/button_texts.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"

namespace dxf::ui {

namespace {
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

DxfOptionsDialog::DxfOptionsDialog(CSettingsFile& file, QWidget* parent)
    : QDialog(parent), file_(file), settings_(DxfOutputSettings::Load(file)) {
  setObjectName(IdName(kDialogId));
  setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kDxfOptionsTitle)));

  // The order must follow PolylineMode and kModeIds: the index in this array is cast to the mode
  // and back.
  const int modeTexts[3] = {platform::text_id::kDxfModeAllVertices, platform::text_id::kDxfModeArcs,
                            platform::text_id::kDxfModeFewerVertices};
  for (int i = 0; i < 3; ++i) {
    modes_[i] = new QRadioButton(QString::fromStdString(platform::LoadText(modeTexts[i])), this);
    modes_[i]->setObjectName(IdName(kModeIds[i]));
    // The clicked signal comes from the user and not from setChecked, so checking the stored mode
    // below does not run UpdateEnabling before the edits exist.
    connect(modes_[i], &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
  }
  modes_[static_cast<int>(settings_.mode)]->setChecked(true);

  const QString unit = QString::fromStdString(g_pUnits()->LengthUnitAbbrev());
  auto* grid = new QGridLayout;
  // Adds one row of caption, edit and unit label. The edit receives millimetres and shows four
  // decimals; with inches in use, 2.54 appears as 0.1000.
  auto addTolerance = [&](int row, int editId, int unitId, double millimetres) {
    auto* edit = new CEditDoubleUM(this, editId);
    edit->setObjectName(IdName(editId));
    edit->SetValue(millimetres, kShownDecimals);
    auto* unitLabel = new QLabel(unit, this);
    unitLabel->setObjectName(IdName(unitId));
    grid->addWidget(new QLabel(QString::fromStdString(platform::LoadText(platform::text_id::kDxfMaximumError)), this), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(unitLabel, row, 2);
    return edit;
  };
  arcTolerance_ = addTolerance(0, kArcToleranceId, kArcUnitId, settings_.arcTolerance);
  vertexTolerance_ = addTolerance(1, kVertexToleranceId, kVertexUnitId, settings_.vertexTolerance);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  platform::qt::UseProgramButtonTexts(*buttons);
  // These texts are set after the program-wide ones, so that the dialog's own wording is applied
  // last.
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(platform::LoadText(platform::text_id::kDxfButtonOk)));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(platform::LoadText(platform::text_id::kDxfButtonCancel)));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  buttons->button(QDialogButtonBox::Help)->setText(QString::fromStdString(platform::LoadText(platform::text_id::kDxfButtonHelp)));
  buttons->button(QDialogButtonBox::Help)->setObjectName(IdName(9));
  controls::help::InstallDialogHelp(this, kDialogId);
  // QDialog::accept is virtual, so OK reaches the override below, which can refuse to close.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(modes_[0]);
  layout->addWidget(modes_[1]);
  layout->addWidget(modes_[2]);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // Needs the checked mode and both edits, so it comes after they have been created.
  UpdateEnabling();
}

PolylineMode DxfOptionsDialog::CheckedMode() const {
  for (int i = 0; i < 3; ++i)
    if (modes_[i]->isChecked()) return static_cast<PolylineMode>(i);
  // Reached only if no button is checked.
  return PolylineMode::AllVertices;
}

void DxfOptionsDialog::UpdateEnabling() {
  const PolylineMode mode = CheckedMode();
  arcTolerance_->setEnabled(ArcToleranceEnabled(mode));
  vertexTolerance_->setEnabled(VertexToleranceEnabled(mode));
}

void DxfOptionsDialog::accept() {
  // The edits already give millimetres.
  DxfOutputSettings typed = settings_;
  // Both tolerances are handed over whatever the mode, so the value in a disabled edit is stored
  // too.
  if (!AcceptDxfOutputSettings(file_, CheckedMode(), arcTolerance_->GetValue(), vertexTolerance_->GetValue(), 1.0,
                               typed)) {
    // Stay open so that nothing typed is lost; Cancel still leaves.
    QMessageBox::warning(this, windowTitle(),
                         QString::fromStdString(platform::LoadText(platform::text_id::kDxfSettingsNotWritten))
                             .arg(QString::fromStdString(file_.FileName())));
    return;
  }
  // Set before the base class closes the dialog, so code reacting to its accepted signal already
  // reads the new values from Settings().
  settings_ = typed;
  QDialog::accept();
}

}  // namespace dxf::ui
