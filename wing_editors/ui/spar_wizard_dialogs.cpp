/*
 * Implements the spar wizard dialogs: D-box, aligned spars and the two joiners, on one shared
 * base. Values travel from the widgets into fields_ (ReadControls), from there into the session's
 * working wizard (ControlsToRecord), and back through RecordToControls and ShowFields.
 * UpdateControlStates applies the rules that enable, hide or relabel controls. The ready_ flag,
 * shared by the signal handlers, stays false while a dialog is built or refilled, so that only
 * later changes trigger the rules. Each constructor must create its controls first, then set
 * ranges, open, update the states and raise ready_ last.
 */
#include "wing_editors/ui/spar_wizard_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QIntValidator>
#include <numbers>

#include "controls/decimal_edits.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing_editors/spar_dialog_logic.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/cutting_strategy_entry.h"
#include "wing_editors/ui/editor_widgets.h"
#include "project/preview_pages.h"

using namespace wing_editors;
using namespace wing_editors::wizard_ids;

namespace {
// Radians in one degree: dividing an angle in radians by it gives degrees.
constexpr double kDeg = std::numbers::pi / 180.0;

// A group with nothing checked reports -1; that is read as 0, the first option, so the fields
// never hold a negative mode.
int RadioIndex(const QButtonGroup& g) { return std::max(0, g.checkedId()); }
// An id without a button is ignored. Checking a button from code does not raise idClicked, so the
// mode handlers connected to that signal stay quiet while the controls are refilled.
void CheckRadio(QButtonGroup& g, int i) {
  if (QAbstractButton* b = g.button(i)) b->setChecked(true);
}
void SetVisible(const std::vector<QWidget*>& ws, bool on) {
  for (QWidget* w : ws) w->setVisible(on);
}
// Skips the first two characters of the object name and reads the rest as the control id. A name
// of another form gives 0, which matches no control, so the naming must stay as it is for the
// mirroring of the D-box sizes to work.
int IdOf(const QWidget* w) { return w->objectName().mid(2).toInt(); }
}  // namespace

// ---- base ------------------------------------------------------------------------------

CDialSparWizardBase::CDialSparWizardBase(CProgetto& project, int templateId, const QString& caption, int index,
                                         int type, QWidget* parent)
    : CElementPreviewDialog(project, templateId, caption, parent), session_(project, index, type) {
  // Virtual calls made here would not reach the wizard's own overrides yet, so building the fields
  // and opening the dialog are left to the derived constructors.
  LogTrace("CDialSparWizardBase::OnInitDialog()");
}

// Places the name and sign on one grid row and leaves row_ at the next free row, where the derived
// constructors go on. Wizards with a single cutting strategy pass true; the D-box passes false and
// adds its own two buttons.
void CDialSparWizardBase::BuildHeader(bool withCutting) {
  QWidget* p = FieldsArea();
  QGridLayout* g = Fields();
  name_ = MakeText(p, kName);
  sign_ = MakeText(p, kSign);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kName), row_, 0);
  g->addWidget(name_, row_, 1);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kSign), row_, 2);
  g->addWidget(sign_, row_++, 3);
  if (!withCutting) return;
  QPushButton* cutting = MakeButton(p, kCutting, platform::text_id::kSetCuttingStrategy);
  // The button stays visible but disabled when the strategy dialog is not available.
  cutting->setEnabled(CuttingStrategyDialogReady());
  // The working wizard is looked up when the button is clicked, not when the connection is made.
  connect(cutting, &QPushButton::clicked, this, [this] { EditCuttingStrategy(session_.Working().CutMode1, this); });
  g->addWidget(cutting, row_++, 0, 1, 2);
}

// Brings fields_ and the working wizard up to date with what is typed before the context is built.
// The pick handlers call this first and can then use fields_ and the template spars without
// reading the controls again.
WizardPickContext CDialSparWizardBase::PickContext() {
  ReadControls();
  ControlsToRecord();
  return WizardPickContext{PickBase(), session_.Working()};
}

// The default for the wizards; the D-box replaces it because its session call is a different one.
void CDialSparWizardBase::UpdatePreview() {
  ApplyAndShow([this] { session_.UpdatePreview(); });
}

// The preview is told which spars belong to this wizard through the ids recorded in the working
// wizard. The vector is passed by address and lives until this method returns.
void CDialSparWizardBase::On3DPreview() {
  std::vector<int32_t> ids;
  const CIdArray& listed = session_.Working().IdSpars;
  for (int i = 0; i < listed.GetSize(); ++i) ids.push_back(static_cast<int32_t>(listed.GetAt(i)));
  Build3DPreviewSpars(Project(), Options, -1, session_.EditIndex(), &ids);
}

// The plan gets the ids of the wizard's spars, the index under which the wizard is edited, and the
// ribs switched on. The station request below carries the ids alone, as spars to highlight.
PlanPreviewRequest CDialSparWizardBase::PlanRequest() {
  PlanPreviewRequest r;
  const CIdArray& ids = session_.Working().IdSpars;
  for (int i = 0; i < ids.GetSize(); ++i) r.sparIds.insert(static_cast<int>(ids.GetAt(i)));
  r.wizardIndex = session_.EditIndex();
  r.withRibs = true;
  return r;
}

StationPreviewRequest CDialSparWizardBase::StationRequest() {
  StationPreviewRequest r;
  const CIdArray& ids = session_.Working().IdSpars;
  for (int i = 0; i < ids.GetSize(); ++i) r.highlightedSparIds.insert(static_cast<int>(ids.GetAt(i)));
  return r;
}

// The start of the range feeds the enabling rules of the D-box and aligned wizards through
// FromOnFirstItem(), so a new range means new states. Before ready_ is set the controls may not be
// filled yet, and just the pickable marks are refreshed.
void CDialSparWizardBase::OnRangeChanged() {
  if (ready_) UpdateControlStates();
  MarkPickableFields();
}

// The controls are written to the working wizard before the session is closed with Ok(); in the
// other order the latest edits would miss it. The wait cursor covers the whole method.
void CDialSparWizardBase::accept() {
  platform::WaitCursor wait;
  ControlsToRecord();
  session_.Ok();
  QDialog::accept();
}

// Leaves the controls unread and lets the session cancel before the dialog closes. Qt sends the
// Escape key and the window's close button through reject() too, so they take the same path.
void CDialSparWizardBase::reject() {
  platform::WaitCursor wait;
  session_.Cancel();
  QDialog::reject();
}

// ---- D-box -----------------------------------------------------------------------------

CDialSparWizard1::CDialSparWizard1(CProgetto& project, int index, QWidget* parent)
    : CDialSparWizardBase(project, kTemplateId,
                          platform::qt::ToQ(platform::LoadText(platform::text_id::kWizardToCreateSparsAndSpar)), index,
                          static_cast<int>(SparWizardType::DBox), parent) {
  LogTrace("CDialSparWizard1::OnInitDialog()");
  BuildHeader(false);
  QWidget* p = FieldsArea();
  QGridLayout* g = Fields();
  // A reference, not a copy: the lambda below and the rows after it all advance the same counter,
  // which starts under the header rows.
  int& r = row_;
  straightX_ = MakeCheck(p, kDbStraightX, platform::text_id::kStraightPathAlongTheWingPanel);
  g->addWidget(straightX_, r++, 0, 1, 3);
  QRadioButton* snaps[2] = {MakeRadio(p, kDbSnapInner, platform::text_id::kSnapToInnerSideOfThe),
                            MakeRadio(p, kDbSnapExternal, platform::text_id::kSnapToTheExternalShapeOf)};
  for (int i = 0; i < 2; ++i) {
    // The button ids 0 and 1 are the values stored in comboTipoPosY, so the order of the array
    // matters.
    snap_.addButton(snaps[i], i);
    g->addWidget(snaps[i], r++, 0, 1, 3);
  }
  QPushButton* cutUp = MakeButton(p, kDbCutUpper, platform::text_id::kSetCuttingStrategyOfUpperSpar);
  QPushButton* cutLo = MakeButton(p, kDbCutLower, platform::text_id::kSetCuttingStrategyOfLowerSpar);
  // The upper spar's button edits CutMode1 and the lower spar's CutMode2, matching TemplateA and
  // TemplateB in the picks below.
  for (QPushButton* b : {cutUp, cutLo}) {
    b->setEnabled(CuttingStrategyDialogReady());
    g->addWidget(b, r++, 0, 1, 2);
  }
  connect(cutUp, &QPushButton::clicked, this, [this] { EditCuttingStrategy(session_.Working().CutMode1, this); });
  connect(cutLo, &QPushButton::clicked, this, [this] { EditCuttingStrategy(session_.Working().CutMode2, this); });
  g->addWidget(MakeLabel(p, 1484, platform::text_id::kRootSide), r, 1);
  g->addWidget(MakeLabel(p, 1485, platform::text_id::kTipSide), r++, 2);
  // Builds one row with a label, a root edit and a tip edit. The tip's control id is always id0 +
  // 1, so the ids of each pair must stay consecutive. The label is returned so that a caller can
  // hide it together with its edits.
  const auto pair = [&](int label, CEditDoubleUM** edits, int id0, int tint) {
    edits[0] = MakeEdit<CEditDoubleUM>(p, id0, tint);
    edits[1] = MakeEdit<CEditDoubleUM>(p, id0 + 1, tint);
    QLabel* l = MakeLabel(p, 0, label);
    g->addWidget(l, r, 0);
    g->addWidget(edits[0], r, 1);
    g->addWidget(edits[1], r++, 2);
    RegisterPickable(edits[0]);
    RegisterPickable(edits[1]);
    return l;
  };
  pair(platform::text_id::kUpperSparWidth, upW_, kDbUpW0, kTintLength);
  pair(platform::text_id::kUpperSparHeight, upH_, kDbUpH0, kTintLength);
  pair(platform::text_id::kLowerSparWidth, loW_, kDbLoW0, kTintLength);
  pair(platform::text_id::kLowerSparHeight, loH_, kDbLoH0, kTintLength);
  tapered_ = MakeCheck(p, 1400, platform::text_id::kTaperedSpars);
  different_ = MakeCheck(p, kDbDifferent, platform::text_id::kDifferentSizesForUpperLowerSpars);
  useSweep_ = MakeCheck(p, kDbUseSweep, platform::text_id::kUseSweepAngle);
  sweep_ = MakeEdit<CEditDouble>(p, kDbSweep, kTintAngle);
  extended_ = MakeCheck(p, kDbExtended, platform::text_id::kExtendToWingCenter);
  applyX_ = MakeCheck(p, kDbApplyX, platform::text_id::kApplyXOffsetReferredToMax);
  for (QCheckBox* c : {tapered_, different_}) g->addWidget(c, r++, 0, 1, 3);
  g->addWidget(useSweep_, r, 0);
  g->addWidget(sweep_, r++, 1);
  for (QCheckBox* c : {extended_, applyX_}) g->addWidget(c, r++, 0, 1, 3);
  RegisterPickable(sweep_);
  QRadioButton* modes[2] = {MakeRadio(p, kDbDxDistance, platform::text_id::kXOffset),
                            MakeRadio(p, kDbDxPercent, platform::text_id::kXOffsetAs)};
  for (int i = 0; i < 2; ++i) dxMode_.addButton(modes[i], i);
  dx_[0] = MakeEdit<CEditDoubleUM>(p, kDbDx0, kTintPosition);
  dx_[1] = MakeEdit<CEditDoubleUM>(p, kDbDx1, kTintPosition);
  perc_[0] = MakeEdit<CEditDouble>(p, kDbPerc0, kTintPosition);
  perc_[1] = MakeEdit<CEditDouble>(p, kDbPerc1, kTintPosition);
  QLabel* percent = MakeLabel(p, 1483, "%");
  g->addWidget(modes[0], r, 0);
  g->addWidget(dx_[0], r, 1);
  g->addWidget(dx_[1], r++, 2);
  g->addWidget(modes[1], r, 0);
  g->addWidget(perc_[0], r, 1);
  g->addWidget(perc_[1], r, 2);
  g->addWidget(percent, r++, 3);
  // These widgets are shown or hidden as one block by UpdateControlStates, so a control added to
  // the X offset rows belongs in this list too.
  xGroup_ = {modes[0], modes[1], dx_[0], dx_[1], perc_[0], perc_[1], percent};
  for (int e = 0; e < 2; ++e) RegisterPickable(dx_[e]), RegisterPickable(perc_[e]);
  applyY_ = MakeCheck(p, kDbApplyY, platform::text_id::kApplyProtrusionToTheSpars);
  g->addWidget(applyY_, r++, 0, 1, 3);
  QLabel* upL = pair(platform::text_id::kUpperProtrusion, upDy_, kDbUpDy0, kTintLength);
  QLabel* loL = pair(platform::text_id::kLowerProtrusion, loDy_, kDbLoDy0, kTintLength);
  dyGroup_ = {upL, loL, upDy_[0], upDy_[1], loDy_[0], loDy_[1]};

  // Setting a checkbox from code raises toggled just like a click does; the ready_ test keeps the
  // rules from running on half-filled controls.
  const auto states = [this] {
    if (ready_) UpdateControlStates();
  };
  for (QCheckBox* c : {applyX_, applyY_, useSweep_}) connect(c, &QCheckBox::toggled, this, states);
  connect(&dxMode_, &QButtonGroup::idClicked, this, states);
  // These two toggles change values as well as states, so each hands its rule to ChangeFields
  // instead of just updating the states.
  connect(tapered_, &QCheckBox::toggled, this, [this] { ChangeFields([this] { OnDBoxTaperedToggled(fields_); }); });
  connect(different_, &QCheckBox::toggled, this, [this] { ChangeFields([this] { OnDBoxDifferentToggled(fields_); }); });
  // These are the edits that other sizes may follow. The lower tip edits are left out: changing
  // them starts no mirroring.
  for (CEditDoubleUM* e : {upW_[0], upW_[1], upH_[0], upH_[1], loW_[0], loH_[0]}) {
    // Reads the controls, lets MirrorDBoxSize copy the changed size to its followers in fields_,
    // and shows the result. With typing set, the edit in use gets its raw text and cursor back,
    // since the refresh would otherwise reformat a half-typed number and move the cursor under the
    // user's hands.
    const auto mirror = [this, e](bool typing) {
      if (!ready_) return;
      ReadControls();
      MirrorDBoxSize(fields_, IdOf(e));
      // The mirrored fields follow; the one being typed keeps its text as typed.
      const QString typed = e->text();
      const int cursor = e->cursorPosition();
      // ShowFields clears the flag for just part of its work, so it is held down here for the
      // whole refresh and the restored text.
      ready_ = false;
      ShowFields();
      if (typing) {
        e->setText(typed);
        e->setCursorPosition(cursor);
      }
      ready_ = true;
    };
    // Qt raises textEdited for user input and not for setText, so restoring the text above does
    // not call the mirror again.
    connect(e, &QLineEdit::textEdited, this, [mirror] { mirror(true); });
    // After the range check: a refused value gave way, and so do its mirrors.
    connect(e, &QLineEdit::editingFinished, this, [mirror] { mirror(false); });
  }

  // The ranges are in place before the dialog opens and fills its controls. ready_ goes up last,
  // so signals raised during opening and the first state update do not run the handlers.
  controls::ApplyFieldRanges(*this, SparWizardRanges(SparWizardType::DBox));
  Open();
  UpdateControlStates();
  ready_ = true;
}

// Copies the controls into fields_ and leaves the working wizard untouched. The range is not read
// here: it lives in from_ and to_ and joins the fields in ControlsToRecord.
void CDialSparWizard1::ReadControls() {
  DBoxFields& f = fields_;
  f.name = name_->text().toStdString(), f.sign = sign_->text().toStdString();
  f.straightX = straightX_->isChecked(), f.comboTipoPosY = RadioIndex(snap_);
  for (int e = 0; e < 2; ++e) {
    f.upW[e] = upW_[e]->GetValue(), f.upH[e] = upH_[e]->GetValue();
    f.loW[e] = loW_[e]->GetValue(), f.loH[e] = loH_[e]->GetValue();
    f.dxMM[e] = dx_[e]->GetValue(), f.dxPerc[e] = perc_[e]->GetValue();
    f.upDy[e] = upDy_[e]->GetValue(), f.loDy[e] = loDy_[e]->GetValue();
  }
  f.tapered = tapered_->isChecked(), f.differentSizes = different_->isChecked();
  f.useSweep = useSweep_->isChecked(), f.sweepDeg = sweep_->GetValue();
  f.extended = extended_->isChecked(), f.applyX = applyX_->isChecked(), f.dxPercMode = RadioIndex(dxMode_);
  f.applyY = applyY_->isChecked();
}

void CDialSparWizard1::ShowFields() {
  const DBoxFields& f = fields_;
  name_->setText(QString::fromStdString(f.name)), sign_->setText(QString::fromStdString(f.sign));
  straightX_->setChecked(f.straightX);
  // Any value other than 0 selects the second button, so an unexpected number in the record still
  // gives a valid choice.
  CheckRadio(snap_, f.comboTipoPosY ? 1 : 0);
  for (int e = 0; e < 2; ++e) {
    upW_[e]->SetValue(f.upW[e]), upH_[e]->SetValue(f.upH[e]);
    loW_[e]->SetValue(f.loW[e]), loH_[e]->SetValue(f.loH[e]);
    dx_[e]->SetValue(f.dxMM[e]), perc_[e]->SetValue(f.dxPerc[e], 2);
    upDy_[e]->SetValue(f.upDy[e]), loDy_[e]->SetValue(f.loDy[e]);
  }
  // The checkboxes below have toggled handlers that would read the controls back while some still
  // show old values. The earlier flag is restored rather than set to true, because this method
  // also runs during construction, when it must stay false.
  const bool wasReady = ready_;
  ready_ = false;
  tapered_->setChecked(f.tapered), different_->setChecked(f.differentSizes);
  useSweep_->setChecked(f.useSweep);
  sweep_->SetValue(f.sweepDeg, 2);
  extended_->setChecked(f.extended), applyX_->setChecked(f.applyX), applyY_->setChecked(f.applyY);
  CheckRadio(dxMode_, f.dxPercMode ? 1 : 0);
  ready_ = wasReady;
}

// Loads the record into fields_, selects the range held by TemplateA and then fills the controls.
// TemplateA stands for the wizard's range here, also for the lower spar.
void CDialSparWizard1::RecordToControls() {
  fields_ = DBoxToFields(session_.Working());
  SelectRange(session_.Working().TemplateA);
  ShowFields();
}

// The controls are read first, so callers need not call ReadControls themselves. The fields and
// the chosen range then go into the session's working wizard.
void CDialSparWizard1::ControlsToRecord() {
  ReadControls();
  FieldsToDBox(fields_, Project(), from_, to_, session_.Working());
}

// Reads the controls, applies the rules and shows the fields again, so that a value changed by the
// rules also reaches the screen. Enabling comes after that. The upper root width and height are
// not switched here, as the other sizes can follow them.
void CDialSparWizard1::UpdateControlStates() {
  ReadControls();
  const DBoxStates s = UpdateDBoxStates(fields_, Project(), FromOnFirstItem());
  ShowFields();
  for (QAbstractButton* b : snap_.buttons()) b->setVisible(s.snapShown);
  upW_[1]->setEnabled(s.upTipEnabled), upH_[1]->setEnabled(s.upTipEnabled);
  loW_[0]->setEnabled(s.loRootEnabled), loH_[0]->setEnabled(s.loRootEnabled);
  loW_[1]->setEnabled(s.loTipEnabled), loH_[1]->setEnabled(s.loTipEnabled);
  SetVisible(xGroup_, s.xGroupShown);
  SetVisible(dyGroup_, s.dyGroupShown);
  // Here the flags are indexed by end, 0 for root and 1 for tip, so the two ends can differ. The
  // aligned wizard indexes its flags by mode instead.
  for (int e = 0; e < 2; ++e) dx_[e]->setEnabled(s.dxEnabled[e]), perc_[e]->setEnabled(s.percEnabled[e]);
  sweep_->setEnabled(s.sweepEnabled);
  extended_->setEnabled(s.extendedEnabled);
}

void CDialSparWizard1::UpdatePreview() {
  ApplyAndShow([this] { session_.UpdatePreviewDBox(); });
}

// Range and selector picks go to the shared handler before anything else, so they work whether or
// not the X offset is applied. Without applyX the offset fields are hidden from use and cannot be
// picked.
PickResult CDialSparWizard1::PickPoint(PickMode mode, int control) {
  WizardPickContext c = PickContext();
  if (control == kFrom || control == kTo || control == kSelector) return PickRangeOrSelector(c, mode, control);
  if (!fields_.applyX) return PickResult::NotPickable;
  // Distance and percentage of one end lead to the same index: kDbPerc1 gives 1, so the pick gets
  // dxMM[1] and dxPerc[1] together. Any other control gives -1 and is refused.
  const int end = (control == kDbDx0 || control == kDbPerc0) ? 0 : (control == kDbDx1 || control == kDbPerc1) ? 1 : -1;
  if (end < 0) return PickResult::NotPickable;
  const PickResult r = WizardPickX(c, mode, control, session_.Working().TemplateA, end, fields_.dxMM[end],
                                   fields_.dxPerc[end]);
  // A pick writes into fields_, not into the widgets, so an applied one has to be shown. Other
  // results leave the controls as they are.
  if (r == PickResult::Applied) ShowFields();
  return r;
}

// Handles sizes, sweep and protrusions. The table ties each size edit to its field, its template
// spar and its end: kDbLoH1, for instance, leads to loH[1], TemplateB, end 1 and height. A new
// size edit needs a row here to be pickable.
PickResult CDialSparWizard1::PickMeasure(PickMode mode, int control) {
  WizardPickContext c = PickContext();
  CSparWizard& w = session_.Working();
  struct Row {
    int id;
    double* value;
    CSpar* spar;
    int end;
    bool width;
  } rows[] = {{kDbUpW0, &fields_.upW[0], &w.TemplateA, 0, true},  {kDbUpW1, &fields_.upW[1], &w.TemplateA, 1, true},
              {kDbUpH0, &fields_.upH[0], &w.TemplateA, 0, false}, {kDbUpH1, &fields_.upH[1], &w.TemplateA, 1, false},
              {kDbLoW0, &fields_.loW[0], &w.TemplateB, 0, true},  {kDbLoW1, &fields_.loW[1], &w.TemplateB, 1, true},
              {kDbLoH0, &fields_.loH[0], &w.TemplateB, 0, false}, {kDbLoH1, &fields_.loH[1], &w.TemplateB, 1, false}};
  PickResult r = PickResult::NotPickable;
  for (const Row& row : rows)
    if (row.id == control) r = WizardPickSize(c, mode, control, *row.spar, row.end, row.width, *row.value);
  // The sweep can be measured just while the selector shows a planform view; in other views it
  // stays not pickable.
  if (control == kDbSweep && ViewOfSelector(Project(), selector_).planform)
    r = PickSparSweep(c, mode, control == c.focused, w.TemplateA, fields_.sweepDeg);
  // Protrusions count only while they are applied. The upper one is picked on TemplateA, the lower
  // one on TemplateB, and the flag tells the pick which side it is.
  if (fields_.applyY)
    for (int e = 0; e < 2; ++e) {
      if (control == kDbUpDy0 + e) r = WizardPickProtrusion(c, mode, control, w.TemplateA, e, true, fields_.upDy[e]);
      if (control == kDbLoDy0 + e) r = WizardPickProtrusion(c, mode, control, w.TemplateB, e, false, fields_.loDy[e]);
    }
  if (r == PickResult::Applied) ShowFields();
  return r;
}

// ---- aligned ---------------------------------------------------------------------------

CDialSparWizard3::CDialSparWizard3(CProgetto& project, int index, QWidget* parent)
    : CDialSparWizardBase(project, kTemplateId,
                          platform::qt::ToQ(platform::LoadText(platform::text_id::kWizardToCreateOneOrMore)), index,
                          static_cast<int>(SparWizardType::Aligned), parent) {
  LogTrace("CDialSparWizard3::OnInitDialog()");
  BuildHeader(true);
  QWidget* p = FieldsArea();
  QGridLayout* g = Fields();
  int& r = row_;
  straightX_ = MakeCheck(p, kAlStraightX, platform::text_id::kStraightPathAlongTheWingPanel);
  g->addWidget(straightX_, r++, 0, 1, 3);
  QRadioButton* snaps[2] = {MakeRadio(p, 1453, platform::text_id::kSnapToInnerSideOfThe),
                            MakeRadio(p, 1454, platform::text_id::kSnapToTheExternalShapeOf)};
  for (int i = 0; i < 2; ++i) {
    snap_.addButton(snaps[i], i);
    g->addWidget(snaps[i], r++, 0, 1, 3);
  }
  count_ = MakeText(p, kAlCount);
  // The edit is the validator's parent and deletes it. An emptied edit is still possible and reads
  // as 0 spars, since toInt gives 0 for empty text.
  count_->setValidator(new QIntValidator(0, 999, count_));
  sides_ = MakeCombo(
      p, kAlSides,
      {platform::text_id::kSparSideOptions, platform::text_id::kLowerSpars, platform::text_id::kUpperAndLowerSpars});
  g->addWidget(MakeLabel(p, 0, platform::text_id::kCreate), r, 0);
  g->addWidget(count_, r, 1);
  g->addWidget(sides_, r++, 2);
  // The From and To rows share this one list of five reference points; its order gives the indexes
  // 0 to 4 stored in fromRef and toRef, and the clamp in ShowFields must match its length.
  const auto refCombo = [&](int id) {
    return MakeCombo(
        p, id,
        {platform::text_id::kAirfoilPointOptions, platform::text_id::kTrailingEdge, platform::text_id::kMaxThickness,
         platform::text_id::kHighestPoint, platform::text_id::kLowestPoint});
  };
  // Builds the rows for one limit of the spar row: distance, percentage and reference point. Mode
  // 0 is distance and 1 is percentage, and the tip ids follow the root ids by one. The combo
  // pointer is passed by reference because the member is assigned in here.
  const auto xRows = [&](QButtonGroup& mode, int distanceId, int percentId, int distanceText, int percentText,
                         CEditDoubleUM** mm, int mm0, CEditDouble** perc, int perc0, QComboBox*& ref, int refId) {
    QRadioButton* a = MakeRadio(p, distanceId, distanceText);
    QRadioButton* b = MakeRadio(p, percentId, percentText);
    mode.addButton(a, 0);
    mode.addButton(b, 1);
    for (int e = 0; e < 2; ++e) {
      mm[e] = MakeEdit<CEditDoubleUM>(p, mm0 + e, kTintPosition);
      perc[e] = MakeEdit<CEditDouble>(p, perc0 + e, kTintPosition);
      RegisterPickable(mm[e]);
      RegisterPickable(perc[e]);
    }
    g->addWidget(a, r, 0), g->addWidget(mm[0], r, 1), g->addWidget(mm[1], r++, 2);
    g->addWidget(b, r, 0), g->addWidget(perc[0], r, 1), g->addWidget(perc[1], r++, 2);
    ref = refCombo(refId);
    g->addWidget(MakeLabel(p, 0, platform::text_id::kReferredTo), r, 0), g->addWidget(ref, r++, 1, 1, 2);
  };
  xRows(fromMode_, kAlFromDistance, kAlFromPercent, platform::text_id::kFromX, platform::text_id::kFromXAsA, from_mm_,
        kAlFrom0, fromPerc_, kAlFromPerc0, fromRef_, kAlFromRef);
  xRows(toMode_, kAlToDistance, kAlToPercent, platform::text_id::kToX, platform::text_id::kToXAsA, to_mm_, kAlTo0,
        toPerc_, kAlToPerc0, toRef_, kAlToRef);
  spacing_ = MakeCombo(
      p, kAlSpacing, {platform::text_id::kSpacingReferenceOptions, platform::text_id::kSpacingThemEvenlyReferredToThe});
  g->addWidget(spacing_, r++, 0, 1, 3);
  const auto pair = [&](int label, CEditDoubleUM** edits, int id0) {
    edits[0] = MakeEdit<CEditDoubleUM>(p, id0, kTintLength);
    edits[1] = MakeEdit<CEditDoubleUM>(p, id0 + 1, kTintLength);
    QLabel* l = MakeLabel(p, 0, label);
    g->addWidget(l, r, 0), g->addWidget(edits[0], r, 1), g->addWidget(edits[1], r++, 2);
    RegisterPickable(edits[0]);
    RegisterPickable(edits[1]);
    return l;
  };
  pair(platform::text_id::kHolesWidthLabel, w_, kAlW0);
  // The height edits are 1439 and 1440, three after the widths.
  h_[0] = MakeEdit<CEditDoubleUM>(p, kAlH0, kTintLength);
  h_[1] = MakeEdit<CEditDoubleUM>(p, kAlH1, kTintLength);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kHolesHeightLabel), r, 0), g->addWidget(h_[0], r, 1),
      g->addWidget(h_[1], r++, 2);
  RegisterPickable(h_[0]);
  RegisterPickable(h_[1]);
  tapered_ = MakeCheck(p, kAlTapered, platform::text_id::kTaperedSpars);
  splitsHoles_ = MakeCheck(p, kAlSplitsHoles, platform::text_id::kSplitsAutomaticHoles);
  largeClip_ = MakeCheck(p, kAlLargeClip, platform::text_id::kInsertionFromUpperLowerSide);
  applyY_ = MakeCheck(p, kAlApplyY, platform::text_id::kApplyProtrusionToTheSpars);
  for (QCheckBox* c : {tapered_, splitsHoles_, largeClip_, applyY_}) g->addWidget(c, r++, 0, 1, 3);
  QLabel* dyLabel = pair(platform::text_id::kProtrusion, dy_, kAlDy0);
  // The label is part of the group so that it disappears together with its edits.
  dyGroup_ = {dyLabel, dy_[0], dy_[1]};
  extended_ = MakeCheck(p, kAlExtended, platform::text_id::kExtendToWingCenter);
  g->addWidget(extended_, r++, 0, 1, 3);

  const auto states = [this] {
    if (ready_) UpdateControlStates();
  };
  connect(applyY_, &QCheckBox::toggled, this, states);
  connect(&fromMode_, &QButtonGroup::idClicked, this, states);
  connect(&toMode_, &QButtonGroup::idClicked, this, states);
  // With taper off, the tip takes the root size: a width of 10 at the root and 8 at the tip
  // becomes 10 and 10. Turning taper on changes no value.
  connect(tapered_, &QCheckBox::toggled, this, [this] { ChangeFields([this] { if (!fields_.tapered) fields_.w[1] = fields_.w[0], fields_.h[1] = fields_.h[0]; }); });
  // While taper is off the tip follows the root as it is typed. Writing to the tip does not raise
  // textEdited, so there is no feedback.
  for (auto [root, tip] : {std::pair{w_[0], w_[1]}, std::pair{h_[0], h_[1]}})
    connect(root, &QLineEdit::textEdited, this, [this, root, tip] {
      if (ready_ && !tapered_->isChecked()) tip->SetValue(root->GetValue());
    });

  // Same order as in the D-box: ranges, opening, states, and ready_ last.
  controls::ApplyFieldRanges(*this, SparWizardRanges(SparWizardType::Aligned));
  Open();
  UpdateControlStates();
  ready_ = true;
}

// The combos are stored by index, so the order of their entries is part of the meaning of sides,
// fromRef, toRef and spacing.
void CDialSparWizard3::ReadControls() {
  AlignedFields& f = fields_;
  f.name = name_->text().toStdString(), f.sign = sign_->text().toStdString();
  f.straightX = straightX_->isChecked(), f.comboTipoPosY = RadioIndex(snap_);
  f.numSpars = count_->text().toInt(), f.sides = sides_->currentIndex();
  f.fromPercMode = RadioIndex(fromMode_), f.toPercMode = RadioIndex(toMode_);
  f.fromRef = fromRef_->currentIndex(), f.toRef = toRef_->currentIndex(), f.spacing = spacing_->currentIndex();
  for (int e = 0; e < 2; ++e) {
    f.fromMM[e] = from_mm_[e]->GetValue(), f.fromPerc[e] = fromPerc_[e]->GetValue();
    f.toMM[e] = to_mm_[e]->GetValue(), f.toPerc[e] = toPerc_[e]->GetValue();
    f.w[e] = w_[e]->GetValue(), f.h[e] = h_[e]->GetValue(), f.dy[e] = dy_[e]->GetValue();
  }
  f.tapered = tapered_->isChecked(), f.splitsHoles = splitsHoles_->isChecked();
  f.largeClip = largeClip_->isChecked(), f.applyY = applyY_->isChecked(), f.extended = extended_->isChecked();
}

void CDialSparWizard3::ShowFields() {
  const AlignedFields& f = fields_;
  // The flag is lowered before the first control is touched and put back at the end, so this can
  // run during construction without enabling the handlers early.
  const bool wasReady = ready_;
  ready_ = false;
  name_->setText(QString::fromStdString(f.name)), sign_->setText(QString::fromStdString(f.sign));
  straightX_->setChecked(f.straightX);
  CheckRadio(snap_, f.comboTipoPosY ? 1 : 0);
  count_->setText(QString::number(f.numSpars));
  // An index beyond the list would leave a combo without a selection. Clamping shows the nearest
  // entry instead: a side of 5 shows entry 2 and -1 shows entry 0. The next ReadControls then
  // stores the clamped value in fields_.
  sides_->setCurrentIndex(std::clamp(f.sides, 0, 2));
  CheckRadio(fromMode_, f.fromPercMode ? 1 : 0), CheckRadio(toMode_, f.toPercMode ? 1 : 0);
  fromRef_->setCurrentIndex(std::clamp(f.fromRef, 0, 4)), toRef_->setCurrentIndex(std::clamp(f.toRef, 0, 4));
  spacing_->setCurrentIndex(std::clamp(f.spacing, 0, 1));
  for (int e = 0; e < 2; ++e) {
    from_mm_[e]->SetValue(f.fromMM[e]), fromPerc_[e]->SetValue(f.fromPerc[e], 2);
    to_mm_[e]->SetValue(f.toMM[e]), toPerc_[e]->SetValue(f.toPerc[e], 2);
    w_[e]->SetValue(f.w[e]), h_[e]->SetValue(f.h[e]), dy_[e]->SetValue(f.dy[e]);
  }
  tapered_->setChecked(f.tapered), splitsHoles_->setChecked(f.splitsHoles);
  largeClip_->setChecked(f.largeClip), applyY_->setChecked(f.applyY), extended_->setChecked(f.extended);
  ready_ = wasReady;
}

// The wizard's range is taken from TemplateA, although the To limits of the row belong to
// TemplateB.
void CDialSparWizard3::RecordToControls() {
  fields_ = AlignedToFields(session_.Working());
  SelectRange(session_.Working().TemplateA);
  ShowFields();
}

void CDialSparWizard3::ControlsToRecord() {
  ReadControls();
  FieldsToAligned(fields_, Project(), from_, to_, session_.Working());
}

// Reads the controls, applies the rules and shows the fields before enabling, as the D-box does.
// The pickable marks are refreshed last, when the new states are in place.
void CDialSparWizard3::UpdateControlStates() {
  ReadControls();
  const AlignedStates s = UpdateAlignedStates(fields_, Project(), FromOnFirstItem());
  ShowFields();
  for (QAbstractButton* b : snap_.buttons()) b->setVisible(s.snapShown);
  w_[1]->setEnabled(s.tipEnabled), h_[1]->setEnabled(s.tipEnabled);
  SetVisible(dyGroup_, s.dyShown);
  // The flags are indexed by mode: entry 0 covers the distance edits and entry 1 the percentage
  // edits, for root and tip alike. Switching From to percentage thus affects both of its ends at
  // once.
  for (int e = 0; e < 2; ++e) {
    from_mm_[e]->setEnabled(s.fromEnabled[0]), fromPerc_[e]->setEnabled(s.fromEnabled[1]);
    to_mm_[e]->setEnabled(s.toEnabled[0]), toPerc_[e]->setEnabled(s.toEnabled[1]);
  }
  extended_->setEnabled(s.extendedEnabled);
  MarkPickableFields();
}

// The From limit is picked on TemplateA and the To limit on TemplateB. A pick on kAlToPerc0 + 1
// finds the second row with e = 1 and gets toMM[1] and toPerc[1], so distance and percentage are
// handed over together.
PickResult CDialSparWizard3::PickPoint(PickMode mode, int control) {
  WizardPickContext c = PickContext();
  if (control == kFrom || control == kTo || control == kSelector) return PickRangeOrSelector(c, mode, control);
  CSparWizard& w = session_.Working();
  struct Row {
    int mmId, percId;
    CSpar* templ;
    double *mm, *perc;
  } rows[] = {{kAlFrom0, kAlFromPerc0, &w.TemplateA, fields_.fromMM, fields_.fromPerc},
              {kAlTo0, kAlToPerc0, &w.TemplateB, fields_.toMM, fields_.toPerc}};
  for (const Row& row : rows)
    for (int e = 0; e < 2; ++e)
      if (control == row.mmId + e || control == row.percId + e) {
        const PickResult r = WizardPickX(c, mode, control, *row.templ, e, row.mm[e], row.perc[e]);
        if (r == PickResult::Applied) ShowFields();
        return r;
      }
  return PickResult::NotPickable;
}

// Sizes and protrusions are measured on TemplateA. The inner loop tries width and then height for
// each end, so kAlH0 + 1 is the tip height. Protrusions can be picked only while they are applied.
PickResult CDialSparWizard3::PickMeasure(PickMode mode, int control) {
  WizardPickContext c = PickContext();
  CSpar& a = session_.Working().TemplateA;
  for (int e = 0; e < 2; ++e)
    for (bool width : {true, false})
      if (control == (width ? kAlW0 : kAlH0) + e) {
        const PickResult r = WizardPickSize(c, mode, control, a, e, width, width ? fields_.w[e] : fields_.h[e]);
        if (r == PickResult::Applied) ShowFields();
        return r;
      }
  for (int e = 0; e < 2; ++e)
    if (fields_.applyY && control == kAlDy0 + e) {
      // The first generated spar snaps up unless the row is of lower spars only.
      const PickResult r = WizardPickProtrusion(c, mode, control, a, e, fields_.sides != 1, fields_.dy[e]);
      if (r == PickResult::Applied) ShowFields();
      return r;
    }
  return PickResult::NotPickable;
}

// ---- joiners ---------------------------------------------------------------------------

CDialSparWizardJoiner::CDialSparWizardJoiner(CProgetto& project, int templateId, const QString& caption, int index,
                                             int type, QWidget* parent)
    : CDialSparWizardBase(project, templateId, caption, index, type, parent),
      panels_(type == static_cast<int>(SparWizardType::PanelsJoiner)) {
  // One constructor serves both joiners and panels_ selects the variant. The controls of the other
  // variant are not created, and the methods below test those pointers before use, so they must
  // stay null. Opening is left to Finish().
  BuildHeader(true);
  QWidget* p = FieldsArea();
  QGridLayout* g = Fields();
  int& r = row_;
  if (panels_) {
    // Empty for now: Finish() adds the pairs once it has worked them out from the project.
    pair_ = MakeCombo(p, kJPair, {});
    g->addWidget(MakeLabel(p, 0, platform::text_id::kCoupleOfPanelsToJoinBy), r++, 0, 1, 3);
    g->addWidget(pair_, r++, 0, 1, 3);
  }
  shape_ = MakeCombo(p, kJShape,
                     {platform::text_id::kHoleShapeOptions, platform::text_id::kRectangle, platform::text_id::kCircle,
                      platform::text_id::kEllipse, platform::text_id::kRectangleShaped});
  g->addWidget(MakeLabel(p, 0, platform::text_id::kShape), r, 0), g->addWidget(shape_, r++, 1, 1, 2);
  const int sizeTint = panels_ ? kTintAngle : kTintLength;
  xLabel_ = MakeLabel(p, 1435, platform::text_id::kHolesWidthLabel);
  yLabel_ = MakeLabel(p, 1438, platform::text_id::kHolesHeightLabel);
  heightLabel_ = MakeLabel(p, 1441, platform::text_id::kHeightAs);
  for (int e = 0; e < 2; ++e) {
    x_[e] = MakeEdit<CEditDoubleUMPos>(p, kJX0 + e, sizeTint);
    y_[e] = MakeEdit<CEditDoubleUMPos>(p, kJY0 + e, sizeTint);
    height_[e] = MakeEdit<CEditDoublePos>(p, kJH0 + e, 0);
    // The offset ids are chosen by name for each end, here and in PickPoint, so they do not have
    // to be consecutive. The size ids are formed by adding e and must be.
    dx_[e] = MakeEdit<CEditDoubleUM>(p, e ? kJDx1 : kJDx0, kTintPosition);
    perc_[e] = MakeEdit<CEditDouble>(p, e ? kJPerc1 : kJPerc0, kTintPosition);
    for (controls::ColorEditBase* ed : std::initializer_list<controls::ColorEditBase*>{x_[e], y_[e], dx_[e], perc_[e]})
      RegisterPickable(ed);
    // The relative height takes part in focus handling but is not registered for picking, and
    // neither pick method handles it.
    ConnectFocus(height_[e]);
  }
  g->addWidget(xLabel_, r, 0), g->addWidget(x_[0], r, 1), g->addWidget(x_[1], r++, 2);
  g->addWidget(yLabel_, r, 0), g->addWidget(y_[0], r, 1), g->addWidget(y_[1], r++, 2);
  g->addWidget(heightLabel_, r, 0), g->addWidget(height_[0], r, 1), g->addWidget(height_[1], r++, 2);
  posX_ =
      MakeCombo(p, kJPosX,
                {platform::text_id::kAirfoilPointOptions, platform::text_id::kTrailingEdge,
                 platform::text_id::kMaxThickness, platform::text_id::kHighestPoint, platform::text_id::kLowestPoint});
  g->addWidget(MakeLabel(p, 0, platform::text_id::kAsADistanceFrom), r, 0), g->addWidget(posX_, r++, 1, 1, 2);
  QRadioButton* modes[2] = {MakeRadio(p, kJDxDistance, platform::text_id::kXDistance),
                            MakeRadio(p, kJDxPercent, platform::text_id::kXDistAsA)};
  for (int i = 0; i < 2; ++i) dxMode_.addButton(modes[i], i);
  g->addWidget(modes[0], r, 0), g->addWidget(dx_[0], r, 1), g->addWidget(dx_[1], r++, 2);
  g->addWidget(modes[1], r, 0), g->addWidget(perc_[0], r, 1), g->addWidget(perc_[1], r++, 2);
  ignoreTip_ = MakeCheck(p, kJIgnoreTip, platform::text_id::kIgnoreTipSideKeepPerpendicular);
  g->addWidget(ignoreTip_, r++, 0, 1, 3);
  dy0_ = MakeEdit<CEditDoubleUM>(p, kJDy0, kTintPosition);
  RegisterPickable(dy0_);
  g->addWidget(
      MakeLabel(p, 0,
                panels_ ? platform::text_id::kJoiningRibYOffsetReferredTo : platform::text_id::kRootSideYOffsetRefTo),
      r, 0);
  g->addWidget(dy0_, r++, 1);
  angle_ = MakeEdit<CEditDouble>(p, kJAngle, 0);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kAngleAsSeenFromTheFront), r, 0), g->addWidget(angle_, r++, 1);
  tapered_ = MakeCheck(p, kJTapered, platform::text_id::kTapered);
  g->addWidget(tapered_, r++, 0, 1, 3);
  if (panels_) {
    straightY_ = MakeCheck(p, kJStraightY, platform::text_id::kStraightPathAlongHeight);
    compute_ = MakeButton(p, kJCompute, platform::text_id::kComputeAPossibleValueForThe);
    g->addWidget(straightY_, r++, 0, 1, 3);
    g->addWidget(compute_, r++, 0, 1, 3);
    connect(compute_, &QPushButton::clicked, this, &CDialSparWizardJoiner::ComputeAngle);
    // Ticking the box updates the states and then works out a new angle. Unticking it leaves the
    // last angle in the edit.
    connect(straightY_, &QCheckBox::toggled, this, [this] {
      if (!ready_) return;
      UpdateControlStates();
      if (straightY_->isChecked()) ComputeAngle();
    });
    // A new pair moves the range, so an angle that follows the straight path must be computed
    // again. The order matters: ChoosePair sets the range first, and ReadControls refreshes
    // straightY before it is tested. Index changes made by Finish and ChoosePair are stopped by
    // ready_.
    connect(pair_, &QComboBox::currentIndexChanged, this, [this](int i) {
      if (!ready_) return;
      ChoosePair(i);
      ReadControls();
      if (fields_.straightY) ComputeAngle();
    });
  } else {
    applyAngle_ = MakeCheck(p, kJApplyAngle, platform::text_id::kDefineTheAboveAngleAsSeen);
    leftRight_ = MakeCheck(p, kJLeftRight, platform::text_id::kBothLeftAndRightIn1);
    g->addWidget(applyAngle_, r++, 0, 1, 3);
    g->addWidget(leftRight_, r++, 0, 1, 3);
    connect(applyAngle_, &QCheckBox::toggled, this, [this] {
      if (ready_) UpdateControlStates();
    });
  }
  const auto states = [this] {
    if (ready_) UpdateControlStates();
  };
  connect(shape_, &QComboBox::currentIndexChanged, this, states);
  connect(ignoreTip_, &QCheckBox::toggled, this, states);
  connect(&dxMode_, &QButtonGroup::idClicked, this, states);
  // A change of taper runs its rule on the fields through ChangeFields; a plain state update would
  // not adjust the values.
  connect(tapered_, &QCheckBox::toggled, this, [this] { ChangeFields([this] { OnJoinerTaperedToggled(fields_); }); });
  // The three pairs mix edit types, so they are handled through their common base and the text is
  // copied as typed instead of the value. An unfinished number in the root therefore appears in
  // the tip exactly as it stands.
  for (auto [root, tip] : {std::pair<controls::ColorEditBase*, controls::ColorEditBase*>{x_[0], x_[1]},
                           std::pair<controls::ColorEditBase*, controls::ColorEditBase*>{y_[0], y_[1]},
                           std::pair<controls::ColorEditBase*, controls::ColorEditBase*>{height_[0], height_[1]}})
    connect(root, &QLineEdit::textEdited, this, [this, root, tip] {
      if (ready_ && !tapered_->isChecked()) tip->setText(root->text());
    });
}

// Second half of the construction, called by the concrete joiners when the controls exist. The
// range and the pair list must be ready before Open(), because RecordToControls uses TemplateA and
// pairs_.selected.
void CDialSparWizardJoiner::Finish() {
  CSparWizard& w = session_.Working();
  if (session_.IsNew()) SetNewJoinerRangeEnd(Project(), w.TemplateA);
  if (panels_) {
    FillPanelPairCombo(Project().Pannelli, pairs_);
    // An existing joiner opens on the pair that holds its range, so OK keeps it.
    pairs_.selected = session_.IsNew() ? (pairs_.items.empty() ? -1 : 0) : PairHoldingRange(pairs_, w.TemplateA);
    for (const auto& item : pairs_.items) pair_->addItem(QString::fromStdString(item.text), item.data);
    // ready_ is still false, so this selection does not reach the pair handler. With no pairs the
    // index is -1 and the combo shows nothing.
    pair_->setCurrentIndex(pairs_.selected);
  }
  controls::ApplyFieldRanges(
      *this, SparWizardRanges(panels_ ? SparWizardType::PanelsJoiner : SparWizardType::HalfWingsJoiner));
  Open();
  // A new joiner starts with the range of the first pair and a computed angle. An existing one
  // skips this and keeps the angle stored in its record. It has to follow Open(), since
  // ComputeAngle reads the controls back.
  if (panels_ && session_.IsNew()) {
    ChoosePair(pairs_.selected);
    ComputeAngle();
  }
  // The half wings joiner has a fixed start, so its From combo is locked; the end can still be
  // chosen.
  if (!panels_) Combo(kFromId)->setEnabled(false);
  UpdateControlStates();
  ready_ = true;
}

// Makes a pair current and moves the range to its panels. An index outside the list, such as the
// -1 of an empty combo, changes nothing.
void CDialSparWizardJoiner::ChoosePair(int item) {
  if (item < 0 || item >= static_cast<int>(pairs_.items.size())) return;
  pairs_.selected = item;
  // When called from the combo's own handler the index already matches. When called from code the
  // combo has to be moved, with ready_ lowered so that its handler does not call back into this
  // method.
  if (pair_->currentIndex() != item) {
    const bool wasReady = ready_;
    ready_ = false;
    pair_->setCurrentIndex(item);
    ready_ = wasReady;
  }
  // The item's data identifies the joint and determines from_ and to_; the two range combos are
  // then brought in line with them.
  ApplyJoinerPair(Project(), pairs_.items[static_cast<size_t>(item)].data, from_, to_);
  SyncCombo(kFromId);
  SyncCombo(kToId);
  MarkPickableFields();
}

// Without a pair there is no joint to measure and the angle is left alone. The controls go into
// the working wizard first, because the calculation runs on that and not on the widgets.
void CDialSparWizardJoiner::ComputeAngle() {
  if (panels_ && pairs_.selected < 0) return;
  ControlsToRecord();
  // The result comes in radians and the field holds degrees: 0.1 divided by kDeg is about 5.73.
  // Just the angle edit is refreshed, so the other edits keep their text.
  fields_.angleFrontDeg = session_.Working().ComputeJoinerAngle(Project()) / kDeg;
  angle_->SetValue(fields_.angleFrontDeg, 2);
}

void CDialSparWizardJoiner::ReadControls() {
  JoinerFields& f = fields_;
  f.name = name_->text().toStdString(), f.sign = sign_->text().toStdString();
  f.shape = shape_->currentIndex(), f.tipoPosX = posX_->currentIndex(), f.dxPercMode = RadioIndex(dxMode_);
  f.ignoreTip = ignoreTip_->isChecked(), f.tapered = tapered_->isChecked();
  for (int e = 0; e < 2; ++e) {
    f.xSize[e] = x_[e]->GetValue(), f.ySize[e] = y_[e]->GetValue(), f.heightPerc[e] = height_[e]->GetValue();
    f.dxMM[e] = dx_[e]->GetValue(), f.dxPerc[e] = perc_[e]->GetValue();
  }
  f.dy0 = dy0_->GetValue(), f.angleFrontDeg = angle_->GetValue();
  // Each joiner has only some of these boxes. Where a box does not exist, the field keeps the
  // value loaded from the record instead of being reset.
  if (applyAngle_) f.applyAngleFront = applyAngle_->isChecked();
  if (leftRight_) f.leftAndRight = leftRight_->isChecked();
  if (straightY_) f.straightY = straightY_->isChecked();
}

// Refills the controls with ready_ lowered, since the shape combo and several checkboxes raise
// signals when set from code. The indexes are clamped to the five entries of each list, so an odd
// record value still selects something.
void CDialSparWizardJoiner::ShowFields() {
  const JoinerFields& f = fields_;
  const bool wasReady = ready_;
  ready_ = false;
  name_->setText(QString::fromStdString(f.name)), sign_->setText(QString::fromStdString(f.sign));
  shape_->setCurrentIndex(std::clamp(f.shape, 0, 4)), posX_->setCurrentIndex(std::clamp(f.tipoPosX, 0, 4));
  CheckRadio(dxMode_, f.dxPercMode ? 1 : 0);
  ignoreTip_->setChecked(f.ignoreTip), tapered_->setChecked(f.tapered);
  for (int e = 0; e < 2; ++e) {
    x_[e]->SetValue(f.xSize[e]), y_[e]->SetValue(f.ySize[e]), height_[e]->SetValue(f.heightPerc[e], 2);
    dx_[e]->SetValue(f.dxMM[e]), perc_[e]->SetValue(f.dxPerc[e], 2);
  }
  dy0_->SetValue(f.dy0);
  angle_->SetValue(f.angleFrontDeg, 2);
  if (applyAngle_) applyAngle_->setChecked(f.applyAngleFront);
  if (leftRight_) leftRight_->setChecked(f.leftAndRight);
  if (straightY_) straightY_->setChecked(f.straightY);
  ready_ = wasReady;
}

void CDialSparWizardJoiner::RecordToControls() {
  fields_ = JoinerToFields(session_.Working());
  // The test also protects the index: with no pair selected, -1 cast to size_t would point far
  // beyond the list.
  if (panels_ && pairs_.selected >= 0)
    ApplyJoinerPair(Project(), pairs_.items[static_cast<size_t>(pairs_.selected)].data, from_, to_);
  SelectRange(session_.Working().TemplateA);
  ShowFields();
}

// This is the way the angle, the range and the sizes reach the working wizard; ComputeAngle, the
// picks and accept() depend on it.
void CDialSparWizardJoiner::ControlsToRecord() {
  ReadControls();
  FieldsToJoiner(fields_, Project(), from_, to_, session_.Working());
}

// Unlike the other wizards, this does not show the fields again after applying the rules. If a
// rule were to change a value in fields_, a ShowFields call would be needed here as well.
void CDialSparWizardJoiner::UpdateControlStates() {
  ReadControls();
  const JoinerStates s = UpdateJoinerStates(fields_, panels_);
  // The captions come from the rules along with the states. The second size row and the relative
  // height row are shown or hidden separately, each with its label.
  xLabel_->setText(QString::fromStdString(s.xLabel));
  yLabel_->setText(QString::fromStdString(s.yLabel));
  for (QWidget* w : {static_cast<QWidget*>(yLabel_), static_cast<QWidget*>(y_[0]), static_cast<QWidget*>(y_[1])})
    w->setVisible(s.yRowShown);
  for (QWidget* w : {static_cast<QWidget*>(heightLabel_), static_cast<QWidget*>(height_[0]),
                     static_cast<QWidget*>(height_[1])})
    w->setVisible(s.heightShown);
  x_[1]->setEnabled(s.tipEnabled), y_[1]->setEnabled(s.tipEnabled), height_[1]->setEnabled(s.tipEnabled);
  for (int e = 0; e < 2; ++e) dx_[e]->setEnabled(s.dxEnabled[e]), perc_[e]->setEnabled(s.percEnabled[e]);
  angle_->setEnabled(s.angleEnabled);
  // The half wings joiner has no compute button, so the pointer is null there.
  if (compute_) compute_->setEnabled(s.computeEnabled);
  MarkPickableFields();
}

// Handles the range, the X offsets of both ends and the single Y offset. For the X offsets,
// distance and percentage of one end are passed together, whichever of the two edits was picked.
PickResult CDialSparWizardJoiner::PickPoint(PickMode mode, int control) {
  WizardPickContext c = PickContext();
  if (control == kFrom || control == kTo || control == kSelector) return PickRangeOrSelector(c, mode, control);
  for (int e = 0; e < 2; ++e)
    if (control == (e ? kJDx1 : kJDx0) || control == (e ? kJPerc1 : kJPerc0)) {
      const PickResult r =
          WizardPickX(c, mode, control, session_.Working().TemplateA, e, fields_.dxMM[e], fields_.dxPerc[e]);
      if (r == PickResult::Applied) ShowFields();
      return r;
    }
  if (control == kJDy0) {
    // The Y offset of a panels joiner refers to the joint of the selected pair. A half wings
    // joiner, or a missing pair, passes -1 instead.
    const int joint = panels_ && pairs_.selected >= 0 ? pairs_.items[static_cast<size_t>(pairs_.selected)].data : -1;
    const PickResult r = WizardPickJoinerOffset(c, mode, control, panels_, joint, fields_.dy0);
    if (r == PickResult::Applied) ShowFields();
    return r;
  }
  return PickResult::NotPickable;
}

// Measures width or height of the joiner at either end on TemplateA. kJY0 + 1, for example, is the
// tip height and writes to ySize[1].
PickResult CDialSparWizardJoiner::PickMeasure(PickMode mode, int control) {
  WizardPickContext c = PickContext();
  CSpar& a = session_.Working().TemplateA;
  for (int e = 0; e < 2; ++e)
    for (bool width : {true, false})
      if (control == (width ? kJX0 : kJY0) + e) {
        const PickResult r =
            WizardPickSize(c, mode, control, a, e, width, width ? fields_.xSize[e] : fields_.ySize[e]);
        if (r == PickResult::Applied) ShowFields();
        return r;
      }
  return PickResult::NotPickable;
}

CDialSparWizard4::CDialSparWizard4(CProgetto& project, int index, QWidget* parent)
    : CDialSparWizardJoiner(project, kTemplateId,
                            platform::qt::ToQ(platform::LoadText(platform::text_id::kHalfWingsJoinerElement)), index,
                            static_cast<int>(SparWizardType::HalfWingsJoiner), parent) {
  LogTrace("CDialSparWizard4::OnInitDialog()");
  // Has to come after the base constructor, which creates the controls that Finish() fills.
  Finish();
}

CDialSparWizard5::CDialSparWizard5(CProgetto& project, int index, QWidget* parent)
    : CDialSparWizardJoiner(project, kTemplateId,
                            platform::qt::ToQ(platform::LoadText(platform::text_id::kPanelsJoinerElement)), index,
                            static_cast<int>(SparWizardType::PanelsJoiner), parent) {
  LogTrace("CDialSparWizard5::OnInitDialog()");
  // RunSparWizard opens this dialog only with at least two body panels; Finish() still copes with
  // an empty pair list by selecting -1.
  Finish();
}
