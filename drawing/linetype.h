#pragma once
// Linetypes: how a curve is stroked (continuous, or a repeated pen path with
// symbols placed along it), their ".lnp" library files and the tables of the
// drawing and of the program's library.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/named_table.h"
#include "geometry/point2d.h"
#include "platform/byte_stream.h"

namespace drawing {

class ShapeSymbol;

// One symbol repeated along a curve. Copies are deep.
struct LinetypeSymbol {
  LinetypeSymbol();
  ~LinetypeSymbol();
  LinetypeSymbol(const LinetypeSymbol& other);
  LinetypeSymbol& operator=(const LinetypeSymbol& other);
  LinetypeSymbol(LinetypeSymbol&&) noexcept;
  LinetypeSymbol& operator=(LinetypeSymbol&&) noexcept;

  std::unique_ptr<ShapeSymbol> symbol;  // null only for a record built without one
  double scale = 1.0;
  double offset = 0.0;
  double spacing = 10.0;
  double angle = 0.0;  // radians
  int32_t align = 1;   // 1: the angle is added to the curve's direction
};

class Linetype {
 public:
  static constexpr std::string_view kDefaultName = "Unnamed";
  static constexpr std::string_view kFileExtension = ".lnp";

  Linetype();
  explicit Linetype(std::string_view name);
  ~Linetype();
  // Copies replace the symbols by deep copies.
  Linetype(const Linetype& other);
  Linetype& operator=(const Linetype& other);
  Linetype(Linetype&&) noexcept;
  Linetype& operator=(Linetype&&) noexcept;

  // False for a null stream.
  bool Write(platform::ByteWriter* out, bool withName) const;
  bool Write(platform::ByteWriter& out, bool withName) const { return Write(&out, withName); }
  // A newer version, a symbol record that cannot be read or a short stream
  // fails, and the record is then unchanged. Symbols whose spacing would
  // never advance are dropped.
  bool Read(platform::ByteReader& in, bool withName, std::string_view sourcePath = {});
  // The name is the file title; the file holds the record without it.
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path) const;

  void UpdatePatternLength();
  // Every element after the first has the pen down.
  bool AllPenDown() const;
  // Every symbol entry holds its figure (a build of the dashes needs them all).
  bool HasAllSymbols() const;

  // Same stored content (symbols compared by their records).
  bool operator==(const Linetype& other) const;

  std::string name{kDefaultName};
  std::string description;
  int32_t adjustPatternLength = 0;
  int32_t solid = 1;
  double scale = 1.0;        // scale factor of pattern and symbols
  double lineweight = 0.25;  // millimetres, for entities "ByLinetype"
  // x: advance from the previous element, y: lateral offset, pen: the move
  // ending here is drawn.
  std::vector<CPoint2D> elements;
  std::vector<LinetypeSymbol> symbols;
  // Derived by UpdatePatternLength, never stored.
  double patternLength = 0.0;
  int32_t twoDimensional = 0;
};

class LinetypeTable : public NamedTable<Linetype> {
 public:
  LinetypeTable() = default;
  LinetypeTable(const LinetypeTable& other) { Assign(other); }
  LinetypeTable& operator=(const LinetypeTable& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  Linetype* GetByName(std::string_view name) const;
  // Clears, then adds a copy of every entry of other, erased slots included.
  void Assign(const LinetypeTable& other);
  void Clear();
  // Closes the gap (library only: a drawing's indices would shift).
  void RemoveAt(int index);
  bool RemoveByName(std::string_view name);
  // Keeps the slot with an empty name so that indices stay valid.
  void Erase(int index);

  // The ".lnp" files of a library folder, in name order; false (table
  // unchanged) when the folder does not exist.
  bool LoadFolder(const std::string& folder);
  // Writes every named entry as folder + name + ".lnp" into a fresh folder
  // beside it, then swaps that in; only ".lnp" files of the old folder go.
  // False (folder unchanged) when a name cannot be a file title or a write fails.
  bool SaveFolder(const std::string& folder) const;

  // The linetype table of the collection section.
  bool Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});

  // "Solid line" for -3, "ByBlock" for -2, "ByLayer" for -1, the entry's
  // name otherwise (empty outside the table or for an erased slot).
  std::string GetDisplayName(int index) const;

};

}  // namespace drawing
