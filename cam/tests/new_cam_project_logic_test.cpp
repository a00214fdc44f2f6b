// The new-project dialog's rules without the widget: the "NewCamDoc"
// section, the unit change and the origin picture.

#include "cam/new_cam_project_logic.h"

#include <gtest/gtest.h>

#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"

namespace {

// The number of decimals travels with each value, so tests using this compare the text as shown,
// not the raw number.
std::string ShownText(const cam::NewCamProjectShown& shown, int i) {
  return CUnitsOfMeasure::FormatShown(shown.values[i], shown.decimals[i]);
}

TEST(NewCamProjectLogic, AnEmptySectionGivesTheDefaultsAndAWriteKeepsEveryKey) {
  platform::testing::TempDir dir;
  CSettingsFile file(dir.Write("VelkorFoam.INI", "[Other]\nWidth=5\n"));
  const NewCamProjectValues v = cam::ReadNewCamProject(file);
  EXPECT_EQ(v.unitName, "millimeter");
  EXPECT_DOUBLE_EQ(v.width, 300);
  EXPECT_DOUBLE_EQ(v.height, 200);
  EXPECT_DOUBLE_EQ(v.thickness, 20);
  EXPECT_DOUBLE_EQ(v.tolerance, 0.01);
  EXPECT_EQ(cam::OriginIndex(v), 0);

  NewCamProjectValues written = v;
  written.unitName = "Inches";
  written.width = 11.811, written.height = 7.874, written.thickness = 0.5, written.tolerance = 0.0004;
  // Index 13 splits into 13 % 3 = 1, (13 % 9) / 3 = 1 and 13 / 9 = 1, the three origins expected
  // after reading back.
  cam::SetOriginIndex(written, 13);  // centre of the top face
  ASSERT_TRUE(cam::WriteNewCamProject(file, written));
  const std::string text = dir.Read("VelkorFoam.INI");
  // The keys are looked up in the file's text, because a key renamed in both the reader and the
  // writer would still pass a round trip.
  for (const char* key : {"NomeUnita", "Width", "Height", "Thickness", "Tolerance", "iXOrigin", "iYOrigin", "iZOrigin"})
    EXPECT_NE(text.find(std::string(key) + "="), std::string::npos) << key;
  const NewCamProjectValues back = cam::ReadNewCamProject(file);
  EXPECT_EQ(back.unitName, "Inches");
  EXPECT_DOUBLE_EQ(back.width, 11.811);
  EXPECT_DOUBLE_EQ(back.tolerance, 0.0004);
  EXPECT_EQ(back.originX, 1);
  EXPECT_EQ(back.originY, 1);
  EXPECT_EQ(back.originZ, 1);
}

TEST(NewCamProjectLogic, OriginChoicesOutsideTheirRangeFallBackToTheCorner) {
  platform::testing::TempDir dir;
  // X and Y run from 0 to 2 but Z only from 0 to 1, so the 2 given for Z is out of range too.
  CSettingsFile file(dir.Write("VelkorFoam.INI", "[NewCamDoc]\niXOrigin=7\niYOrigin=-1\niZOrigin=2\n"));
  const NewCamProjectValues v = cam::ReadNewCamProject(file);
  EXPECT_EQ(cam::OriginIndex(v), 0);
}

TEST(NewCamProjectLogic, AUnitChangeConvertsWhatTheEditsShow) {
  const double millimetres[4] = {300, 200, 20, 0.01};
  // The second argument is millimetres per target unit and the source unit is implied: 25.4 takes
  // the values as millimetres, 1.0 further down takes them as inches. The call therefore fits only
  // a real change of unit.
  const cam::NewCamProjectShown inches = cam::ConvertForUnit(millimetres, 25.4);
  EXPECT_EQ(ShownText(inches, 0), "11.811");
  EXPECT_EQ(ShownText(inches, 1), "7.874");
  EXPECT_EQ(ShownText(inches, 2), "0.787");
  EXPECT_EQ(ShownText(inches, 3), "0.00039");
  // Back from what was shown, not from the values before.
  const double typed[4] = {11.811, 7.874, 0.787, 0.00039};
  const cam::NewCamProjectShown back = cam::ConvertForUnit(typed, 1.0);
  EXPECT_EQ(ShownText(back, 0), "300.0");
  EXPECT_EQ(ShownText(back, 1), "200.0");
  EXPECT_EQ(ShownText(back, 2), "20.0");
  EXPECT_EQ(ShownText(back, 3), "0.010");

  EXPECT_FALSE(cam::CamUnitNameChanged("Millimetres", "MILLIMETRES"));
  EXPECT_TRUE(cam::CamUnitNameChanged("Millimetres", "Inches"));
  const std::vector<cam::CamUnit> units = {{"Millimetres", "mm", 1.0}, {"Inches", "in", 25.4}};
  // A matching name wins, whatever its case, even beside another unit's factor. The factor decides
  // when no name matches, and if neither does the result is empty.
  EXPECT_EQ(cam::FindCamUnit(units, "inches", 1.0), 1u);
  EXPECT_EQ(cam::FindCamUnit(units, "millimeter", 1.0), 0u) << "the stored default names no table unit";
  EXPECT_EQ(cam::FindCamUnit(units, "inch", 25.4), 1u);
  EXPECT_FALSE(cam::FindCamUnit(units, "league", 4828.0).has_value());
}

TEST(NewCamProjectLogic, APictureClickPicksTheNearestSpotWithinSixPixels) {
  for (int i = 0; i < 18; ++i) {
    const cam::OriginSpot s = cam::OriginSpotAt(i);
    // An offset of (3, -3) is about 4.24 away and hits; a distance of exactly 6 is already a miss.
    EXPECT_EQ(cam::OriginSpotHit(s.x + 3, s.y - 3), i);
    EXPECT_EQ(cam::OriginSpotHit(s.x + 6, s.y), -1) << i;
    NewCamProjectValues v;
    cam::SetOriginIndex(v, i);
    EXPECT_EQ(cam::OriginIndex(v), i);
    // The index is x + 3 * y + 9 * z, nine spots on each of two levels; 17 gives 2, 2 and 1.
    EXPECT_EQ(v.originX, i % 3);
    EXPECT_EQ(v.originY, (i % 9) / 3);
    EXPECT_EQ(v.originZ, i / 9);
    EXPECT_GE(s.x, 0);
    EXPECT_LT(s.x, cam::kOriginPictureWidth);
    EXPECT_GE(s.y, 0);
    EXPECT_LT(s.y, cam::kOriginPictureHeight);
  }
}

}  // namespace
