/*
 * Covers the size factor worked out from a font's inked rows, the text file that keeps measured
 * factors, and the registration of the program's own fonts. Counting measurers and a recording
 * registrar stand in for real fonts, so the tests can tell how often work was done. Several checks
 * depend on destructors: FontMetrics writes its file and ProgramFonts removes its fonts at the end
 * of an inner block.
 */
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "styles/font_metrics.h"

namespace {

TEST(FontMetrics, FactorFromInkedRows) {
  struct Case {
    int first, last;  // inked rows, -1 for none
    double factor;
  };
  // The factor is 300 / d. Rows 40 to 42 give d = 41 - 41 = 0, and no ink gives no rows at all;
  // both must yield 1.0 instead of a division by zero.
  const Case cases[] = {
      {10, 212, 300.0 / 200.0},  // d = (212 - 1) - (10 + 1)
      {0, 499, 300.0 / 497.0},
      {-1, -1, 1.0},
      {40, 42, 1.0},  // d = 0
      {40, 43, 300.0},
  };
  for (const auto& c : cases) {
    // The callback plays the drawn glyph: ink in the single column x = 350, between the two rows.
    const double f = FontFactorFromInk([&](int x, int y) { return c.first >= 0 && x == 350 && y >= c.first && y <= c.last; });
    EXPECT_DOUBLE_EQ(f, c.factor) << c.first << ".." << c.last;
  }
}

TEST(FontMetrics, MeasuredOnceAndKept) {
  platform::testing::TempDir dir;
  const std::string path = dir.File("FontsSizeK.txt");
  int measured = 0;
  auto measurer = [&](const std::string& face) {
    ++measured;
    return face == "arial" ? 1.5 : 1.2345678;
  };
  {
    FontMetrics m(measurer);
    m.Load(path);  // missing file: empty, no message
    // The measured 1.2345678 is rounded to six decimals at once, so the value is the same before
    // and after a trip through the file.
    EXPECT_DOUBLE_EQ(m.GetFactor("Arial"), 1.234568);
    EXPECT_DOUBLE_EQ(m.GetFactor("Arial"), 1.234568);
    EXPECT_DOUBLE_EQ(m.GetFactor("arial"), 1.5);
    EXPECT_DOUBLE_EQ(m.GetFactor("Say \"Hi\""), 1.234568);
    EXPECT_EQ(measured, 3);
  }
  // No Save was called, so the file comes from the destructor of m. Faces are sorted by bytes,
  // capitals first, and the double quotes inside a face become single ones because double quotes
  // enclose the fields.
  EXPECT_EQ(dir.Read("FontsSizeK.txt"),
            "\"Arial\",\"1.234568\"\n\"Say 'Hi'\",\"1.234568\"\n\"arial\",\"1.500000\"\n");
  {
    FontMetrics m(measurer);
    m.Load(path);
    EXPECT_DOUBLE_EQ(m.GetFactor("Arial"), 1.234568);
    EXPECT_DOUBLE_EQ(m.GetFactor("arial"), 1.5);
    // Still 3: both factors came from the file.
    EXPECT_EQ(measured, 3);
  }
}

TEST(FontMetrics, LinesWithOneFieldAreIgnored) {
  platform::testing::TempDir dir;
  // "Bad" has a second field but an empty one, and is dropped like "Lonely"; only "Good" remains.
  const std::string path = dir.Write("FontsSizeK.txt", "\"Lonely\"\n\"Good\",\"2.000000\"\n\n\"Bad\",\n");
  int measured = 0;
  FontMetrics m([&](const std::string&) {
    ++measured;
    return 3.0;
  });
  m.Load(path);
  EXPECT_EQ(m.Entries().size(), 1u);
  EXPECT_DOUBLE_EQ(m.GetFactor("Good"), 2.0);
  EXPECT_DOUBLE_EQ(m.GetFactor("Lonely"), 3.0);
  EXPECT_EQ(measured, 1);
}

TEST(FontMetrics, UnwritableFileIsReported) {
  platform::testing::RecordingUserInteraction ui;
  FontMetrics m;
  m.Load("/nonexistent/folder/FontsSizeK.txt");
  // Puts one factor into the table, so that Save has something to write.
  m.GetFactor("Arial");
  EXPECT_FALSE(m.Save());
  EXPECT_TRUE(ui.Saw("/nonexistent/folder/FontsSizeK.txt"));
  m.Load("");  // no path: nothing is written at exit
}

class CountingRegistrar : public FontRegistrar {
 public:
  std::vector<std::string> added, removed;
  bool AddFontFile(const std::string& p) override {
    added.push_back(p);
    // Every file is answered with false, yet the test expects each one to be removed again, so
    // removal must not depend on this result.
    return false;
  }
  void RemoveFontFile(const std::string& p) override { removed.push_back(p); }
};

TEST(ProgramFonts, InstallsOnceAndRemovesInOrder) {
  CountingRegistrar reg;
  {
    ProgramFonts fonts;
    fonts.Install(reg, "/opt/velkor");
    // The second call must add nothing; the count stays at 18.
    fonts.Install(reg, "/opt/velkor");
    EXPECT_TRUE(fonts.IsInstalled());
    ASSERT_EQ(reg.added.size(), 18u);
    EXPECT_EQ(reg.added[0], "/opt/velkor/Fonts/OrmaltT.ttf");
    EXPECT_EQ(reg.added[11], "/opt/velkor/Fonts/Ormalt_Engrave#9.ttf");
    EXPECT_EQ(reg.added[17], "/opt/velkor/Fonts/Engr#Txt.ttf");
  }
  // The registrar is declared outside the block because the destructor of fonts still calls it.
  EXPECT_EQ(reg.removed, reg.added);
}

}  // namespace
