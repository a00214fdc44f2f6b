/*
 * Defines the material record, its weight kinds and the library list that is kept in the settings
 * file. A record holds its weight in one base unit per kind; the factor table converts it for
 * display, so switching the unit system leaves stored values alone. The list owns its records, and
 * lookups by id return the first match. Loading gives each record a provisional id, overlays the
 * stored values and then renumbers, and falls back to the built-in table when nothing is stored.
 */
#include "wing/material.h"

#include <algorithm>
#include <cmath>

#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "wing/stored_ids.h"

namespace {
// Multiplying a stored weight by the factor gives the shown one. For kind 2 a stored 0.6 per dm²
// is shown as 60 gr/mq, as a square metre has 100 dm².
struct KindRow {
  int kind;
  int textId;
  const char* metricUnit;
  double metricFactor;
  const char* inchUnit;
  double inchFactor;
};
constexpr KindRow kKinds[] = {
    {1, platform::text_id::kWeightPerVolume, "gr/dmc", 1.0, "oz/cu ft", 0.9988475054297503},
    {2, platform::text_id::kWeightPerArea, "gr/mq", 100.0, "oz/sq ft", 0.32770650043199956},
    {4, platform::text_id::kWeightPerLength, "gr/dm", 1.0, "oz/ft", 0.10751514855951524},
};

const KindRow* FindKind(int kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

struct BuiltIn {
  const char* name;
  int kind;
  double weight;
};
// The materials dialog treats the first kBuiltInCount positions as built-in, so table and constant
// must change together. Too many rows do not compile; too few would leave entries with a null
// name.
constexpr BuiltIn kBuiltIn[CMaterialList::kBuiltInCount] = {
    {"Ultra Light Balsa", 1, 70},
    {"Light Balsa", 1, 90},
    {"Light Medium Balsa", 1, 100},
    {"Medium Balsa", 1, 125},
    {"Medium Hard Balsa", 1, 175},
    {"Hard Balsa", 1, 225},
    {"Very Light Plywood (Balsa)", 1, 200},
    {"Light Plywood", 1, 450},
    {"Medium Plywood", 1, 650},
    {"Hard Plywood", 1, 850},
    {"Obeche", 1, 390},
    {"Spruce", 1, 450},
    {"Pine", 1, 500},
    {"Birch", 1, 650},
    {"Beech", 1, 800},
    {"Light Foam", 1, 25},
    {"Medium Foam", 1, 35},
    {"Hard Foam", 1, 50},
    {"Carbon fiber", 1, 1500},
    {"Fiberglass", 1, 2500},
    {"Very light covering", 2, 0.3},
    {"Light covering", 2, 0.6},
    {"Oracover", 2, 0.8},
    {"Solartex", 2, 0.9},
};
}  // namespace

std::string MaterialUnitText(int kind) {
  const KindRow* k = FindKind(kind);
  if (!k) return {};
  return g_pUnits()->IsInch() ? k->inchUnit : k->metricUnit;
}

double MaterialDisplayFactor(int kind) {
  const KindRow* k = FindKind(kind);
  // An unknown kind shows the weight unconverted, and callers that divide by the factor never meet
  // a zero.
  if (!k) return 1.0;
  return g_pUnits()->IsInch() ? k->inchFactor : k->metricFactor;
}

int MaterialKindFromIndex(int index, int currentKind) {
  switch (index) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    // An index outside 0 to 2, such as -1 for no selection, keeps the kind.
    default: return currentKind;
  }
}

std::string CMaterial::SectionName(int index, const std::string& prefix) {
  std::string name = platform::text::StrFormat("MAT_#%i", index);
  return prefix.empty() ? name : prefix + "_" + name;
}

void CMaterial::Load(CSettingsFile& file, int index, const std::string& prefix) {
  const std::string section = SectionName(index, prefix);
  // A missing key keeps the id set before the call, which is why CMaterialList::Load assigns one
  // first.
  Id = file.GetInt(section, "Id", Id);
  // The remaining fields keep what they held, for a new record the "Default" name and weight 0.
  if (Id < 0) return;
  file.GetString(Nome, section, "Nome", Nome);
  file.GetString(Descrizione, section, "Descrizione", Descrizione);
  TipoPeso = file.GetInt(section, "TipoPeso", TipoPeso);
  const double weight = file.GetDouble(section, "Peso", Peso);
  // A weight that is no finite number would poison every sum it enters.
  if (std::isfinite(weight)) Peso = weight;
}

bool CMaterial::Save(CSettingsFile& file, int index, const std::string& prefix) const {
  const std::string section = SectionName(index, prefix);
  if (!file.WriteInt(section, "Id", Id)) return false;
  // The id alone is enough here, because Load stops at a negative id too.
  if (Id < 0) return true;
  return file.WriteString(section, "Nome", Nome) && file.WriteString(section, "Descrizione", Descrizione) &&
         file.WriteInt(section, "TipoPeso", TipoPeso) && file.WriteDouble(section, "Peso", Peso);
}

std::string CMaterial::GetKindText() const {
  const KindRow* k = FindKind(TipoPeso);
  return k ? platform::LoadText(k->textId) : std::string();
}

std::string CMaterial::GetUnitText() const { return MaterialUnitText(TipoPeso); }

int CMaterial::GetKindIndex() const {
  switch (TipoPeso) {
    case 2: return 1;
    case 4: return 2;
    // Unknown kinds share index 0 with kind 1, so passing that index back through SetKindFromIndex
    // turns them into kind 1.
    default: return 0;
  }
}

void CMaterial::SetKindFromIndex(int index) { TipoPeso = MaterialKindFromIndex(index, TipoPeso); }

double CMaterial::GetDisplayFactor() const { return MaterialDisplayFactor(TipoPeso); }

// In metric units a kind 2 weight of 0.6 reads "60.00000 gr/mq".
std::string CMaterial::GetWeightText() const {
  return platform::text::StrFormat("%.5lf %s", GetDisplayWeight(), GetUnitText().c_str());
}

CMaterialList& CMaterialList::operator=(const CMaterialList& other) {
  // Clearing the list would destroy the source as well if both were the same object.
  if (this == &other) return *this;
  items_.clear();
  // Each record is duplicated, so the two lists share nothing, and pointers into the former target
  // records are dead.
  for (const auto& m : other.items_) items_.push_back(std::make_unique<CMaterial>(*m));
  return *this;
}

void CMaterialList::LoadLibrary() {
  CSettingsFile file({}, true);
  file.LoadCache();
  Load(file);
}

bool CMaterialList::SaveLibrary() const {
  CSettingsFile file;
  if (Save(file)) return true;
  ReportFileException(file.FileName(), FileErrorCause::Generic);
  return false;
}

void CMaterialList::Load(CSettingsFile& file) {
  items_.clear();
  const int count = std::clamp(file.GetInt("MAT", "Num", 0), 0, kMaxStored);
  // One fresh-id keeper for the whole load: a long list stays linear.
  FreshIds fresh(items_);
  for (int i = 0; i < count; ++i) {
    auto m = std::make_unique<CMaterial>();
    m->Id = fresh.Next(items_);
    m->Load(file, i, {});
    // Load may have replaced the provisional id, so the keeper is given the final one.
    fresh.Note(m->Id);
    items_.push_back(std::move(m));
  }
  // -1 is the stored "Default" record; repeated ids are the user's to sort out.
  RenumberStoredIds(items_, RepeatedIds::Keep, -1);
  // A missing, zero or negative "Num" ends here, so a library saved empty comes back with the
  // built-in materials.
  if (count == 0) AddBuiltIn();
}

bool CMaterialList::Save(CSettingsFile& file) const {
  if (!file.WriteInt("MAT", "Num", GetSize())) return false;
  for (int i = 0; i < GetSize(); ++i)
    if (!items_[i]->Save(file, i, {})) return false;
  return true;
}

// Appends without clearing, so callers empty the list first to get the built-ins at positions 0 to
// 23.
void CMaterialList::AddBuiltIn() {
  for (const auto& b : kBuiltIn) {
    CMaterial* m = AddNew();
    m->Nome = b.name;
    m->TipoPeso = b.kind;
    m->Peso = b.weight;
  }
}

int CMaterialList::GetMaxId() const {
  // Starting at 0 makes an empty list, or one holding just -1 ids, give 0.
  int maxId = 0;
  for (const auto& m : items_) maxId = std::max(maxId, m->Id);
  return maxId;
}

int CMaterialList::GetNextId() const { return NextFreeId(items_); }

int CMaterialList::IndexOfId(int id) const {
  for (int i = 0; i < GetSize(); ++i)
    if (items_[i]->Id == id) return i;
  return -1;
}

CMaterial* CMaterialList::FindById(int id) {
  const int i = IndexOfId(id);
  return i < 0 ? nullptr : items_[i].get();
}

const CMaterial* CMaterialList::FindById(int id) const {
  const int i = IndexOfId(id);
  return i < 0 ? nullptr : items_[i].get();
}

CMaterial* CMaterialList::AddNew() {
  auto m = std::make_unique<CMaterial>();
  m->Id = NextFreeId(items_);
  items_.push_back(std::move(m));
  return items_.back().get();
}

CMaterial* CMaterialList::AddCopy(const CMaterial& material) {
  auto m = std::make_unique<CMaterial>(material);
  // The copied id is replaced, so the new record does not share it with its source.
  m->Id = NextFreeId(items_);
  items_.push_back(std::move(m));
  return items_.back().get();
}

CMaterial* CMaterialList::InsertById(const CMaterial& material) {
  if (!IsStoredIdInRange(material.Id)) return AddCopy(material);
  // Goes before the first larger id: 3 lands between 2 and 5, and an equal id goes after the ones
  // present. The result is ordered only if the list was.
  auto pos = std::find_if(items_.begin(), items_.end(), [&](const auto& m) { return m->Id > material.Id; });
  return items_.insert(pos, std::make_unique<CMaterial>(material))->get();
}

void CMaterialList::RemoveById(int id) {
  const int i = IndexOfId(id);
  // Removes the first match; a repeated id stays in its other records.
  if (i >= 0) items_.erase(items_.begin() + i);
}

void CMaterialList::RemoveAt(int index) {
  if (index >= 0 && index < GetSize()) items_.erase(items_.begin() + index);
}

void CMaterialList::CopyById(CMaterial& record, int id) const {
  if (items_.empty()) return;
  const CMaterial* m = FindById(id);
  // An unknown id falls back to the first material, and the record takes over that material's id
  // too. With an empty list the record is left as it was.
  record.CopyFrom(m ? *m : *items_.front());
}

MaterialComboContent FillMaterialCombo(const CMaterial& current, const CMaterialList& library, int kindMask,
                                       const CMaterial* defaultMaterial) {
  MaterialComboContent content;
  if (defaultMaterial) {
    content.rows.push_back({platform::text::StrFormat("%s = #%li %s - %s",
                                                      platform::LoadText(platform::text_id::kDefault).c_str(),
                                                      static_cast<long>(defaultMaterial->Id),
                                                      defaultMaterial->Nome.c_str(),
                                                      defaultMaterial->GetWeightText().c_str()),
                            -1});
    content.selection = 0;
  }
  for (int i = 0; i < library.GetSize(); ++i) {
    const CMaterial& m = library[i];
    // Kinds are single bits: mask 3 lets volume and area materials through and leaves out length.
    if (!(m.TipoPeso & kindMask)) continue;
    content.rows.push_back(
        {platform::text::StrFormat("#%li %s - %s", static_cast<long>(m.Id), m.Nome.c_str(), m.GetWeightText().c_str()),
         m.Id});
    // Counts rows shown, not library positions: behind a default row, the second material that
    // passes the mask gets 2. A current material the mask leaves out keeps the default row
    // selected, or -1 without one.
    if (m.Id == current.Id) content.selection = static_cast<int>(content.rows.size()) - 1;
  }
  return content;
}
