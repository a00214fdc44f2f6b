/*
 * Edits one spar through a session that holds the working spar until OK or Cancel.
 * RecordToControls() turns that spar into fields_ and shows them; ControlsToRecord() goes the
 * opposite way and adds the chosen range. Changes that affect other controls also pass through
 * fields_: the controls are read, dependent values adjusted, and the result shown again with the
 * matching controls enabled or hidden. ready_ separates what the user changes from what the code
 * sets while filling the controls.
 */
#include "wing_editors/ui/spar_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "controls/decimal_edits.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/cutting_strategy_entry.h"
#include "wing_editors/ui/editor_widgets.h"
#include "project/preview_pages.h"

using namespace wing_editors;
using namespace wing_editors::spar_ids;

CDialSingleSpar::CDialSingleSpar(CProgetto& project, int index, QWidget* parent)
    : CElementPreviewDialog(project, kTemplateId,
                            platform::qt::ToQ(platform::LoadText(platform::text_id::kSparSettings)), parent),
      session_(project, index) {
  LogTrace("CDialSingleSpar::OnInitDialog()");
  Options.ShowLeadingEdges = Options.ShowTrailingEdges = Options.ShowSpars = 1;
  Options.ShowSheetings = Options.ShowPhantomSpars = Options.ShowRealCutsIn3D = 0;
  Build();
  Open();
  // Starts by reading the controls into fields_, so it can only follow once they show the spar;
  // earlier, blank controls would overwrite the fields.
  UpdateControlStates();
  ready_ = true;
}

void CDialSingleSpar::Build() {
  QWidget* p = FieldsArea();
  QGridLayout* g = Fields();
  const QString unit = QString::fromStdString(g_pUnits()->LengthUnitAbbrev());
  int r = 0;
  name_ = MakeText(p, kName);
  sign_ = MakeText(p, kSign);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kName), r, 0);
  g->addWidget(name_, r, 1);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kSign), r, 2);
  g->addWidget(sign_, r++, 3);
  // The position in this list is the number kept in fields_.shape, 0 to 4, so entries must not be
  // reordered: the circle text at index 2 stands for shape 2. The posX_ list below is tied to
  // tipoPosX in the same way.
  shape_ = MakeCombo(p, kShape,
                     {platform::text_id::kHoleShapeOptions, platform::text_id::kRectangle, platform::text_id::kCircle,
                      platform::text_id::kEllipse, platform::text_id::kRectangleShaped});
  g->addWidget(MakeLabel(p, 0, platform::text_id::kShape), r, 0);
  g->addWidget(shape_, r++, 1, 1, 2);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kRootSide), r, 1);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kTipSide), r++, 2);
  xLabel_ = MakeLabel(p, kXLabel, platform::text_id::kSize);
  yLabel_ = MakeLabel(p, kYLabel, platform::text_id::kHolesHeightLabel);
  heightLabel_ = MakeLabel(p, kHeightLabel, platform::text_id::kHeightAs);
  percentLabel_ = MakeLabel(p, kPercentLabel, "%");
  yUnit_ = MakeLabel(p, kYUnit, "");
  yUnit_->setText(unit);
  for (int e = 0; e < 2; ++e) {
    xSize_[e] = MakeEdit<CEditDoubleUMPos>(p, e ? kXSize1 : kXSize0, kTintLength);
    ySize_[e] = MakeEdit<CEditDoubleUMPos>(p, e ? kYSize1 : kYSize0, kTintLength);
    height_[e] = MakeEdit<CEditDoublePos>(p, e ? kHeight1 : kHeight0, 0);
    dx_[e] = MakeEdit<CEditDoubleUM>(p, e ? kDx1 : kDx0, kTintPosition);
    perc_[e] = MakeEdit<CEditDouble>(p, e ? kPerc1 : kPerc0, kTintPosition);
    dy_[e] = MakeEdit<CEditDoubleUM>(p, e ? kDy1 : kDy0, kTintLength);
    angle_[e] = MakeEdit<CEditDouble>(p, e ? kAngle1 : kAngle0, kTintAngle);
  }
  const auto row = [&](QWidget* label, QWidget* a, QWidget* b, QWidget* after = nullptr) {
    g->addWidget(label, r, 0);
    g->addWidget(a, r, 1);
    g->addWidget(b, r, 2);
    if (after) g->addWidget(after, r, 3);
    ++r;
  };
  auto* unit1 = MakeLabel(p, 1299, "");
  unit1->setText(unit);
  row(xLabel_, xSize_[0], xSize_[1], unit1);
  row(yLabel_, ySize_[0], ySize_[1], yUnit_);
  row(heightLabel_, height_[0], height_[1], percentLabel_);
  tapered_ = MakeCheck(p, kTapered, platform::text_id::kTaperedSpar);
  leftRight_ = MakeCheck(p, kLeftRight, platform::text_id::kBothLeftAndRight);
  g->addWidget(tapered_, r, 0);
  g->addWidget(leftRight_, r++, 1, 1, 2);
  posX_ =
      MakeCombo(p, kPosX,
                {platform::text_id::kAirfoilPointOptions, platform::text_id::kTrailingEdge,
                 platform::text_id::kMaxThickness, platform::text_id::kHighestPoint, platform::text_id::kLowestPoint});
  g->addWidget(MakeLabel(p, 0, platform::text_id::kAsADistanceFrom), r, 0);
  g->addWidget(posX_, r++, 1, 1, 2);
  QRadioButton* dxRadios[2] = {MakeRadio(p, kDxDistance, platform::text_id::kDistanceX),
                               MakeRadio(p, kDxPercent, platform::text_id::kPercDistX)};
  // The group ids double as field values: dxPercMode is 0 for a distance, 1 for a percentage.
  // Separate groups are needed because radio buttons under one parent would otherwise exclude each
  // other across the x, y and angle choices.
  for (int i = 0; i < 2; ++i) dxMode_.addButton(dxRadios[i], i);
  auto* unit2 = MakeLabel(p, 1301, "");
  unit2->setText(unit);
  row(dxRadios[0], dx_[0], dx_[1], unit2);
  row(dxRadios[1], perc_[0], perc_[1], MakeLabel(p, 0, "%"));
  useSweep_ = MakeCheck(p, kUseSweep, platform::text_id::kUseSweepAngle);
  sweep_ = MakeEdit<CEditDouble>(p, kSweep, kTintAngle);
  g->addWidget(useSweep_, r, 0);
  g->addWidget(sweep_, r++, 1);
  straightX_ = MakeCheck(p, kStraightX, platform::text_id::kStraightPathAlongTheWingPanel);
  g->addWidget(straightX_, r++, 0, 1, 3);
  static const int posYTexts[] = {
      platform::text_id::kAsADistanceFromTheChord,      platform::text_id::kAsADistanceFromTheMean,
      platform::text_id::kSnapToInnerSheetingUPPERSide, platform::text_id::kSnapToInnerSheetingLOWERSide,
      platform::text_id::kSnapToExternalShapeUPPERSide, platform::text_id::kSnapToExternalShapeLOWERSide};
  // The ids 0 to 5 are the values of tipoPosY; 2 to 5 are the surface snaps, which other methods
  // recognize by testing for 2 or more. Control ids count up from kPosY0, so these six must stay
  // consecutive.
  for (int i = 0; i < 6; ++i) {
    QRadioButton* b = MakeRadio(p, kPosY0 + i, posYTexts[i]);
    posY_.addButton(b, i);
    g->addWidget(b, r++, 0, 1, 3);
  }
  straightY_ = MakeCheck(p, kStraightY, platform::text_id::kStraightPath);
  g->addWidget(straightY_, r++, 0, 1, 3);
  dyLabel_ = MakeLabel(p, kDyLabel, platform::text_id::kDistanceY);
  auto* unit3 = MakeLabel(p, 1302, "");
  unit3->setText(unit);
  row(dyLabel_, dy_[0], dy_[1], unit3);
  static const int angleTexts[] = {platform::text_id::kVertical, platform::text_id::kAlignedToTheSnappedSurface,
                                   platform::text_id::kUseTheAnglesAbove};
  // Mode 0 is vertical, 1 follows the snapped surface, 2 takes the typed angles; tipoAngle stores
  // the same numbers.
  for (int i = 0; i < 3; ++i) {
    QRadioButton* b = MakeRadio(p, kAngle0Radio + i, angleTexts[i]);
    angleMode_.addButton(b, i);
    g->addWidget(b, r++, 0, 1, 3);
  }
  row(MakeLabel(p, 0, platform::text_id::kHolesAngleLabel), angle_[0], angle_[1]);
  washout_ = MakeCheck(p, kWashout, platform::text_id::kAssumesAngleOfWashout);
  largeClip_ = MakeCheck(p, kLargeClip, platform::text_id::kInsertFromUppLowSide);
  extended_ = MakeCheck(p, kExtended, platform::text_id::kExtendToWingCenter);
  phantom_ = MakeCheck(p, kPhantom, platform::text_id::kPhantomSpar);
  splitsHoles_ = MakeCheck(p, kSplitsHoles, platform::text_id::kSplitsAutomaticHoles);
  for (QCheckBox* c : {washout_, largeClip_, extended_, phantom_, splitsHoles_}) g->addWidget(c, r++, 0, 1, 3);
  QPushButton* cutting = MakeButton(p, kCutting, platform::text_id::kSetCuttingStrategy);
  // Asked once, while building; this class does not update the button afterwards.
  cutting->setEnabled(CuttingStrategyDialogReady());
  g->addWidget(cutting, r++, 0, 1, 2);
  // The strategy is edited directly in the working spar, not in fields_, so ReadControls() and
  // ShowFields() do not carry it.
  connect(cutting, &QPushButton::clicked, this, [this] { EditCuttingStrategy(session_.Working().ModoInOut, this); });

  for (int e = 0; e < 2; ++e)
    for (controls::ColorEditBase* edit : std::initializer_list<controls::ColorEditBase*>{
             xSize_[e], ySize_[e], dx_[e], perc_[e], dy_[e], angle_[e]})
      RegisterPickable(edit);
  RegisterPickable(sweep_);
  controls::ApplyFieldRanges(*this, SparDialogRanges());
  ConnectFocus(height_[0]);
  ConnectFocus(height_[1]);

  // The toggled signal also fires when ShowFields() sets useSweep_; without the test,
  // UpdateControlStates() would be entered again from its own ShowFields() call.
  const auto states = [this] {
    if (ready_) UpdateControlStates();
  };
  connect(tapered_, &QCheckBox::toggled, this, [this] { ChangeFields([this] { OnSparTaperedToggled(fields_); }); });
  connect(shape_, &QComboBox::currentIndexChanged, this, [this] { ChangeFields([this] { OnSparShapeChanged(fields_); }); });
  connect(posX_, &QComboBox::currentIndexChanged, this, [this] { ChangeFields([this] { OnSparPosXChanged(fields_); }); });
  connect(&posY_, &QButtonGroup::idClicked, this, [this](int id) {
    if (!ready_) return;
    ReadControls();
    if (id >= 2) OnSparSnapClicked(fields_);
    // Must come before UpdateControlStates(), which reads the controls again and would overwrite
    // the fields just changed by the snap handler.
    ShowFields();
    UpdateControlStates();
  });
  connect(&angleMode_, &QButtonGroup::idClicked, this, states);
  connect(&dxMode_, &QButtonGroup::idClicked, this, states);
  connect(useSweep_, &QCheckBox::toggled, this, states);
  // Without platform::text_id::kTaperedSpar the tip sizes follow the root sizes as they are typed.
  for (auto [root, tip] : {std::pair{xSize_[0], xSize_[1]}, std::pair{ySize_[0], ySize_[1]}})
    connect(root, &QLineEdit::textEdited, this, [this, root, tip] {
      // The textEdited signal reports typing only, so filling the controls does not start this
      // copy. The tip edit changes at once, but fields_ gets the value at the next ReadControls().
      if (ready_ && !tapered_->isChecked()) tip->SetValue(root->GetValue());
    });
}

// Hidden and disabled controls are read like the others, so a value is not lost merely because its
// row is out of use.
void CDialSingleSpar::ReadControls() {
  SparFields& f = fields_;
  f.name = name_->text().toStdString();
  f.sign = sign_->text().toStdString();
  f.shape = shape_->currentIndex();
  f.tipoPosX = posX_->currentIndex();
  for (int e = 0; e < 2; ++e) {
    f.xSize[e] = xSize_[e]->GetValue();
    f.ySize[e] = ySize_[e]->GetValue();
    f.heightPerc[e] = height_[e]->GetValue();
    f.dxMM[e] = dx_[e]->GetValue();
    f.dxPerc[e] = perc_[e]->GetValue();
    f.dyMM[e] = dy_[e]->GetValue();
    f.angleDeg[e] = angle_[e]->GetValue();
  }
  f.tapered = tapered_->isChecked(), f.leftAndRight = leftRight_->isChecked();
  // checkedId() is -1 while no radio is chosen; max() maps that to mode 0, as it does for posY_
  // and angleMode_ below.
  f.dxPercMode = std::max(0, dxMode_.checkedId());
  f.useSweep = useSweep_->isChecked(), f.sweepDeg = sweep_->GetValue();
  f.straightX = straightX_->isChecked(), f.tipoPosY = std::max(0, posY_.checkedId());
  f.straightY = straightY_->isChecked(), f.tipoAngle = std::max(0, angleMode_.checkedId());
  f.washout = washout_->isChecked(), f.largeClip = largeClip_->isChecked(), f.extended = extended_->isChecked();
  f.phantom = phantom_->isChecked(), f.splitsHoles = splitsHoles_->isChecked();
}

void CDialSingleSpar::ShowFields() {
  const bool wasReady = ready_;
  // Setting a box or combo fires its handler, and a read at that point would replace fields_,
  // which f refers to, with a mix of new and old values.
  ready_ = false;
  const SparFields& f = fields_;
  name_->setText(QString::fromStdString(f.name));
  sign_->setText(QString::fromStdString(f.sign));
  // A number outside the list is shown as its nearest entry: shape 7 selects entry 4, and the next
  // ReadControls() then stores 4.
  shape_->setCurrentIndex(std::clamp(f.shape, 0, 4));
  posX_->setCurrentIndex(std::clamp(f.tipoPosX, 0, 4));
  for (int e = 0; e < 2; ++e) {
    xSize_[e]->SetValue(f.xSize[e]);
    ySize_[e]->SetValue(f.ySize[e]);
    height_[e]->SetValue(f.heightPerc[e], 2);
    dx_[e]->SetValue(f.dxMM[e]);
    perc_[e]->SetValue(f.dxPerc[e], 2);
    dy_[e]->SetValue(f.dyMM[e]);
    angle_[e]->SetValue(f.angleDeg[e], 2);
  }
  tapered_->setChecked(f.tapered), leftRight_->setChecked(f.leftAndRight);
  // Checking one radio releases the others of its exclusive group, so just the chosen button is
  // set.
  if (QAbstractButton* b = dxMode_.button(f.dxPercMode ? 1 : 0)) b->setChecked(true);
  useSweep_->setChecked(f.useSweep);
  sweep_->SetValue(f.sweepDeg, 2);
  straightX_->setChecked(f.straightX);
  if (QAbstractButton* b = posY_.button(std::clamp(f.tipoPosY, 0, 5))) b->setChecked(true);
  straightY_->setChecked(f.straightY);
  if (QAbstractButton* b = angleMode_.button(std::clamp(f.tipoAngle, 0, 2))) b->setChecked(true);
  washout_->setChecked(f.washout), largeClip_->setChecked(f.largeClip), extended_->setChecked(f.extended);
  phantom_->setChecked(f.phantom), splitsHoles_->setChecked(f.splitsHoles);
  // During construction the earlier value is false and has to remain so until the constructor
  // ends.
  ready_ = wasReady;
}

void CDialSingleSpar::RecordToControls() {
  fields_ = SparToFields(session_.Working());
  SelectRange(session_.Working());
  ShowFields();
}

void CDialSingleSpar::ControlsToRecord() {
  ReadControls();
  // The range comes from from_ and to_, not from fields_, which ReadControls() has just refreshed.
  FieldsToSpar(fields_, Project(), from_, to_, session_.Working());
}

void CDialSingleSpar::UpdateControlStates() {
  // Reading first keeps typing that has not reached fields_ yet; ShowFields() below would
  // otherwise replace it with older values.
  ReadControls();
  const SparControlStates st = UpdateSparControlStates(fields_, Project(), FromOnFirstItem());
  // Shown before the states are applied, so that an adjustment made to fields_ by the call above
  // reaches the controls.
  ShowFields();
  xLabel_->setText(QString::fromStdString(st.xLabel));
  yLabel_->setText(QString::fromStdString(st.yLabel));
  for (QWidget* w : {static_cast<QWidget*>(yLabel_), static_cast<QWidget*>(ySize_[0]),
                     static_cast<QWidget*>(ySize_[1]), static_cast<QWidget*>(yUnit_)})
    w->setVisible(st.yRowShown);
  ySize_[1]->setEnabled(st.tipYEnabled);
  xSize_[1]->setEnabled(st.tipXEnabled);
  height_[1]->setEnabled(st.tipHeightEnabled);
  // Buttons 2 and 3 snap to the inner sheeting; 4 and 5, which snap to the external shape, are not
  // switched here.
  posY_.button(2)->setEnabled(st.innerSnapEnabled);
  posY_.button(3)->setEnabled(st.innerSnapEnabled);
  dyLabel_->setText(QString::fromStdString(st.dyLabel));
  // Button 0, vertical, is not disabled here, so one angle mode can be chosen even with both
  // others off.
  angleMode_.button(1)->setEnabled(st.alignedEnabled);
  angleMode_.button(2)->setEnabled(st.givenEnabled);
  washout_->setEnabled(st.washoutEnabled);
  for (QWidget* w : {static_cast<QWidget*>(heightLabel_), static_cast<QWidget*>(percentLabel_),
                     static_cast<QWidget*>(height_[0]), static_cast<QWidget*>(height_[1])})
    w->setVisible(st.heightShown);
  // The angles share one flag, while distance and percentage have one per end: with dxEnabled
  // {true, false}, only the root distance can be typed.
  for (int e = 0; e < 2; ++e) {
    angle_[e]->setEnabled(st.angleEnabled);
    dx_[e]->setEnabled(st.dxEnabled[e]);
    perc_[e]->setEnabled(st.percEnabled[e]);
  }
  sweep_->setEnabled(st.sweepEnabled);
  largeClip_->setEnabled(st.largeClipEnabled);
  leftRight_->setVisible(st.leftRightShown);
  straightY_->setEnabled(st.straightYEnabled);
  extended_->setEnabled(st.extendedEnabled);
}

void CDialSingleSpar::OnRangeChanged() {
  // The states depend on FromOnFirstItem(), so a new range needs a new calculation. It is skipped
  // until construction is over, whereas the marks are refreshed in either case.
  if (ready_) UpdateControlStates();
  MarkPickableFields();
}

// Takes tipoPosY from fields_, not from the radios, so the fields must be current: 1 gives the
// position tint, 2 the length tint.
void CDialSingleSpar::AfterMarks() {
  // The y distances are picked as lengths once the spar snaps to a surface.
  const int tint = fields_.tipoPosY >= 2 ? kTintLength : kTintPosition;
  dy_[0]->SetColorKind(tint);
  dy_[1]->SetColorKind(tint);
}

void CDialSingleSpar::UpdatePreview() {
  ApplyAndShow([this] { session_.UpdatePreview(); });
}

void CDialSingleSpar::On3DPreview() {
  Build3DPreviewSpars(Project(), Options, session_.Index(), -1, nullptr);
}

// Names the spar both by list index and by id; the station request highlights by id alone.
PlanPreviewRequest CDialSingleSpar::PlanRequest() {
  PlanPreviewRequest r;
  r.sparIndex = session_.Index();
  r.sparIds.insert(session_.SparId());
  return r;
}

StationPreviewRequest CDialSingleSpar::StationRequest() {
  StationPreviewRequest r;
  r.highlightedSparIds.insert(session_.SparId());
  return r;
}

// The pick works on fields_ and the working spar together; PickMeasure() differs just in the
// function it calls.
PickResult CDialSingleSpar::PickPoint(PickMode mode, int control) {
  return PickOnFields<SparPickContext>(fields_, session_.Working(),
                                       [&](SparPickContext& c) { return SparPickPoint(c, mode, control); });
}

PickResult CDialSingleSpar::PickMeasure(PickMode mode, int control) {
  return PickOnFields<SparPickContext>(fields_, session_.Working(),
                                       [&](SparPickContext& c) { return SparPickMeasure(c, mode, control); });
}

void CDialSingleSpar::accept() {
  platform::WaitCursor wait;
  // Brings the last typed values into the working spar; after Ok() they would come too late.
  ControlsToRecord();
  session_.Ok();
  QDialog::accept();
}

// Leaves out ControlsToRecord(), so typing not yet read is dropped. Earlier previews and cutting
// strategy edits already went through the session, which is why Cancel() has to run before the
// dialog closes.
void CDialSingleSpar::reject() {
  platform::WaitCursor wait;
  session_.Cancel();
  QDialog::reject();
}
