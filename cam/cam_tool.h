#pragma once
// A milling tool, also a group of the tool database's tree (type -1), and the
// owning list of them that a ".too" file holds. Lengths are millimetres,
// angles degrees, rates millimetres per second; the units fields only choose
// how they are shown.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

class CQvxCurves;
class CCamToolList;

namespace cam {
// Lengths of a tool or toolpath past this many millimetres are no machine's.
inline constexpr double kMostReadLengthMm = 100000.0;
// True when the value read is finite and within the range; else the file's
// message names the field and the value.
bool ReadValueInRange(double value, double low, double high, int fieldText, std::string_view sourcePath);
}  // namespace cam

class CCamTool {
 public:
  static constexpr int kGroup = -1;
  static constexpr int kTypeCount = 13;
  enum Type {
    kBallNose = 0, kSlotDrill, kRadiusedSlotDrill, kVBit, kRadiusedEngraving, kFlatEngraving,
    kRadiusedFlatEngraving, kOgee, kRomanOgee, kRoundover, kRaisedPanelOgee, kRaisedPanelCove,
    kRaisedPanelStraight
  };

  CCamTool();
  ~CCamTool();
  CCamTool(const CCamTool& other);
  CCamTool& operator=(const CCamTool& other);

  void CopyFrom(const CCamTool& other);
  bool IsSameTool(const CCamTool& other) const;
  int Write(platform::ByteWriter& out) const;
  // 0 after the newer-version message (naming sourcePath) or a short read.
  int Read(platform::ByteReader& in, std::string_view sourcePath);
  void ClearSelected();

  // The right half of the profile and its mirror; empty when the type's
  // parameters give no shape.
  void BuildOutline(CQvxCurves& drawing) const;
  // Width at a height above the tip (mm), in drawing units.
  double GetCuttingWidth(double height, bool inchDrawing) const;
  // Flute length of the cone types (0 for the others or without a shape).
  double ComputeFluteLength() const;

  // The type's name ("Ball Nose" ...); empty for groups and unknown types.
  static std::string TypeName(int type);
  // Empty when the tool can cut a path; else the reason, naming the tool.
  std::string ValidateForPaths() const;

  double LengthToDisplay(double mm) const;
  double LengthFromDisplay(double shown) const;
  double RateToDisplay(double mmPerSecond) const;
  double RateFromDisplay(double shown) const;
  static double RateFactor(int rateUnits);

  std::string description, notes;
  int32_t type = kGroup;
  uint8_t expanded = 0, selected = 0;
  std::unique_ptr<CCamToolList> children;
  int32_t toolNumber = 1;
  int32_t lengthUnits = 0;
  int32_t rateUnits = 0;
  double stepover = 0, spindleSpeed = 0, feedRate = 0, plungeRate = 0, stepdown = 0;
  double D = 0, R = 0, A = 0, C = 0, F = 0, d = 0, s = 0, H = 0, h = 0;
  double reserved1 = 0;
  int32_t reservedInt = 0;
  double reserved2 = 0;

 private:
  friend class CCamToolList;
  // The fields after the version text; depth bounds the child lists.
  int ReadFields(platform::ByteReader& in, std::string_view sourcePath, int depth);
};

class CCamToolList {
 public:
  CCamToolList() = default;
  CCamToolList(const CCamToolList&) = delete;
  CCamToolList& operator=(const CCamToolList&) = delete;

  int GetCount() const { return static_cast<int>(items_.size()); }
  CCamTool* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
  }
  void Write(platform::ByteWriter& out) const;
  // Empties the list first; keeps the records read before a failure.
  bool Read(platform::ByteReader& in, std::string_view sourcePath);
  // Reports the file error and returns false when the file cannot be written or read.
  bool SaveFile(const std::string& path) const;
  bool LoadFile(const std::string& path);
  void RemoveAll() { items_.clear(); }
  int AddCopy(const CCamTool& tool);
  CCamTool* AddNew();
  void RemoveAt(int index);
  void ClearSelected();
  void CopyFrom(const CCamToolList& other);

 private:
  bool ReadNested(platform::ByteReader& in, std::string_view sourcePath, int depth);
  friend class CCamTool;
  std::vector<std::unique_ptr<CCamTool>> items_;
};
