/*
 * Drives the post processor from a small definition text to the finished output file and compares
 * the text written. A test loads a definition, opens the output, issues moves or blocks, closes,
 * and reads the file back; the content counts only after a successful close. Messages are
 * collected by a recorder that has to be alive while the post processor works, which lets tests
 * check both their wording and how often they appear. Every test has its own temporary folder, so
 * nothing carries over between them.
 */
#include "cam/post_processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// A loaded definition and the text a few operations wrote through it.
struct Post {
  // Member order matters: members are destroyed in reverse, so the post processor goes first,
  // while the recorder and the folder holding its output still exist.
  TempDir dir;
  RecordingUserInteraction ui;
  CPostProcessor post;
  std::string out;
  explicit Post(bool inch = false) : post(inch) {}

  int Load(const std::string& definition) { return post.Load(dir.Write("def.con", definition)); }
  // Returns void because ASSERT_EQ needs that. A failure here ends only this helper, not the
  // calling test.
  void Open() {
    out = dir.File("job.nc");
    ASSERT_EQ(post.OpenOutput(out), 1);
  }
  // EXPECT_EQ is used since ASSERT_EQ can't return from a function with a result. The file is read
  // after the close because an output that isn't closed never appears under its name.
  std::string Close() {
    EXPECT_EQ(post.CloseOutput(), 1);
    return dir.Read("job.nc");
  }
};

// Holds the three keys a load insists on, a fixed line end so that expected texts can use "\n",
// and "(feed)" to make feed changes visible. Tests append lines to it: a repeated move or feed
// change template replaces the earlier one, while START lines add up.
constexpr const char* kMinimal =
    "DESCRIPTION=Test\nFILE_EXTENSION=nc\nEND_OF_LINE=[10]\nFEED_RATE_MOVE=G01 X[X] Y[Y] F[F]\n"
    "FEED_RATE_CHANGE=(feed)\n";

TEST(PostProcessor, ParserSkipsCommentsMatchesKeysAnyCaseAndFillsMissingTemplates) {
  Post p;
  // The text mixes line ends, key case, quotes and spaces around "=". The unknown key on its last
  // line is ignored without a message.
  ASSERT_EQ(p.Load("   ; a comment\n\n  description =  \"My mill\"\r\nfile_extension=tap\n"
                   "UNITS=inch\nSTART=%\nSTART=\nSTART=G90\nFEED_RATE_MOVE=A\nFEED_RATE_MOVE=G01 [X]\n"
                   "DRILLCHANGE_X=dx\nEND=M30\nEND_OF_LINE=[13][10]\nRAPID_FEED_RATE=3000\nwhat=ever\n"),
            1);
  EXPECT_EQ(p.post.description, "My mill");
  EXPECT_EQ(p.post.fileExtension, "tap");
  EXPECT_EQ(p.post.units, 1);
  EXPECT_EQ(p.post.startBlock, (std::vector<std::string>{"%", "", "G90"}));
  EXPECT_EQ(p.post.feedRateMove, "G01 [X]");
  // Templates absent from the definition take over the feed move, in its last given form, "G01
  // [X]" and not "A".
  for (const std::string* t : {&p.post.firstFeedRateMove, &p.post.rapidRateMove, &p.post.firstRapidRateMove,
                               &p.post.plungeRateMove, &p.post.firstPlungeRateMove, &p.post.retractMove})
    EXPECT_EQ(*t, "G01 [X]");
  EXPECT_TRUE(p.post.drillChange.empty());
  EXPECT_EQ(p.post.drillChangeX, (std::vector<std::string>{"dx"}));
  EXPECT_EQ(p.post.endBlock, (std::vector<std::string>{"M30"}));
  EXPECT_EQ(p.post.endOfLine, "\r\n");
  EXPECT_EQ(p.post.variables.GetVariable("FR", false)->value, 3000);
  EXPECT_TRUE(p.ui.messages.empty());

  // A unit that isn't recognised falls back to 0 and doesn't fail the load.
  Post cm;
  ASSERT_EQ(cm.Load("DESCRIPTION=a\nFILE_EXTENSION=b\nUNITS=cm\nFEED_RATE_MOVE=c\n"), 1);
  EXPECT_EQ(cm.post.units, 0);
}

TEST(PostProcessor, AMissingRequiredKeyIsReportedWithTheFileAndFailsTheLoad) {
  struct Case {
    const char* text;
    const char* key;
  };
  // The second text lacks FEED_RATE_MOVE as well, yet a single message is expected: the load
  // reports the first missing key and stops.
  for (const Case& c : {Case{"DESCRIPTION=a\nFILE_EXTENSION=b\n", "FEED_RATE_MOVE"},
                        Case{"FILE_EXTENSION=b\n", "DESCRIPTION"}}) {
    Post p;
    EXPECT_EQ(p.Load(c.text), 0);
    ASSERT_EQ(p.ui.messages.size(), 1u) << c.key;
    EXPECT_EQ(p.ui.messages[0].text,
              std::string("Missing '") + c.key + "' command in file '" + p.dir.File("def.con") + "'");
    EXPECT_EQ(p.ui.messages[0].kind, platform::MessageKind::Error);
  }
  Post missing;
  EXPECT_EQ(missing.post.Load(missing.dir.File("none.con")), 0);
  ASSERT_EQ(missing.ui.messages.size(), 1u);
  EXPECT_NE(missing.ui.messages[0].text.find("none.con"), std::string::npos);
}

TEST(PostProcessor, TemplatesExpandVariablesFormatsAndCharacterCodes) {
  struct Case {
    const char* format;  // a FORMAT line, or empty
    const char* line;
    double x, y, f;
    const char* written;
  };
  // The parts of a field after its name include a label, a number format and a factor:
  // [F|||1.0|0.5] turns 1000 into 500. A format of 8.2 pads to eight characters, so -1.25 gets
  // three spaces in front. A bare [X] uses the FORMAT line if there is one, otherwise three
  // decimals. The last case makes sure that a tiny negative value isn't written as "-0.000".
  const Case cases[] = {
      {"FORMAT=[X||X|1.3]", "G01 [X] [Y]", 12.5, 3, 0, "G01 X12.500 3.000"},
      {"", "[X|||1,2]", 12.5, 0, 0, "12,50"},
      {"", "[F|||1.0|0.5]", 0, 0, 1000, "500"},
      {"", "[91]N[93] [65][66]", 0, 0, 0, "[N] AB"},
      {"", "[X|@|X=|8.2]", -1.25, 0, 0, "X=   -1.25"},
      {"", "%s%n[X||%s%n|1.1]", 2, 0, 0, "%s%n%s%n2.0"},  // file text is never a pattern
      {"FORMAT=[Y||Y|1.3xx]", "[Y]", 0, 1.5, 0, "Y1.500000"},
      {"", "[]x[|a]", 0, 0, 0, "[]x[|a]"},
      {"", "[X]", -0.0001, 0, 0, "0.000"},
  };
  for (const Case& c : cases) {
    Post p;
    ASSERT_EQ(p.Load(std::string(kMinimal) + c.format + "\nSTART=" + c.line + "\n"), 1) << c.line;
    p.post.variables.SetNumber("X", c.x, true);
    p.post.variables.SetNumber("Y", c.y, true);
    p.post.variables.SetNumber("F", c.f, false);
    p.Open();
    p.post.WriteBlock(p.post.startBlock);
    EXPECT_EQ(p.Close(), std::string(c.written) + "\n") << c.line;
    EXPECT_TRUE(p.ui.messages.empty()) << c.line;
  }
}

TEST(PostProcessor, UnknownVariablesAndTooManyItemsAreReportedOncePerTemplate) {
  Post p;
  std::string many;
  for (int i = 0; i < 101; ++i) many += "[N]";
  // [065] and [0] aren't taken as character codes but as names of unknown variables, and they stay
  // in the output as written.
  ASSERT_EQ(p.Load(std::string(kMinimal) + "START=a [065] [0] [Q]\nSTART=" + many + "\n"), 1);
  p.Open();
  // Writing the block three times shows that a message isn't repeated: three unknown names and one
  // overlong line make four in all.
  for (int i = 0; i < 3; ++i) p.post.WriteBlock(p.post.startBlock);
  const std::string text = p.Close();
  EXPECT_EQ(text.substr(0, text.find('\n')), "a [065] [0] [Q]");
  // Each unknown name of the first template once, and the long line once.
  const std::vector<std::string> seen = p.ui.Texts();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "Unknown variable '065' in line 'a [065] [0] [Q]'.\nVariable not processed.");
  EXPECT_NE(seen[1].find("'0'"), std::string::npos);
  EXPECT_NE(seen[2].find("'Q'"), std::string::npos);
  EXPECT_EQ(p.ui.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_NE(seen[3].find("Too many Variables or ASCII codes in line '[N][N]"), std::string::npos);

  // Dropping one "[N]" leaves exactly 100 items, the most a line may hold without a message.
  Post hundred;
  ASSERT_EQ(hundred.Load(std::string(kMinimal) + "START=" + many.substr(3) + "\n"), 1);
  hundred.Open();
  hundred.post.WriteBlock(hundred.post.startBlock);
  hundred.Close();
  EXPECT_TRUE(hundred.ui.messages.empty());
}

TEST(PostProcessor, FirstFeedMoveWritesTheFeedChangeThenTheMoveInTheDefinitionsUnits) {
  // The tool's feed of 20 is written per minute: 20 * 60 = 1200, and in inches 1200 / 25.4 = 47.2,
  // shown as 47. Lengths convert the same way, 10 / 25.4 = 0.394.
  for (auto [units, expected] : {std::pair{"MM", "(feed)\nG01 X10.000 Y5.000 F1200\n"},
                                 std::pair{"INCH", "(feed)\nG01 X0.394 Y0.197 F47\n"}}) {
    Post p;
    ASSERT_EQ(p.Load(std::string(kMinimal) + "UNITS=" + units + "\n"), 1);
    CCamTool tool;
    tool.feedRate = 20;
    p.Open();
    p.post.BeginProgram(tool);
    p.post.FeedMoveXY(10, 5, true);
    EXPECT_EQ(p.Close(), expected) << units;
  }
  // The opposite direction: values in inches, a definition in millimetres, so 1 becomes 25.4.
  Post inch(true);
  ASSERT_EQ(inch.Load(std::string(kMinimal) + "FORMAT=[X|||1.3]\nSTART=[X]\n"), 1);
  inch.post.variables.SetNumber("X", 1, true);
  inch.Open();
  inch.post.WriteBlock(inch.post.startBlock);
  EXPECT_EQ(inch.Close(), "25.400\n");
}

TEST(PostProcessor, LineNumbersWrapAndZMovesPickTheirTemplates) {
  Post p;
  ASSERT_EQ(p.Load(std::string(kMinimal) +
                   "LINE_NUM_START=1\nLINE_NUM_INCREMENT=1\nLINE_NUM_MAXIMUM=3\nRAPID_RATE_MOVE=N[N] G00 Z[Z] F[F]\n"
                   "RETRACT_MOVE=N[N] up [Z]\nFIRST_RAPID_RATE_MOVE=N[N] first [Z]\nFIRST_PLUNGE_RATE_MOVE=N[N] plunge "
                   "[Z]\nFEED_RATE_CHANGE=N[N] F\n"),
            1);
  CCamTool tool;
  p.Open();
  p.post.SetToolpathVariables(0, 0, 10, 5, "a");
  p.post.BeginProgram(tool);
  // Feed change lines take numbers too, so the seven lines run 1, 2, 3, 1, 2, 3, 1. The moves to
  // 20, 2 and 1 pick the retract, first rapid and first plunge templates; the last, passed false,
  // uses the plain rapid template.
  p.post.RapidMoveZ(20, true);
  p.post.RapidMoveZ(2, true);
  p.post.FeedMoveZ(1, true);
  p.post.RapidMoveZ(3, false);
  EXPECT_EQ(p.Close(), "N1 F\nN2 up 20.000\nN3 F\nN1 first 2.000\nN2 F\nN3 plunge 1.000\nN1 G00 Z3.000 F0\n");
}

TEST(PostProcessor, ArcsWithoutTheirTemplateBecomeFeedChainsWithinTheTolerance) {
  Post p;
  ASSERT_EQ(p.Load(std::string(kMinimal) + "CCW_ARC_MOVE=G03 X[X] Y[Y] I[I] J[J]\n"), 1);
  CCamTool tool;
  tool.feedRate = 1;
  p.Open();
  p.post.SetToolpathVariables(10, 0, 0, 5, "a");
  p.post.BeginProgram(tool);
  p.post.ArcMoveXY(0, 0, 10, 0, std::numbers::pi / 2, 1, 0, 10, 0.01, true);
  p.post.ArcMoveXY(0, 0, 10, std::numbers::pi / 2, -std::numbers::pi / 2, -1, 10, 0, 0.01, true);
  p.post.ArcMoveXY(0, 0, 0.001, 0, 1, -1, 0.001, 0, 0.01, false);
  const std::string text = p.Close();
  // "(feed)\n" is seven characters long, so searching from 7 finds the end of the second line.
  EXPECT_EQ(text.substr(0, text.find('\n', 7) + 1), "(feed)\nG03 X0.000 Y10.000 I-10.000 J0.000\n");
  // The clockwise arc as chords, each point on the circle, the chords within the tolerance.
  size_t chords = 0, at = text.find('\n', 7) + 1;
  EXPECT_EQ(text.substr(at, 7), "(feed)\n");
  at += 7;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    // The next feed change marks the end of the chords; what follows belongs to the tiny arc.
    if (line == "(feed)") break;
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "G01 X%lf Y%lf", &x, &y), 2) << line;
    // Coordinates are rounded to three decimals, which can move a point off the circle by up to
    // about 0.0007.
    EXPECT_NEAR(std::hypot(x, y), 10, 1e-3) << line;
    ++chords;
  }
  EXPECT_GE(chords, 5u);
  // The tiny arc: one straight feed move after a feed change.
  EXPECT_EQ(text.substr(at), "G01 X0.001 Y0.000 F60\n");
}

TEST(PostProcessor, AFailedOutputReportsAndLeavesNoFile) {
  Post p;
  ASSERT_EQ(p.Load(kMinimal), 1);
  EXPECT_EQ(p.post.OpenOutput(p.dir.File("no/such/folder/job.nc")), 0);
  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_NE(p.ui.messages[0].text.find("Impossible to create file '" + p.dir.File("no/such/folder/job.nc") + "'"),
            std::string::npos);
  // The close fails (a folder stands where the file goes): reported once, nothing left behind.
  Post blocked;
  ASSERT_EQ(blocked.Load(kMinimal), 1);
  std::filesystem::create_directory(blocked.dir.File("job.nc"));
  // Opening succeeds although a folder has that name, so the conflict shows up only at the close,
  // which must then clean up after itself.
  ASSERT_EQ(blocked.post.OpenOutput(blocked.dir.File("job.nc")), 1);
  blocked.post.FeedMoveXY(1, 2, false);
  EXPECT_EQ(blocked.post.CloseOutput(), 0);
  EXPECT_EQ(blocked.ui.messages.size(), 1u);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(blocked.dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // the definition only
}

TEST(PostProcessor, AnOutputNotClosedNeverReplacesTheFile) {
  struct Case {
    const char* what;
    bool abort;  // else the writer is dropped while open
  };
  for (const Case& k : {Case{"aborted", true}, Case{"dropped", false}}) {
    SCOPED_TRACE(k.what);
    TempDir dir;
    RecordingUserInteraction ui;
    const std::string out = dir.Write("job.nc", "old\n");
    {
      // The inner block destroys the post processor before the checks below, while the folder and
      // the recorder live on.
      CPostProcessor post(false);
      ASSERT_EQ(post.Load(dir.Write("def.con", kMinimal)), 1);
      ASSERT_EQ(post.OpenOutput(out), 1);
      post.FeedMoveXY(1, 2, true);
      if (k.abort) {
        post.AbortOutput("the reason");
        EXPECT_FALSE(post.IsOutputOpen());
        // Closing after an abort returns 0 and adds no second message.
        EXPECT_EQ(post.CloseOutput(), 0);
      }
    }
    EXPECT_EQ(dir.Read("job.nc"), "old\n");
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);  // the definition and the old file
    ASSERT_EQ(ui.messages.size(), k.abort ? 1u : 0u);
    if (k.abort) {
      EXPECT_EQ(ui.messages[0].text, "Impossible to create file '" + out + "'\nthe reason");
    }
  }
}

}  // namespace
