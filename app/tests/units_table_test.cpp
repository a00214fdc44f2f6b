#include <gtest/gtest.h>

#include "app/units_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

TEST(UnitsTable, OffersOnlyMarkedMillimetreAndInchUnits) {
  TempDir dir;
  const std::string path = dir.Write("VelkorFoam.uni",
                                     "\"Millimetres\",\"mm\",1.0,1\r\n"
                                     "\"Centimetres\",\"cm\",10.0,1\r\n"
                                     "\"Inches\",\"in\",25.4,1\r\n"
                                     "\"Hidden mm\",\"hm\",1.0,0\n"
                                     "\"Pi\xe8\",\"ft\",304.8,1\n");  // Windows-1252 text
  RecordingUserInteraction ui;
  const UnitsTable table(path);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(table.Size(), 5u);
  EXPECT_EQ(table.Name(4), "Pi\xc3\xa8");
  EXPECT_EQ(table.OfferedIndices(), (std::vector<size_t>{0, 2}));
  EXPECT_DOUBLE_EQ(table.Numbers(2).x, 25.4);

  std::string name = "untouched", abbreviation = "untouched";
  EXPECT_TRUE(table.FindByFactor(10.0 + 5e-8, name, abbreviation));
  EXPECT_EQ(name, "Centimetres");
  EXPECT_EQ(abbreviation, "cm");
  name = abbreviation = "untouched";
  EXPECT_FALSE(table.FindByFactor(3.0, name, abbreviation));
  EXPECT_EQ(name, "untouched");
  EXPECT_EQ(abbreviation, "untouched");

  CPoint2D numbers;
  EXPECT_TRUE(table.GetEntry(2, name, abbreviation, numbers));
  EXPECT_EQ(name, "Inches");
  EXPECT_FALSE(table.GetEntry(5, name, abbreviation, numbers));
}

TEST(UnitsTable, DamagedFileIsReportedOnceAndReadOn) {
  TempDir dir;
  const std::string path = dir.Write("VelkorFoam.uni",
                                     "\"Millimetres\",\"mm\",1.0,1\n"
                                     "\"Broken,\"x\"\n"
                                     "\"Inches\",\"in\"\n"
                                     "\"Last\",\"l\",2.0,1\n");
  RecordingUserInteraction ui;
  const UnitsTable table(path);
  ASSERT_EQ(ui.messages.size(), 1u);
  const std::string& text = ui.messages[0].text;
  EXPECT_NE(text.find(path), std::string::npos);
  EXPECT_NE(text.find("line 2"), std::string::npos);
  EXPECT_NE(text.find("line 3: Record empty"), std::string::npos);
  EXPECT_EQ(text.find("line 1"), std::string::npos);
  // Every line gives an entry; failed numbers stay -1.
  ASSERT_EQ(table.Size(), 4u);
  EXPECT_EQ(table.Name(2), "Inches");
  EXPECT_DOUBLE_EQ(table.Numbers(2).x, -1.0);
  EXPECT_DOUBLE_EQ(table.Numbers(3).x, 2.0);
  EXPECT_EQ(table.OfferedIndices(), (std::vector<size_t>{0}));
}

TEST(UnitsTable, MissingFileIsReportedWithItsName) {
  TempDir dir;
  RecordingUserInteraction ui;
  const UnitsTable table(dir.File("absent.uni"));
  EXPECT_EQ(table.Size(), 0u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Failure on " + dir.File("absent.uni") + "\nFile not found");
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
}
