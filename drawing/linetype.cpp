/*
 * Keeps linetypes as records and stores them as single files, library folders or one table
 * section. The record's Write and Read share a fixed field order and serve all three: files leave
 * the name out and take it from the file title, while a table section puts it last in each record.
 * Read fills a temporary record and derives the pattern length before replacing the target. In a
 * table, indices are what must stay stable, so Erase keeps a slot with an empty name, while
 * RemoveAt closes the gap and rebuilds the name map.
 */
#include "drawing/linetype.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "drawing/shape_symbol.h"
#include "drawing/style_library.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "styles/style_file.h"

namespace drawing {

namespace lib = style_library;

namespace {
// Lateral offsets and advances below this are taken as zero.
constexpr double kCoincident = 1e-7;
// Version, description, two int32, two doubles, element count, list version, symbol count.
constexpr size_t kMinLinetypeBytes = 4 + 4 + 4 + 4 + 8 + 8 + 4 + 4 + 4;
// x, y, pen.
constexpr size_t kElementBytes = 17;
// Version, an empty symbol record (version + smallest collection), five numbers.
constexpr size_t kMinLinetypeSymbolBytes = 4 + 4 + 4 * 8 + 4;

// Compares figures by content, not by address; two missing figures are equal, a missing one never
// equals a present one.
bool SameSymbol(const ShapeSymbol* a, const ShapeSymbol* b) {
  if (!a || !b) return a == b;
  return *a == *b;
}
}  // namespace

// Starts with an empty figure rather than null, because Read calls into the symbol without a
// check.
LinetypeSymbol::LinetypeSymbol() : symbol(std::make_unique<ShapeSymbol>()) {}
// Defined here because the header only declares ShapeSymbol, and unique_ptr needs the complete
// type to delete it.
LinetypeSymbol::~LinetypeSymbol() = default;
LinetypeSymbol::LinetypeSymbol(const LinetypeSymbol& o)
    : symbol(o.symbol ? std::make_unique<ShapeSymbol>(*o.symbol) : nullptr),
      scale(o.scale),
      offset(o.offset),
      spacing(o.spacing),
      angle(o.angle),
      align(o.align) {}
LinetypeSymbol& LinetypeSymbol::operator=(const LinetypeSymbol& o) {
  if (this != &o) {
    // Copy first, then move: if an allocation throws, the target still has its old figure.
    LinetypeSymbol copy(o);
    *this = std::move(copy);
  }
  return *this;
}
LinetypeSymbol::LinetypeSymbol(LinetypeSymbol&&) noexcept = default;
LinetypeSymbol& LinetypeSymbol::operator=(LinetypeSymbol&&) noexcept = default;

Linetype::Linetype() = default;
Linetype::Linetype(std::string_view n) : name(n) {}
Linetype::~Linetype() = default;
// Memberwise copying is enough for a deep copy, since each LinetypeSymbol in the vector clones its
// own figure.
Linetype::Linetype(const Linetype&) = default;
Linetype& Linetype::operator=(const Linetype&) = default;
Linetype::Linetype(Linetype&&) noexcept = default;
Linetype& Linetype::operator=(Linetype&&) noexcept = default;

// patternLength and twoDimensional are left out because they are derived from the fields compared
// here. Numbers are compared exactly, without a tolerance, and the sizes are checked first so that
// the loops can index both sides.
bool Linetype::operator==(const Linetype& o) const {
  if (name != o.name || description != o.description || adjustPatternLength != o.adjustPatternLength ||
      solid != o.solid || scale != o.scale || lineweight != o.lineweight || elements.size() != o.elements.size() ||
      symbols.size() != o.symbols.size())
    return false;
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].x != o.elements[i].x || elements[i].y != o.elements[i].y ||
        elements[i].pen != o.elements[i].pen)
      return false;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const LinetypeSymbol& a = symbols[i];
    const LinetypeSymbol& b = o.symbols[i];
    if (a.scale != b.scale || a.offset != b.offset || a.spacing != b.spacing || a.angle != b.angle ||
        a.align != b.align || !SameSymbol(a.symbol.get(), b.symbol.get()))
      return false;
  }
  return true;
}

// The order of fields must match Read exactly, as no field carries a tag. The element list is
// followed by a second version string, which Read skips before the symbol count.
bool Linetype::Write(platform::ByteWriter* out, bool withName) const {
  if (!out) return false;
  out->WriteString(styles::StyleFileVersion());
  out->WriteString(description);
  out->WriteI32(adjustPatternLength);
  out->WriteI32(solid);
  out->WriteF64(scale);
  out->WriteF64(lineweight);
  out->WriteI32(static_cast<int32_t>(elements.size()));
  for (const CPoint2D& e : elements) {
    out->WriteF64(e.x);
    out->WriteF64(e.y);
    out->WriteU8(e.pen ? 1 : 0);
  }
  out->WriteString(styles::StyleFileVersion());
  out->WriteI32(static_cast<int32_t>(symbols.size()));
  bool ok = true;
  for (const LinetypeSymbol& s : symbols) {
    out->WriteString(styles::StyleFileVersion());
    // A record without its figure is written as an empty symbol, so that
    // the list still reads back.
    const ShapeSymbol empty;
    // The call stands left of && so that later symbols are still written after one has failed; the
    // count is already in the stream.
    ok = (s.symbol ? *s.symbol : empty).Write(*out, true) && ok;
    for (double v : {s.scale, s.offset, s.spacing, s.angle}) out->WriteF64(v);
    out->WriteI32(s.align);
  }
  if (withName) out->WriteString(name);
  return ok;
}

bool Linetype::Read(platform::ByteReader& in, bool withName, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  Linetype r;
  // Keeps the present name when the stream holds none, as LoadFile needs.
  r.name = name;
  int32_t n = 0, m = 0;
  if (!in.ReadString(r.description) || !in.ReadI32(r.adjustPatternLength) || !in.ReadI32(r.solid) ||
      !in.ReadF64(r.scale) || !in.ReadF64(r.lineweight) || !lib::ReadCount(in, kElementBytes, n))
    return false;
  r.elements.resize(static_cast<size_t>(n));
  for (CPoint2D& e : r.elements) {
    uint8_t pen = 0;
    if (!in.ReadF64(e.x) || !in.ReadF64(e.y) || !in.ReadU8(pen)) return false;
    // A pattern that is no number would never end when walked.
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) {
      in.Fail();
      return false;
    }
    e.pen = pen != 0;
  }
  if (!lib::SkipVersion(in) || !lib::ReadCount(in, kMinLinetypeSymbolBytes, m)) return false;
  r.symbols.reserve(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    LinetypeSymbol s;
    if (!lib::SkipVersion(in) || !s.symbol->Read(in, true, sourcePath)) return false;
    // All fields are consumed before the spacing is judged, so dropping a symbol leaves the reader
    // at the start of the next one.
    if (!in.ReadF64(s.scale) || !in.ReadF64(s.offset) || !in.ReadF64(s.spacing) || !in.ReadF64(s.angle) ||
        !in.ReadI32(s.align))
      return false;
    // Placing repeats every spacing: one that does not advance never ends.
    if (!(s.spacing > 0.0) || !std::isfinite(s.spacing) || !std::isfinite(s.offset)) continue;
    r.symbols.push_back(std::move(s));
  }
  if (withName && !in.ReadString(r.name)) return false;
  // Needs the final elements and symbols, so it runs after both lists and before the record is
  // handed over.
  r.UpdatePatternLength();
  *this = std::move(r);
  return true;
}

bool Linetype::LoadFile(const std::string& path) {
  // Set before reading, because Read without a name carries this value over.
  name = platform::paths::Stem(path);
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  return Read(in, false, path);
}

bool Linetype::SaveFile(const std::string& path) const {
  platform::ByteWriter out;
  // The record is built in memory first; if that fails, the file is not touched.
  if (!Write(out, false)) return false;
  return styles::SaveStyleFile(path, out);
}

void Linetype::UpdatePatternLength() {
  patternLength = 0.0;
  twoDimensional = 0;
  // The elements count only for a linetype that is not solid: advances of 0, 5 and 3 give a length
  // of 8. A solid one, or one without elements, takes the spacing of its first symbol, or 0 when
  // it has none.
  if (!solid && !elements.empty()) {
    for (const CPoint2D& e : elements) {
      patternLength += e.x;
      if (std::fabs(e.y) > kCoincident) twoDimensional = 1;
    }
  } else if (!symbols.empty()) {
    patternLength = symbols.front().spacing;
  }
}

bool Linetype::AllPenDown() const {
  // Starts at 1, so the first element's pen is ignored and a list of none or one gives true.
  for (size_t i = 1; i < elements.size(); ++i)
    if (!elements[i].pen) return false;
  return true;
}

bool Linetype::HasAllSymbols() const {
  for (const LinetypeSymbol& s : symbols)
    if (!s.symbol) return false;
  return true;
}

Linetype* LinetypeTable::GetByName(std::string_view name) const {
  Linetype* entry = nullptr;
  FindByName(name, &entry);
  return entry;
}

void LinetypeTable::Assign(const LinetypeTable& other) {
  if (this == &other) return;
  Clear();
  for (const auto& e : other.entries_) Add(*e);
}

void LinetypeTable::Clear() {
  ClearEntries();
}

void LinetypeTable::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  entries_.erase(entries_.begin() + index);
  // Entries after the removed one have moved down by one, so their mapped indices are stale.
  RebuildMap();
}

bool LinetypeTable::RemoveByName(std::string_view name) {
  const int index = FindByName(name);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

void LinetypeTable::Erase(int index) {
  Linetype* e = GetAt(index);
  if (!e || e->name.empty()) return;
  // Must precede clearing the name, from which the key is made.
  nameMap_.erase(lib::NameKey(e->name));
  e->name.clear();
}

bool LinetypeTable::LoadFolder(const std::string& folder) {
  if (!platform::paths::FolderExists(folder)) return false;
  Clear();
  for (const std::string& path : lib::ListLibraryFiles(folder, Linetype::kFileExtension)) {
    auto lt = std::make_unique<Linetype>();
    // A file that cannot be loaded is left out and the rest still load; the result stays true.
    if (lt->LoadFile(path)) AddOwned(lt);
  }
  return true;
}

bool LinetypeTable::SaveFolder(const std::string& folder) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!platform::paths::EnsureFolder(folder)) {
    styles::ReportFileError(folder, platform::LoadText(platform::text_id::kFolderNotCreated));
    return false;
  }
  // Every name is checked before anything is written; erased slots have no name and are passed
  // over.
  for (const auto& e : entries_)
    if (!e->name.empty() && !styles::IsValidStyleFileName(e->name)) {
      styles::ReportFileError(folder + e->name + std::string(Linetype::kFileExtension),
                              platform::LoadText(platform::text_id::kLinetypeNameNotFileName));
      return false;
    }
  // The new files are written beside the folder first, so that a failed
  // write leaves the library as it was.
  const fs::path target = fs::path(folder).lexically_normal();
  // A trailing separator leaves no file name, so the parent path is used: "lib/" gives
  // "lib.saving" beside the folder, not "lib/.saving" inside it.
  const fs::path staging = (target.has_filename() ? target : target.parent_path()).string() + ".saving";
  // Clears remains of an interrupted save; create_directories returns false for a folder that
  // already exists, which would count as a failure below.
  fs::remove_all(staging, ec);
  if (!fs::create_directories(staging, ec)) {
    styles::ReportFileError(staging.string(), ec.message());
    return false;
  }
  bool ok = true;
  for (const auto& e : entries_) {
    if (e->name.empty()) continue;
    if (!e->SaveFile((staging / (e->name + std::string(Linetype::kFileExtension))).string())) {
      ok = false;
      break;
    }
  }
  std::string error;
  // The swap runs only when every file was written, so the library never receives a partial set.
  if (ok && !lib::SwapInLibraryFiles(staging.string(), folder, Linetype::kFileExtension, &error)) {
    styles::ReportFileError(folder, error);
    ok = false;
  }
  fs::remove_all(staging, ec);
  return ok;
}

bool LinetypeTable::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  bool ok = true;
  // Erased slots are written too, keeping the number of records equal to the count above.
  for (const auto& e : entries_) ok = e->Write(out, true) && ok;
  return ok;
}

bool LinetypeTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  // Cleared before the header is read, so a failure leaves only the entries read up to then.
  Clear();
  int32_t count = 0;
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath) ||
      !lib::ReadCount(in, kMinLinetypeBytes, count))
    return false;
  for (int32_t i = 0; i < count; ++i) {
    auto lt = std::make_unique<Linetype>();
    // The records carry no length: past one that cannot be read the rest of
    // the section cannot be found.
    if (!lt->Read(in, true, sourcePath)) return false;
    // Duplicate names are settled before the entry joins the table.
    MakeUniqueName(*lt);
    AddOwned(lt);
  }
  return true;
}

std::string LinetypeTable::GetDisplayName(int index) const {
  // These negative values stand for choices that have no slot, so they are answered before the
  // table lookup.
  switch (index) {
    case -3: return platform::LoadText(platform::text_id::kSolidLine);
    case -2: return platform::LoadText(platform::text_id::kByBlock);
    case -1: return platform::LoadText(platform::text_id::kByLayer);
    default: break;
  }
  const Linetype* e = GetAt(index);
  return e ? e->name : std::string();
}

}  // namespace drawing
