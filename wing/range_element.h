#pragma once
// The span-wise range every wing element is applied over: from one station of
// one panel to one station of the same or a later panel. The indexes are the
// truth; the ids follow them at every validation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSettingsFile;
class CPannelli;

class CRangeElement {
 public:
  virtual ~CRangeElement() = default;

  // The eight range keys, in this order, in the element's own section; a
  // missing key keeps the current value.
  void Load(CSettingsFile& file, const std::string& section);
  void Save(CSettingsFile& file, const std::string& section) const;

  // Ids from the indexes the user picked; 0 when a panel index is off the
  // body panels (nothing changed) or a station index is off its panel (the
  // panel ids are already refreshed). Never reorders from and to.
  int IdsFromIndexes(const CPannelli& panels);
  // Clamps the range into the current body panels and stations, puts it in
  // order and refreshes the ids; 0 when there is no body panel.
  int ValidateRange(const CPannelli* panels);

  bool operator==(const CRangeElement&) const = default;

  int32_t IdPannelloFrom = 1;
  int32_t IdPannelloTo = 1;
  int32_t IndPannelloFrom = 0;
  int32_t IndPannelloTo = 0;
  int32_t IdCentinaFrom = 1;
  int32_t IdCentinaTo = 2;
  int32_t IndCentinaFrom = 0;
  int32_t IndCentinaTo = 1;
};

// A text the cutting path can carry to the G-code as a comment.
struct CPathMarker {
  std::string text;
  int32_t active = 1;
  int32_t second = 0;
  int32_t owner = -1;
  int32_t index = -1;
};

class CPathMarkerList {
 public:
  // Returns the new marker's index (the count before it).
  int Add(std::string text, int32_t active, int32_t second, int32_t owner, int32_t index);
  int GetSize() const { return static_cast<int>(items_.size()); }
  const CPathMarker& GetAt(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  void RemoveAll() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<CPathMarker>> items_;
};
