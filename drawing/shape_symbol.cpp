/*
 * Keeps symbols, which are small entity collections with a name, and a library of them sorted by
 * name without regard to case. An entity enters a symbol as an adjusted copy. A symbol is stored
 * as a version text, its collection and, inside a library, its name; files, library streams and
 * comparison share that layout, so reading and writing must keep the same order. The library's
 * sorting must hold throughout, since lookup and insertion use a binary search.
 */
#include "drawing/shape_symbol.h"

#include <algorithm>

#include "drawing/entity_payloads.h"
#include "drawing/style_library.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "styles/style_file.h"

namespace drawing {

namespace lib = style_library;

namespace {
// Symbols read inside symbols (through the linetypes and hatch styles of
// their collections).
thread_local int symbolDepth = 0;
// As a scoped object it lowers the count on each way out of ShapeSymbol::Read, early returns
// included.
struct SymbolDepthGuard {
  SymbolDepthGuard() { ++symbolDepth; }
  ~SymbolDepthGuard() { --symbolDepth; }
};

// Version text and the smallest symbol record.
constexpr size_t kMinSymbolBytes = 4 + 4;

// The range test relies on the order of the kind values from kKindArc to kKindEllipticalArc.
bool IsTakenKind(int kind) {
  return kind == kKindLine || (kind >= kKindArc && kind <= kKindEllipticalArc) || kind == kKindSmartShape ||
         kind == kKindRegion;
}

std::vector<uint8_t> RecordBytes(const ShapeSymbol& s, bool withName) {
  platform::ByteWriter out;
  s.Write(out, withName);
  return out.TakeBuffer();
}
}  // namespace

ShapeSymbol::ShapeSymbol() : entities_(std::make_unique<CQvxCurves>()) {}
ShapeSymbol::~ShapeSymbol() = default;
ShapeSymbol::ShapeSymbol(const ShapeSymbol& other) : ShapeSymbol() { CopyFrom(other); }
ShapeSymbol& ShapeSymbol::operator=(const ShapeSymbol& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void ShapeSymbol::CopyFrom(const ShapeSymbol& other) {
  if (this == &other) return;
  // Through the collection's stored form: that copies every table and
  // every nested symbol exactly as a save and an open would.
  platform::ByteWriter out;
  other.entities_->Write(out, false);
  platform::ByteReader in(out.TakeBuffer());
  auto copy = std::make_unique<CQvxCurves>();
  CQvxCurves::ReadOptions options;
  copy->Read(in, options);
  copy->RecomputeExtents(false);
  entities_ = std::move(copy);
  name = other.name;
}

bool ShapeSymbol::AddEntity(const CQvxCurve& entity) {
  if (!IsTakenKind(entity.GetKind())) return false;
  CQvxCurve* copy = entities_->GetAt(entities_->AddCopy(entity, nullptr, -998));
  if (!copy) return false;
  copy->SetLinetype(-3);
  if (CRegionData* region = copy->GetRegionData()) {
    region->transparency = 0;
    region->hatchStyle = -1;
  }
  // Needed because the hatch style above is written directly, past SetRegionHatchStyle, which
  // would drop the caches itself.
  copy->InvalidateCaches();
  entities_->RecomputeExtents(false);
  return true;
}

// Collection and name are read into locals and taken over once both have succeeded, so a failed
// read leaves the symbol as it was. Without withName the present name stays, which LoadFile relies
// on.
bool ShapeSymbol::Read(platform::ByteReader& in, bool withName, std::string_view sourcePath) {
  const SymbolDepthGuard depth;
  // The guard has already counted this symbol, so the outermost one is at depth 1 and
  // kMaxSymbolNesting levels are accepted.
  if (symbolDepth > kMaxSymbolNesting) {
    in.Fail();
    return false;
  }
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  auto read = std::make_unique<CQvxCurves>();
  CQvxCurves::ReadOptions options;
  options.sourcePath = std::string(sourcePath);
  if (!read->Read(in, options)) return false;
  std::string readName = name;
  if (withName && !in.ReadString(readName)) return false;
  read->RecomputeExtents(false);
  entities_ = std::move(read);
  name = std::move(readName);
  return true;
}

bool ShapeSymbol::Write(platform::ByteWriter& out, bool withName) const {
  out.WriteString(styles::StyleFileVersion());
  const bool ok = entities_->Write(out, false);
  if (withName) out.WriteString(name);
  return ok;
}

bool ShapeSymbol::LoadFile(const std::string& path) {
  // The file holds no name, so its stem supplies one. It is set before opening and therefore
  // changes even when the load fails.
  name = platform::paths::Stem(path);
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  return Read(in, false, path);
}

bool ShapeSymbol::SaveFile(const std::string& path) const {
  platform::ByteWriter out;
  Write(out, false);
  return styles::SaveStyleFile(path, out);
}

std::string ShapeSymbol::MakeLibraryPath(const std::string& folder) const {
  const std::string path = styles::StyleLibraryFilePath(folder, name, kFileExtension);
  return path.empty() ? path : MakeUniqueFileName(path);
}

CRectD ShapeSymbol::GetExtents() const { return entities_->GetExtents(false); }

bool ShapeSymbol::IsEmpty() const { return entities_->CountLive() == 0; }

bool ShapeSymbol::operator==(const ShapeSymbol& other) const {
  return RecordBytes(*this, true) == RecordBytes(other, true);
}

ShapeLibrary::ShapeLibrary(const ShapeLibrary& other) {
  for (const auto& s : other.symbols_) symbols_.push_back(std::make_unique<ShapeSymbol>(*s));
}

ShapeLibrary& ShapeLibrary::operator=(const ShapeLibrary& other) {
  if (this != &other) {
    // Copied in full before the old symbols go, so an exception while copying leaves this library
    // intact.
    ShapeLibrary copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ShapeSymbol* ShapeLibrary::GetAt(int index) const {
  return (index >= 0 && index < GetCount()) ? symbols_[static_cast<size_t>(index)].get() : nullptr;
}

// Gives the index of the match, or the place where the name would have to be inserted. Among arc,
// box and pin, a search for Cog first compares with box and moves at to 2, then with pin and stays
// at 2, so Cog belongs before pin. An empty library gives 0.
int ShapeLibrary::FindPosition(std::string_view name, bool& found) const {
  found = false;
  int lo = 0, hi = GetCount() - 1, at = 0;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = platform::text::CompareNoCase(name, symbols_[static_cast<size_t>(mid)]->name);
    if (c == 0) {
      found = true;
      return mid;
    }
    if (c < 0) {
      hi = mid - 1;
      at = mid;
    } else {
      lo = mid + 1;
      at = mid + 1;
    }
  }
  return at;
}

ShapeSymbol* ShapeLibrary::FindByName(std::string_view name) const {
  bool found = false;
  const int at = FindPosition(name, found);
  return found ? GetAt(at) : nullptr;
}

int ShapeLibrary::AddCopy(const ShapeSymbol* symbol) {
  if (!symbol) return -1;
  auto copy = std::make_unique<ShapeSymbol>(*symbol);
  return AddOwned(copy);
}

// Ownership passes just on success: when the name is taken, -1 comes back and the caller still
// holds the symbol. The first symbol of a name therefore wins.
int ShapeLibrary::AddOwned(std::unique_ptr<ShapeSymbol>& symbol) {
  if (!symbol) return -1;
  bool found = false;
  const int at = FindPosition(symbol->name, found);
  if (found) return -1;
  symbols_.insert(symbols_.begin() + at, std::move(symbol));
  return at;
}

bool ShapeLibrary::LoadFolder(const std::string& folder) {
  if (!platform::paths::FolderExists(folder)) return false;
  RemoveAll();
  for (const std::string& path : lib::ListLibraryFiles(folder, ShapeSymbol::kFileExtension)) {
    auto symbol = std::make_unique<ShapeSymbol>();
    // A file that cannot be read, or whose name is already taken, is passed over without failing
    // the folder.
    if (symbol->LoadFile(path)) AddOwned(symbol);
  }
  return true;
}

bool ShapeLibrary::Read(platform::ByteReader& in, std::string_view sourcePath) {
  // Checked before RemoveAll, so a rejected version leaves the library untouched; a failure
  // further down leaves the symbols read until then.
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  RemoveAll();
  int32_t count = 0;
  if (!lib::ReadCount(in, kMinSymbolBytes, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto symbol = std::make_unique<ShapeSymbol>();
    if (!symbol->Read(in, true, sourcePath)) return false;
    AddOwned(symbol);
  }
  return true;
}

bool ShapeLibrary::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  bool ok = true;
  // Write stands before ok in the condition, so the remaining symbols are still written after a
  // failure and their number matches the count above.
  for (const auto& s : symbols_) ok = s->Write(out, true) && ok;
  return ok;
}

}  // namespace drawing
