#pragma once
// The drawing's linetype, hatch style and dimension style tables as the
// collection section stores them. Only what the collection needs is here:
// the records, names and lookups. Linetype symbols, hatch symbol patterns and
// dimension style entries are not known yet: a stored table that holds any
// of them is refused rather than misread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

namespace drawing {

struct LinetypeElement {
  double x = 0.0;
  double y = 0.0;
  uint8_t pen = 1;
  bool operator==(const LinetypeElement&) const = default;
};

struct Linetype {
  std::string name;
  std::string description;
  int32_t adjustPatternLength = 0;
  int32_t solid = 1;
  double scale = 1.0;
  double lineweight = 0.25;
  std::vector<LinetypeElement> elements;

  void Write(platform::ByteWriter& out, bool withName) const;
  // A newer version, a symbol list this program cannot read yet or a short
  // stream fails; the record is then unchanged.
  bool Read(platform::ByteReader& in, bool withName, std::string_view sourcePath = {});
  bool operator==(const Linetype&) const = default;
};

class LinetypeTable {
 public:
  int GetCount() const { return static_cast<int>(entries_.size()); }
  const Linetype* GetAt(int index) const;
  // Case-insensitive; -1 when absent (an empty name is never found).
  int FindByName(std::string_view name) const;
  // Appends a copy; -1 when the name is empty or present.
  int Add(const Linetype& linetype);
  void RemoveAll() { entries_.clear(); }
  void CopyFrom(const LinetypeTable& other);

  void Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});

 private:
  std::vector<std::unique_ptr<Linetype>> entries_;
};

struct HatchPatternLine {
  Linetype linetype;
  int16_t colour = -1;
  int16_t lineweight = -1;
  double angle = 0.0, shift = 0.0, rowDistance = 1.0, originX = 0.0, originY = 0.0;
  bool operator==(const HatchPatternLine&) const = default;
};

struct HatchStyle {
  std::string name;
  std::string comment;
  std::string family;
  double scale = 1.0;
  double angle = 0.0;
  int32_t backgroundFill = 0;
  int16_t fillColour = -1;
  uint8_t fillTransparency = 0;
  std::vector<HatchPatternLine> lines;

  void Write(platform::ByteWriter& out, bool withName) const;
  bool Read(platform::ByteReader& in, bool withName, std::string_view sourcePath = {});
  bool operator==(const HatchStyle&) const = default;
};

class HatchStyleTable {
 public:
  int GetCount() const { return static_cast<int>(entries_.size()); }
  const HatchStyle* GetAt(int index) const;
  int FindByName(std::string_view name) const;
  int Add(const HatchStyle& style);
  void RemoveAll() { entries_.clear(); }

  void Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});

 private:
  std::vector<std::unique_ptr<HatchStyle>> entries_;
};

// Holds no styles yet: it writes an empty table and refuses a stored one
// with entries.
class CDimensionStyleTable {
 public:
  int GetCount() const { return 0; }
  void DeleteAll() {}
  void Write(platform::ByteWriter& out) const;
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});
};

}  // namespace drawing
