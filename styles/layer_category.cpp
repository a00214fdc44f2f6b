/*
 * Stores and restores layer categories, each a named list of filter rows, as nested versioned
 * records. The category list reads its categories, each category its row list, and each row its
 * own fields; the Write methods emit the same order, and since no field is tagged, the two sides
 * must change together. A failure at any level is passed up and stops the whole read. Lists hold
 * their items by pointer, so references handed out survive growth of the list.
 */
#include "styles/layer_category.h"

#include "platform/string_table.h"
#include "platform/text.h"
#include "styles/style_file.h"

namespace {
// Smallest stored row, category: bounds the counts read from a file.
constexpr size_t kMinRowBytes = 4 + 4 + 4 + 4 + 7 * 4 + 4 + 4 + 4 + 4;
// Five parts of four bytes: version text, name, autoSelect, then the version text and count of the
// embedded row list.
constexpr size_t kMinCategoryBytes = 4 + 4 + 4 + 4 + 4;
}  // namespace

// Reads into a copy and assigns it only at the end, so a refused or damaged record leaves this row
// unchanged.
bool LayerFilterRow::Read(platform::ByteReader& in, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  LayerFilterRow r(*this);
  in.ReadI32(r.initialId);
  in.ReadI32(r.finalId);
  in.ReadString(r.layerName);
  for (int32_t* v : {&r.on, &r.add, &r.lock, &r.select, &r.snap, &r.print, &r.color}) in.ReadI32(*v);
  in.ReadString(r.linetypeName);
  in.ReadI32(r.lineweight);
  in.ReadString(r.sourceFile);
  in.ReadI32(r.sourceType);
  // One test covers all the reads above, which relies on the reader remembering an earlier
  // failure.
  if (in.Failed()) return false;
  *this = std::move(r);
  return true;
}

void LayerFilterRow::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(initialId);
  out.WriteI32(finalId);
  out.WriteString(layerName);
  for (int32_t v : {on, add, lock, select, snap, print, color}) out.WriteI32(v);
  out.WriteString(linetypeName);
  out.WriteI32(lineweight);
  out.WriteString(sourceFile);
  out.WriteI32(sourceType);
}

LayerFilterRow& LayerFilterRowList::AddNew() {
  rows_.push_back(std::make_unique<LayerFilterRow>());
  return *rows_.back();
}

// An index outside the list is ignored, unlike GetAt, which throws.
void LayerFilterRowList::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) rows_.erase(rows_.begin() + index);
}

bool LayerFilterRowList::Read(platform::ByteReader& in, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  int32_t n = 0;
  in.ReadI32(n);
  // Tests the count before the loop, so a damaged number does not drive it. Rows read before a
  // later failure stay in the list.
  if (!in.CheckCount(n, kMinRowBytes)) return false;
  for (int32_t i = 0; i < n; ++i) {
    LayerFilterRow row;
    if (!row.Read(in, sourcePath)) return false;
    rows_.push_back(std::make_unique<LayerFilterRow>(std::move(row)));
  }
  return true;
}

void LayerFilterRowList::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  for (const auto& r : rows_) r->Write(out);
}

bool LayerCategory::Read(platform::ByteReader& in, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  std::string n;
  int32_t a = autoSelect;
  in.ReadString(n);
  in.ReadI32(a);
  if (in.Failed()) return false;
  // Name and autoSelect are taken over before the rows are read, so they stay changed if the rows
  // then fail. Rows are appended, so a category that already has some keeps them.
  name = std::move(n);
  autoSelect = a;
  return rows.Read(in, sourcePath);
}

void LayerCategory::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteString(name);
  out.WriteI32(autoSelect);
  rows.Write(out);
}

// The number is the count plus one, so with two categories the new name carries 3. If a category
// already has that name, ignoring case, "~" is appended until it is free.
std::string LayerCategoryList::MakeNewName() const {
  std::string name = styles::FillNumber(platform::LoadText(platform::text_id::kCategoryName), GetCount() + 1);
  auto taken = [this](const std::string& n) {
    for (const auto& c : categories_)
      if (platform::text::EqualsNoCase(c->name, n)) return true;
    return false;
  };
  while (taken(name)) name += "~";
  return name;
}

LayerCategory& LayerCategoryList::AddNew() {
  auto c = std::make_unique<LayerCategory>();
  // Named before it joins the list; afterwards the count in the name would be one too high.
  c->name = MakeNewName();
  categories_.push_back(std::move(c));
  return *categories_.back();
}

// Returns the first match. Names read from a file are not checked for duplicates, so a later
// category of the same name is not reached.
LayerCategory* LayerCategoryList::FindByName(std::string_view name) {
  for (const auto& c : categories_)
    if (platform::text::EqualsNoCase(c->name, name)) return c.get();
  return nullptr;
}

bool LayerCategoryList::Read(platform::ByteReader& in, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  int32_t n = 0;
  in.ReadI32(n);
  if (!in.CheckCount(n, kMinCategoryBytes)) return false;
  for (int32_t i = 0; i < n; ++i) {
    // Records carry no length: after a refused one the rest cannot be found.
    if (!AddNew().Read(in, sourcePath)) return false;
  }
  return true;
}

void LayerCategoryList::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  for (const auto& c : categories_) c->Write(out);
}
