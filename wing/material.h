#pragma once
// Material records of the wing parts and the user's materials library kept in
// the program INI file (sections "MAT" and "MAT_#%i").

#include <memory>
#include <string>
#include <vector>

class CSettingsFile;

class CMaterial {
 public:
  CMaterial() = default;
  virtual ~CMaterial() = default;
  CMaterial(const CMaterial&) = default;
  CMaterial& operator=(const CMaterial&) = default;

  void SetDefault() { *this = CMaterial(); }
  void CopyFrom(const CMaterial& other) { *this = other; }

  // Section "MAT_#<index>", or "<prefix>_MAT_#<index>" with a prefix.
  static std::string SectionName(int index, const std::string& prefix);
  // Reads the id first; only a real id (0 or more) reads the other keys.
  void Load(CSettingsFile& file, int index, const std::string& prefix);
  // False when the file could not be written.
  bool Save(CSettingsFile& file, int index, const std::string& prefix) const;

  int GetId() const { return Id; }
  void SetId(int id) { Id = id; }
  std::string GetKindText() const;
  std::string GetUnitText() const;
  int GetKindIndex() const;
  void SetKindFromIndex(int index);
  double GetDisplayFactor() const;
  double GetDisplayWeight() const { return GetDisplayFactor() * Peso; }
  std::string GetWeightText() const;

  std::string Nome = "Default";
  std::string Descrizione;
  int TipoPeso = 1;  // 1 per volume, 2 per area, 4 per length
  double Peso = 0.0;  // g/dm³, g/dm² or g/dm by kind
  int Id = -1;
};

// Unit text and factor of a weight kind in the current unit system.
std::string MaterialUnitText(int kind);
double MaterialDisplayFactor(int kind);
int MaterialKindFromIndex(int index, int currentKind);

class CMaterialList {
 public:
  static constexpr int kBuiltInCount = 24;
  // Bounds what a damaged "Num" can make the loader create.
  static constexpr int kMaxStored = 10000;

  CMaterialList() = default;
  CMaterialList(const CMaterialList& other) { *this = other; }
  CMaterialList& operator=(const CMaterialList& other);

  void LoadLibrary();
  // False (after a message naming the file) when the program INI file could not be written.
  bool SaveLibrary() const;
  void Load(CSettingsFile& file);
  bool Save(CSettingsFile& file) const;
  void AddBuiltIn();

  int GetMaxId() const;
  // The id a new material gets: GetMaxId() + 1 while that stays a stored id.
  int GetNextId() const;
  int IndexOfId(int id) const;
  CMaterial* FindById(int id);
  const CMaterial* FindById(int id) const;
  CMaterial* AddNew();
  CMaterial* AddCopy(const CMaterial& material);
  CMaterial* InsertById(const CMaterial& material);
  void RemoveById(int id);
  void RemoveAt(int index);
  void CopyById(CMaterial& record, int id) const;
  void RemoveAll() { items_.clear(); }

  int GetSize() const { return static_cast<int>(items_.size()); }
  CMaterial& operator[](int i) { return *items_[i]; }
  const CMaterial& operator[](int i) const { return *items_[i]; }
  int GetBuiltInCount() const { return kBuiltInCount; }

 private:
  std::vector<std::unique_ptr<CMaterial>> items_;
};

// What a material combo box shows: its rows and the selected row (-1 none).
struct MaterialComboRow {
  std::string text;
  long data = 0;
};
struct MaterialComboContent {
  std::vector<MaterialComboRow> rows;
  int selection = -1;
};
// Rows for choosing the current material: an optional "Default" row for the
// default material, then the library materials whose kind is in kindMask.
MaterialComboContent FillMaterialCombo(const CMaterial& current, const CMaterialList& library, int kindMask,
                                       const CMaterial* defaultMaterial);
