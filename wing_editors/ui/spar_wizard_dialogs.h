/*
 * Declares four spar wizard dialogs that differ in the fields they show and share one base that
 * owns the wizard session. The D-box, aligned row and joiner classes each keep a plain fields
 * struct next to their widgets and override the base dialog's hooks for moving values between
 * record, struct and controls, and for picking on the preview. Both joiners run on one class, and
 * their own subclasses add a template id and a constructor.
 */
#pragma once
// The spar wizards' dialogs on the shared preview dialog: the base over the
// working wizard (spar list snapshot, preview, 3D, OK and Cancel), the D-box
// (568), the aligned row (570), the half wings joiner (571) and the panels
// joiner (572).

#include <QButtonGroup>

#include "wing_editors/spar_wizard_logic.h"
#include "wing_editors/ui/element_preview_dialog.h"

class CEditDouble;
class CEditDoubleUM;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CDialSparWizardBase : public CElementPreviewDialog {
  Q_OBJECT
 public:
  // While this constructor runs, virtual calls stop at the base versions, because the derived
  // wizard and its widgets do not exist yet. Anything that must reach an override has to be
  // started from the derived constructor, after its controls are created.
  CDialSparWizardBase(CProgetto& project, int templateId, const QString& caption, int index, int type,
                      QWidget* parent);
  // Gives out the dialog's own session, not a copy, so the reference is valid just as long as the
  // dialog.
  wing_editors::SparWizardSession& Session() { return session_; }

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void UpdatePreview() override;
  void On3DPreview() override;
  wing_editors::PlanPreviewRequest PlanRequest() override;
  wing_editors::StationPreviewRequest StationRequest() override;
  void OnRangeChanged() override;
  // The name, sign and (except the D-box) cutting strategy rows.
  void BuildHeader(bool withCutting);
  // Range combos, then the shared planform picks, else the wizard's own.
  wing_editors::WizardPickContext PickContext();

  wing_editors::SparWizardSession session_;
  // Null until the rows are built, so code that can run earlier must test them first.
  QLineEdit *name_ = nullptr, *sign_ = nullptr;
  int row_ = 0;
};

class CDialSparWizard1 : public CDialSparWizardBase {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 568;
  CDialSparWizard1(CProgetto& project, int index, QWidget* parent = nullptr);
  // The caller gets the struct itself and can change it, but a write here does not by itself alter
  // a widget.
  wing_editors::DBoxFields& FieldsNow() { return fields_; }

 protected:
  void RecordToControls() override;
  void ControlsToRecord() override;
  void UpdatePreview() override;
  void ReadControls() override;
  void ShowFields() override;
  void UpdateControlStates() override;
  wing_editors::PickResult PickPoint(wing_editors::PickMode mode, int control) override;
  wing_editors::PickResult PickMeasure(wing_editors::PickMode mode, int control) override;

 private:
  wing_editors::DBoxFields fields_;
  // The widget pointers in this class have no default value, so the constructor has to set them
  // before any code reads them.
  QCheckBox *straightX_, *tapered_, *different_, *useSweep_, *extended_, *applyX_, *applyY_;
  CEditDoubleUM *upW_[2], *upH_[2], *loW_[2], *loH_[2], *dx_[2], *upDy_[2], *loDy_[2];
  CEditDouble *perc_[2], *sweep_;
  // The groups are members, not heap children. They do not own their buttons, and they are
  // destroyed before the QWidget base deletes the child widgets.
  QButtonGroup snap_, dxMode_;
  std::vector<QWidget*> xGroup_, dyGroup_;
};

class CDialSparWizard3 : public CDialSparWizardBase {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 570;
  CDialSparWizard3(CProgetto& project, int index, QWidget* parent = nullptr);
  wing_editors::AlignedFields& FieldsNow() { return fields_; }

 protected:
  void RecordToControls() override;
  void ControlsToRecord() override;
  void ReadControls() override;
  void ShowFields() override;
  void UpdateControlStates() override;
  wing_editors::PickResult PickPoint(wing_editors::PickMode mode, int control) override;
  wing_editors::PickResult PickMeasure(wing_editors::PickMode mode, int control) override;

 private:
  wing_editors::AlignedFields fields_;
  QCheckBox *straightX_, *tapered_, *splitsHoles_, *largeClip_, *applyY_, *extended_;
  QLineEdit* count_;
  QComboBox *sides_, *fromRef_, *toRef_, *spacing_;
  CEditDoubleUM *from_mm_[2], *to_mm_[2], *w_[2], *h_[2], *dy_[2];
  CEditDouble *fromPerc_[2], *toPerc_[2];
  QButtonGroup snap_, fromMode_, toMode_;
  // Holds plain pointers, so clearing or destroying the vector deletes no widget.
  std::vector<QWidget*> dyGroup_;
};

// The two joiners share their layout.
class CDialSparWizardJoiner : public CDialSparWizardBase {
  Q_OBJECT
 public:
  CDialSparWizardJoiner(CProgetto& project, int templateId, const QString& caption, int index, int type,
                        QWidget* parent);
  wing_editors::JoinerFields& FieldsNow() { return fields_; }
  const SectionCombo& Pairs() const { return pairs_; }
  // Selects the pair item and refills the range combos for it.
  void ChoosePair(int item);
  void ComputeAngle();

 protected:
  void Finish();
  void RecordToControls() override;
  void ControlsToRecord() override;
  void ReadControls() override;
  void ShowFields() override;
  void UpdateControlStates() override;
  wing_editors::PickResult PickPoint(wing_editors::PickMode mode, int control) override;
  wing_editors::PickResult PickMeasure(wing_editors::PickMode mode, int control) override;

  bool panels_;
  wing_editors::JoinerFields fields_;
  SectionCombo pairs_;
  // Pointers with a null default can be tested to see whether the control was created; the others
  // in this class cannot, and must be set by the constructor.
  QComboBox *shape_, *posX_, *pair_ = nullptr;
  CEditDoubleUM *x_[2], *y_[2], *dx_[2], *dy0_;
  CEditDouble *height_[2], *perc_[2], *angle_;
  QCheckBox *ignoreTip_, *tapered_, *applyAngle_ = nullptr, *leftRight_ = nullptr, *straightY_ = nullptr;
  QPushButton* compute_ = nullptr;
  QLabel *xLabel_, *yLabel_, *heightLabel_;
  QButtonGroup dxMode_;
};

// Having its own Q_OBJECT lets qobject_cast and the class name tell this joiner from the other,
// although the behaviour is inherited.
class CDialSparWizard4 : public CDialSparWizardJoiner {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 571;
  CDialSparWizard4(CProgetto& project, int index, QWidget* parent = nullptr);
};

class CDialSparWizard5 : public CDialSparWizardJoiner {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 572;
  CDialSparWizard5(CProgetto& project, int index, QWidget* parent = nullptr);
};
