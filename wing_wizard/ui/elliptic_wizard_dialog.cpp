/*
 * Runs the modal dialog that shapes a wing's edges from a start panel on: the fields fill
 * settings_, the settings give the curves le_ and te_, and these go to the caller's preview or, on
 * OK, into the project's panels. The widgets and settings_ are kept in step by ReadControls, which
 * takes the fields in and shows them again, and ShowValues, which only shows. Edits by button,
 * combo, radio or spin end in Preview; focus on a length field draws reference lines instead.
 * InstallEllipticWizard at the end hooks the dialog into the editors.
 */
#include "wing_wizard/ui/elliptic_wizard_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/color_ctrl.h"
#include "controls/decimal_edits.h"
#include "controls/dialog_help.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_list_operations.h"
#include "platform/qt/button_texts.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "project/panel_import.h"
#include "wing_wizard/wing_layers.h"

namespace {

namespace tid = platform::text_id;
using controls::SetControlId;
using wing_wizard::EllipticEdges;
using wing_wizard::SweptBackType;

// 180 / pi. Angles are radians in settings_ and degrees in the fields, so ShowValues multiplies by
// this and ReadControls divides: 0.5 rad is about 28.65 degrees.
constexpr double kEllipticDegPerRad = 57.29577951308232;
constexpr double kEllipticSpinStep = 1.0, kEllipticSpinShiftStep = 10.0, kEllipticLengthLimit = 1e38;

QString EllipticText(int id) { return platform::qt::ToQ(platform::LoadText(id)); }

}  // namespace

// The base class is initialized before the members, so request.parent is read before the request
// is moved into request_. From there on only request_ holds the data.
CDialEllipticWizard::CDialEllipticWizard(wing_editors::EllipticWizardRequest request)
    : QDialog(request.parent), request_(std::move(request)) {
  LogTrace("CDialEllipticWizard::OnInitDialog()");
  SetControlId(this, kDialogId);
  setWindowTitle(EllipticText(tid::kEllipticWizardTitle));
  {
    CSettingsFile ini;
    settings_ = wing_wizard::EllipticWizardSettings::Read(ini);
  }
  // The sweep comes from the caller for each run and replaces the stored one; the other settings
  // keep their stored values.
  settings_.SweptBackMM = request_.sweptBackMM;

  auto* layout = new QVBoxLayout(this);
  edges_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(EllipticText(tid::kEllipticEdgeChoices + i), this);
    SetControlId(radio, 1314 + i);
    // The group id i is the value ReadControls casts to EllipticEdges and ShowValues looks up
    // again, so the order of the radios must follow that enum.
    edges_->addButton(radio, i);
    layout->addWidget(radio);
  }
  // idClicked comes from user clicks, not from setChecked, so ShowValues can set a radio without
  // starting a preview. ReadControls must run first, as EnableByChoice looks at settings_ and not
  // at the radios.
  connect(edges_, &QButtonGroup::idClicked, this, [this] {
    ReadControls();
    EnableByChoice();
    Preview();
  });

  // Builds the group of one edge and hands the new edit and combo back through the references to
  // the members. Capturing by reference is fine here, since the lambda is called only inside the
  // constructor; the connection that outlives it captures just this.
  const auto edgeGroup = [&](int caption, int angleId, int spinId, int comboId, int which, CEditDouble*& angle,
                             QComboBox*& combo) {
    auto* box = new QGroupBox(EllipticText(caption), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(EllipticText(tid::kEllipticStartAngle), box), 0, 0);
    angle = new CEditDouble(box, angleId);
    grid->addWidget(angle, 0, 1);
    grid->addWidget(MakeSpin(spinId, which), 0, 2);
    grid->addWidget(new QLabel(EllipticText(tid::kEllipticSweptBackType), box), 1, 0);
    combo = new QComboBox(box);
    SetControlId(combo, comboId);
    combo->addItem(EllipticText(tid::kDistributionOptions));
    combo->addItem(EllipticText(tid::kDistributionOptions + 1));
    grid->addWidget(combo, 1, 1);
    // activated is sent for a user's choice only, so setCurrentIndex in ShowValues does not lead
    // back into Preview.
    connect(combo, &QComboBox::activated, this, [this] { Preview(); });
    layout->addWidget(box);
  };
  edgeGroup(tid::kEllipticLeadingEdgeGroup, 1319, 1327, 1320, 0, angleLE_, typeLE_);
  edgeGroup(tid::kEllipticTrailingEdgeGroup, 1321, 1328, 1322, 1, angleTE_, typeTE_);

  auto* lengths = new QGridLayout;
  lengths->addWidget(new QLabel(EllipticText(tid::kEllipticExtraLength), this), 0, 0);
  extra_ = new CEditDoubleUMPos(this, 1317);
  lengths->addWidget(extra_, 0, 1);
  lengths->addWidget(MakeSpin(1329, 2), 0, 2);
  lengths->addWidget(new QLabel(EllipticText(tid::kEllipticSweptBackValue), this), 1, 0);
  sweep_ = new CEditDoubleUM(this, 1318);
  lengths->addWidget(sweep_, 1, 1);
  lengths->addWidget(MakeSpin(1326, 3), 1, 2);
  layout->addLayout(lengths);
  // Focus gained gives the edit, focus lost null: the reference lines follow.
  for (CEditDoubleUM* edit : {extra_, sweep_})
    connect(edit, &controls::ColorEditBase::editNotify, this, [this, edit](QWidget* control) {
      const LengthFocus now = control == nullptr ? LengthFocus::None
                              : edit == extra_   ? LengthFocus::ExtraLength
                                                 : LengthFocus::SweptBack;
      // A repeated notification for the same state is dropped, which saves deleting and redrawing
      // the same lines.
      if (now == focus_) return;
      focus_ = now;
      ShowReferenceLines();
    });

  auto* actions = new QHBoxLayout;
  auto* preview = new QPushButton(EllipticText(tid::kEllipticPreview), this);
  SetControlId(preview, kPreviewId);
  auto* reset = new QPushButton(EllipticText(tid::kEllipticReset), this);
  SetControlId(reset, kResetId);
  actions->addWidget(preview);
  actions->addWidget(reset);
  layout->addLayout(actions);
  connect(preview, &QPushButton::clicked, this, [this] { Preview(); });
  connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  platform::qt::UseProgramButtonTexts(*box);
  SetControlId(box->button(QDialogButtonBox::Ok), 1);
  SetControlId(box->button(QDialogButtonBox::Cancel), 2);
  SetControlId(box->button(QDialogButtonBox::Help), 9);
  // accept is virtual, so OK reaches the override below, which can keep the dialog open.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  controls::help::InstallDialogHelp(this, kDialogId);
  layout->addWidget(box);

  // Comes before the project check, so the fields are filled even when there is no valid start
  // panel. In that case the position, the enabling by edge choice and the first preview are left
  // out.
  ShowValues();
  if (!request_.project || request_.startPanel < 0 || request_.startPanel >= request_.project->Pannelli.GetSize())
    return;
  move(request_.position);
  EnableByChoice();
  Preview();
}

QWidget* CDialEllipticWizard::MakeSpin(int id, int which) {
  // The up-down pair carries the spin's id; its first button goes up, which
  // an up-down control reports as a negative step.
  auto* spin = new QWidget(this);
  SetControlId(spin, id);
  auto* row = new QVBoxLayout(spin);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int delta : {-1, 1}) {
    auto* b = new QToolButton(spin);
    b->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setFixedHeight(11);
    row->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, which, delta] { OnSpin(which, delta); });
  }
  // The slot is the same number OnSpin switches on: 0 and 1 for the angles, 2 for the extra
  // length, 3 for the sweep. EnableByChoice uses slots 0 and 1 to disable a pair together with its
  // edit.
  spins_[static_cast<size_t>(which)] = spin;
  return spin;
}

void CDialEllipticWizard::ShowValues() {
  // button() gives null for an id outside 0 to 2; then no radio changes.
  if (QAbstractButton* b = edges_->button(static_cast<int>(settings_.BordiScelti))) b->setChecked(true);
  angleLE_->SetValue(settings_.StartAngleLE * kEllipticDegPerRad, 2);
  angleTE_->SetValue(settings_.StartAngleTE * kEllipticDegPerRad, 2);
  typeLE_->setCurrentIndex(static_cast<int>(settings_.SweptBackLE));
  typeTE_->setCurrentIndex(static_cast<int>(settings_.SweptBackTE));
  extra_->SetValue(settings_.ExtraLengthMM);
  sweep_->SetValue(settings_.SweptBackMM);
}

// Takes the fields into settings_ and ends by showing them again, so a value that was limited here
// is also what the user sees. The angles are converted to radians before they are clamped.
void CDialEllipticWizard::ReadControls() {
  const int edges = edges_->checkedId();
  // checkedId is -1 when no radio is checked; the choice in settings_ then stays.
  if (edges >= 0) settings_.BordiScelti = static_cast<EllipticEdges>(edges);
  settings_.StartAngleLE = wing_wizard::ClampStartAngle(angleLE_->GetValue() / kEllipticDegPerRad);
  settings_.StartAngleTE = wing_wizard::ClampStartAngle(angleTE_->GetValue() / kEllipticDegPerRad);
  settings_.SweptBackLE = typeLE_->currentIndex() == 1 ? SweptBackType::Elliptic : SweptBackType::Linear;
  settings_.SweptBackTE = typeTE_->currentIndex() == 1 ? SweptBackType::Elliptic : SweptBackType::Linear;
  // A negative extra length becomes 0, so -5 is shown as 0 afterwards. The sweep keeps its sign.
  settings_.ExtraLengthMM = std::max(0.0, extra_->GetValue());
  settings_.SweptBackMM = sweep_->GetValue();
  ShowValues();
}

void CDialEllipticWizard::EnableByChoice() {
  const bool le = settings_.ShapesLE(), te = settings_.ShapesTE();
  for (QWidget* w : {static_cast<QWidget*>(angleLE_), static_cast<QWidget*>(typeLE_), spins_[0]}) w->setEnabled(le);
  for (QWidget* w : {static_cast<QWidget*>(angleTE_), static_cast<QWidget*>(typeTE_), spins_[1]}) w->setEnabled(te);
}

// Without a project it returns false and leaves le_ and te_ as they are.
bool CDialEllipticWizard::BuildCurves() {
  if (!request_.project) return false;
  return wing_wizard::BuildCurves(request_.project->Pannelli, request_.startPanel, settings_, le_, te_);
}

void CDialEllipticWizard::Preview() {
  ReadControls();
  BuildCurves();
  if (request_.preview) request_.preview(le_, te_);
}

// The choice of edges survives a reset. ShowValues must come before Preview, because Preview
// starts by reading the fields and would bring the old values back.
void CDialEllipticWizard::OnReset() {
  settings_.StartAngleLE = settings_.StartAngleTE = 0.0;
  settings_.SweptBackLE = settings_.SweptBackTE = SweptBackType::Linear;
  settings_.ExtraLengthMM = settings_.SweptBackMM = 0.0;
  ShowValues();
  Preview();
}

void CDialEllipticWizard::OnSpin(int which, int delta) {
  // In degrees, as the angle fields are; the limit holds in both directions.
  const double limit = wing_wizard::kSpinAngleLimitDeg;
  bool moved = false;
  switch (which) {
    case 0: moved = angleLE_->ApplySpinDelta(delta, kEllipticSpinStep, kEllipticSpinShiftStep, -limit, limit); break;
    case 1: moved = angleTE_->ApplySpinDelta(delta, kEllipticSpinStep, kEllipticSpinShiftStep, -limit, limit); break;
    case 2:
      // The length cannot be spun below 0; the upper limit is so large that it does not matter in
      // practice.
      moved = extra_->ApplySpinDelta(delta, kEllipticSpinStep, kEllipticSpinShiftStep, 0.0, kEllipticLengthLimit);
      break;
    default:
      moved = sweep_->ApplySpinDelta(delta, kEllipticSpinStep, kEllipticSpinShiftStep, 0.0, kEllipticLengthLimit);
      break;
  }
  if (moved) Preview();
}

void CDialEllipticWizard::ShowReferenceLines() {
  CProgetto* project = request_.project;
  CCadDrawing* drawing = project ? project->GetMainDrawing() : nullptr;
  if (!drawing || !drawing->GetCollection()) return;
  // Deleted before the focus is looked at, so that with no length field focused the lines just
  // disappear.
  drawing::DeleteLayerEntities(*drawing->GetCollection(), "TEMP_REF_LINES");
  const CPannelli& panels = project->Pannelli;
  if (request_.startPanel >= 0 && request_.startPanel < panels.GetSize()) {
    ReadControls();
    const CPannello& p = *panels.items[static_cast<size_t>(request_.startPanel)];
    // The range check above guarantees at least one panel, so back() is valid.
    const CPannello& last = *panels.items.back();
    const double tipX = last.xFineMM + settings_.ExtraLengthMM;
    // Half the root chord up from the trailing edge at the start panel's root; the sweep moves the
    // tip from there towards smaller y. With the trailing edge at 10, a root chord of 200 and a
    // sweep of 30, middle is 110 and tipY 80. With the last panel ending at x 1000 and an extra
    // length of 50, tipX is 1050.
    const double middle = p.yTEInizioMM + p.GetRootChord() / 2;
    const double tipY = middle - settings_.SweptBackMM;
    const double lastMiddle = (last.yLEFineMM + last.yTEFineMM) / 2;
    if (focus_ == LengthFocus::ExtraLength) {
      wing_wizard::DrawReferenceLine(*project, drawing, CPoint2D(last.xFineMM, lastMiddle),
                                     CPoint2D(last.xFineMM, tipY), true);
      // The segment shows the extra length itself, from the end of the last panel to the tip; the
      // line before it marks where that panel ends.
      wing_wizard::DrawReferenceSegment(*project, drawing, CPoint2D(last.xFineMM, tipY), CPoint2D(tipX, tipY), true);
    } else if (focus_ == LengthFocus::SweptBack) {
      wing_wizard::DrawReferenceLine(*project, drawing, CPoint2D(p.xInizioMM, middle), CPoint2D(tipX, middle), true);
      // Here the segment is the sweep, measured at the tip from the root's middle line.
      wing_wizard::DrawReferenceSegment(*project, drawing, CPoint2D(tipX, middle), CPoint2D(tipX, tipY), true);
    }
  }
  if (request_.redraw) request_.redraw();
}

// Reads and builds again, since a field may have been typed in after the last preview. The
// settings are stored before the panels are touched, so they are kept even when applying fails.
bool CDialEllipticWizard::ApplyToPanels() {
  ReadControls();
  BuildCurves();
  {
    CSettingsFile ini;
    settings_.Write(ini);
  }
  if (!request_.project) return false;
  const wing_wizard::EllipticApplyResult result =
      wing_wizard::ApplyToPanels(*request_.project, request_.startPanel, settings_, le_, te_);
  // A negative index means there is no panel to report. The message is separate from the result,
  // which depends on applied alone.
  if (result.invalidPanel >= 0)
    platform::ShowError(
        platform::FormatText(tid::kOutlinesInvalidPanel, request_.project->Pannelli.PanelName(result.invalidPanel)));
  return result.applied;
}

// When nothing was applied the dialog stays open with its entries, so the user can correct them or
// cancel.
void CDialEllipticWizard::accept() {
  LogTrace("CDialEllipticWizard::OnOK()");
  if (ApplyToPanels()) QDialog::accept();
}

namespace wing_wizard {

void InstallEllipticWizard() {
  wing_editors::InstallEllipticWizard([](const wing_editors::EllipticWizardRequest& request) {
    // The dialog takes the request by value, so it works on its own copy and the caller's stays
    // unchanged. The result is true only after accept went through.
    CDialEllipticWizard dialog(request);
    return dialog.exec() == QDialog::Accepted;
  });
  CDialImportPan::SetEllipticPlanformBuilder(&BuildImportedEllipticPlanform);
}

}  // namespace wing_wizard
