/*
 * Ties DXF group codes to the members of a CDimensionStyle through one static table of getters and
 * setters, with each value passing as a double. ApplyDimOverrides walks the table to move given
 * values into a style, and FillValues walks it the other way for records and dimensions. A
 * DIMSTYLE record is first recast as a dimension's overrides, so both kinds of input end in
 * ApplyDimOverrides. Strings and the dimension line colour have no table entry and are handled by
 * hand. A new real or integer variable therefore needs one table line, a new string code a line in
 * each direction.
 */
#include "dxf/dxf_dim_variables.h"

#include <cmath>
#include <functional>

#include "dimensions/arrowheads.h"

namespace dxf {
namespace {

using drawing::CDimensionStyle;

// Whether a code's value sits among the reals or the integers is not kept here: the users ask
// DimRealIndex first, then DimIntIndex. An entry whose code neither of them knows is passed over
// without notice.
struct Variable {
  int code;
  std::function<double(const CDimensionStyle&)> get;
  std::function<void(CDimensionStyle&, double)> set;
};

template <typename T>
Variable Real(int code, T CDimensionStyle::*member) {
  return {code, [member](const CDimensionStyle& s) { return static_cast<double>(s.*member); },
          [member](CDimensionStyle& s, double v) { s.*member = static_cast<T>(v); }};
}
// The way through int cuts off a fraction on setting, so 2.7 is stored as 2.
template <typename T>
Variable Int(int code, T CDimensionStyle::*member) {
  return {code, [member](const CDimensionStyle& s) { return static_cast<double>(static_cast<int>(s.*member)); },
          [member](CDimensionStyle& s, double v) { s.*member = static_cast<T>(static_cast<int>(v)); }};
}
// Switches: true when the value is above 0.
Variable Switch(int code, uint8_t CDimensionStyle::*member) {
  return {code, [member](const CDimensionStyle& s) { return s.*member ? 1.0 : 0.0; },
          [member](CDimensionStyle& s, double v) { s.*member = v > 0 ? 1 : 0; }};
}
// Setting is not the mirror of getting: 7 stays 7 and 0 stays 0, but 256 is stored as kDimByLayer,
// and the getter then hands out that constant's own number.
Variable Colour(int code, int16_t CDimensionStyle::*member) {
  return {code, [member](const CDimensionStyle& s) { return static_cast<double>(s.*member); },
          [member](CDimensionStyle& s, double v) {
            const int c = static_cast<int>(v);
            s.*member = static_cast<int16_t>(c > 255 ? drawing::kDimByLayer : c);
          }};
}

const std::vector<Variable>& Variables() {
  using S = CDimensionStyle;
  // Built once, at the first call. The order of the entries is free, since each is found by its
  // code and sets a member of its own. Code 77 is read out as stored but folds on setting: any
  // positive value, say 3, becomes 1.
  static const std::vector<Variable> table = {
      Real(40, &S::overallScale),
      Real(41, &S::arrowSize),
      Real(42, &S::extLineOffset),
      Real(43, &S::baselineSpacing),
      Real(44, &S::extBeyondDimLine),
      Real(45, &S::rounding),
      Real(46, &S::dimLineExtension),
      Real(47, &S::upperDeviation),
      Real(48, &S::lowerDeviation),
      Real(140, &S::textHeight),
      Real(141, &S::centreMarkSize),
      Real(143, &S::alternateFactor),
      Real(146, &S::toleranceHeightFactor),
      Real(147, &S::textGap),
      Real(148, &S::alternateRounding),
      Int(71, &S::toleranceMethod),
      // DIMTIH on: texts inside stay horizontal (text aligned 0).
      {73, [](const S& s) { return s.textAligned == 0 ? 1.0 : 0.0; },
       [](S& s, double v) { s.textAligned = v > 0 ? 0 : 1; }},
      Switch(75, &S::suppressExtLine1),
      Switch(76, &S::suppressExtLine2),
      {77, [](const S& s) { return static_cast<double>(s.textVerticalPosition); },
       [](S& s, double v) { s.textVerticalPosition = v > 0 ? 1 : 0; }},
      Switch(170, &S::alternateUnits),
      Int(171, &S::alternatePrecision),
      Switch(172, &S::forceLineInside),
      Switch(175, &S::suppressOutside),
      Colour(177, &S::extLineColor),
      Colour(178, &S::textColor),
      Int(179, &S::anglePrecision),
      Int(271, &S::linearPrecision),
      Int(272, &S::tolerancePrecision),
      Int(273, &S::alternateFormat),
      Int(274, &S::alternateTolerancePrecision),
      Int(275, &S::angleFormat),
      Int(277, &S::linearFormat),
      Int(278, &S::decimalSeparator),
      Int(280, &S::textHorizontalPosition),
      Switch(281, &S::suppressDimLine1),
      Switch(282, &S::suppressDimLine2),
      Int(283, &S::toleranceVerticalPosition),
      Switch(288, &S::userTextPosition),
      Int(371, &S::dimLineLineweight),
      Int(372, &S::extLineLineweight),
  };
  return table;
}

const dimensions::CArrowheadNames& ArrowNames() {
  static const dimensions::CArrowheadNames names;
  return names;
}

drawing::ArrowheadKind ArrowKind(const std::string& name) {
  return static_cast<drawing::ArrowheadKind>(ArrowNames().KindByExchangeName(name));
}

// The given flags in the order colour, strings, reals, ints.
constexpr int kGivenStrings = 1;
// Flags share one array, so each group starts where the one before ends: with n string codes the
// reals begin at 1 + n. Deriving the starts from the code lists keeps them right when a code is
// added.
constexpr int kGivenReals = kGivenStrings + static_cast<int>(kDimStringCodes.size());
constexpr int kGivenInts = kGivenReals + static_cast<int>(kDimRealCodes.size());

}  // namespace

// What is not marked as given keeps the value the style came with, so the caller passes a style
// already holding the base values.
void ApplyDimOverrides(const DxfDimensionData& dim, CDimensionStyle& style) {
  if (dim.given[0]) style.dimLineColor = static_cast<int16_t>(dim.dimLineColour > 255 ? drawing::kDimByLayer
                                                                                      : dim.dimLineColour);
  // Null stands for "leave the style alone". A string that is given but empty still counts, so an
  // empty group 3 clears the suffix.
  auto givenString = [&](int code) {
    const int i = DimStringIndex(code);
    return i >= 0 && dim.given[static_cast<size_t>(kGivenStrings + i)] ? &dim.strings[static_cast<size_t>(i)]
                                                                       : nullptr;
  };
  if (const auto* s = givenString(3)) style.suffix = *s;
  if (const auto* s = givenString(4)) style.alternateSuffix = *s;
  if (const auto* s = givenString(6)) style.arrowhead1 = ArrowKind(*s);
  if (const auto* s = givenString(7)) style.arrowhead2 = ArrowKind(*s);
  if (const auto* s = givenString(5)) style.leaderArrowhead = ArrowKind(*s);
  for (const Variable& v : Variables()) {
    // The index r is used twice: as it stands for the value, and shifted by kGivenReals for the
    // flag.
    if (const int r = DimRealIndex(v.code); r >= 0) {
      if (dim.given[static_cast<size_t>(kGivenReals + r)]) v.set(style, dim.reals[static_cast<size_t>(r)]);
    } else if (const int k = DimIntIndex(v.code); k >= 0) {
      if (dim.given[static_cast<size_t>(kGivenInts + k)]) v.set(style, dim.ints[static_cast<size_t>(k)]);
    }
  }
}

namespace {

// Works on both record types because their strings, reals and ints have the same names and slots.
// The string indices are used unchecked, so codes 3, 4, 6 and 7 must stay in the list of string
// codes. Group 5 is not touched here.
template <typename Target>
void FillValues(const CDimensionStyle& style, Target& t, int16_t& colour) {
  colour = style.dimLineColor;
  t.strings[static_cast<size_t>(DimStringIndex(3))] = style.suffix;
  t.strings[static_cast<size_t>(DimStringIndex(4))] = style.alternateSuffix;
  t.strings[static_cast<size_t>(DimStringIndex(6))] = ArrowNames().ExchangeName(static_cast<int>(style.arrowhead1));
  t.strings[static_cast<size_t>(DimStringIndex(7))] = ArrowNames().ExchangeName(static_cast<int>(style.arrowhead2));
  for (const Variable& v : Variables()) {
    if (const int r = DimRealIndex(v.code); r >= 0)
      t.reals[static_cast<size_t>(r)] = v.get(style);
    else if (const int k = DimIntIndex(v.code); k >= 0)
      t.ints[static_cast<size_t>(k)] = static_cast<int32_t>(std::lround(v.get(style)));
  }
}

}  // namespace

void FillDimStyleValues(const CDimensionStyle& style, DxfDimStyleRecord& record) {
  FillValues(style, record, record.dimLineColour);
}

void FillDimOverrides(const CDimensionStyle& style, DxfDimensionData& dim) {
  FillValues(style, dim, dim.dimLineColour);
  // Marking everything is right only for what FillValues has filled; a string code it leaves out
  // must have its flag taken back below.
  dim.given.fill(1);
  // Group 5 is never written.
  dim.given[static_cast<size_t>(kGivenStrings + DimStringIndex(5))] = 0;
}

void ApplyDimStyleRecord(const DxfDimStyleRecord& r, drawing::CDimensionStyle& style) {
  // The style's own values read as a DIMENSION's overrides.
  DxfDimensionData values;
  values.dimLineColour = r.dimLineColour;
  values.strings = r.strings;
  values.reals = r.reals;
  values.ints = r.ints;
  values.given.fill(1);
  // An empty string in a record means the entry did not name a value, so the style keeps its own.
  // Flag 0 is the colour's, hence the shift by one: an empty strings[2] clears given[3]. Numbers
  // have no such empty state and are all taken.
  for (size_t k = 0; k < r.strings.size(); ++k)
    if (r.strings[k].empty()) values.given[1 + k] = 0;
  ApplyDimOverrides(values, style);
}

}  // namespace dxf
