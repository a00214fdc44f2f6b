#include <gtest/gtest.h>

#include <cmath>

#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

using platform::testing::TempDir;

namespace {

// Points the program INI file at a scratch file for one test.
class ScratchIniFile {
 public:
  ScratchIniFile() : previous_(CSettingsFile::DefaultFileName()) {
    CSettingsFile::SetDefaultFileName(dir_.File("VelkorFoam.INI"));
  }
  ~ScratchIniFile() { CSettingsFile::SetDefaultFileName(previous_); }
  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string previous_;
};

}  // namespace

TEST(UnitsOfMeasure, ConversionsInBothModes) {
  using Fn = double (CUnitsOfMeasure::*)(double) const;
  struct Case {
    const char* name;
    Fn fn;
    double v;
    double mm;
    double inch;
  };
  const Case cases[] = {
      {"LengthFromDisplay", &CUnitsOfMeasure::LengthFromDisplay, 2.0, 2.0, 50.8},
      {"AreaFromDisplay", &CUnitsOfMeasure::AreaFromDisplay, 2.0, 2.0, 1290.32},
      {"SpeedFromDisplay", &CUnitsOfMeasure::SpeedFromDisplay, 60.0, 60.0, 25.4},
      {"LengthToDisplay", &CUnitsOfMeasure::LengthToDisplay, 50.8, 50.8, 2.0},
      {"AreaToDisplay", &CUnitsOfMeasure::AreaToDisplay, 1290.32, 1290.32, 2.0},
      {"SpeedToDisplay", &CUnitsOfMeasure::SpeedToDisplay, 25.4, 25.4, 60.0},
      {"LengthToDisplay negative", &CUnitsOfMeasure::LengthToDisplay, -25.4, -25.4, -1.0},
  };
  const auto mm = CUnitsOfMeasure::WithCode(0);
  const auto inch = CUnitsOfMeasure::WithCode(1);
  const auto odd = CUnitsOfMeasure::WithCode(7);  // any code but 1 is millimetre
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(((*mm).*c.fn)(c.v), c.mm);
    EXPECT_DOUBLE_EQ(((*odd).*c.fn)(c.v), c.mm);
    EXPECT_NEAR(((*inch).*c.fn)(c.v), c.inch, 1e-12 * std::fabs(c.inch));
  }
  EXPECT_DOUBLE_EQ(inch->LengthToDisplay(inch->LengthFromDisplay(1.0)), 1.0);
  EXPECT_DOUBLE_EQ(inch->AreaToDisplay(inch->AreaFromDisplay(1.0)), 1.0);
  EXPECT_DOUBLE_EQ(inch->SpeedToDisplay(inch->SpeedFromDisplay(1.0)), 1.0);
  EXPECT_TRUE(inch->IsInch());
  EXPECT_FALSE(odd->IsInch());
}

TEST(UnitsOfMeasure, TextsAndFormats) {
  const auto mm = CUnitsOfMeasure::WithCode(0);
  const auto inch = CUnitsOfMeasure::WithCode(1);
  struct Case {
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      {mm->FormatValue(25.4), "25.40"},
      {inch->FormatValue(25.4), "25.400"},  // no conversion
      {inch->FormatLength(25.4), "1.000"},
      {inch->FormatArea(645.16), "1.000"},
      {inch->FormatSpeed(0.4233333333333333), "1.000"},
      {mm->FormatLengthWithUnit(10.0, 1, 3), "10.0 mm"},
      {inch->FormatLengthWithUnit(10.0, 1, 3), "0.394 in"},
      {inch->FormatAreaWithUnit(645.16, 1, 2), "1.00 sq in"},
      {mm->FormatAreaWithUnit(12.0, 0, 2), "12 mmq"},
      {inch->FormatSpeedWithUnit(0.4233333333333333, 1, 1), "1.0 in/min"},
      {mm->FormatSpeedWithUnit(3.0, 2, 1), "3.00 mm/s"},
      {mm->FormatLengthWithUnit(1.5, -3, 0), "2 mm"},  // nonsense decimals stay a number
      {mm->LengthUnitName() + mm->LengthUnitAbbrev() + mm->AreaUnitAbbrev() + mm->SpeedUnitAbbrev(),
       "mmmmmmqmm/s"},
      {inch->LengthUnitName() + "|" + inch->LengthUnitAbbrev() + "|" + inch->AreaUnitAbbrev() + "|" +
           inch->SpeedUnitAbbrev(),
       "inches|in|sq in|in/min"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UnitsOfMeasure, CodeLivesInTheProgramIniFile) {
  ScratchIniFile ini;
  EXPECT_EQ(CUnitsOfMeasure().Code(), 0);  // missing file: millimetre

  CUnitsOfMeasure units;
  units.SetCode(1);
  units.Save();
  EXPECT_EQ(CSettingsFile().GetInt("UnitaMisura", "Codice", -5), 1);
  EXPECT_TRUE(CUnitsOfMeasure().IsInch());

  CSettingsFile().WriteInt("UnitaMisura", "Codice", 5);
  const CUnitsOfMeasure odd;
  EXPECT_EQ(odd.Code(), 5);
  EXPECT_FALSE(odd.IsInch());
  EXPECT_EQ(odd.FormatLengthWithUnit(10.0, 1, 3), "10.0 mm");
}

TEST(UnitsOfMeasure, ProgramWideObjectIsNeverNull) {
  ASSERT_NE(g_pUnits(), nullptr);
  EXPECT_FALSE(g_pUnits()->IsInch());
  {
    ScopedProgramUnits scoped(CUnitsOfMeasure::WithCode(1));
    EXPECT_TRUE(g_pUnits()->IsInch());
  }
  EXPECT_FALSE(g_pUnits()->IsInch());
}
