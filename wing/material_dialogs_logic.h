#pragma once
// What the two materials dialogs decide, apart from their widgets: the rows
// of the management list, which buttons are enabled, the records the edit
// dialog starts from, how its fields are read back and which names it refuses.

#include <set>
#include <string>
#include <vector>

#include "platform/text.h"
#include "wing/material.h"

struct MaterialListRow {
  std::string id;  // "%li"
  std::string name;
  std::string kindText;
  std::string weightText;
  std::string description;
  int data = 0;   // the material's id
  int image = 0;  // kind index, + 3 for custom materials
};

// The properties dialog (IDD 217) on one record.
class CMaterialPropertiesModel {
 public:
  CMaterialPropertiesModel(const CMaterial& record, const std::vector<std::string>& takenNames);

  const CMaterial& Record() const { return record_; }
  std::string IdText() const;
  // The weight edit's text: the display weight with 4 decimals.
  std::string WeightEditText() const;
  std::string UnitTextForKindIndex(int kindIndex) const;
  // The controls back into the record: the entered weight is in the display
  // unit of the chosen kind. A value that is no finite number of 0 or more is
  // refused and leaves the weight unchanged.
  bool ReadBack(const std::string& name, const std::string& description, int kindIndex, double enteredWeight);
  // OK: false (after message kMaterialExists) when another material has the name.
  bool ConfirmName() const;

 private:
  CMaterial record_;
  std::set<std::string, platform::text::LessNoCase> taken_;
};

// The management dialog (IDD 216) on a copy of the library.
class CMaterialsManagementModel {
 public:
  void LoadLibrary() { library_.LoadLibrary(); }
  CMaterialList& Library() { return library_; }
  std::vector<MaterialListRow> Rows() const;
  static MaterialListRow RowOf(const CMaterial& m, int position);
  // The selection after the list was refilled: the former one, clamped.
  int SelectionAfterRefill(int previous) const;
  bool CanModify(int selection) const { return selection >= 0 && selection < library_.GetSize(); }
  bool CanRemove(int selection) const {
    return selection >= CMaterialList::kBuiltInCount && selection < library_.GetSize();
  }

  // Adding: the record the dialog starts from and the names it refuses.
  CMaterial NewRecord() const;
  std::vector<std::string> NamesTakenForNew() const;
  void AddEdited(const CMaterial& record) { library_.AddCopy(record); }
  // Modifying the material at a position (the row's id finds it).
  std::vector<std::string> NamesTakenForModify(int selection) const;
  void ApplyModified(int selection, const CMaterial& record);
  bool Remove(int selection);
  // Asks kResetMaterialsQuestion; true when the list went back to the built-in materials.
  bool ResetToDefault();
  bool Save() const { return library_.SaveLibrary(); }

 private:
  CMaterialList library_;
};
