#pragma once
// The eight aileron and flap slot wizards (577 to 584) on the shared preview
// dialog: the base edits one slot of the project's list through a working
// copy (hinge, clearances, range, preview, OK, Cancel) and builds the fields
// its type adds (option lists, check boxes, angles, radius, slice lines).

#include "wing_editors/slot_wizard_logic.h"
#include "wing_editors/ui/element_preview_dialog.h"

class CEditDouble;
class CEditDoubleUM;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CDialAileronSlotBase : public CElementPreviewDialog {
  Q_OBJECT
 public:
  // index -1: a new slot of the type; else the slot at index (its own type).
  CDialAileronSlotBase(CProgetto& project, int type, int index, QWidget* parent = nullptr);
  wing_editors::SlotEditSession& Session() { return session_; }
  wing_editors::SlotFields& FieldsNow() { return fields_; }
  const wing_editors::SlotVariant& Variant() const { return variant_; }
  // False for a slot whose stored type is none of the eight.
  bool HasVariant() const { return variant_.templateId != 0; }

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void RecordToControls() override;
  void ControlsToRecord() override;
  void UpdatePreview() override;
  void On3DPreview() override;
  wing_editors::PlanPreviewRequest PlanRequest() override;
  wing_editors::StationPreviewRequest StationRequest() override;
  wing_editors::PickResult PickPoint(wing_editors::PickMode mode, int control) override;
  wing_editors::PickResult PickMeasure(wing_editors::PickMode mode, int control) override;
  void ReadControls() override;
  void ShowFields() override;
  void UpdateControlStates() override;

 private:
  void Build();
  void BuildVariantFields(int& row);

  wing_editors::SlotVariant variant_;
  wing_editors::SlotEditSession session_;
  wing_editors::SlotFields fields_;
  QLineEdit* name_ = nullptr;
  CEditDoubleUM *hingeX_[2] = {}, *hingeY_[2] = {}, *front_[2] = {}, *rear_[2] = {};
  CEditDoubleUM *radius_[2] = {}, *upperClear_[2] = {}, *lowerClear_[2] = {};
  CEditDouble* angle_[4] = {};
  QComboBox *refAngles_ = nullptr, *refYHinge_ = nullptr, *clearanceKind_ = nullptr;
  QCheckBox *check1730_ = nullptr, *check1731_ = nullptr, *autoDiameter_ = nullptr;
};

