#pragma once
// "Select and customize Upper and Lover sheeting parts": every sheeting part
// in a list, switched on or off by a double click, its split and slot
// settings applied and rebuilt, and a preview of the selected part.

#include <QDialog>
#include <memory>

#include "wing/preview_options.h"

class CCadDrawing;
class CChildCadViewerWidget;
class CEditDoubleUM;
class CProgetto;
class CSheetingPart;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CDialSheetingParts : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogId = 164;
  static constexpr int kListId = 1188;
  static constexpr int kForcedId = 1108;
  static constexpr int kNearBlocksId = 1231;
  static constexpr int kSlotToleranceId = 2187;
  static constexpr int kRoundingId = 2188;
  static constexpr int kPointsId = 2190;
  static constexpr int kApplyId = 1065;
  static constexpr int kSplitAllId = 1919;

  CDialSheetingParts(CProgetto& project, const PreviewOptionFlags& options, QWidget* parent = nullptr);
  ~CDialSheetingParts() override;

  bool Changed() const { return changed_; }
  QTreeWidget* List() const { return list_; }
  CCadDrawing& PreviewDrawing() { return *drawing_; }

  void OnApply();
  void OnSplitAllBlocks();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillList();
  void DrawSelected();
  CSheetingPart* SelectedPart() const;
  void OnDoubleClick(QTreeWidgetItem* item);

  CProgetto& project_;
  PreviewOptionFlags options_;
  std::unique_ptr<CCadDrawing> drawing_;
  bool changed_ = false;
  QTreeWidget* list_;
  QButtonGroup* view_;
  QLineEdit* forced_;
  QCheckBox* nearBlocks_;
  CEditDoubleUM* slotTolerance_;
  CEditDoubleUM* rounding_;
  QLineEdit* points_;
  CChildCadViewerWidget* viewer_;
};

// Runs the dialog; true when a part was changed (the caller re-applies the
// sheetings).
bool RunSheetingPartsDialog(CProgetto& project, const PreviewOptionFlags& options, QWidget* parent);
