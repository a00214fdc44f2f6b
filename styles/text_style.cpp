/*
 * Compares, reads and writes text styles and keeps them in a table that finds them by name without
 * regard to case. The table owns its styles in a vector, whose positions are the indexes handed
 * out, and nameMap_ leads from the upper-case name to that index. Both must change together, which
 * is why additions go through EnterName. Loading a folder or a stream empties the table, adds the
 * styles one at a time and ends with EnsureStandard.
 */
#include "styles/text_style.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "styles/style_file.h"

namespace {
// Version, font (empty), byte, float, two bytes, two floats.
constexpr size_t kMinStyleBytes = 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4;

std::string Key(std::string_view name) { return platform::text::ToUpper(name); }
}  // namespace

int GetEngravingFontKind(std::string_view fontName) {
  if (fontName.starts_with("Ormalt_Engrave#")) return 1;
  if (fontName.starts_with("Engr#")) return 2;
  return 0;
}

std::string TextStyle::FontStyleName(int fontStyle) {
  // A value outside 0 to 3 is shown as normal. The four text ids must follow one another from
  // kFontStyleNormal.
  if (fontStyle < 0 || fontStyle > 3) fontStyle = 0;
  return platform::LoadText(platform::text_id::kFontStyleNormal + fontStyle);
}

// Names are compared with case here, unlike in the table. Since a height of 0 matches other
// heights, equality does not carry over: 2.5 and 4 both equal 0 but not each other.
bool TextStyle::IsEqual(const TextStyle& o) const {
  if (name != o.name || font != o.font) return false;
  if (fontStyle != o.fontStyle || backwards != o.backwards || upsideDown != o.upsideDown) return false;
  if (std::fabs(widthFactor - o.widthFactor) >= 1e-7 || std::fabs(obliqueAngle - o.obliqueAngle) >= 1e-7) return false;
  // A height of 0 means "any height".
  if (height > 1e-7 && o.height > 1e-7 && std::fabs(height - o.height) > 1e-7) return false;
  return true;
}

bool TextStyle::Read(platform::ByteReader& in, bool withName, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  // Starting from a copy also keeps the current name when the record holds none, as LoadFile
  // needs. The order of the reads must match Write.
  TextStyle r(*this);
  in.ReadString(r.font);
  in.ReadU8(r.fontStyle);
  in.ReadF32(r.height);
  in.ReadU8(r.backwards);
  in.ReadU8(r.upsideDown);
  in.ReadF32(r.widthFactor);
  in.ReadF32(r.obliqueAngle);
  if (withName) in.ReadString(r.name);
  if (in.Failed()) return false;
  *this = std::move(r);
  return true;
}

bool TextStyle::Write(platform::ByteWriter* out, bool withName) const {
  if (!out) return false;
  out->WriteString(styles::StyleFileVersion());
  out->WriteString(font);
  out->WriteU8(fontStyle);
  out->WriteF32(height);
  out->WriteU8(backwards);
  out->WriteU8(upsideDown);
  out->WriteF32(widthFactor);
  out->WriteF32(obliqueAngle);
  if (withName) out->WriteString(name);
  return true;
}

bool TextStyle::LoadFile(const std::string& path) {
  name = platform::paths::Stem(path);
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  return Read(in, false, path);
}

TextStyleTable::TextStyleTable() { EnsureStandard(); }

void TextStyleTable::EnterName(int index) {
  const auto& s = *styles_[static_cast<size_t>(index)];
  // An unnamed style stays out of the map and can be reached by index only.
  if (!s.name.empty()) nameMap_[Key(s.name)] = index;
}

int TextStyleTable::FindByName(std::string_view name, TextStyle** entry) const {
  const auto it = nameMap_.find(Key(name));
  if (it == nameMap_.end()) return -1;
  // entry is set only on a hit; GetByName relies on this to return null for an unknown name.
  if (entry) *entry = styles_[static_cast<size_t>(it->second)].get();
  return it->second;
}

TextStyle* TextStyleTable::GetByName(std::string_view name) const {
  TextStyle* s = nullptr;
  FindByName(name, &s);
  return s;
}

bool TextStyleTable::IsValid(int index) const {
  return index >= 0 && index < GetCount() && !styles_[static_cast<size_t>(index)]->name.empty();
}

TextStyle* TextStyleTable::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? styles_[static_cast<size_t>(index)].get() : nullptr;
}

int TextStyleTable::Add(const TextStyle& style) {
  auto copy = std::make_unique<TextStyle>(style);
  return AddOwned(copy);
}

int TextStyleTable::AddOwned(std::unique_ptr<TextStyle>& style) {
  if (!style) return -1;
  if (!style->name.empty() && nameMap_.count(Key(style->name))) return -1;
  // EnterName looks the style up by index, so the push has to come first.
  styles_.push_back(std::move(style));
  const int index = GetCount() - 1;
  EnterName(index);
  return index;
}

void TextStyleTable::EnsureStandard() {
  if (FindByName("Standard") >= 0) return;
  TextStyle standard;
  standard.name = "Standard";
  Add(standard);
}

void TextStyleTable::MakeUniqueName(TextStyle& style) const {
  if (style.name.empty()) return;
  const std::string base = style.name;
  // Each try appends to the original name: with Notes and Notes_1 present, Notes becomes Notes_2,
  // not Notes_1_2.
  for (int k = 1; FindByName(style.name) >= 0; ++k) style.name = base + "_" + std::to_string(k);
}

void TextStyleTable::Clear() {
  styles_.clear();
  nameMap_.clear();
}

void TextStyleTable::CopyFrom(const TextStyleTable& other) {
  if (&other == this) return;
  Clear();
  for (const auto& s : other.styles_) {
    styles_.push_back(std::make_unique<TextStyle>(*s));
    EnterName(GetCount() - 1);
  }
}

bool TextStyleTable::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_directory(ec)) continue;
    const std::string path = entry.path().string();
    if (!platform::paths::HasExtension(path, ".tst")) continue;
    if (!styles::IsValidStyleFileName(platform::paths::Stem(path))) continue;
    files.push_back(path);
  }
  // Directory listings come in no fixed order; keep loading repeatable.
  std::sort(files.begin(), files.end());
  // The old entries go only once the folder is known to exist. Two files whose names differ just
  // in case share a key, and the first in sorted order stays: Notes.tst before notes.tst.
  Clear();
  for (const auto& path : files) {
    auto style = std::make_unique<TextStyle>();
    if (style->LoadFile(path)) AddOwned(style);
  }
  EnsureStandard();
  return true;
}

bool TextStyleTable::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  for (const auto& s : styles_) s->Write(&out, true);
  return true;
}

bool TextStyleTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  Clear();
  const bool ok = ReadEntries(in, sourcePath);
  // Texts fall back on "Standard", so even a refused table keeps it.
  EnsureStandard();
  return ok;
}

bool TextStyleTable::ReadEntries(platform::ByteReader& in, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  int32_t n = 0;
  in.ReadI32(n);
  // A record takes at least 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4 = 23 bytes, which bounds a believable
  // count before the loop allocates styles.
  if (!in.CheckCount(n, kMinStyleBytes)) return false;
  for (int32_t i = 0; i < n; ++i) {
    auto style = std::make_unique<TextStyle>();
    // Records carry no length: a refused one leaves the rest of the section unreadable.
    if (!style->Read(in, true, sourcePath)) return false;
    // AddOwned would refuse a repeated name and the record would be lost. Renaming it first keeps
    // the record, so record i ends up at index i.
    MakeUniqueName(*style);
    AddOwned(style);
  }
  return true;
}

std::vector<TextStyleTable::ComboItem> TextStyleTable::TextStyleComboItems() const {
  std::vector<ComboItem> items;
  int image = 0;
  // The value is the table index, while image counts only the listed styles: with an unnamed style
  // at 1, the style at 2 gets value 2 and image 1.
  for (int i = 0; i < GetCount(); ++i)
    if (IsValid(i)) items.push_back({"  " + styles_[static_cast<size_t>(i)]->name, i, image++});
  return items;
}
