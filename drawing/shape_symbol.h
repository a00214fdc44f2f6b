#pragma once
// Symbols: named little drawings around an origin, placed for point
// entities, along linetypes and in hatch grids; their ".dcs" library files
// and the symbol libraries of the program and of each drawing. Drawing them
// is the display layer's business.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/qvx_curves.h"
#include "geometry/rect_d.h"
#include "platform/byte_stream.h"

namespace drawing {

// Symbols nest through linetypes and hatch styles of their own collections;
// a stored record nested deeper than this is refused.
inline constexpr int kMaxSymbolNesting = 8;

class ShapeSymbol {
 public:
  static constexpr std::string_view kDefaultName = "Still unnamed";
  static constexpr std::string_view kFileExtension = ".dcs";

  ShapeSymbol();
  virtual ~ShapeSymbol();
  // Copies are deep (CopyFrom).
  ShapeSymbol(const ShapeSymbol& other);
  ShapeSymbol& operator=(const ShapeSymbol& other);

  // The name and the entities with the collection's own tables; recomputes
  // the extents.
  void CopyFrom(const ShapeSymbol& other);
  // Lines, arcs, circles, polylines, splines, ellipses, smart shapes and
  // regions are taken (solid, on the current layer); other kinds are ignored.
  // Returns whether the entity was taken.
  bool AddEntity(const CQvxCurve& entity);

  // A newer version, a damaged collection or nesting past kMaxSymbolNesting
  // fails, and the symbol is then unchanged.
  bool Read(platform::ByteReader& in, bool withName, std::string_view sourcePath = {});
  bool Write(platform::ByteWriter& out, bool withName) const;
  // The name is the file title; the file holds the record without it.
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path) const;
  // folder + name + ".dcs", made unique against the files present; empty
  // when the name cannot be a file title.
  std::string MakeLibraryPath(const std::string& folder) const;

  CQvxCurves& GetEntities() { return *entities_; }
  const CQvxCurves& GetEntities() const { return *entities_; }
  // Extents of the entities (null when there are none).
  CRectD GetExtents() const;
  bool IsEmpty() const;

  // Same stored record (name included).
  bool operator==(const ShapeSymbol& other) const;

  std::string name{kDefaultName};

 private:
  std::unique_ptr<CQvxCurves> entities_;
};

// Owns its symbols, kept sorted by name without regard to case; names are unique.
class ShapeLibrary {
 public:
  ShapeLibrary() = default;
  ShapeLibrary(const ShapeLibrary& other);
  ShapeLibrary& operator=(const ShapeLibrary& other);
  ShapeLibrary(ShapeLibrary&&) noexcept = default;
  ShapeLibrary& operator=(ShapeLibrary&&) noexcept = default;

  int GetCount() const { return static_cast<int>(symbols_.size()); }
  ShapeSymbol* GetAt(int index) const;
  // Binary search; when not found the position is where the name would go.
  int FindPosition(std::string_view name, bool& found) const;
  ShapeSymbol* FindByName(std::string_view name) const;
  // -1 for a null symbol or a present name; else the position of the copy.
  int AddCopy(const ShapeSymbol* symbol);
  // Takes the symbol; -1 (and the caller keeps it) when the name is present.
  int AddOwned(std::unique_ptr<ShapeSymbol>& symbol);
  void RemoveAll() { symbols_.clear(); }

  // The ".dcs" files of a folder; false (library unchanged) when it does not exist.
  bool LoadFolder(const std::string& folder);
  // The drawing file's symbol section. A refused version leaves the library
  // as it was; a damaged record ends the section (the records carry no
  // length), keeping the symbols before it.
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
  bool Write(platform::ByteWriter& out) const;

 private:
  std::vector<std::unique_ptr<ShapeSymbol>> symbols_;
};

}  // namespace drawing
