/*
 * Edits one aileron slot in a dialog whose fields are assembled from the variant of the slot's
 * type. Data runs from the session's working slot into fields_ and on to the controls
 * (RecordToControls, ShowFields), and back through ReadControls and ControlsToRecord. Previews and
 * picks use that working slot, and OK or Cancel ends the session. Optional controls that a variant
 * lacks stay null, so the code that reads or shows them tests the pointer or the variant's angle
 * count.
 */
#include "wing_editors/ui/slot_wizard_dialogs.h"

#include <QGridLayout>
#include <string>

#include "controls/decimal_edits.h"
#include "controls/option_fillers.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "project/progetto.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/ui/editor_widgets.h"
#include "project/preview_pages.h"

using namespace wing_editors;
using namespace wing_editors::slot_ids;

namespace {

// An existing slot opens in the wizard of its own type.
int TypeFor(const CProgetto& project, int type, int index) {
  // The stored type wins over the argument: with three slots, index 2 gives the third slot's Tipo,
  // while -1 or 3 falls through to the type passed in.
  const CAileronSlots& list = project.AileronSlots;
  if (index >= 0 && index < list.GetSize()) return list.GetAt(index)->Tipo;
  return type;
}

QLabel* UnitLabel(QWidget* parent, int id, const QString& unit) {
  QLabel* l = MakeLabel(parent, id, "");
  l->setText(unit);
  return l;
}

// An unknown type yields a default variant, so the constructor can still run through; HasVariant()
// then tells it by its templateId.
SlotVariant VariantFor(const CProgetto& project, int type, int index) {
  const SlotVariant* v = SlotVariantOf(TypeFor(project, type, index));
  return v ? *v : SlotVariant{};
}

}  // namespace

// The base class is initialized before variant_, so its id and caption need their own VariantFor()
// calls; variant_ is not yet constructed there.
CDialAileronSlotBase::CDialAileronSlotBase(CProgetto& project, int type, int index, QWidget* parent)
    : CElementPreviewDialog(project, VariantFor(project, type, index).templateId,
                            platform::qt::ToQ(platform::LoadText(VariantFor(project, type, index).caption)), parent),
      variant_(VariantFor(project, type, index)),
      session_(project, index, TypeFor(project, type, index)) {
  LogTrace("CDialAileronSlotBase::OnInitDialog()");
  // What the aileron slots page shows; the entry puts the page's own flags over these.
  Options.ShowLeadingEdges = Options.ShowTrailingEdges = Options.ShowSpars = Options.ShowSlots = 1;
  Options.ShowSheetings = Options.ShowPhantomSpars = Options.ShowRealCutsIn3D = 0;
  // Comes first because the field ranges below are applied to the controls it creates.
  Build();
  controls::ApplyFieldRanges(*this, SlotWizardRanges(variant_));
  LogTrace("CDialAileronSlot" + std::to_string(static_cast<int>(variant_.type)) + "::OnInitDialog()");
  Open();
  UpdateControlStates();
  // Set last, so that check boxes filled during construction do not read the controls back into
  // fields_.
  ready_ = true;
}

void CDialAileronSlotBase::Build() {
  QWidget* p = FieldsArea();
  QGridLayout* g = Fields();
  const QString unit = QString::fromStdString(g_pUnits()->LengthUnitAbbrev());
  const auto unitLabel = [&](int id) { return UnitLabel(p, id, unit); };
  int r = 0;
  name_ = MakeText(p, kName);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kName), r, 0);
  g->addWidget(name_, r++, 1, 1, 3);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kRootSide), r, 1);
  g->addWidget(MakeLabel(p, 0, platform::text_id::kTipSide), r++, 2);
  // Adds one row with a root edit (index 0) and a tip edit (index 1), storing both in the member
  // array passed by reference. Columns run label, root, tip, unit and optional remark.
  const auto pair = [&](int label, CEditDoubleUM*(&edits)[2], int id0, int id1, int tint, bool positive, int unitId,
                        QWidget* after = nullptr) {
    for (int e = 0; e < 2; ++e)
      edits[e] = positive ? MakeEdit<CEditDoubleUMPos>(p, e ? id1 : id0, tint)
                          : MakeEdit<CEditDoubleUM>(p, e ? id1 : id0, tint);
    g->addWidget(MakeLabel(p, 0, label), r, 0);
    g->addWidget(edits[0], r, 1);
    g->addWidget(edits[1], r, 2);
    g->addWidget(unitLabel(unitId), r, 3);
    if (after) g->addWidget(after, r, 4);
    ++r;
  };
  pair(platform::text_id::kXPosition, hingeX_, kHingeX0, kHingeX1, kTintPosition, true, 1299,
       MakeLabel(p, 0, platform::text_id::kFromTheTrailingEdge));
  QWidget* yRef = nullptr;
  if (variant_.refYHingeCombo) {
    refYHinge_ = MakeCombo(p, kRefYHinge, {});
    yRef = refYHinge_;
  } else if (variant_.yOffsetRef) {
    yRef = MakeLabel(p, 0, variant_.yOffsetRef);
  }
  // The unit label takes id 1303 on rounded variants because their radius row uses 1300; the
  // others have no radius row and keep 1300 here.
  pair(platform::text_id::kYOffset, hingeY_, kHingeY0, kHingeY1, kTintPosition, false, variant_.rounded ? 1303 : 1300,
       yRef);
  const bool sheeting = variant_.rounded;
  pair(sheeting ? platform::text_id::kFrontClearanceSheetingThickness : platform::text_id::kFrontClearance, front_,
       kFront0, kFront1, 0, true, 1301);
  pair(sheeting ? platform::text_id::kRearClearanceSheetingThickness : platform::text_id::kRearClearance, rear_, kRear0,
       kRear1, 0, true, 1302);
  if (variant_.clearanceCombo) {
    clearanceKind_ = MakeCombo(p, kClearanceKind, {});
    g->addWidget(clearanceKind_, r++, 0, 1, 4);
  }
  // Has to run before the filling and connecting below: refAngles_, check1730_, check1731_ and
  // autoDiameter_ are created in it, and a pointer still null would be skipped silently.
  BuildVariantFields(r);
  // The combos were made empty and need entries before ShowFields() selects an index: an empty
  // combo stays at -1, which ReadControls() would store as 0.
  if (refYHinge_) FillSurfaceReferenceCombo(this, kRefYHinge);
  if (refAngles_) FillChordOrMeanCombo(this, kRefAngles);
  if (clearanceKind_) FillClearanceMeasureCombo(this, kClearanceKind);

  for (int e = 0; e < 2; ++e) {
    RegisterPickable(hingeX_[e]);
    RegisterPickable(hingeY_[e]);
    ConnectFocus(front_[e]);
    ConnectFocus(rear_[e]);
  }
  // Check boxes store the dialog's data at once.
  for (QCheckBox* c : {check1730_, check1731_})
    if (c) connect(c, &QCheckBox::toggled, this, [this] {
        if (ready_) ReadControls();
      });
  if (autoDiameter_)
    connect(autoDiameter_, &QCheckBox::toggled, this, [this] {
      // Nothing but the box itself changes, hence the empty step. The marks follow because the
      // radius edits are pickable and may have been switched on or off.
      ChangeFields([] {});
      MarkPickableFields();
    });
}

void CDialAileronSlotBase::BuildVariantFields(int& r) {
  QWidget* p = FieldsArea();
  QGridLayout* g = Fields();
  const QString unit = QString::fromStdString(g_pUnits()->LengthUnitAbbrev());
  const auto unitLabel = [&](int id) { return UnitLabel(p, id, unit); };
  if (variant_.refAnglesCombo) {
    refAngles_ = MakeCombo(p, kRefAngles, {});
    g->addWidget(MakeLabel(p, 0, platform::text_id::kAngles), r, 0);
    g->addWidget(refAngles_, r++, 1, 1, 3);
  }
  // Row i of the variant's table gives the id, label and field of angle_[i]; ReadControls() and
  // ShowFields() walk the same table. angle_ has four elements, so angleCount must not exceed 4.
  for (int i = 0; i < variant_.angleCount; ++i) {
    const SlotAngleControl& row = variant_.angles[static_cast<size_t>(i)];
    angle_[i] = MakeEdit<CEditDouble>(p, row.id, kTintAngle);
    g->addWidget(MakeLabel(p, 0, row.label), r, 0);
    g->addWidget(angle_[i], r, 1);
    g->addWidget(MakeLabel(p, 0, "deg."), r++, 2);
    RegisterPickable(angle_[i]);
  }
  if (variant_.rounded) {
    for (int e = 0; e < 2; ++e) {
      radius_[e] = MakeEdit<CEditDoubleUMPos>(p, e ? kRadius1 : kRadius0, kTintLength);
      RegisterPickable(radius_[e]);
    }
    g->addWidget(MakeLabel(p, 0, platform::text_id::kRadius), r, 0);
    g->addWidget(radius_[0], r, 1);
    g->addWidget(radius_[1], r, 2);
    g->addWidget(unitLabel(1300), r++, 3);
    autoDiameter_ = MakeCheck(p, kAutoDiameter, platform::text_id::kAutomaticallyComputeRadius);
    g->addWidget(autoDiameter_, r++, 0, 1, 4);
  }
  if (variant_.sliced) {
    const auto slice = [&](int label, CEditDoubleUM*(&edits)[2], int id0, int id1, int unitId) {
      for (int e = 0; e < 2; ++e) {
        edits[e] = MakeEdit<CEditDoubleUMPos>(p, e ? id1 : id0, 0);
        ConnectFocus(edits[e]);
      }
      g->addWidget(MakeLabel(p, 0, label), r, 0);
      g->addWidget(edits[0], r, 1);
      g->addWidget(edits[1], r, 2);
      g->addWidget(unitLabel(unitId), r++, 3);
    };
    slice(platform::text_id::kUpperClearanceFromSliceLine, upperClear_, kUpperClear0, kUpperClear1, 1304);
    slice(platform::text_id::kLowerClearanceFromSliceLine, lowerClear_, kLowerClear0, kLowerClear1, 1305);
  }
  // Control 1730 has two meanings: with SlotCheck::ForceCutOut it carries forceCutOut, otherwise
  // keepHingeYAligned, and its text comes from the variant to match.
  if (variant_.check1730 != SlotCheck::None) {
    check1730_ = MakeCheck(p, kCheck1730, variant_.check1730Text);
    g->addWidget(check1730_, r++, 0, 1, 4);
  }
  if (variant_.check1731) {
    check1731_ = MakeCheck(p, kCheck1731, platform::text_id::kKeepVerticalHingePositionAlignedFor);
    g->addWidget(check1731_, r++, 0, 1, 4);
  }
}

// A setting without a control in this variant is left as it was loaded, so it reaches
// FieldsToSlot() unchanged.
void CDialAileronSlotBase::ReadControls() {
  SlotFields& f = fields_;
  f.name = name_->text().toStdString();
  for (int e = 0; e < 2; ++e) {
    f.hingeX[e] = hingeX_[e]->GetValue();
    f.hingeY[e] = hingeY_[e]->GetValue();
    f.front[e] = front_[e]->GetValue();
    f.rear[e] = rear_[e]->GetValue();
    if (radius_[e]) f.radius[e] = radius_[e]->GetValue();
    if (upperClear_[e]) f.upperClear[e] = upperClear_[e]->GetValue();
    if (lowerClear_[e]) f.lowerClear[e] = lowerClear_[e]->GetValue();
  }
  for (int i = 0; i < variant_.angleCount; ++i)
    AngleField(f, variant_.angles[static_cast<size_t>(i)].angle) = angle_[i]->GetValue();
  // A combo without a selection returns -1; max() turns that into entry 0.
  if (refAngles_) f.refAngles = std::max(0, refAngles_->currentIndex());
  if (refYHinge_) f.refYHinge = std::max(0, refYHinge_->currentIndex());
  if (clearanceKind_) f.clearanceKind = std::max(0, clearanceKind_->currentIndex());
  if (check1730_) {
    const int on = check1730_->isChecked() ? 1 : 0;
    if (variant_.check1730 == SlotCheck::ForceCutOut) f.forceCutOut = on;
    else f.keepHingeYAligned = on;
  }
  if (check1731_) f.keepHingeYAligned = check1731_->isChecked() ? 1 : 0;
  if (autoDiameter_) f.autoDiameter = autoDiameter_->isChecked() ? 1 : 0;
}

void CDialAileronSlotBase::ShowFields() {
  // f refers to fields_ itself, so a handler reading the controls midway would spoil values still
  // to be shown. With both boxes present, toggling check1730_ would read the old state of
  // check1731_ into keepHingeYAligned just before that box is set.
  const bool wasReady = ready_;
  ready_ = false;
  const SlotFields& f = fields_;
  name_->setText(QString::fromStdString(f.name));
  for (int e = 0; e < 2; ++e) {
    hingeX_[e]->SetValue(f.hingeX[e]);
    hingeY_[e]->SetValue(f.hingeY[e]);
    front_[e]->SetValue(f.front[e]);
    rear_[e]->SetValue(f.rear[e]);
    if (radius_[e]) radius_[e]->SetValue(f.radius[e]);
    if (upperClear_[e]) upperClear_[e]->SetValue(f.upperClear[e]);
    if (lowerClear_[e]) lowerClear_[e]->SetValue(f.lowerClear[e]);
  }
  // Passes fields_ instead of the const f because AngleField() hands out a writable reference, the
  // one ReadControls() assigns through.
  for (int i = 0; i < variant_.angleCount; ++i)
    angle_[i]->SetValue(AngleField(fields_, variant_.angles[static_cast<size_t>(i)].angle), 2);
  if (refAngles_) refAngles_->setCurrentIndex(f.refAngles);
  if (refYHinge_) refYHinge_->setCurrentIndex(f.refYHinge);
  if (clearanceKind_) clearanceKind_->setCurrentIndex(f.clearanceKind);
  if (check1730_)
    check1730_->setChecked(variant_.check1730 == SlotCheck::ForceCutOut ? f.forceCutOut : f.keepHingeYAligned);
  if (check1731_) check1731_->setChecked(f.keepHingeYAligned);
  if (autoDiameter_) autoDiameter_->setChecked(f.autoDiameter);
  // Restores the former value instead of setting true, so a call during construction does not
  // enable the handlers early.
  ready_ = wasReady;
}

void CDialAileronSlotBase::UpdateControlStates() {
  // The radius edits exist on rounded variants only and are created together, so one null test
  // covers both.
  if (!radius_[0]) return;
  for (CEditDoubleUM* e : radius_) e->setEnabled(RadiusTyped(fields_));
}

void CDialAileronSlotBase::RecordToControls() {
  fields_ = SlotToFields(session_.Working());
  SelectRange(session_.Working());
  ShowFields();
}

void CDialAileronSlotBase::ControlsToRecord() {
  // FieldsToSlot() works from fields_, so without this read, text typed since the last one would
  // be missing from the slot.
  ReadControls();
  FieldsToSlot(fields_, Project(), from_, to_, session_.Working());
}

void CDialAileronSlotBase::UpdatePreview() {
  ApplyAndShow([this] { session_.UpdatePreview(); });
}

void CDialAileronSlotBase::On3DPreview() { Build3DPreviewSlots(Project(), Options, session_.Index()); }

PlanPreviewRequest CDialAileronSlotBase::PlanRequest() {
  PlanPreviewRequest r;
  r.slotIndex = session_.Index();
  r.withRibs = true;
  return r;
}

// Highlights by slot id, whereas the plan request names the slot by its list index.
StationPreviewRequest CDialAileronSlotBase::StationRequest() {
  StationPreviewRequest r;
  r.highlightedSlotId = session_.SlotId();
  return r;
}

PickResult CDialAileronSlotBase::PickPoint(PickMode mode, int control) {
  // An invalid session is refused before Working() is used. PickMeasure() has the same guard and
  // differs only in the pick function it calls.
  if (!session_.Valid()) return PickResult::NotPickable;
  return PickOnFields<SlotPickContext>(fields_, session_.Working(),
                                       [&](SlotPickContext& c) { return SlotPickPoint(c, mode, control); });
}

PickResult CDialAileronSlotBase::PickMeasure(PickMode mode, int control) {
  if (!session_.Valid()) return PickResult::NotPickable;
  return PickOnFields<SlotPickContext>(fields_, session_.Working(),
                                       [&](SlotPickContext& c) { return SlotPickMeasure(c, mode, control); });
}

void CDialAileronSlotBase::accept() {
  platform::WaitCursor wait;
  // The last typed values must be in the working slot before Ok() finishes the session.
  ControlsToRecord();
  session_.Ok();
  QDialog::accept();
}

// Skips ControlsToRecord(), so typing not yet read is dropped. QDialog by default sends Escape and
// the window's close button here too, so the session is cancelled on those ways out as well.
void CDialAileronSlotBase::reject() {
  platform::WaitCursor wait;
  session_.Cancel();
  QDialog::reject();
}
