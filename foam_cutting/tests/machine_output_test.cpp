// The output side of a foam cutting job: the path and G-code settings, the
// G-code line writer and file, GMFC, point, HPGL and DXF files, and the
// limit test of the machine's runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "foam_blocks/advanced_path_settings.h"
#include "foam_blocks/gcode_strategy.h"
#include "project/tests/job_fixture.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"
#include "platform/string_table.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"

namespace {

using foam_test::ExpectGolden;
using foam_test::ReadBytes;
using namespace path_flag;

// The tag picks the speed class: 0, 1 and 2 stand for the first, second and fast speed handed to
// the path writer. The flags say where the point lies, such as on a wing surface or at the home
// end.
CPoint2D Pt(double x, double y, int speed = 0, int flags = 0) {
  CPoint2D p(x, y);
  p.tag = speed;
  p.classWord = flags;
  return p;
}

// Splits at CR LF. A break at the very end adds no empty line, while a blank line in the middle
// gives an empty string: "a\r\n\r\nb\r\n" becomes "a", "" and "b". A last line without a break is
// kept too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// ---- settings records ------------------------------------------------------------

TEST(OutputSettings, RecordsKeepWhatASectionLacksAndTakeTheProgramDefaults) {
  WingTestEnv env;
  {
    // The records of this block are gone before new ones are made, so the values checked
    // afterwards can have come through the stored program defaults alone.
    CAdvancedPathSettings a;
    a.APPLY_HOME_IN = 1;
    a.XHomeIn1 = 12.5;
    a.kx0 = -1.0;
    a.SaveAsProgramDefaults();
    CGCodeStrategy g;
    EXPECT_EQ(g.TipoCalcoloF, 6) << "a new program writes inverse-time G-code";
    EXPECT_EQ(g.AddStopCommandOnHomeXExit, 1);
    EXPECT_EQ(g.AddStopCommandOnMaxXExit, 1);
    g.TipoCalcoloF = 2;
    g.DwellCommandOnCorners_Text = "G4 P500";
    g.SaveAsProgramDefaults();
  }
  // The constructor itself reads the stored program defaults; no Load is called here.
  const CAdvancedPathSettings a;
  EXPECT_EQ(a.APPLY_HOME_IN, 1);
  EXPECT_EQ(a.XHomeIn1, 12.5);
  EXPECT_EQ(a.kx0, -1.0);
  const CGCodeStrategy g;
  EXPECT_EQ(g.TipoCalcoloF, 2);
  EXPECT_EQ(g.DwellCommandOnCorners_Text, "G4 P500");

  // A section without the keys leaves the values held.
  CSettingsFile empty(env.dir.File("empty.ini"), true);
  // The copy starts with values unlike the built-in ones, so a Load that fell back to defaults for
  // absent keys would be noticed.
  CAdvancedPathSettings b = a;
  b.Load(empty, {});
  EXPECT_EQ(b, a);
  CGCodeStrategy h = g;
  h.Load(empty, {});
  EXPECT_EQ(h, g);
  // Saved with an empty name into its own section, and back.
  b.oy1 = 7.25;
  b.Save(empty, {});
  EXPECT_NE(empty.FindSection("AdvancedPathSettings", false), nullptr);
  CAdvancedPathSettings c;
  c.Load(empty, {});
  EXPECT_EQ(c, b);
  // ResetDefaults returns to the built-in values and not to the stored program defaults: kx0 goes
  // back to 1 although -1 was stored above.
  c.ResetDefaults();
  EXPECT_EQ(c.APPLY_HOME_IN, 0);
  EXPECT_EQ(c.kx0, 1.0);
}

TEST(OutputSettings, SpeedLimitIsNeverBelowATenth) {
  WingTestEnv env;
  // The values lie on both sides of the bound and on it: 0.05 is raised to 0.1, 0.1 stays, and
  // nothing above is changed.
  for (const auto& [typed, kept] : {std::pair{0.0, 0.1}, {0.05, 0.1}, {0.1, 0.1}, {0.2, 0.2}, {12.0, 12.0}})
    EXPECT_DOUBLE_EQ(CGCodeStrategy::ClampSpeedLimit(typed), kept) << typed;
  CSettingsFile f(env.dir.File("s.ini"), true);
  // The 0 is written straight into the file and so passes by ClampSpeedLimit; Load has to apply
  // the bound by itself.
  f.WriteDouble("GCodeStrategy", "SpeedLimitMM_Sec", 0.0);
  CGCodeStrategy g;
  g.Load(f, {});
  EXPECT_DOUBLE_EQ(g.SpeedLimitMM_Sec, 0.1) << "a limit of 0 read from a file would stop the machine";
}

TEST(OutputSettings, AxisTransformsConvertThenScaleAndOffset) {
  WingTestEnv env;
  CAdvancedPathSettings a;
  a.ResetDefaults();
  // The written value is k times the coordinate plus the offset: 100 gives -100 + 500 = 400, and
  // 250 is the point that stays where it is.
  a.kx0 = -1.0;
  a.ox0 = 500.0;
  EXPECT_DOUBLE_EQ(a.HorizontalLeft(100.0), 400.0) << "mirrored about 250";
  // The first argument chooses the carriage, 0 for the left. The same mirror takes 400 back to
  // 100, and the right carriage below keeps its own, unchanged scale.
  EXPECT_DOUBLE_EQ(a.HorizontalMM(0, 400.0), 100.0);
  EXPECT_DOUBLE_EQ(a.HorizontalRight(100.0), 100.0);
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  // The scales and offsets are reset so that the unit alone shows: 25.4 mm becomes 1 inch, while
  // the MM variant leaves it as it is.
  a.ResetDefaults();
  EXPECT_DOUBLE_EQ(a.VerticalLeft(25.4), 1.0);
  EXPECT_DOUBLE_EQ(a.Vertical(1, 25.4), 1.0);
  EXPECT_DOUBLE_EQ(a.VerticalMM(1, 25.4), 25.4) << "GMFC and HPGL stay in millimetres";
}

// ---- the line writer ---------------------------------------------------------------

TEST(GCodeLineWriter, MoveLinesFollowTheSeparatorsAndAxisNames) {
  WingTestEnv env;
  struct Case {
    int space, spaceAfterG, twoDigits;
    const char* expected;
  };
  // The two blank settings differ: AddSpazio also puts a blank between a letter and its number,
  // AddSpazioDopoG puts blanks between whole words. UsaGXX turns G1 into G01.
  const Case cases[] = {{0, 0, 0, "G1X10.0000Y5.0000A10.0000Z5.0000F120.0000"},
                        {1, 0, 0, "G1 X 10.0000 Y 5.0000 A 10.0000 Z 5.0000 F 120.0000"},
                        {0, 1, 1, "G01 X10.0000 Y5.0000 A10.0000 Z5.0000 F120.0000"}};
  for (const Case& c : cases) {
    CDialGCode4Assi f;
    f.AddSpazio = c.space;
    f.AddSpazioDopoG = c.spaceAfterG;
    f.UsaGXX = c.twoDigits;
    std::string out;
    f.WriteMove(out, 10, 5, 10, 5, 120);
    EXPECT_EQ(out, std::string(c.expected) + "\r\n");
  }
  CDialGCode4Assi f;
  std::string out;
  f.WriteMove(out, 1, 2, 3, 4, -1.0);
  EXPECT_EQ(out, "G1X1.0000Y2.0000A3.0000Z4.0000\r\n") << "a negative feed writes no F word";
  // One writer whose settings change between its moves writes each move with
  // the settings of its time, a line end in a name as the file's own.
  f.AddSpazio = 1;
  f.NomeAsseHR = "U\n";
  out.clear();
  f.WriteMove(out, 1, 2, 3, 4, -1.0);
  // The next move must show all three changes at once. Separators or names prepared for the move
  // before and used again would give the old ones here.
  f.AddSpazio = 0;
  f.AddSpazioDopoG = 1;
  f.NomeAsseHR = "W";
  f.WriteMove(out, 1, 2, 3, 4, -1.0);
  EXPECT_EQ(out, "G1 X 1.0000 Y 2.0000 U\r\n 3.0000 Z 4.0000\r\nG1 X1.0000 Y2.0000 W3.0000 Z4.0000\r\n");
}

TEST(GCodeLineWriter, LongNamesAndHugeValuesAreWrittenWhole) {
  // A name longer than a usual line and values beyond the short number
  // writer: nothing of the line is lost or reordered.
  CDialGCode4Assi f;
  // 1e200 alone has 201 digits before the decimal point, so together with the 300-letter name the
  // line runs past 700 characters, and any fixed buffer for a usual line would be too short.
  f.NomeAsseVL = std::string(300, 'Q');
  const double huge = 1e200;
  std::string out;
  f.WriteMove(out, 1, huge, -huge, 4, 1e30);
  // The expected line is put together word by word with the general number formatter, so the
  // writer's handling of huge values is compared with an independent result.
  std::string expected = "G1X1.0000";
  expected += f.NomeAsseVL;
  expected += platform::text::FormatFixed(huge, 4);
  expected += "A";
  expected += platform::text::FormatFixed(-huge, 4);
  expected += "Z4.0000F";
  expected += platform::text::FormatFixed(1e30, 4);
  expected += "\r\n";
  EXPECT_EQ(out, expected);
}

TEST(GCodeLineWriter, NumberingCountsEveryLineAndHeaderLinesAreKept) {
  WingTestEnv env;
  struct Case {
    int space, spaceAfterG;
    const char* first;
    const char* second;
  };
  // Numbers start at 100 and go up by 5. The user's own header lines G40 and G49 are written
  // without a number and use none up, so G21 is still N100.
  for (const Case& c : {Case{0, 0, "N100G21", "N105G17"}, Case{1, 0, "N 100G21", "N 105G17"},
                        Case{0, 1, "N100 G21", "N105 G17"}}) {
    CDialGCode4Assi f;
    f.AbilitaNumBlocchi = 1;
    f.AddSpazio = c.space;
    f.AddSpazioDopoG = c.spaceAfterG;
    // This header ends with a line break and the one further down does not. Both must give the
    // same lines, with neither a blank line nor two lines joined.
    f.Header = "G40\r\nG49\r\n";
    std::string out;
    f.WriteHeader(out);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"G40", "G49", c.first, c.second, c.space ? "N 110G90" : c.spaceAfterG ? "N110 G90" : "N110G90"}))
        << "comments off: the user header and the three G lines only";
  }
  CDialGCode4Assi f;
  f.AbilitaNumBlocchi = 0;
  f.AddCommenti = 1;
  f.Header = "G40\r\nG49";
  f.Footer = "M2";
  std::string out;
  f.WriteHeader(out);
  f.WriteFooter(out);
  EXPECT_EQ(Lines(out), (std::vector<std::string>{";Begin Header section", "G40", "G49", "G21", "G17", "G90",
                                                  ";End Header section", ";Begin Footer section", "M2",
                                                  ";End Footer section"}));
  // Numbering switched on later goes on from the lines already counted.
  f.AbilitaNumBlocchi = 1;
  out.clear();
  // G21, G17 and G90 took 100, 105 and 110 although no number was written, so the next is 115. The
  // comments and the user's header and footer lines took none.
  f.WriteNumberedLine(out, "M3");
  EXPECT_EQ(out, "N115M3\r\n");
}

TEST(GCodeLineWriter, StoredHeaderKeepsItsLineBreaks) {
  WingTestEnv env;
  {
    CDialGCode4Assi f;
    f.Header = "G40\r\nG49";
    f.SaveToProgramSettings();
  }
  CSettingsFile program;
  // A value of a settings file stands on one line, so each CR LF pair is stored as the marker <CR>
  // and turned back when a new object reads it.
  EXPECT_EQ(program.GetString("GCode4Assi", "Header"), "G40<CR>G49");
  EXPECT_EQ(CDialGCode4Assi().Header, "G40\r\nG49");
}

TEST(GCodeLineWriter, FooterEndsTheProgramUntilTheUserTypesAnother) {
  WingTestEnv env;
  EXPECT_EQ(CDialGCode4Assi().Footer, "M2") << "nothing stored yet";
  // Each pass stores its text over the one before, and a newly made object reads it back, which
  // shows that M2 stands in only while nothing is stored.
  for (const char* typed : {"M30\r\nG0 X0", ""}) {
    CDialGCode4Assi f;
    f.Footer = typed;
    f.SaveToProgramSettings();
    EXPECT_EQ(CDialGCode4Assi().Footer, typed) << "an empty footer is the user's too";
  }
}

// Relative increments come from the positions as written, so their sum is
// always the last absolute position written: no rounding piles up.
TEST(GCodeLineWriter, RelativeIncrementsAddUpToTheWrittenPositions) {
  WingTestEnv env;
  for (const int unit : {0, 1}) {
    ScopedProgramUnits units(CUnitsOfMeasure::WithCode(unit));
    CDialGCode4Assi f;
    f.CoordRelative = 1;
    std::string out;
    // The header is written for its effect on the writer and its text is thrown away. The first
    // increment then counts from zero, as the sums below do.
    f.WriteHeader(out);
    out.clear();
    double x = 0.0;
    std::array<double, 4> sums{};
    const std::regex word("([XYAZ])(-?[0-9.]+)");
    for (int i = 1; i <= 3000; ++i) {
      // The step and the offset just under half a ten-thousandth make nearly every position need
      // rounding. Rounding each increment by itself could be off by 0.00005 a move, up to 0.15
      // after 3000 moves.
      x = i * 0.123456789 + 0.00004999;
      std::string line;
      f.WriteMove(line, x, -x, 2 * x, x / 3, -1);
      int a = 0;
      // The words come in the order X, Y, A, Z, so the running index matches the order of the
      // expected values.
      for (std::sregex_iterator m(line.begin(), line.end(), word), e; m != e; ++m) sums[a++] += std::stod((*m)[2]);
    }
    const int d = f.Decimals();
    const double step = std::pow(10.0, -d);
    // WriteMove takes values already in the file's unit, so the same numbers are expected for
    // millimetres and inches and only the number of decimals differs.
    const double expected[4] = {x, -x, 2 * x, x / 3};
    // The sum must equal the last position as written, which lies within half a written step of
    // the true one. The extra 1e-9 covers the adding of 3000 decimal numbers.
    for (int a = 0; a < 4; ++a) EXPECT_LE(std::fabs(sums[a] - expected[a]), step / 2 + 1e-9) << "axis " << a << " unit " << unit;
  }
}

// ---- path parts -----------------------------------------------------------------------

class PathPart : public foam_test::TwoBlockJob {
 protected:
  // The text starts empty at each call but the run state is the caller's, so the last feed and the
  // G93 mode go over from one part to the next when the same state is passed.
  std::vector<std::string> Write(const std::array<CPointArray, 2>& carriage, const std::array<CPointArray, 2>& face,
                                 double s1, double s2, double sf, GCodeRunState& state) {
    std::string out;
    EXPECT_TRUE(WriteGCodePathPart(FoamJobOf(*project), format, out, carriage, face, s1, s2, sf, state));
    return Lines(out);
  }
  CDialGCode4Assi format;
  // The reference is bound while the fixture is constructed, before SetUp runs. The base class
  // must have its project by then, and a test that put another project in its place would leave
  // this reference dangling.
  CGCodeStrategy& strategy = project->FoamJob.GCodeStrategy;
};

TEST_F(PathPart, InverseTimeStartsWithANormalFeedAndDropsTinyMoves) {
  // Stops and speed scaling are switched off so that the lines hold nothing but moves and the feed
  // mode.
  strategy.AddStopCommandOnHomeXExit = strategy.AddStopCommandOnMaxXExit = 0;
  strategy.APPLY_SPEED_EXTRAPOLATION = 0;
  std::array<CPointArray, 2> c;
  for (auto& list : c) {
    list.Add(Pt(0, 0));
    list.Add(Pt(10, 0));
    list.Add(Pt(10.0005, 0));
    list.Add(Pt(10, 20));
  }
  GCodeRunState state;
  // The first point has no length to take a time from, so it gets a feed per minute: 2 mm/s gives
  // F120. Then 10 mm at 2 mm/s take 5 s, or F12, and 20 mm take 10 s, or F6. The point at 10.0005
  // is 0.0005 mm from the last one and vanishes.
  EXPECT_EQ(Write(c, c, 2, 4, 8, state),
            (std::vector<std::string>{"G1X0.0000Y0.0000A0.0000Z0.0000F120.0000", "G93",
                                      "G1X10.0000Y0.0000A10.0000Z0.0000F12.0000",
                                      "G1X10.0000Y20.0000A10.0000Z20.0000F6.0000"}));
  // The flag stays set in the state after the call, so the caller can tell that the inverse-time
  // mode is on.
  EXPECT_TRUE(state.g93Written);
}

TEST_F(PathPart, FeedModesScaleTheSpeedsAndTheLimitCapsThem) {
  strategy.AddStopCommandOnHomeXExit = strategy.AddStopCommandOnMaxXExit = 0;
  strategy.TipoCalcoloF = 2;  // the longer path
  strategy.APPLY_SPEED_EXTRAPOLATION = 1;
  std::array<CPointArray, 2> c, f;
  for (int s = 0; s < 2; ++s) {
    // The left carriage travels 100 mm and the right one 80 mm for 50 mm of foam. The longer path
    // therefore runs at twice the speed in the foam.
    const double w = s == 0 ? 100.0 : 80.0;
    for (int i = 0; i < 3; ++i) {
      c[s].Add(Pt(w * i / 2.0, 0, i, kSurface));
      f[s].Add(Pt(50.0 * i / 2.0, 0, i, kSurface));
    }
  }
  GCodeRunState state;
  const auto lines = Write(c, f, 2, 4, 8, state);
  ASSERT_EQ(lines.size(), 3u);
  // The three points use the classes 0, 1 and 2, so the speeds 2, 4 and 8 mm/s double to 4, 8 and
  // 16, written per minute.
  const double expected[3] = {4 * 60, 8 * 60, 16 * 60};
  for (int i = 0; i < 3; ++i) EXPECT_NE(lines[i].find(platform::text::StrFormat("F%.4f", expected[i])), std::string::npos) << lines[i];

  strategy.TipoCalcoloF = 0;
  strategy.APPLY_SPEED_EXTRAPOLATION = 0;  // widths of the carriages: no scaling for the left one
  strategy.APPLY_SPEED_LIMIT = 1;
  strategy.SpeedLimitMM_Sec = 5.0;
  GCodeRunState again;
  const auto capped = Write(c, f, 2, 4, 8, again);
  // Without scaling the speeds stay 2, 4 and 8 mm/s; the limit of 5 touches the last one alone and
  // F480 becomes F300.
  const double speeds[3] = {2, 4, 5};
  for (int i = 0; i < 3; ++i) EXPECT_NE(capped[i].find(platform::text::StrFormat("F%.4f", speeds[i] * 60)), std::string::npos) << capped[i];
}

TEST_F(PathPart, FeedRepeatsOnlyOnARealChangeAndInchFeedsAreConverted) {
  strategy.TipoCalcoloF = 3;
  strategy.AddStopCommandOnHomeXExit = strategy.AddStopCommandOnMaxXExit = 0;
  std::array<CPointArray, 2> c;
  // The three points share speed class 0, so the feed is wanted on the first move and must be left
  // out of the second.
  for (auto& list : c)
    for (int i = 0; i < 3; ++i) list.Add(Pt(i, 0, 0));
  GCodeRunState state;
  auto lines = Write(c, c, 2, 2 + 5e-8, 3, state);
  EXPECT_NE(lines[0].find("F120.0000"), std::string::npos);
  EXPECT_EQ(lines[1].find('F'), std::string::npos);
  // The state holds the feed in mm/s, before it is rounded for the file. A difference of 2e-7
  // counts as a change even though the printed word is F120.0000 again.
  state.lastFeed = 2.0 + 2e-7;
  lines = Write(c, c, 2, 2, 3, state);
  EXPECT_NE(lines[0].find("F120.0000"), std::string::npos) << "a change of 2e-7 mm/s writes the feed again";
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  GCodeRunState fresh;
  lines = Write(c, c, 2, 2, 3, fresh);
  // 120 mm per minute divided by 25.4 is 4.724409, and inch files carry six decimals where
  // millimetre files carry four.
  EXPECT_EQ(lines[0], "G1X0.000000Y0.000000A0.000000Z0.000000F4.724409");
}

TEST_F(PathPart, StopsAndDwellsWhereTheWireLeavesTheFoamAndTurns) {
  strategy.TipoCalcoloF = 0;
  strategy.AddDwellCommandOnCorners = 1;
  std::array<CPointArray, 2> c;
  for (auto& list : c) {
    list.Add(Pt(0, 0, 0, kHomeEnd));    // no written point before: no stop
    list.Add(Pt(10, 0, 0, 0));          // a right angle: dwell
    list.Add(Pt(10, 10, 0, kFarEnd));   // stop, and so no dwell
    list.Add(Pt(10, 20, 2, kFarEnd));   // the previous point stopped: none
    list.Add(Pt(5, 20, 2, 0));          // fast: never a dwell
    list.Add(Pt(0, 20, 2, kHomeEnd));   // home after a point away from it: stop
    list.Add(Pt(0, 30, 2, kHomeEnd));   // home after home: none
  }
  GCodeRunState state;
  const auto lines = Write(c, c, 2, 4, 8, state);
  std::vector<std::string> commands;
  // With the separators off, a move line starts with "G1X", so whatever is left over is a dwell or
  // a stop, in the order of the file.
  for (const auto& l : lines)
    if (l.rfind("G1X", 0) != 0) commands.push_back(l);
  EXPECT_EQ(commands, (std::vector<std::string>{"G4 P2000", "M0", "M0"}));
  EXPECT_EQ(lines[2], "G4 P2000") << "the dwell follows the corner's move";
}

// ---- files of the two-block job ------------------------------------------------------

class JobFiles : public foam_test::TwoBlockJob {
 protected:
  std::string Path(const std::string& name) { return env.dir.File(name); }
};

TEST_F(JobFiles, GCodeInTheUsersFormsAndThePresetsMatchTheGoldenFiles) {
  struct Case {
    const char* name;
    int unit;
    // Each case changes the writer's format and the shared project through this function, after
    // both have been brought back to their defaults.
    std::function<void(CDialGCode4Assi&, CProgetto&)> set;
  };
  const Case cases[] = {
      {"user_comments_numbered.nc", 0,
       [](CDialGCode4Assi& f, CProgetto& p) {
         f.AddCommenti = 1;
         f.AbilitaNumBlocchi = 1;
         f.Header = "G40\r\nG49";
         f.Footer = "M2";
         p.FoamJob.GCodeStrategy.TipoCalcoloF = 2;
         p.FoamJob.GCodeStrategy.AddDwellCommandOnCorners = 1;
       }},
      {"user_relative_g93.nc", 0,
       [](CDialGCode4Assi& f, CProgetto& p) {
         f.CoordRelative = 1;
         f.AddSpazioDopoG = 1;
         p.FoamJob.AdvancedPathSettings.APPLY_HOME_IN = 1;
         p.FoamJob.AdvancedPathSettings.XHomeIn0 = 5;
         p.FoamJob.AdvancedPathSettings.XHomeIn1 = 5;
       }},
      {"user_inch.nc", 1,
       [](CDialGCode4Assi& f, CProgetto& p) {
         f.AddCommenti = 1;
         f.AddSpazio = 1;
         f.NomeAsseHR = "U";
         f.NomeAsseVR = "V";
         p.FoamJob.GCodeStrategy.TipoCalcoloF = 4;
         auto& a = p.FoamJob.AdvancedPathSettings;
         a.APPLY_HOME_IN = a.APPLY_HOME_OUT = 1;
         a.XHomeOut0 = a.XHomeOut1 = 25.4;
         a.kx1 = -1.0;
         a.ox1 = 20.0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedProgramUnits units(CUnitsOfMeasure::WithCode(c.unit));
    // The cases share one project. Without the two resets, the feed mode or the home positions of
    // one case would show up in the golden file of the next.
    project->FoamJob.GCodeStrategy.ResetDefaults();
    project->FoamJob.AdvancedPathSettings.ResetDefaults();
    CDialGCode4Assi f;
    c.set(f, *project);
    ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, 0, Path(c.name), f));
    ExpectGolden(Path(c.name), c.name);
  }
  project->FoamJob.GCodeStrategy.ResetDefaults();
  // The feed mode and the stop text are changed from their defaults, so a preset that put back
  // defaults in place of the caller's strategy would fail the comparison below.
  project->FoamJob.GCodeStrategy.TipoCalcoloF = 1;
  project->FoamJob.GCodeStrategy.StopCommandOnMaxXExit_Text = "M1";
  const CGCodeStrategy before = project->FoamJob.GCodeStrategy;
  ASSERT_TRUE(WriteControllerGCode(FoamJobOf(*project), 0, Path("controller.nc")));
  ASSERT_TRUE(WriteCncUsbControllerGCode(FoamJobOf(*project), 0, Path("cnc_usb.nc")));
  EXPECT_EQ(project->FoamJob.GCodeStrategy, before) << "the presets give the strategy back";
  ExpectGolden(Path("controller.nc"), "controller.nc");
  ExpectGolden(Path("cnc_usb.nc"), "cnc_usb.nc");
  const std::string controller = ReadBytes(Path("controller.nc"));
  // The controller's form puts comments in parentheses where the plain form uses a semicolon. It
  // switches to inverse-time feed with G93, and G94 returns to feed per minute.
  EXPECT_NE(controller.find("(Start Cutting Blocks)\r\n"), std::string::npos);
  EXPECT_NE(controller.find("\r\nG93\r\n"), std::string::npos);
  EXPECT_NE(controller.find("\r\nG94\r\n"), std::string::npos);
  EXPECT_NE(controller.find("\r\nM30\r\n"), std::string::npos);
}

// A machine file is the same bytes whatever language the program speaks.
TEST_F(JobFiles, MachineFilesAreTheSameBytesInEveryLanguage) {
  // Writes the plain and the controller's form under names made from the tag, so the files of each
  // language can be compared with the English pair. The second file is not tried when the first
  // one fails.
  auto writeBoth = [&](const std::string& tag) {
    CDialGCode4Assi f;
    return WriteGCodeFile(FoamJobOf(*project), 0, 0, Path(tag + ".nc"), f) &&
           WriteControllerGCode(FoamJobOf(*project), 0, Path(tag + "_controller.nc"));
  };
  // The reference pair is written before any catalogue is loaded.
  ASSERT_TRUE(writeBoth("english"));
  for (const char* language : {"it", "de", "fr", "es", "pt"}) {
    std::string catalogue = VELKOR_LANGUAGES_DIR;
    catalogue += "/VelkorFoam_";
    catalogue += language;
    catalogue += ".tsv";
    ASSERT_TRUE(platform::LoadCatalogue(catalogue)) << "missing catalogue " << catalogue;
    const bool written = writeBoth(language);
    // The catalogue is cleared before the result is checked: a failed ASSERT leaves the test at
    // once, and the language would otherwise stay loaded for the tests that follow.
    platform::ClearCatalogue();
    ASSERT_TRUE(written) << language;
    EXPECT_EQ(ReadBytes(Path(std::string(language) + ".nc")), ReadBytes(Path("english.nc"))) << language;
    EXPECT_EQ(ReadBytes(Path(std::string(language) + "_controller.nc")), ReadBytes(Path("english_controller.nc")))
        << language;
  }
}

TEST_F(JobFiles, CommentsOffLeaveNoParametersNorSectionNames) {
  CDialGCode4Assi f;
  f.AddCommenti = 0;
  ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, 0, Path("plain.nc"), f));
  const std::string text = ReadBytes(Path("plain.nc"));
  EXPECT_EQ(text.find("param"), std::string::npos);
  EXPECT_EQ(text.find("Cutting Blocks"), std::string::npos);
  EXPECT_EQ(text.find("Block 1"), std::string::npos) << "no label comments";
  // rfind with position 0 succeeds only at the start of the text, so the file must open with the
  // three G lines and the wire command M3, with nothing in front.
  EXPECT_EQ(text.rfind("G21\r\nG17\r\nG90\r\nM3\r\n", 0), 0u);
}

TEST_F(JobFiles, PreviewFileHoldsOnePathWithoutWireCommands) {
  GCodePreview preview;
  preview.sizesMM = {120.0, 40.0, 550.0};
  // The right carriage runs 2 mm higher than the left, so the first move has Y0 but V2 and an
  // exchange of the two sides would show.
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 4; ++i) preview.carriage[s].Add(Pt(10.0 * i, 2.0 * s + i, 0, kSurface));
  ASSERT_TRUE(WritePreviewGCode(FoamJobOf(*project), preview, Path("preview.nc")));
  const auto lines = Lines(ReadBytes(Path("preview.nc")));
  // The checks below read up to index 13. An ASSERT ends the test here if the file is shorter.
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[0], "(param, AxisNames=XYUV)");
  EXPECT_EQ(lines[1], "(param, towerDistance=550.0)");
  EXPECT_EQ(lines[4], "(param, materialSize=120.0;40.0;550.0)");
  EXPECT_EQ(lines[8], "(Begin Header section)");
  EXPECT_EQ(lines.back(), "(End Footer section)");
  for (const auto& l : lines) {
    EXPECT_NE(l, "M3");
    EXPECT_NE(l, "G94");
    EXPECT_EQ(l.find("Cutting Blocks"), std::string::npos);
  }
  // The job's first speed is 2 mm/s, or 120 a minute. The preview brings a path and sizes but no
  // speed of its own.
  EXPECT_EQ(lines[13], "G01 X0.0000 Y0.0000 U0.0000 V2.0000 F120.0000") << "the first block's first speed";
}

// A block whose two lists differ fails the whole file, naming the block, and
// no file is left that looks complete.
TEST_F(JobFiles, AnUnequalPathFailsTheFileAndNamesTheBlock) {
  CDialGCode4Assi f;
  // The target already exists, which shows that a failed write leaves the earlier file as it was.
  env.dir.Write("old.nc", "old");
  // Block 0 is cut second, so the fault turns up after block 1 has passed. The old file survives
  // only if nothing is put in its place before the whole job has been formatted.
  project->BlocchiToCut.GetAt(0)->MachinePath[1].RemoveAt(3);
  EXPECT_FALSE(WriteGCodeFile(FoamJobOf(*project), 0, 0, Path("old.nc"), f));
  EXPECT_EQ(ReadBytes(Path("old.nc")), "old");
  EXPECT_TRUE(env.ui.Saw(project->BlocchiToCut.GetAt(0)->GetDisplayName(0))) << ::testing::PrintToString(env.ui.Texts());
  EXPECT_FALSE(WriteControllerGCode(FoamJobOf(*project), 0, Path("new.nc")));
  EXPECT_FALSE(std::filesystem::exists(Path("new.nc")));
}

TEST_F(JobFiles, GmfcPointHpglAndDxfFilesMatchTheGoldenFiles) {
  CPointArray left, right;
  // The third argument picks the carriage and the last one asks for program units. These two paths
  // stay in millimetres, as the GMFC and HPGL files need them.
  ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), left, 0, 0, false));
  ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), right, 1, 0, false));
  ASSERT_EQ(left.GetSize(), 22);
  CDialGmfcCut gmfc;
  gmfc.FoamName = "EPS 20";
  gmfc.TableName = "Bench";
  gmfc.Heat = 65;
  double total = 0;
  ASSERT_TRUE(gmfc.WriteCutFile(Path("job.cut"), left, right, &total));
  ExpectGolden(Path("job.cut"), "job.cut");
  // The file must begin with foam, table and heat, each on its own line, and the first point
  // follows at time zero.
  EXPECT_EQ(ReadBytes(Path("job.cut")).find("F:EPS 20\r\nN:Bench\r\nHw:65\r\nT:0.000000 "), 0u);

  // The unit changes from here on. The point and DXF files get a path collected again in inches,
  // while the HPGL file still gets the millimetre path collected before the change.
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CPointArray withUnits;
  ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), withUnits, 0, 0, true));
  env.dir.Write("job_left.dat", FormatPointFile("job_left", withUnits));
  ExpectGolden(Path("job_left.dat"), "job_left.dat");
  env.dir.Write("job_left.hgl", FormatHpglFile(left));
  ExpectGolden(Path("job_left.hgl"), "job_left.hgl");
  for (int mode = 0; mode < 4; ++mode) {
    const std::string name = "job_left_mode" + std::to_string(mode) + ".dxf";
    ASSERT_TRUE(WritePathDxf(Path(name), withUnits, static_cast<DxfPathMode>(mode)));
    ExpectGolden(Path(name), name);
  }
}

TEST_F(JobFiles, HomePositionsOpenAndCloseEveryCollectedPath) {
  auto& a = project->FoamJob.AdvancedPathSettings;
  // With both switches on, the home points become the first and the last point of the path.
  a.APPLY_HOME_IN = a.APPLY_HOME_OUT = 1;
  a.XHomeIn0 = 1;
  a.YHomeIn0 = 2;
  a.XHomeOut0 = 3;
  a.YHomeOut0 = 4;
  a.ox0 = 100;
  CPointArray left;
  ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), left, 0, 0, false));
  // Home positions pass through the axis offset like other points: 1 + 100 = 101 on entry and 3 +
  // 100 = 103 on exit, while Y has no offset and stays 2.
  EXPECT_EQ(left[0].x, 101.0);
  EXPECT_EQ(left[0].y, 2.0);
  EXPECT_EQ(left[0].tag, 0);
  EXPECT_EQ(left.GetLast()->x, 103.0);
  // Order: block 1 then block 0.
  EXPECT_EQ(left[1].y, project->BlocchiToCut.GetAt(1)->MachinePath[0][0].y);
  // Without blocks and without the home exit, the home entry is the single point left.
  project->FoamJob.IndiciBlocchiToCut.clear();
  a.APPLY_HOME_OUT = 0;
  EXPECT_FALSE(CollectJobPath(FoamJobOf(*project), left, 0, 0, false)) << "one point makes no path";
}

TEST(GmfcScript, LineTimesFollowTheLongerCarriageAndTheSpeedClass) {
  WingTestEnv env;
  CDialGmfcCut g;
  g.CutSpeed1 = 2;
  CPointArray l, r;
  l.Add(Pt(0, 0));
  r.Add(Pt(0, 0));
  // In this step the left carriage moves 10 mm and the right one 12 mm. The longer way counts, so
  // at 2 mm/s the line takes 6 s.
  l.Add(Pt(10, 0));
  r.Add(Pt(0, 12));
  l.Add(Pt(10, 0, 2));
  r.Add(Pt(0, 12, 2));
  double total = 0;
  ASSERT_TRUE(g.WriteCutFile(env.dir.File("t.cut"), l, r, &total));
  const auto lines = Lines(ReadBytes(env.dir.File("t.cut")));
  // Three header lines and one line for each of the three points.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3].rfind("T:0.000000 ", 0), 0u);
  EXPECT_EQ(lines[4], "T:6.000000 XG:10.000000 YG:0.000000 XD:0.000000 YD:12.000000 ");
  EXPECT_EQ(lines[5].rfind("T:0.010000 ", 0), 0u) << "no move still takes the shortest time";
  // The total adds the three line times 0, 6 and 0.01, so the shortest time of the standing point
  // counts too.
  EXPECT_NEAR(total, 6.01, 1e-12);
  // 125.7 s are 2 minutes and 5.7 seconds; the fraction is cut off, not rounded.
  EXPECT_EQ(CDialGmfcCut::FormatTotalTime(125.7), "Total cutting time = 2' : 5\"");
  // Heat is held to at most 100. A cutting speed of 0 is raised to 0.01, because a line's time is
  // its length divided by the speed.
  g.Heat = 150;
  g.CutSpeed2 = 0;
  g.ClampValues();
  EXPECT_EQ(g.Heat, 100);
  EXPECT_EQ(g.CutSpeed2, 0.01);
  // One list is now shorter than the other. The writer must refuse the pair and leave no file
  // behind.
  r.RemoveAt(0);
  EXPECT_FALSE(g.WriteCutFile(env.dir.File("u.cut"), l, r));
  EXPECT_FALSE(std::filesystem::exists(env.dir.File("u.cut")));
}

TEST(PointFiles, HpglRoundsHalfAwayFromZeroAndBreaksEveryTenPoints) {
  CPointArray p;
  // A plotter unit is 1/40 mm: 12.3456 mm give 493.8, rounded to 494, and -0.5 mm give -20.
  p.Add(Pt(12.3456, -0.5, 0));
  // The sixth point has speed class 1 and the others class 0, so the pen has to change for that
  // one point and change back after it.
  for (int i = 1; i < 11; ++i) p.Add(Pt(i, -i * 0.0125, i == 5 ? 1 : 0));
  const std::string text = FormatHpglFile(p);
  // The first point is approached with the pen up and gets a line of its own, since the break
  // falls after points 1, 11 and so on.
  EXPECT_EQ(text.rfind("IN;\r\nSP2;PU494,-20;\r\n", 0), 0u) << text;
  // -0.0125 mm is half a plotter unit below zero: it rounds to -1, as +0.0125 would to 1.
  EXPECT_NE(text.find("PD40,-1;"), std::string::npos);
  // At x = 5 the height is -0.0625 mm or -2.5 units, rounded away from zero to -3; at x = 6 it is
  // exactly -3. SP3 and SP2 appear only where the speed class changes.
  EXPECT_NE(text.find("SP3;PD200,-3;SP2;PD240,-3;"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "a break after the eleventh point";
  // The three lines are the start command, the pen-up move, and the ten pen-down points.
  EXPECT_EQ(Lines(text).size(), 3u);
}

TEST(PointFiles, PointFileTitleAndInchValues) {
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  CAdvancedPathSettings a;
  a.ResetDefaults();
  CPointArray p;
  // The values are converted before they enter the list, 25.4 mm to 1 and -50.8 mm to -2. The
  // point file writes them as they are, with seven decimals.
  p.Add(Pt(a.Horizontal(0, 25.4), a.Vertical(0, -50.8)));
  EXPECT_EQ(FormatPointFile("wing_left", p), "wing_left\r\n\r\n1.0000000\t-2.0000000\r\n");
}

// ---- limits -----------------------------------------------------------------------------

TEST_F(JobFiles, LimitTestReportsEachCarriageAndAxis) {
  auto& e = project->FoamJob.MainJobExtent;
  e[0].Set(0.0, 0.0, 600.0, 400.0);  // exactly the runs: passes
  // A left edge of -1e-8 passes as rounding, while -2e-7 is reported further down, so the
  // tolerance lies between the two.
  e[1].Set(-1e-8, 0.0, 10.0, 10.0);
  // The list starts with an old entry, which the limit test has to remove before it reports.
  std::vector<std::string> problems{"old"};
  EXPECT_TRUE(TestMainJobLimits(*project, problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(FormatLimitTestReport(problems), "Test OK!");
  // From -10 to 600 is 610 mm against a run of 600. The negative edge is left out of the report
  // because the length has already failed on that axis.
  e[0].Set(-10.0, 0.0, 600.0, 10.0);            // too long: no other X check
  e[1].Set(0.0, -2e-7, 10.0, 390.0);            // negative in Y
  EXPECT_FALSE(TestMainJobLimits(*project, problems));
  EXPECT_EQ(FormatLimitTestReport(problems),
            "Test NOT OK:\n\n- Left Carriage: the X path length is too long\n"
            "- Right Carriage: the Y path has negative values\n");
  // The right path is now 701 by 500 mm. Both axes are too long, and its negative X edge is again
  // not reported in addition.
  e[1].Set(-1.0, 0.0, 700.0, 500.0);
  e[0].Set(0, 0, 1, 1);
  TestMainJobLimits(*project, problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"Right Carriage: the X path length is too long",
                                                "Right Carriage: the Y path length is too long"}));
  e[1].Set(-1.0, 0.0, 300.0, 1.0);
  // The sides job has an X run of its own. The path of 301 mm would fit the main run of 600 mm but
  // not these 250 mm.
  project->FoamValues.SideShaping_MaxXCarrelloMM = 250.0;
  project->FoamJob.SidesJobExtent = e;
  TestSidesJobLimits(*project, problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"Right Carriage: the X path length is too long"})) << "the sides job's own runs";
}

TEST_F(JobFiles, SimulatingHandsAFreshExchangeFileToTheInstalledSimulator) {
  const std::string scratch = env.dir.File("scratch");
  std::filesystem::create_directories(scratch);
  const std::string documents = CCadDrawing::GetDocumentsFolder(), temp = CCadDrawing::GetTempFolder();
  // Only the temporary folder is redirected; both folders are kept so that the last line can put
  // them back for other tests.
  CCadDrawing::SetFolders(documents, scratch);
  // Every plain name is taken: the file must be numbered on, never overwritten.
  for (char c = 'a'; c <= 'v'; ++c) env.dir.Write("scratch/Exch" + std::string(1, c) + ".bin", "taken");
  std::vector<std::string> handed;
  int answer = 1;
  // Setting a starter returns the earlier one, which is put back at the end. The function captures
  // answer by reference, so a later change of it decides what the next start reports.
  const CuttingSimulatorStarter before = SetCuttingSimulatorStarter([&](const std::string& path) {
    handed.push_back(path);
    return answer;
  });
  EXPECT_TRUE(SimulateJob(FoamJobOf(*project), 0));
  GCodePreview preview;
  preview.sizesMM = {40.0, 30.0, 500.0};
  preview.carriage = project->BlocchiToCut.GetAt(0)->MachinePath;
  answer = 0;
  // The file is written and handed over before the starter answers, so the failed start still
  // leaves a second entry in the list.
  EXPECT_FALSE(SimulatePreview(FoamJobOf(*project), preview)) << "a simulator that did not start";
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_NE(handed[0], handed[1]) << "the second run numbers on past the first";
  ASSERT_TRUE(WriteControllerGCode(FoamJobOf(*project), 0, Path("controller_again.nc")));
  EXPECT_EQ(ReadBytes(handed[0]), ReadBytes(Path("controller_again.nc"))) << "the controller's form of the job";
  for (const std::string& path : handed) {
    // The name keeps one of the taken letters and gains an underscore and a number.
    EXPECT_TRUE(std::regex_match(platform::paths::FileName(path), std::regex("Exch[a-v]_[0-9]+\\.bin"))) << path;
    // Both sides go through Parent, so the folders are compared in the same form whatever
    // separators the platform uses.
    EXPECT_EQ(platform::paths::Parent(path), platform::paths::Parent(scratch + "/x"));
  }
  for (char c = 'a'; c <= 'v'; ++c) EXPECT_EQ(env.dir.Read(std::string("scratch/Exch") + c + ".bin"), "taken");

  SetCuttingSimulatorStarter(nullptr);
  EXPECT_FALSE(SimulateJob(FoamJobOf(*project), 0)) << "no simulator installed";
  // The blocks are removed and a working starter is installed again, so the failure can only come
  // from the empty job.
  project->BlocchiToCut.RemoveAll();
  SetCuttingSimulatorStarter([&](const std::string& path) {
    handed.push_back(path);
    return 1;
  });
  EXPECT_FALSE(SimulateJob(FoamJobOf(*project), 0)) << "no block, no file";
  EXPECT_EQ(handed.size(), 2u) << "nothing handed over";
  // The starter and the folders belong to the whole program, not to the fixture, and have to be
  // put back by hand.
  SetCuttingSimulatorStarter(before);
  CCadDrawing::SetFolders(documents, temp);
}

// The limit test checks the carriages' runs, nothing else: the wizard keeps
// the gaps and the foam adding up to the machine's carriage distance.
TEST_F(JobFiles, TheLimitTestChecksTheRunsOnly) {
  // The job stands on planes 40 and 60 mm beyond the 500 mm foam.
  auto& e = project->FoamJob.MainJobExtent;
  e[0].Set(0.0, 0.0, 100.0, 100.0);
  e[1] = e[0];
  // The planes are 40 + 500 + 60 = 600 mm apart, so 650 contradicts them on purpose; the limit
  // test must not look at this value.
  project->FoamValues.DistanzaCarrelliMM = 650.0;
  std::vector<std::string> problems;
  EXPECT_TRUE(TestMainJobLimits(*project, problems));
  EXPECT_EQ(FormatLimitTestReport(problems), "Test OK!");
  CDialGCode4Assi f;
  // The number of messages is taken just before writing, so that messages shown earlier do not
  // count.
  const size_t shown = env.ui.messages.size();
  ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, 0, Path("moved.nc"), f));
  EXPECT_EQ(env.ui.messages.size(), shown) << "a job within the runs is written without a word";
}

TEST_F(JobFiles, WritingAJobBeyondTheMachineWarnsAgain) {
  // 700 mm are more than the run of 600 mm. Unlike paths of unequal length, this gives a warning
  // and the file is written all the same.
  project->FoamJob.MainJobExtent[0].Set(0.0, 0.0, 700.0, 10.0);
  CDialGCode4Assi f;
  ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, 0, Path("big.nc"), f));
  EXPECT_TRUE(env.ui.Saw("Left Carriage: the X path length is too long"));
  // The count includes the warning just shown. The same job, now within the runs, must add nothing
  // to it.
  const size_t shown = env.ui.messages.size();
  project->FoamJob.MainJobExtent[0].Set(0.0, 0.0, 10.0, 10.0);
  ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, 0, Path("small.nc"), f));
  EXPECT_EQ(env.ui.messages.size(), shown) << "a job within the runs is written without a word";
}

}  // namespace
