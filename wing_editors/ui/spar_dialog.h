/*
 * Declares the dialog that edits one spar through a SparEditSession, with the values of its
 * controls gathered in a SparFields. CElementPreviewDialog supplies the frame, and the overrides
 * here plug in the transfer between controls and record, the preview requests and the picking of
 * points and measures. ReadControls and ShowFields are the hooks for the controls, while accept
 * and reject replace the closing slots.
 */
#pragma once
// The spar settings dialog (498 "Spar settings"): one generic spar of the
// project, created or edited on a live preview.

#include <QButtonGroup>
#include <memory>

#include "wing_editors/spar_dialog_logic.h"
#include "wing_editors/ui/element_preview_dialog.h"

// Pointers to these classes need no more than a declaration; QButtonGroup is held by value below
// and so needs its header.
class CEditDouble;
class CEditDoubleUM;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CDialSingleSpar : public CElementPreviewDialog {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 498;
  // index -1: a new spar.
  CDialSingleSpar(CProgetto& project, int index, QWidget* parent = nullptr);

  // Callers test Valid() on this before running the dialog, as EditSpar does.
  wing_editors::SparEditSession& Session() { return session_; }
  wing_editors::SparFields& FieldsNow() { return fields_; }
  // Re-reads the controls and applies the enabling rules.
  void UpdateControlStates() override;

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
  void OnRangeChanged() override;
  void AfterMarks() override;

 private:
  void Build();
  void ReadControls() override;
  void ShowFields() override;

  wing_editors::SparEditSession session_;
  wing_editors::SparFields fields_;
  QLineEdit *name_ = nullptr, *sign_ = nullptr;
  QComboBox *shape_ = nullptr, *posX_ = nullptr;
  CEditDoubleUM *xSize_[2] = {}, *ySize_[2] = {}, *dx_[2] = {}, *dy_[2] = {};
  CEditDouble *height_[2] = {}, *perc_[2] = {}, *angle_[2] = {}, *sweep_ = nullptr;
  QCheckBox *tapered_ = nullptr, *leftRight_ = nullptr, *useSweep_ = nullptr, *straightX_ = nullptr,
            *straightY_ = nullptr, *washout_ = nullptr, *largeClip_ = nullptr, *extended_ = nullptr,
            *phantom_ = nullptr, *splitsHoles_ = nullptr;
  QLabel *xLabel_ = nullptr, *yLabel_ = nullptr, *yUnit_ = nullptr, *heightLabel_ = nullptr, *percentLabel_ = nullptr,
         *dyLabel_ = nullptr;
  // The groups track their buttons without owning them, so destroying these members does not
  // delete a button.
  QButtonGroup dxMode_, posY_, angleMode_;
};
