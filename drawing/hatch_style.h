#pragma once
// Hatch styles: families of parallel, possibly dashed lines and grids of
// symbols that fill regions; their ".hst" library files with "Families.txt"
// and the tables of the drawing and of the program's library.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/linetype.h"
#include "drawing/named_table.h"
#include "geometry/sorted_arrays.h"
#include "platform/byte_stream.h"

namespace drawing {

class ShapeSymbol;

// One family of parallel lines.
struct HatchPatternLine {
  Linetype linetype;
  int16_t colour = -1;
  int16_t lineweight = -1;
  double angle = 0.0, shift = 0.0, rowDistance = 10.0, originX = 0.0, originY = 0.0;
  bool operator==(const HatchPatternLine&) const = default;
};

// One grid of symbols. Copies are deep.
struct HatchSymbolPattern {
  HatchSymbolPattern();
  ~HatchSymbolPattern();
  HatchSymbolPattern(const HatchSymbolPattern& other);
  HatchSymbolPattern& operator=(const HatchSymbolPattern& other);
  HatchSymbolPattern(HatchSymbolPattern&&) noexcept;
  HatchSymbolPattern& operator=(HatchSymbolPattern&&) noexcept;
  bool operator==(const HatchSymbolPattern& other) const;

  std::unique_ptr<ShapeSymbol> symbol;
  int16_t colour = -1;      // 0 or less: the region's colour
  int16_t lineweight = -1;  // only above 0 replaces the region's
  double scale = 1.0;
  double rotation = 0.0;
  double gridAngle = 0.0;
  double skewAngle = 0.0;
  double spacing = 0.0;
  double rowDistance = 20.0;
  double originX = 0.0, originY = 0.0;
};

// Owning lists with deep copies.
using HatchPatternLineList = std::vector<HatchPatternLine>;
using HatchSymbolPatternList = std::vector<HatchSymbolPattern>;

class HatchStyle {
 public:
  static constexpr std::string_view kFileExtension = ".hst";

  HatchStyle() = default;
  virtual ~HatchStyle() = default;
  HatchStyle(const HatchStyle&) = default;
  HatchStyle& operator=(const HatchStyle&) = default;
  HatchStyle(HatchStyle&&) noexcept = default;
  HatchStyle& operator=(HatchStyle&&) noexcept = default;

  bool Write(platform::ByteWriter* out, bool withName) const;
  bool Write(platform::ByteWriter& out, bool withName) const { return Write(&out, withName); }
  // Fails on the style's own version or a short stream (the style is then
  // unchanged). Pattern lines and symbol grids whose distances would never
  // advance are dropped.
  bool Read(platform::ByteReader& in, bool withName, std::string_view sourcePath = {});
  // The name is the file title; the file holds the record without it.
  bool LoadFile(const std::string& path);
  // The program itself writes no ".hst" files; tests and tools do.
  bool SaveFile(const std::string& path) const;

  bool operator==(const HatchStyle&) const = default;

  std::string name;
  std::string comment;
  std::string family;
  double scale = 1.0;
  double angle = 0.0;
  int32_t backgroundFill = 0;
  int16_t fillColour = 1;
  uint8_t fillTransparency = 50;  // percent
  HatchPatternLineList lines;
  HatchSymbolPatternList symbolPatterns;
};

class HatchStyleTable : public NamedTable<HatchStyle> {
 public:
  static constexpr std::string_view kFamiliesFile = "Families.txt";

  HatchStyleTable() = default;
  HatchStyleTable(const HatchStyleTable& other) { Assign(other); }
  HatchStyleTable& operator=(const HatchStyleTable& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  void Assign(const HatchStyleTable& other);
  void Clear();

  // The ".hst" files of a library folder in name order, and its family
  // list; false (table unchanged) when the folder does not exist.
  bool LoadFolder(const std::string& folder);
  // "Families.txt" of the folder; false and an empty list when it is missing.
  bool LoadFamilies(const std::string& folder);
  const CSortedStringArray& GetFamilies() const { return families_; }

  // The hatch style table of the collection section.
  bool Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});

 private:
  CSortedStringArray families_{true};
};

}  // namespace drawing
