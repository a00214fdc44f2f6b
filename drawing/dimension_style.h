#pragma once
// Dimension styles: every setting that decides how a dimension looks (lines,
// arrowheads, text, number formats, alternate units, tolerances), their
// ".qst" library files and the tables of the drawing and of the program's
// library. A dimension owns a copy of its style, never a reference into a
// table. The formatting and drawing that read these fields live in
// dimensions/.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/linetype.h"
#include "platform/byte_stream.h"
#include "styles/text_style.h"

namespace drawing {

// The stored values are the file's; values outside the named ones stay as
// read and format or draw nothing.
enum class ArrowheadKind : int16_t {
  ClosedFilled = 0,
  ClosedBlank = 1,
  Closed = 2,
  Dot = 3,
  ArchitecturalTick = 4,
  Oblique = 5,
  Open = 6,
  OriginIndicator = 7,
  OriginIndicator2 = 8,
  RightAngle = 9,
  Open30 = 10,
  DotSmall = 11,
  DotBlank = 12,
  DotSmallBlank = 13,
  Box = 14,
  BoxFilled = 15,
  DatumTriangle = 16,
  DatumTriangleFilled = 17,
  Integral = 18,
  None = 19,
};
inline constexpr int kArrowheadKindCount = 20;

enum class LinearUnitFormat : int16_t { Scientific = 0, Decimal = 1, Engineering = 2, Architectural = 3, Fractional = 4 };
enum class AngleUnitFormat : int16_t { DecimalDegrees = 0, DegreesMinutesSeconds = 1, Grads = 2, Radians = 3 };
// As read for lengths; angles read the method one step higher.
enum class ToleranceMethod : int16_t { None = 0, Symmetrical = 1, Deviation = 2, Limits = 3, Basic = 4 };
enum class ToleranceVerticalPosition : int16_t { Bottom = 0, Middle = 1, Top = 2 };
enum class AlternatePlacement : int16_t { SameLine = 0, Below = 1 };

// Linetype modes of the dimension and extension lines; other values select
// the style's embedded linetype.
inline constexpr int16_t kDimLinetypeContinuous = -3;
inline constexpr int16_t kDimByBlock = -2;
inline constexpr int16_t kDimByLayer = -1;
// Text backgrounds besides by block, by layer and palette colours.
inline constexpr int16_t kDimTextBackgroundNone = -10;
inline constexpr int16_t kDimTextBackgroundView = -11;

// Zero suppression of one kind of length (main, alternate, tolerance).
struct DimZeroSuppression {
  uint8_t leading = 0;
  uint8_t trailing = 0;
  uint8_t zeroFeet = 1;
  uint8_t zeroInches = 1;
  bool operator==(const DimZeroSuppression&) const = default;
};

class CDimensionStyle {
 public:
  static constexpr std::string_view kFileExtension = ".qst";
  static constexpr std::string_view kStandardName = "Standard";

  // Sizes given in millimetres are divided by unitFactor (millimetres per
  // drawing unit of the drawing the style is made for).
  explicit CDimensionStyle(double unitFactor = 1.0);
  virtual ~CDimensionStyle() = default;
  CDimensionStyle(const CDimensionStyle&) = default;
  CDimensionStyle& operator=(const CDimensionStyle&) = default;

  // Every field, the name, the description and the kind texts included.
  void CopyFrom(const CDimensionStyle& other) { *this = other; }
  // Every stored field except the name and the description; reals within
  // 1e-7, embedded linetypes by their names.
  bool IsEqual(const CDimensionStyle& other) const;

  bool Write(platform::ByteWriter& out, bool withName) const;
  // A newer version (reported naming sourcePath) or a short stream fails and
  // leaves the style unchanged.
  bool Read(platform::ByteReader& in, bool withName, std::string_view sourcePath = {});
  // The name is the file title; the file holds the record without it.
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path) const;

  // The size every length of the style is multiplied by.
  double Scaled(double size) const { return size * overallScale; }

  std::string description;
  int16_t dimLineColor = kDimByBlock;
  int16_t dimLineLinetypeMode = kDimByBlock;
  Linetype dimLineLinetype;
  int16_t dimLineLineweight = kDimByBlock;
  float dimLineExtension = 0.0f;
  float baselineSpacing;
  uint8_t suppressDimLine1 = 0;
  uint8_t suppressDimLine2 = 0;
  int16_t extLineColor = kDimByBlock;
  int16_t extLine1LinetypeMode = kDimByBlock;
  Linetype extLine1Linetype;
  int16_t extLine2LinetypeMode = kDimByBlock;
  Linetype extLine2Linetype;
  int16_t extLineLineweight = kDimByBlock;
  uint8_t suppressExtLine1 = 0;
  uint8_t suppressExtLine2 = 0;
  float extBeyondDimLine;
  float extLineOffset;
  uint8_t fixedLengthExtLines = 0;
  float extLineLength = 2.0f;  // in drawing units, whatever the unit factor
  ArrowheadKind arrowhead1 = ArrowheadKind::ClosedFilled;
  ArrowheadKind arrowhead2 = ArrowheadKind::ClosedFilled;
  ArrowheadKind leaderArrowhead = ArrowheadKind::ClosedFilled;
  float arrowSize;
  int16_t centreMarkType = 1;  // 0 none, 1 cross, 2 cross and centre lines
  float centreMarkSize;
  int16_t arcSymbolPosition = 0;  // 0 before the text, 1 after, 2 none
  double reservedAngle = 0.7853981633974483;
  TextStyle textStyle;
  int16_t textColor = kDimByBlock;
  int16_t textBackground = kDimTextBackgroundNone;
  float textHeight;
  float exchangeToleranceFactor = 1.0f;
  uint8_t frameText = 0;
  int16_t textVerticalPosition = 0;    // 0 centred on the line, 1 above it
  int16_t textHorizontalPosition = 0;  // 0 centred, 1/2 next to, 3/4 over extension line 1/2
  float textGap;
  int16_t textAligned = 0;  // 0 horizontal, 1 with the line, 2 inside with it and outside horizontal
  int16_t fitOption = 0;
  uint8_t suppressOutside = 0;
  int16_t textMovement = 0;  // 0 beside the line, 1 with a leader, 2 free
  int16_t reservedInteger = 0;
  float overallScale = 1.0f;
  uint8_t userTextPosition = 0;
  uint8_t forceLineInside = 0;
  LinearUnitFormat linearFormat = LinearUnitFormat::Decimal;
  int16_t linearPrecision = 4;
  int16_t reservedFormat = 0;
  uint8_t decimalSeparator = '.';
  double rounding = 0.0;
  std::string prefix;
  std::string suffix;
  double linearScale = 1.0;
  uint8_t reservedFlag = 0;
  DimZeroSuppression zeros;
  AngleUnitFormat angleFormat = AngleUnitFormat::DecimalDegrees;
  int16_t anglePrecision = 2;
  uint8_t angleSuppressLeading = 0;
  uint8_t angleSuppressTrailing = 0;
  uint8_t alternateUnits = 0;
  LinearUnitFormat alternateFormat = LinearUnitFormat::Decimal;
  int16_t alternatePrecision = 4;
  double alternateFactor = 25.4;
  double alternateRounding = 0.0;
  std::string alternatePrefix;
  std::string alternateSuffix;
  DimZeroSuppression alternateZeros;
  AlternatePlacement alternatePlacement = AlternatePlacement::SameLine;
  ToleranceMethod toleranceMethod = ToleranceMethod::None;
  int16_t tolerancePrecision = 4;
  double upperDeviation = 0.0;
  double lowerDeviation = 0.0;
  float toleranceHeightFactor = 1.0f;
  ToleranceVerticalPosition toleranceVerticalPosition = ToleranceVerticalPosition::Middle;
  DimZeroSuppression toleranceZeros;
  int16_t alternateTolerancePrecision = 4;
  DimZeroSuppression alternateToleranceZeros;
  std::string name;

  // Set by a dimension kind during its layout (radius or diameter sign, arc
  // symbol); copied, never stored or compared.
  std::string kindPrefix;
  std::string kindSuffix;
};

class CDimensionStyleTable {
 public:
  // Holds "Standard" from the start.
  CDimensionStyleTable();
  virtual ~CDimensionStyleTable() = default;
  CDimensionStyleTable(const CDimensionStyleTable&) = delete;
  CDimensionStyleTable& operator=(const CDimensionStyleTable&) = delete;

  int GetCount() const { return static_cast<int>(styles_.size()); }
  CDimensionStyle* GetAt(int index) const;
  // In range and named.
  bool IsValidIndex(int index) const;
  // Case-insensitive; -1 when absent.
  int IndexByName(std::string_view name) const;
  CDimensionStyle* FindByName(std::string_view name) const;
  // Takes the style and returns its index; -1 (the caller keeps it) when the
  // name is present. An empty-named style is appended without a map entry.
  int Add(std::unique_ptr<CDimensionStyle>& style);
  // The same rules; the table stores a copy.
  int AddCopy(const CDimensionStyle& style);
  // Appends "_1", "_2" ... to the name it came with while the name is taken.
  void MakeNameUnique(CDimensionStyle& style) const;
  void EnsureStandard();
  void DeleteAll();
  // Clears, then adds a copy of every style of other, unnamed ones included.
  void CopyFrom(const CDimensionStyleTable& other);

  // The ".qst" files of a library folder, in name order; false (table
  // unchanged) when the folder does not exist. Files that do not load are
  // dropped.
  bool LoadFolder(const std::string& folder);

  // The dimension style table of the collection section.
  bool Write(platform::ByteWriter& out) const;
  // A refused version leaves the table empty (without "Standard"); a style
  // that cannot be read ends the read with the styles read before it.
  bool Read(platform::ByteReader& in, std::string_view sourcePath = {});

  // What a style pick list shows: every valid style in table order with its
  // index, and the entry to select (the first whose text begins with the
  // remembered one; 0 when nothing was remembered, -1 when empty).
  struct ComboItem {
    std::string text;
    int value = 0;
  };
  struct ComboContents {
    std::vector<ComboItem> items;
    int selected = -1;
  };
  // The remembered text is the current selection's when its item data is
  // -1, -2 or -3 (the callers' special entries), else nothing.
  ComboContents FillCombo(std::string_view currentText, int currentData) const;

  // The unit factor the guaranteed "Standard" is made for.
  void SetUnitFactor(double unitFactor) { unitFactor_ = unitFactor; }

 private:
  bool ReadStyles(platform::ByteReader& in, std::string_view sourcePath);

  std::vector<std::unique_ptr<CDimensionStyle>> styles_;
  std::map<std::string, int> nameMap_;
  double unitFactor_ = 1.0;
};

}  // namespace drawing
