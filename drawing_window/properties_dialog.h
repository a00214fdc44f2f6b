#pragma once
// The "Selected object(s) properties" dialog: the selected entities grouped
// by type, one group's properties as rows of the property tree, and the
// rows the user changed written into every selected entity of the group.
// ObjectPropertiesModel is the dialog without its widgets.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing_window/property_pages.h"

class CCadDrawing;
class KeyedPropertyTree;
class QComboBox;
class QPushButton;

namespace drawing_window {

class ObjectPropertiesModel {
 public:
  // Entities compared with their group only up to this many selected.
  static constexpr int kCompareLimit = 500;

  ObjectPropertiesModel(CQvxCurves& collection, const CDialColor& palette, const LineweightTable& lineweights);
  ~ObjectPropertiesModel();
  ObjectPropertiesModel(const ObjectPropertiesModel&) = delete;
  ObjectPropertiesModel& operator=(const ObjectPropertiesModel&) = delete;

  void BuildGroups();
  const std::vector<std::unique_ptr<PropertyGroup>>& Groups() const { return groups_; }
  // "%s (%d)" with the group name and count; value = type code.
  const std::vector<PropertyChoice>& ComboItems() const { return comboItems_; }
  bool ComboEnabled() const { return groups_.size() > 1; }
  int ShownIndex() const { return shown_; }
  PropertyGroup* ShownGroup();
  std::string GroupName(const PropertyGroup* group) const;

  // Rows of the combo item (none for -1).
  void FillTree(int comboIndex);
  std::vector<PropertyRow>& Rows() { return rows_; }
  PropertyRow* FindRow(int key);

  bool CollectChanges(bool apply);
  bool ApplyToEntities();
  // The tree reported a change of the row: runs the row hook; true when
  // Apply is to be enabled.
  bool OnRowChanged(int key);
  void OnButton(int command);
  // Asks before applying; true when entities were written.
  bool OnApply();
  // A new combo selection; false when the user keeps the shown group.
  bool ChangeSelection(int comboIndex);
  // Cancel: false while the user wants to keep the dialog open.
  bool ConfirmCancel();
  bool ApplyEnabled() const { return applyEnabled_; }
  // Set when an apply changed at least one entity.
  bool Changed() const { return changed_; }
  const CDialColor& Palette() const { return palette_; }
  const LineweightTable& Lineweights() const { return lineweights_; }
  CQvxCurves& Collection() const { return collection_; }

  // Called after an apply has written the entities (redraw the view).
  std::function<void()> redraw;
  // Edits a text style in place; true on OK. Unset: the button does nothing.
  std::function<bool(TextStyle&)> editTextStyle;
  // Edits the text of a rich-text box in place.
  std::function<void(std::vector<uint8_t>&)> editRichText;

 private:
  PageContext Page(PropertyGroup& group);
  PropertyGroup* GroupOfType(int type);

  CQvxCurves& collection_;
  const CDialColor& palette_;
  const LineweightTable& lineweights_;
  std::vector<std::unique_ptr<PropertyGroup>> groups_;
  std::vector<PropertyChoice> comboItems_;
  std::vector<PropertyRow> rows_;
  std::unique_ptr<TextStyle> workingTextStyle_;
  int shown_ = -1;
  bool applyEnabled_ = false;
  bool changed_ = false;
};

// Dialog 472 on the model: the group combo (id2080), the property tree
// (id1046), OK (id1), Cancel (id2) and Apply (id2081).
class CDialObjectProperties : public QDialog {
  Q_OBJECT
 public:
  CDialObjectProperties(ObjectPropertiesModel& model, QWidget* parent = nullptr);
  ~CDialObjectProperties() override;

  KeyedPropertyTree* Tree() const { return tree_; }
  // Shows the model's rows in the tree again.
  void RebuildTree();
  // Copies what the tree's controls hold into the model's rows.
  void ReadRows();

 protected:
  void reject() override;

 private:
  void OnComboChanged(int index);
  void OnTreeChanged(int key);
  void ShowRowValues();
  void UpdateApply();

  ObjectPropertiesModel& model_;
  QComboBox* combo_ = nullptr;
  KeyedPropertyTree* tree_ = nullptr;
  QPushButton* apply_ = nullptr;
  bool filling_ = false;
};

// The PROPERTY word and the menu item: runs the dialog on the drawing's
// selection as one undo step. Returns the number of entities recorded when
// something changed (the step is then closed under "Modifed %i objects"),
// else 0 with the pending step discarded. redraw is called after each apply.
int RunPropertiesDialog(CCadDrawing& drawing, QWidget* parent, const std::function<void()>& redraw = {});

// The undo frame around any properties run: saves every selected entity into
// a new step, runs run() and keeps the step only when it reports a change.

}  // namespace drawing_window
