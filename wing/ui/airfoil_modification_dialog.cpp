/*
 * Builds the airfoil modification dialog and passes its input to CAirfoilModification, which holds
 * the values and the drawing. Typed numbers stay in the edits until ReadNewValues moves them into
 * the model, and ShowValues writes the model back over the edits, so a handler that needs the
 * typed values must read before it shows. Preview, spin and reset then refresh the viewer, which
 * displays the model's own drawing. The caller's airfoil is assigned only in accept.
 */
#include "wing/ui/airfoil_modification_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "controls/dialog_help.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {
// Turns a control number into its object name, so 197 becomes "id197". The controls can be looked
// up by that name.
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

// The airfoil is kept by reference and written on OK, so it must outlive the dialog.
CDialModificaProfilo::CDialModificaProfilo(CAirfoil& airfoil, double chordMM, QWidget* parent)
    : QDialog(parent), airfoil_(airfoil), model_(airfoil, chordMM) {
  LogTrace("CDialModificaProfilo::OnInitDialog()");
  setObjectName(IdName(kDialogId));
  setWindowTitle(ToQ(platform::LoadText(platform::text_id::kModifyAirfoilTitle)));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(ToQ(model_.GetTitle()), this);
  title->setObjectName(IdName(kTitle));
  auto* chord = new QLabel(ToQ(model_.GetChordText()), this);
  chord->setObjectName(IdName(kChord));
  auto* head = new QHBoxLayout;
  head->addWidget(title, 1);
  head->addWidget(chord);
  layout->addLayout(head);

  // The order must match AirfoilShapeValue, because the row index is cast to that type when values
  // are shown, read or spun.
  static const int kNames[kAirfoilShapeValueCount] = {
      platform::text_id::kMaxThicknessLabel, platform::text_id::kMaxThicknessPositionLabel,
      platform::text_id::kMaxCamberLabel,    platform::text_id::kMaxCamberPositionLabel,
      platform::text_id::kNoseRadiusLabel,   platform::text_id::kTrailingEdgeThicknessLabel};
  auto* grid = new QGridLayout;
  for (int i = 0; i < kAirfoilShapeValueCount; ++i) {
    grid->addWidget(new QLabel(ToQ(platform::LoadText(kNames[i])), this), i, 0);
    measured_[i] = new QLineEdit(this);
    measured_[i]->setObjectName(IdName(kMeasuredIds[i]));
    measured_[i]->setReadOnly(true);
    // Each row owns two neighbouring unit labels, at 2 * i for the measured value and 2 * i + 1
    // for the new one. Row 2 therefore uses entries 4 and 5.
    units_[2 * i] = new QLabel(this);
    new_[i] = new QLineEdit(this);
    new_[i]->setObjectName(IdName(kNewIds[i]));
    units_[2 * i + 1] = new QLabel(this);
    auto* spin = new QWidget(this);
    spin->setObjectName(IdName(kSpinIds[i]));
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    for (int dir : {1, -1}) {
      auto* b = new QToolButton(spin);
      b->setArrowType(dir > 0 ? Qt::UpArrow : Qt::DownArrow);
      b->setAutoRepeat(true);
      spinLayout->addWidget(b);
      // Row and direction are captured by value because the loop variables are gone when the click
      // arrives. Shift is read at each click, so with auto-repeat the step size can change while
      // the button is held down.
      connect(b, &QToolButton::clicked, this, [this, i, dir] {
        OnSpin(i, dir, QApplication::keyboardModifiers() & Qt::ShiftModifier);
      });
    }
    grid->addWidget(measured_[i], i, 1);
    grid->addWidget(units_[2 * i], i, 2);
    grid->addWidget(new_[i], i, 3);
    grid->addWidget(units_[2 * i + 1], i, 4);
    grid->addWidget(spin, i, 5);
  }
  layout->addLayout(grid);
  percentage_ = new QCheckBox(ToQ(platform::LoadText(platform::text_id::kShowAsChordPercentage)), this);
  percentage_->setObjectName(IdName(kPercentage));
  // Checked before the toggled signal is connected, so OnUnitSwitch does not run while the model
  // is still uninitialised.
  percentage_->setChecked(true);
  layout->addWidget(percentage_);

  view_ = new CChildCadViewerWidget(this);
  view_->setObjectName(IdName(kViewer));
  view_->setMinimumSize(300, 150);
  // The viewer holds a pointer to the model's drawing rather than a copy, so a changed model only
  // needs a redraw to become visible.
  view_->Viewer().Drawing = &model_.GetDrawing();
  view_->Viewer().TransparencyLevel = 128;
  layout->addWidget(view_, 1);

  auto* row = new QHBoxLayout;
  auto* preview = new QPushButton(ToQ(platform::LoadText(platform::text_id::kAirfoilPreviewButton)), this);
  preview->setObjectName(IdName(kPreview));
  auto* reset = new QPushButton(ToQ(platform::LoadText(platform::text_id::kResetOriginalValues)), this);
  reset->setObjectName(IdName(kReset));
  auto* save = new QPushButton(ToQ(platform::LoadText(platform::text_id::kSaveModifiedAirfoil)), this);
  save->setObjectName(IdName(kSave));
  for (QPushButton* b : {preview, reset, save}) row->addWidget(b);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  platform::qt::UseProgramButtonTexts(*buttons);
  layout->addWidget(buttons);

  connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
  connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(percentage_, &QCheckBox::toggled, this, [this] { OnUnitSwitch(); });
  // Although named through QDialog, accept is virtual, so OK reaches the override below that
  // stores the result.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Must come before the camber query and ShowValues, which both take their answers from the
  // model.
  model_.Initialise(true);
  const bool camber = model_.IsCamberEditable();
  // Rows 2 and 3 are maximum camber and its position, as in kNames. They are locked together when
  // the model does not allow camber to be edited.
  new_[2]->setEnabled(camber);
  new_[3]->setEnabled(camber);
  ShowValues();
  resize(640, 560);
  // No Help button: F1 and the caption's "?" give the help.
  controls::help::InstallDialogHelp(this, kDialogId);
  view_->Viewer().ZoomFit();
}

// Overwrites the new-value edits as well, so typed text that has not been read into the model is
// lost here.
void CDialModificaProfilo::ShowValues() {
  for (int i = 0; i < kAirfoilShapeValueCount; ++i) {
    const auto v = static_cast<AirfoilShapeValue>(i);
    measured_[i]->setText(ToQ(model_.MeasuredText(v)));
    new_[i]->setText(ToQ(model_.NewText(v)));
  }
  for (QLabel* unit : units_) unit->setText(ToQ(model_.GetUnitText()));
}

// Takes the edits as numbers in the unit now on display. Text that does not parse is replaced by
// the model's present value multiplied by the display factor, which hands SetNewFromDisplay a
// number in the unit it expects.
void CDialModificaProfilo::ReadNewValues() {
  for (int i = 0; i < kAirfoilShapeValueCount; ++i) {
    bool ok = false;
    const double shown = new_[i]->text().toDouble(&ok);
    const auto v = static_cast<AirfoilShapeValue>(i);
    model_.SetNewFromDisplay(v, ok ? shown : model_.New(v) * model_.GetDisplayFactor());
  }
}

void CDialModificaProfilo::OnPreview() {
  // Asked before Preview runs, since the preview may change the answer. The first preview fits the
  // view, and later ones keep the user's zoom and only redraw.
  const bool first = !model_.IsFirstPreviewDone();
  ReadNewValues();
  model_.Preview();
  if (first)
    view_->Viewer().ZoomFit();
  else
    view_->Viewer().Redraw();
}

void CDialModificaProfilo::OnReset() {
  model_.Reset();
  ShowValues();
  view_->Viewer().Redraw();
}

// The edits must be read before SetPercentage, while their numbers still belong to the old unit.
// Reading them afterwards would interpret an old number with the new factor.
void CDialModificaProfilo::OnUnitSwitch() {
  ReadNewValues();
  model_.SetPercentage(percentage_->isChecked());
  ShowValues();
}

// Steps one value from what the edit shows, counting unreadable text as 0. When the model refuses
// the step, the dialog beeps and leaves the edit and the preview unchanged.
void CDialModificaProfilo::OnSpin(int index, int count, bool shift) {
  bool ok = false;
  const double shown = new_[index]->text().toDouble(&ok);
  double result = 0.0;
  if (!model_.Spin(static_cast<AirfoilShapeValue>(index), ok ? shown : 0.0, count, shift, result)) {
    QApplication::beep();
    return;
  }
  // The text is set first because OnPreview reads the values back from the edits. The model
  // therefore receives the number as shown with two decimals, not the full result.
  new_[index]->setText(ToQ(CUnitsOfMeasure::FormatShown(result, 2)));
  OnPreview();
}

void CDialModificaProfilo::OnSave() {
  platform::FileRequest request;
  request.fileName = model_.ProposedFileName() + ".dat";
  request.defaultExtension = ".dat";
  request.filters = {{platform::LoadText(platform::text_id::kLabelledDatFilter), {"*.dat"}}};
  const auto path = platform::UI().ChooseFileToSave(request);
  // An empty result means that no file was chosen, so nothing is written.
  if (!path) return;
  model_.SaveDat(*path);
}

// Reads the edits once more, so values typed after the last preview still count. The airfoil is
// replaced before the base class closes the dialog. Cancel goes to QDialog::reject and never gets
// here.
void CDialModificaProfilo::accept() {
  ReadNewValues();
  airfoil_ = model_.OkResult();
  QDialog::accept();
}
