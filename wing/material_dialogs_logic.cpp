/*
 * Decides what the material dialogs show and accept, working on copies so that the stored library
 * changes only through Save. The properties model takes one record, reads the fields back into it
 * and checks its name; the management model then adds the result to its list or applies it to a
 * row. Rows are addressed by position, and the first 24 positions count as built-in.
 */
#include "wing/material_dialogs_logic.h"

#include <algorithm>
#include <cmath>

#include "platform/string_table.h"
#include "platform/user_interaction.h"

CMaterialPropertiesModel::CMaterialPropertiesModel(const CMaterial& record, const std::vector<std::string>& takenNames)
    : record_(record) {
  // Names are compared in upper case, so "Balsa" and "BALSA" collide. When modifying, the list
  // must leave out the record's own name.
  for (const auto& n : takenNames) taken_.insert(platform::text::ToUpper(n));
}

std::string CMaterialPropertiesModel::IdText() const {
  return platform::text::StrFormat("%li", static_cast<long>(record_.Id));
}

std::string CMaterialPropertiesModel::WeightEditText() const {
  return platform::text::FormatFixed(std::max(record_.GetDisplayWeight(), 0.0), 4);
}

std::string CMaterialPropertiesModel::UnitTextForKindIndex(int kindIndex) const {
  return MaterialUnitText(MaterialKindFromIndex(kindIndex, record_.TipoPeso));
}

bool CMaterialPropertiesModel::ReadBack(const std::string& name, const std::string& description, int kindIndex,
                                        double enteredWeight) {
  record_.Nome = name;
  record_.Descrizione = description;
  // The kind must be set before the division below, whose factor depends on it: 60 entered for
  // index 1 in metric units is stored as 60 / 100 = 0.6.
  record_.SetKindFromIndex(kindIndex);
  // Name, description and kind have already been taken over when the weight is refused.
  if (!std::isfinite(enteredWeight) || enteredWeight < 0.0) return false;
  record_.Peso = enteredWeight / record_.GetDisplayFactor();
  return true;
}

bool CMaterialPropertiesModel::ConfirmName() const {
  // Tests the name in the record, so ReadBack has to run first.
  if (taken_.count(platform::text::ToUpper(record_.Nome)) == 0) return true;
  platform::ShowError(platform::LoadText(platform::text_id::kMaterialExists));
  return false;
}

MaterialListRow CMaterialsManagementModel::RowOf(const CMaterial& m, int position) {
  MaterialListRow r;
  r.id = platform::text::StrFormat("%li", static_cast<long>(m.Id));
  r.name = m.Nome;
  r.kindText = m.GetKindText();
  r.weightText = m.GetWeightText();
  r.description = m.Descrizione;
  r.data = m.Id;
  // Position decides, not id: an area material has image 1 at position 5 and 4 at position 30.
  r.image = m.GetKindIndex() + (position >= CMaterialList::kBuiltInCount ? 3 : 0);
  return r;
}

std::vector<MaterialListRow> CMaterialsManagementModel::Rows() const {
  std::vector<MaterialListRow> rows;
  for (int i = 0; i < library_.GetSize(); ++i) rows.push_back(RowOf(library_[i], i));
  return rows;
}

int CMaterialsManagementModel::SelectionAfterRefill(int previous) const {
  if (library_.GetSize() == 0) return -1;
  // After the last of 25 rows is removed, 24 becomes 23; a former -1 selects row 0.
  return std::clamp(previous, 0, library_.GetSize() - 1);
}

CMaterial CMaterialsManagementModel::NewRecord() const {
  CMaterial m;
  m.Nome = platform::LoadText(platform::text_id::kUndefinedMaterialName);
  // For display while editing; AddCopy chooses the id again when the record is added.
  m.Id = library_.GetNextId();
  m.TipoPeso = 1;
  m.Peso = 0.0;
  m.Descrizione.clear();
  return m;
}

std::vector<std::string> CMaterialsManagementModel::NamesTakenForNew() const {
  std::vector<std::string> names;
  for (int i = 0; i < library_.GetSize(); ++i) names.push_back(library_[i].Nome);
  return names;
}

std::vector<std::string> CMaterialsManagementModel::NamesTakenForModify(int selection) const {
  std::vector<std::string> names;
  if (!CanModify(selection)) return names;
  // Leaves out every row with this name, so an unchanged name is accepted even if another row
  // shares it.
  const std::string& own = library_[selection].Nome;
  for (int i = 0; i < library_.GetSize(); ++i)
    if (!platform::text::EqualsNoCase(library_[i].Nome, own)) names.push_back(library_[i].Nome);
  return names;
}

void CMaterialsManagementModel::ApplyModified(int selection, const CMaterial& record) {
  if (!CanModify(selection)) return;
  // The selected row itself: a library may hold an id twice (InsertById keeps ids).
  CMaterial* m = &library_[selection];
  // The id is not copied, so the material is still found under its old one.
  m->Nome = record.Nome;
  m->Descrizione = record.Descrizione;
  m->TipoPeso = record.TipoPeso;
  m->Peso = record.Peso;
}

bool CMaterialsManagementModel::Remove(int selection) {
  // Refusing built-in rows also keeps them at the front, where the position tests expect them.
  if (!CanRemove(selection)) return false;
  library_.RemoveAt(selection);
  return true;
}

bool CMaterialsManagementModel::ResetToDefault() {
  if (platform::Ask(platform::LoadText(platform::text_id::kResetMaterialsQuestion), platform::Buttons::YesNo,
                    platform::Answer::No) != platform::Answer::Yes)
    return false;
  // Emptied first so that the built-ins start at position 0; the settings file is untouched until
  // Save.
  library_.RemoveAll();
  library_.AddBuiltIn();
  return true;
}
