/*
 * Builds small drawings, turns toolpaths on them into moves, and checks either the moves
 * collection itself or the program written from it through a post-processor definition. Geometry
 * comes first: a test adds regions, lines or points, has the toolpath's geometry updated, and then
 * generates moves or exports. Written programs are compared with golden files, searched for single
 * lines, or run through the rs274 interpreter, whose list of points is walked against the expected
 * moves. The fixture's drawing c_ and its recorded messages ui_ are shared by the steps of one
 * test. The interpreter tests skip themselves where it is not installed.
 */
#include "cam/toolpath_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cam/bridges.h"
#include "cam/cam_geometry.h"
#include "cam/cam_preparation.h"
#include "cam/paths.h"
#include "cam/post_processor.h"
#include "cam/tests/cam_job_support.h"
#include "drawing/cam_data.h"
#include "drawing/entity_transforms.h"
#include "geometry/path_segment.h"
#include "platform/string_table.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"
#include "styles/layer_table.h"

namespace {

using namespace cam;
using namespace cam::testing;

// One entry of the moves collection, flattened for counting. The heights from and to are Z values;
// the kind tells the travel: a point is a vertical move, a line a level one between places, a
// polyline a cut.
struct Move {
  int kind;
  double from, to;
  bool fast, home;
  // Read from the entity's lineweight, where the generator marks the moves of the deepest pass
  // with 1.
  int lastPass;
};

// An entry that cannot be read fails the test but is still added, so an index into the result is
// also the index into out.
std::vector<Move> Moves(const CQvxCurves& out) {
  std::vector<Move> moves;
  for (int i = 0; i < out.GetCount(); ++i) {
    const CQvxCurve& e = *out.GetAt(i);
    Move m{e.GetKind(), 0, 0, false, false, e.GetLineweight()};
    EXPECT_TRUE(GetMoveInfo(e, m.from, m.to, m.fast, m.home)) << i;
    moves.push_back(m);
  }
  return moves;
}

class MovesTest : public CamTest {
 protected:
  // The qualified name is needed: inside the class the member hides the free function of the same
  // name.
  CToolpath SquareJob() { return cam::testing::SquareJob(c_); }
};

// The count is depth over step rounded up: 3.5 / 1 gives 4 passes and 1 / 0.3 = 3.33 gives 4 as
// well.
TEST(ToolpathMoves, PassCountsCoverTheDepthInEqualSteps) {
  struct Case {
    double depth, step;
    int passes;
  };
  // A depth of zero or less gives no pass. An excess of 5e-8 over three full steps is taken as
  // rounding noise and must not add a fourth, nearly empty pass.
  for (const Case& c : {Case{3, 1, 3}, Case{3.5, 1, 4}, Case{1, 0.3, 4}, Case{0, 1, 0}, Case{-1, 1, 0},
                        Case{3 + 5e-8, 1, 3}}) {
    EXPECT_EQ(CToolpath::PassCount(c.depth, c.step), c.passes) << c.depth << "/" << c.step;
  }
}

TEST(ToolpathMoves, MoveLayersNameTheToolpathWithoutUnsafeCharacters) {
  CQvxCurves out;
  CToolpath t;
  t.id = 7;
  t.name = "a:b/c";
  const int layer = t.GetMoveLayer(out);
  // The colon and the slash each become an underscore, behind a prefix made from the toolpath's
  // id.
  EXPECT_EQ(out.GetLayers()->GetAt(layer)->name, "Id-7_a_b_c");
  // A second call finds the layer by its name and gives the same index instead of adding another.
  EXPECT_EQ(t.GetMoveLayer(out), layer);
  t.name = std::string(40, 'x');
  // Long names are cut: the 5 characters of the prefix and 26 of the name make 31 in all.
  EXPECT_EQ(out.GetLayers()->GetAt(t.GetMoveLayer(out))->name, "Id-7_" + std::string(26, 'x'));
}

// A closed loop ends where it began, so the cutter can stay down and plunge to the next pass on
// the spot. That is why four passes need just one approach and one retraction.
TEST_F(MovesTest, AClosedProfileIsApproachedOncePlungedPerPassAndRetractedOnce) {
  CToolpath t = SquareJob();
  t.finalDepth = 3.5;  // 4 passes of 0.875
  // Machine heights: the origin on the material's top face.
  CQvxCurves out;
  // The first 20 is the height of the material's top, the second the shift taken off every height.
  // Together they put the top face at 0, so cuts have negative heights.
  ASSERT_EQ(t.GenerateMoves(c_, out, 20, 20, 0, false, true), 1);
  const std::vector<Move> m = Moves(out);
  int approaches = 0, plunges = 0, loops = 0, retractions = 0;
  std::vector<double> depths;
  for (const Move& x : m) {
    if (x.kind == drawing::kKindLine && !x.home) ++approaches;
    if (x.kind == drawing::kKindPoint && !x.fast) ++plunges, depths.push_back(x.to);
    if (x.kind == drawing::kKindPolyline) {
      ++loops;
      // The mark belongs to the fourth loop alone; the three above it carry 0.
      EXPECT_EQ(x.lastPass, loops == 4 ? 1 : 0);
    }
    // Counts rapid lifts from inside the material to the safe height of 5. Asking for a start
    // below 0 leaves out rapid moves that begin above the face.
    if (x.kind == drawing::kKindPoint && x.fast && !x.home && x.to == 5 && x.from < 0) ++retractions;
  }
  EXPECT_EQ(approaches, 1);
  EXPECT_EQ(plunges, 4);
  EXPECT_EQ(loops, 4);
  EXPECT_EQ(retractions, 1);
  ASSERT_EQ(depths.size(), 4u);
  // Equal steps of 3.5 / 4: the plunges end at -0.875, -1.75, -2.625 and -3.5.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(depths[i], -0.875 * static_cast<double>(i + 1), 1e-12);
  // Home marker first; back to home at the end.
  EXPECT_TRUE(m.front().home);
  EXPECT_TRUE(m.back().home);
  EXPECT_EQ(m.back().to, 20);
  EXPECT_EQ(out.GetAt(0)->GetColor(), kHomeColour);
  // Without the shift the heights are measured from the material's bottom.
  CQvxCurves unshifted;
  t.GenerateMoves(c_, unshifted, 20, 0, 0, false, true);
  // Both runs give the same sequence of moves, so the same index can be compared; only the shift
  // of 20 separates the heights.
  EXPECT_EQ(Moves(unshifted)[3].to, m[3].to + 20);
}

// A stock a little thicker than set, or not flat, must not be met at rapid rate.
TEST_F(MovesTest, RapidApproachesEndAClearanceAboveTheMaterialAndTheFeedTakesTheRest) {
  struct Case {
    bool inch;
    double top, shift, approach;  // drawing units
    double safeZ;                 // mm
  };
  // The clearance is 1 mm or 0.04 inch above the shifted top: 20 - 20 + 1 = 1, 20 - 0 + 1 = 21,
  // and 0.75 - 0.75 + 0.04 = 0.04. The unshifted case has its safe height at 25 so that it still
  // lies above the approach at 21.
  for (const Case& k : {Case{false, 20, 20, 1.0, 5}, Case{false, 20, 0, 21.0, 25}, Case{true, 0.75, 0.75, 0.04, 5}}) {
    CQvxCurves c;
    if (k.inch) c.SetUnits("inch", "in", 25.4);
    CQvxCurve& square = MakeRegion(c, k.inch ? Box(0, 0, 4, 4) : Box(0, 0, 100, 100));
    CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {square.GetId()});
    t.safeZ = k.safeZ, t.homeZ = 30, t.finalDepth = 3;
    // Safe heights are kept in millimetres whatever the drawing's units, so the inch case compares
    // with 5 / 25.4, about 0.197.
    const double safe = CToolpath::ToDrawing(k.safeZ, k.inch);  // as stored, the shift taken off
    ASSERT_EQ(UpdateToolpathGeometry(t, c, true), "");
    CQvxCurves out;
    ASSERT_EQ(t.GenerateMoves(c, out, k.top, k.shift, 0, false, true), 1);
    const std::vector<Move> m = Moves(out);
    int approaches = 0;
    // Stops one short of the end because the body looks at the following move.
    for (size_t i = 0; i + 1 < m.size(); ++i) {
      // Down from the safe height towards the material.
      if (m[i].kind != drawing::kKindPoint || !m[i].fast || m[i].to >= safe - 1e-9) continue;
      ++approaches;
      EXPECT_NEAR(m[i].to, k.approach, 1e-12) << "inch " << k.inch;
      // The next move is the feed down from there.
      EXPECT_FALSE(m[i + 1].fast);
      EXPECT_NEAR(m[i + 1].from, k.approach, 1e-12);
      EXPECT_LT(m[i + 1].to, k.approach);
    }
    // Without this count a job that made no descent at all would pass the loop unchecked.
    EXPECT_EQ(approaches, 1) << "inch " << k.inch;
  }
}

// An open cut ends away from its start, so every pass needs its own approach: depth 2 gives two
// approaches and two cuts.
TEST_F(MovesTest, OpenPathsAreReenteredEachPassAndPeckDrillingRetractsBetweenPecks) {
  CQvxCurve& line = *c_.GetAt(c_.AddNew());
  line.SetKind(drawing::kKindLine);
  line.SetAsLine(CPoint2D(0, 0), CPoint2D(50, 0));
  // Passing true creates the CAM data on the entity; paths are made only for entities that have
  // it.
  line.GetCamData(true);
  CToolpath along = MakeToolpath(CToolpath::kAlongVector, 3, {line.GetId()});
  along.finalDepth = 2, along.safeZ = 5, along.homeX = -10;
  ASSERT_EQ(UpdateToolpathGeometry(along, c_, true), "");
  CQvxCurves out;
  along.GenerateMoves(c_, out, 20, 20, 0, false, true);
  int approaches = 0, cuts = 0;
  for (const Move& m : Moves(out)) {
    approaches += m.kind == drawing::kKindLine && !m.home;
    cuts += m.kind == drawing::kKindPolyline;
  }
  EXPECT_EQ(approaches, 2);
  EXPECT_EQ(cuts, 2);

  CQvxCurve& point = *c_.GetAt(c_.AddNew());
  point.MakePoint(CPoint2D(10, 10), 0, 0, 5, "", 0);
  point.GetCamData(true);
  CToolpath drill = MakeToolpath(CToolpath::kDrilling, 3, {point.GetId()});
  // With a peck and a clearance of 1, the drill feeds to -1, lifts to 1, feeds to -2, lifts to 1,
  // then feeds to -3. The number 4 keeps its geometry apart from that of the other toolpath.
  drill.id = 4, drill.safeZ = 5, drill.drillPeck = 1, drill.drillClearance = 1;
  ASSERT_EQ(UpdateToolpathGeometry(drill, c_, true), "");
  CQvxCurves holes;
  drill.GenerateMoves(c_, holes, 20, 20, 0, false, true);
  std::vector<double> pecks, lifts;
  int lastPass = 0;
  for (const Move& m : Moves(holes)) {
    if (m.kind != drawing::kKindPoint || m.home) continue;
    // Adding up the marks shows that exactly one peck, the deepest, counts as the last pass.
    if (!m.fast) pecks.push_back(m.to), lastPass += m.lastPass;
    // Lifts start below the face and stop at the clearance of 1. The retraction after the last
    // peck goes elsewhere, so only -1 and -2 are collected.
    if (m.fast && m.to == 1 && m.from < 0) lifts.push_back(m.from);
  }
  EXPECT_EQ(pecks, (std::vector<double>{-1, -2, -3}));
  EXPECT_EQ(lifts, (std::vector<double>{-1, -2}));
  EXPECT_EQ(lastPass, 1);
}

// The job through a definition, read back.
std::string WriteJob(CQvxCurves& c, const CToolpath& t, const std::string& definition,
                     const std::string& out) {
  CPostProcessor post(c.IsInch());
  // EXPECT rather than ASSERT, since a fatal check returns without a value and cannot be used in a
  // function that returns a string. After a failure the function carries on.
  EXPECT_EQ(post.Load(definition), 1) << definition;
  CToolpathList list;
  list.AddCopy(t);
  const StockBlock stock = SquareJobStock();
  EXPECT_EQ(ExportGCode(c, list, post, out, stock, GCodeChoice{}), 1);
  // Binary mode keeps the line ends as they were written; the golden comparison is byte for byte.
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An empty name gives the directory itself, with its trailing slash, which is how the interpreter
// tests list all definitions.
std::string Shipped(const std::string& name) {
  // Appended, not concatenated: GCC 12 warns falsely on `string(...) + "..." + name`.
  std::string path(VELKOR_INSTALL_DATA_DIR);
  path += "/InstPostProcessor/";
  path += name;
  return path;
}

TEST_F(MovesTest, TheSquareJobWritesItsGoldenFile) {
  const std::string golden = std::string(VELKOR_CAM_TEST_DATA_DIR) + "/square_job.nc";
  std::ifstream in(golden, std::ios::binary);
  // Fatal, because an unreadable fixture would otherwise be compared as an empty text.
  ASSERT_TRUE(in) << "missing fixture " << golden;
  const std::string expected(std::istreambuf_iterator<char>(in), {});
  platform::testing::TempDir dir;
  const std::string written = WriteJob(c_, SquareJob(), Shipped("gcode_arc_mm.con"), dir.File("square_job.nc"));
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(ui_.Saw("created succesfully"));
}

// A machine file is the same bytes in every language: every text of the
// table changed, the job still writes its golden file.
TEST_F(MovesTest, TheSquareJobWritesTheSameBytesWhateverTheLanguage) {
  const std::string golden = std::string(VELKOR_CAM_TEST_DATA_DIR) + "/square_job.nc";
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture " << golden;
  const std::string expected(std::istreambuf_iterator<char>(in), {});
  std::string catalogue;
  // The built-in table has no stored length; an entry with a negative id ends it.
  for (const auto* s = platform::detail::kBuiltinStrings; s->id >= 0; ++s) {
    std::string text = s->text;
    // Backslashes must be doubled before the other two replacements. Done last, this would also
    // double the backslash of a fresh \n, and the catalogue would read back a backslash and an n
    // instead of a line break.
    text = platform::text::ReplaceAll(text, "\\", "\\\\");
    text = platform::text::ReplaceAll(text, "\n", "\\n");
    text = platform::text::ReplaceAll(text, "\t", "\\t");
    catalogue += std::to_string(s->id);
    catalogue += "\tÜbersetzt ";
    catalogue += text;
    catalogue += '\n';
  }
  platform::testing::TempDir dir;
  ASSERT_TRUE(platform::LoadCatalogue(dir.Write("xx.tsv", catalogue)));
  const std::string written = WriteJob(c_, SquareJob(), Shipped("gcode_arc_mm.con"), dir.File("square_job.nc"));
  // The catalogue is shared by the whole process, so it is dropped as soon as the job is written;
  // left loaded, it would change the messages that later tests look for.
  platform::ClearCatalogue();
  EXPECT_EQ(written, expected);
  // Shows that the changed texts were in use during the export, without which equal bytes would
  // prove nothing.
  EXPECT_TRUE(ui_.Saw("Übersetzt File"));
}

// Template lines are taken apart once and written from their parts: every
// kind of item (number and text variables, reference fields, character
// codes, unknown and empty names, texts holding brackets) over bridged
// contours, a pocket with pre-drilling, pecked holes and tool changes still
// writes the bytes of the general expansion.
TEST_F(MovesTest, EveryKindOfTemplateItemWritesItsGoldenFile) {
  const std::string golden = std::string(VELKOR_CAM_TEST_DATA_DIR) + "/every_item_job.nc";
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture " << golden;
  const std::string expected(std::istreambuf_iterator<char>(in), {});
  platform::testing::TempDir dir;
  // From 5 to 60 in steps of 5 there are just twelve line numbers, and the job writes more
  // numbered lines than that, so the golden file also covers the numbering at its limit.
  const std::string definition = dir.Write(
      "every.con",
      "DESCRIPTION=every\nFILE_EXTENSION=nc\nEND_OF_LINE=[13][10]\nLINE_NUM_START=5\nLINE_NUM_INCREMENT=5\n"
      "LINE_NUM_MAXIMUM=60\nRAPID_FEED_RATE=3000\nFORMAT=[X|@|X|8,4]\nFORMAT=[Y||Y=|1.1|2]\nFORMAT=[Z||Z|1.]\n"
      "FORMAT=[F||F|3.2]\n"
      "START=%[9][FILENAME] [FILENAMEU] [FILEEXTENSION] [FILEEXTENSIONU]\n"
      "START=([TOOLPATHNAME] [TOOLPATHNAMEU] [TOOLDESC] [TOOLDESCU] [USER1][USER9U] [COMMENT])\n"
      "START=[XMIN] [YMIN] [ZMIN] [XMAX] [YMAX] [ZMAX] [XSIZE] [YSIZE] [ZSIZE] [ZMATERIAL] [XH] [YH] [ZH] [SZ] [AH]\n"
      "START=[S] [T] [TP] [FR] [FC] [FP] [D] [DB] [DBX] [DBY] [CCL] [CCR] [CCO] [91][93] [[X] []x[|a] [Q] [N|||3.1]\n"
      "TOOLCHANGE=M05 [T] [TP] [TOOLDESC|||1.3] [TOOLPATHNAME]\nTOOLCHANGE=T[T] M06 (was [TP|@|P|4.2|0.5])\n"
      "FEED_RATE_CHANGE=(F [F] [FC] [FP] [FR])\n"
      "RAPID_RATE_MOVE=N[N] G00 [X][Y][Z]\nFIRST_RAPID_RATE_MOVE=N[N] G00 [X] [Y] [Z|||1.5] F[F]\n"
      "RETRACT_MOVE=N[N] G00 Z[Z] (up)\n"
      "FEED_RATE_MOVE=N[N] G01 [X] [Y] [Z]\nFIRST_FEED_RATE_MOVE=N[N] G01 [X] [Y] [Z] F[F]\n"
      "FIRST_PLUNGE_RATE_MOVE=N[N] G01 [Z] F[F|||1.1|0.1]\nPLUNGE_RATE_MOVE=N[N] G01 [Z]\n"
      "CW_ARC_MOVE=N[N] G02 [X] [Y] I[I] J[J] R[Radius] [IA] [JA] [ArcStartX] [ArcStartY] [ArcMidX] [ArcMidY]\n"
      "FIRST_CW_ARC_MOVE=N[N] G02 [X] [Y] I[I] J[J] F[F]\n"
      "CCW_ARC_MOVE=N[N] G03 [X] [Y] I[I|||12.6] J[J|||0,2] R[Radius|||1.4|25.4] [10]([TOOLDESC])\n"
      "FIRST_CCW_ARC_MOVE=N[N] G03 [X] [Y] I[I] J[J] F[F]\n"
      "END=M02 [N]\nEND=[10]%\n");
  // A contour with a hole, bridged on two sides, cut in three passes.
  CQvxCurve& part = MakeRegion(c_, Box(0, 0, 60, 40), {Box(20, 15, 40, 25)});
  // The picked points lie 2 outside the part, near the edges that are to carry the bridges. The
  // last two arguments are the bridge's length and height.
  ASSERT_TRUE(AddBridgeAt(part, CPoint2D(30, -2), 5, 2));
  ASSERT_TRUE(AddBridgeAt(part, CPoint2D(62, 20), 5, 2));
  CToolpath contour = MakeToolpath(CToolpath::kProfile, 3, {part.GetId()});
  // The name and the description hold brackets and variable names of their own, so text put in for
  // a variable is tested as well as the template's own items.
  contour.id = 3, contour.name = "Cont]our [X] 1";
  contour.tool.description = "3 mm [91] slot [N]", contour.tool.toolNumber = 2;
  // A stepdown of 4 over a depth of 10 gives 2.5, rounded up to three passes.
  contour.tool.stepdown = 4, contour.tool.feedRate = 20, contour.tool.plungeRate = 5;
  contour.tool.spindleSpeed = 18000;
  // The home X is negative but zero to four decimals, which tries the sign of a number that rounds
  // to zero.
  contour.finalDepth = 10, contour.safeZ = 5, contour.homeX = -0.00001, contour.homeY = 3.1, contour.homeZ = 12;
  ASSERT_EQ(UpdateToolpathGeometry(contour, c_, true), "");
  // A pocket round an island, pre-drilled with pecks.
  CQvxCurve& pocket = MakeRegion(c_, Box(80, 0, 130, 40), {Box(95, 15, 110, 25)});
  CToolpath clearance = MakeToolpath(CToolpath::kAreaClearance, 6, {pocket.GetId()});
  clearance.id = 4, clearance.name = "Pocket", clearance.safeZ = 5, clearance.homeZ = 15;
  clearance.tool.toolNumber = 5, clearance.tool.feedRate = 12, clearance.tool.spindleSpeed = 12000;
  clearance.preDrilling = 1, clearance.preDrillPeck = 1;
  // The copy must come after the main tool is set and before the drill's own values. It hands over
  // the feed rate and the spindle speed; copying later would overwrite the diameter, number and
  // stepdown set next.
  clearance.preDrillTool = clearance.tool;
  clearance.preDrillTool.D = 4, clearance.preDrillTool.toolNumber = 9, clearance.preDrillTool.stepdown = 0.7;
  ASSERT_EQ(UpdateToolpathGeometry(clearance, c_, true), "");
  // A pecked hole.
  CQvxCurve& point = *c_.GetAt(c_.AddNew());
  point.MakePoint(CPoint2D(10, 60), 0, 0, 5, "", 0);
  point.GetCamData(true);
  CToolpath drill = MakeToolpath(CToolpath::kDrilling, 3, {point.GetId()});
  drill.id = 5, drill.name = "Drill", drill.safeZ = 5, drill.drillPeck = 1, drill.tool.toolNumber = 7;
  ASSERT_EQ(UpdateToolpathGeometry(drill, c_, true), "");
  CPostProcessor post(false);
  ASSERT_EQ(post.Load(definition), 1);
  CToolpathList list;
  for (const CToolpath* t : {&contour, &clearance, &drill}) list.AddCopy(*t);
  ASSERT_EQ(ExportGCode(c_, list, post, dir.File("every.nc"), SquareJobStock(), GCodeChoice{}), 1);
  EXPECT_EQ(ReadAll(dir.File("every.nc")), expected);
  // The unknown name is reported once, then the file.
  const std::vector<std::string> said = ui_.Texts();
  ASSERT_EQ(said.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(said[0].rfind("Unknown variable 'Q' in line '[S] [T]", 0), 0u) << said[0];
}

TEST_F(MovesTest, TheFirstWrittenPassOpensTheProgramAndToolChangesNameThePreviousTool) {
  CToolpath first = SquareJob();
  CToolpath second = first, third = first;
  // The copies cut the same entities, and CAM geometry is kept on an entity under the toolpath's
  // id, so each needs an id of its own.
  second.id = 2, third.id = 3;
  second.preDrilling = 1, third.preDrilling = 1;
  second.preDrillTool = first.tool;
  second.preDrillTool.toolNumber = 8;
  third.preDrillTool = second.preDrillTool;  // the same tool: no change
  ASSERT_EQ(UpdateToolpathGeometry(second, c_, true), "");
  ASSERT_EQ(UpdateToolpathGeometry(third, c_, true), "");
  platform::testing::TempDir dir;
  const std::string definition =
      dir.Write("d.con", "DESCRIPTION=d\nFILE_EXTENSION=nc\nEND_OF_LINE=[10]\nFEED_RATE_MOVE=\n"
                         "FEED_RATE_MOVE=[N]\nSTART=start T[T]\nTOOLCHANGE=change T[T] from [TP]\nEND=end\n");
  CPostProcessor post(false);
  ASSERT_EQ(post.Load(definition), 1);
  CToolpathList list;
  for (const CToolpath* t : {&first, &second, &third}) list.AddCopy(*t);
  GCodeChoice preDrillOnly;
  // Only pre-drilling passes are written now, which leaves the second and the third toolpath, both
  // with tool 8.
  preDrillOnly.mainPass = false;
  StockBlock stock;
  stock.thickness = 20;
  ASSERT_EQ(ExportGCode(c_, list, post, dir.File("out.nc"), stock, preDrillOnly), 1);
  const std::string text = dir.Read("out.nc");
  // The first toolpath has no pre-drilling: the second's pass opens the program.
  EXPECT_EQ(text.substr(0, text.find('\n')), "start T8");
  // The third toolpath drills with the tool already in the spindle, so no change block is written
  // between the two.
  EXPECT_EQ(text.find("change"), std::string::npos);
  // The end block appears last, with nothing after it.
  EXPECT_EQ(text.substr(text.rfind("end")), "end\n");

  CPostProcessor again(false);
  ASSERT_EQ(again.Load(definition), 1);
  ASSERT_EQ(ExportGCode(c_, list, again, dir.File("all.nc"), stock, GCodeChoice{}), 1);
  const std::string all = dir.Read("all.nc");
  // With the main passes included the program opens with tool 3, goes to 8 for drilling and back
  // to 3 for cutting, so both directions of change appear below.
  EXPECT_EQ(all.substr(0, all.find('\n')), "start T3");
  EXPECT_NE(all.find("change T8 from 3\n"), std::string::npos);
  EXPECT_NE(all.find("change T3 from 8\n"), std::string::npos);
}

TEST_F(MovesTest, ARefusedToolpathWritesNothingAndSaysWhichAndWhy) {
  // The refused toolpath comes after one that was written: its moves must not
  // reach the file either.
  CToolpath good = SquareJob();
  CToolpath refused = good;
  refused.name = "Second pocket";
  // No number of passes can be worked out from a step of zero, and this is the fault the message
  // has to name.
  refused.tool.stepdown = 0;
  CToolpathList list;
  list.AddCopy(good);
  list.AddCopy(refused);
  struct Case {
    const char* what;
    bool oldFile;
  };
  for (const Case& k : {Case{"an old program stays byte for byte", true}, Case{"no file appears", false}}) {
    SCOPED_TRACE(k.what);
    platform::testing::TempDir dir;
    const std::string definition = dir.Write("d.con", "DESCRIPTION=d\nFILE_EXTENSION=nc\nEND_OF_LINE=[10]\n"
                                                      "FEED_RATE_MOVE=G01 X[X] Y[Y]\nSTART=start\nEND=end\n");
    constexpr char kOldProgram[] = "old program\r\n\0M30\n";
    // The length is given because the text holds a zero byte, at which a plain conversion would
    // stop. Taking off 1 drops only the literal's own terminator.
    const std::string old(kOldProgram, sizeof kOldProgram - 1);
    const std::string out = dir.File("job.nc");
    if (k.oldFile) dir.Write("job.nc", old);
    CPostProcessor post(false);
    ASSERT_EQ(post.Load(definition), 1);
    // Both cases share one recorder; clearing it makes the count of one message below stand for
    // this export alone.
    ui_.messages.clear();
    EXPECT_EQ(ExportGCode(c_, list, post, out, SquareJobStock(), GCodeChoice{}), 0);
    EXPECT_FALSE(post.IsOutputOpen());
    ASSERT_EQ(std::filesystem::exists(out), k.oldFile);
    if (k.oldFile) {
      EXPECT_EQ(ReadAll(out), old);
    }
    // The whole directory is listed, so a half-written or temporary file left by the refused
    // export would show up too.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files.push_back(e.path().filename());
    // Directory iteration has no defined order.
    std::sort(files.begin(), files.end());
    const std::vector<std::string> expected =
        k.oldFile ? std::vector<std::string>{"d.con", "job.nc"} : std::vector<std::string>{"d.con"};
    EXPECT_EQ(files, expected);
    // One message: the file, the toolpath and the tool's fault.
    ASSERT_EQ(ui_.messages.size(), 1u);
    const std::string& said = ui_.messages[0].text;
    EXPECT_NE(said.find("Impossible to create file '" + out + "'"), std::string::npos) << said;
    EXPECT_NE(said.find("Toolpath 'Second pocket' was not written:"), std::string::npos) << said;
    EXPECT_NE(said.find("stepdown"), std::string::npos) << said;
  }
}

TEST_F(MovesTest, BridgedContoursNeverCutThroughABridgeBelowItsTop) {
  struct Case {
    double bridgeHeight;
    int spansAtTheTop;  // the one pass that travels the whole loop
  };
  // The cut goes down to -3, so the bridge tops lie at -3 + 1.5 = -1.5 and at -3 + 3 = 0. The
  // second bridge reaches the material's face, so no pass is left that could run over it.
  for (const Case& c : {Case{1.5, 1}, Case{3.0, 0}}) {
    CQvxCurves drawing;
    CQvxCurve& square = MakeRegion(drawing, Box(0, 0, 100, 100));
    ASSERT_TRUE(AddBridgeAt(square, CPoint2D(50, -4), 5, c.bridgeHeight));
    CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {square.GetId()});
    t.safeZ = 5;
    ASSERT_EQ(UpdateToolpathGeometry(t, drawing, true), "");
    // The check on the moves means something only if the contour was really split into pieces for
    // this toolpath.
    ASSERT_TRUE(HasCamGeometry(square, kBridgedPieces, t.id));
    CQvxCurves out;
    ASSERT_EQ(t.GenerateMoves(drawing, out, 20, 20, 0, false, true), 1);
    const double bridgeTop = -3 + c.bridgeHeight;
    int atTop = 0, below = 0;
    for (int i = 0; i < out.GetCount(); ++i) {
      const CQvxCurve& e = *out.GetAt(i);
      double from = 0, to = 0;
      bool fast = false, home = false;
      ASSERT_TRUE(GetMoveInfo(e, from, to, fast, home));
      if (e.GetKind() != drawing::kKindPolyline) continue;
      if (std::fabs(to - bridgeTop) < 1e-9) ++atTop;
      // Cuts at the bridge top or above may cross the bridge; the margin absorbs rounding.
      if (to > bridgeTop - 1e-7) continue;
      ++below;
      // Below the bridge top no point of the cut comes within the bridge and the cutter's radius.
      for (double along = 0; along <= e.GetLength(); along += 0.25) {
        double x = 0, y = 0, angle = 0;
        ASSERT_TRUE(e.PointAtLength(along, x, y, angle));
        // The bridge is 5 long around x = 50 and the cutter's radius is 3, so its centre must stay
        // 2.5 + 3 = 5.5 away, from 44.5 to 55.5. The limits are drawn in by 0.1 for rounding and
        // sampling. Only y below 0 counts, the side of the bridged edge.
        EXPECT_FALSE(y < 0 && x > 44.6 && x < 55.4) << c.bridgeHeight << ": (" << x << ", " << y << ") at " << to;
      }
    }
    // Guards against a run without deep cuts, in which nothing would have been sampled.
    EXPECT_GT(below, 0) << c.bridgeHeight;
    // Compares presence only; the number of cuts at the top height is not fixed.
    EXPECT_EQ(atTop > 0, c.spansAtTheTop > 0) << c.bridgeHeight;
  }
}

// Where the bridged pieces' ends lie on their contours is stored when the
// pieces are made; the moves written from it are those of a fresh search,
// also for a second toolpath's pieces on the same part, once the part has
// moved (the stored ends go with the entity's caches) and once the pieces'
// list changed.
TEST_F(MovesTest, StoredBridgedPieceEndsWriteWhatASearchWrites) {
  CQvxCurve& part = MakeRegion(c_, Box(0, 0, 60, 40), {Box(20, 15, 40, 25)});
  for (const CPoint2D& at : {CPoint2D(30, -2), CPoint2D(62, 20), CPoint2D(30, 17), CPoint2D(-2, 30)})
    ASSERT_TRUE(AddBridgeAt(part, at, 5, 2));
  CToolpath first = MakeToolpath(CToolpath::kProfile, 3, {part.GetId()});
  first.id = 3, first.safeZ = 5, first.finalDepth = 10, first.tool.stepdown = 4;
  CToolpath second = first;
  // A wider cutter gives the second toolpath other pieces on the same part, and its own id keeps
  // them apart from the first's.
  second.id = 4, second.tool.D = 6;
  ASSERT_EQ(UpdateToolpathGeometry(first, c_, true), "");
  ASSERT_EQ(UpdateToolpathGeometry(second, c_, true), "");
  CQvxCurveCamData& cam = *part.GetCamData(false);
  const CQvxCurves& pieces = *cam.FindPaths(kBridgedPieces);
  // There is one record for each piece, over the pieces of both toolpaths.
  ASSERT_EQ(cam.bridgedPieceEnds.size(), static_cast<size_t>(pieces.GetCount()));
  for (const CBridgedPieceEnds& ends : cam.bridgedPieceEnds)
    EXPECT_TRUE(ends.stored && ends.spansStored && ends.startFound && ends.endFound);
  platform::testing::TempDir dir;
  // Writes both toolpaths with a freshly loaded definition to the same file name each time and
  // returns the bytes, so two calls differ only if the moves do.
  auto writeBoth = [&] {
    const std::string name = dir.File("job.ngc");
    CPostProcessor post(false);
    EXPECT_EQ(post.Load(Shipped("linuxcnc_mm.con")), 1);
    CToolpathList list;
    list.AddCopy(first);
    list.AddCopy(second);
    EXPECT_EQ(ExportGCode(c_, list, post, name, SquareJobStock(), GCodeChoice{}), 1);
    return ReadAll(name);
  };
  for (const double dx : {0.0, 7.25}) {
    // The first round leaves the part where it is; the test for zero skips the move.
    ASSERT_TRUE(dx == 0 || drawing::TranslateEntity(part, dx, -3.5));
    if (dx != 0) {
      // Moving the part has emptied the records. They must be stored again here, or the comparison
      // below would set one search against another.
      EXPECT_TRUE(cam.bridgedPieceEnds.empty());
      StoreBridgedPieceEnds(part);
    }
    const std::string stored = writeBoth();
    // Takes the stored data away, so the second export has to search for the ends again.
    cam.ClearBridgedMoves();
    EXPECT_EQ(stored, writeBoth()) << dx;
    // The bridges are 2 high on a cut 10 deep, so the cutter passes over them at -10 + 2 = -8.
    EXPECT_NE(stored.find(" Z-8.000\n"), std::string::npos);  // the spans over the bridges
  }
  // The list changed behind the stored ends' back, one piece for another
  // (the count the same): nothing stored stands for its places any more,
  // and the moves are those of a search.
  StoreBridgedPieceEnds(part);
  const CQvxCurves& loops = *cam.FindPaths(kPaths);
  for (int i = 0; i < loops.GetCount(); ++i) EXPECT_NE(StoredBridgedContour(part, i, *loops.GetAt(i)), nullptr) << i;
  CQvxCurves& list = cam.Paths(kBridgedPieces);
  // Adding before removing keeps index 2 on the intended piece. Afterwards the count is the same
  // but every remaining piece has moved down one place, which a check of the count alone would
  // miss.
  list.AddCopy(*list.GetAt(2), nullptr, -999);
  list.RemoveAt(0);
  // Each loop must now be refused its stored contour, which sends the export back to searching.
  for (int i = 0; i < loops.GetCount(); ++i) EXPECT_EQ(StoredBridgedContour(part, i, *loops.GetAt(i)), nullptr) << i;
  const std::string stale = writeBoth();
  cam.ClearBridgedMoves();
  EXPECT_EQ(stale, writeBoth());
}

// ---- the outside reader ----

// What the moves collection says, in output units: each end point, and for
// arc ends the circle the points before it may lie on when the arc is chorded.
struct Expected {
  Point3 end;
  bool arc = false;
  // The centre and the radius hold values only when arc is set.
  double cx = 0, cy = 0, r = 0;
};

// Walks the moves with the current XY place in at, kept in drawing units; the scale is applied
// only to what is put out. Each cut gives one point per segment, all at the cut's height.
std::vector<Expected> ExpectedPoints(const CQvxCurves& moves, double scale) {
  std::vector<Expected> out;
  CPoint2D at;
  for (int i = 0; i < moves.GetCount(); ++i) {
    const CQvxCurve& e = *moves.GetAt(i);
    double from = 0, to = 0;
    bool fast = false, home = false;
    // Entities that are no moves give no point.
    if (!GetMoveInfo(e, from, to, fast, home)) continue;
    if (e.GetKind() == drawing::kKindPoint) {
      // Only the first point supplies its own place. Later vertical moves happen where the move
      // before them ended, which at already holds.
      if (out.empty()) e.GetEndPoint(0, at);
      out.push_back({{at.x * scale, at.y * scale, to * scale}});
      continue;
    }
    std::vector<CPathSegment> segs;
    if (e.GetKind() == drawing::kKindLine) {
      e.GetEndPoint(1, at);
      out.push_back({{at.x * scale, at.y * scale, to * scale}});
      continue;
    }
    e.GetSegments(segs, true);
    for (const CPathSegment& s : segs) {
      Expected x{{s.ex * scale, s.ey * scale, to * scale}};
      if (s.arc) x.arc = true, x.cx = s.cx * scale, x.cy = s.cy * scale, x.r = s.radius * scale;
      out.push_back(x);
      at = CPoint2D(s.ex, s.ey);
    }
  }
  return out;
}

TEST_F(MovesTest, EveryShippedDefinitionWritesAJobLinuxCncReadsMoveForMove) {
  if (!HaveRs274()) GTEST_SKIP() << "LinuxCNC's rs274 (linuxcnc-uspace) is not installed";
  const CToolpath t = SquareJob();
  CQvxCurves moves;
  ASSERT_EQ(t.GenerateMoves(c_, moves, 20, 20, 0, false, true), 1);
  platform::testing::TempDir dir;
  int definitions = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Shipped(""))) {
    if (entry.path().extension() != ".con") continue;
    ++definitions;
    const std::string name = entry.path().filename().string();
    // Loaded only to learn the definition's units, before the job is written with it.
    CPostProcessor probe(false);
    ASSERT_EQ(probe.Load(entry.path().string()), 1) << name;
    // Units of 1 stand for inches: a height of 20 mm is then expected as 20 / 25.4, about 0.787.
    const double scale = probe.units == 1 ? 1 / 25.4 : 1.0;
    const double rounding = probe.units == 1 ? 0.0002 : 0.002;
    const std::string program = dir.File(name + ".ngc");
    WriteJob(c_, t, entry.path().string(), program);
    const int rc = RunRs274(program, dir.File(name + ".canon"), dir.File(name + ".log"));
    const std::string canon = ReadAll(dir.File(name + ".canon")), log = ReadAll(dir.File(name + ".log"));
    ASSERT_EQ(rc, 0) << name << "\n" << log;
    // Without its first letter the word is found both capitalised and not.
    EXPECT_EQ(log.find("rror"), std::string::npos) << name << "\n" << log;
    EXPECT_NE(canon.find("PROGRAM_END"), std::string::npos) << name;
    const std::vector<Point3> got = Rs274Points(canon);
    const std::vector<Expected> want = ExpectedPoints(moves, scale);
    // In order; a point between two expected ones is a chord end on the arc being cut.
    size_t j = 0;
    bool started = false;
    auto near = [&](const Point3& a, const Point3& b) {
      return std::fabs(a.x - b.x) <= rounding && std::fabs(a.y - b.y) <= rounding && std::fabs(a.z - b.z) <= rounding;
    };
    // The start and end blocks may move on their own (to the safe height).
    for (const Point3& p : got) {
      // Once all moves are matched, whatever the end block does is left unchecked.
      if (j == want.size()) break;
      if (!started && !near(p, want[0].end)) continue;
      started = true;
      if (near(p, want[j].end)) {
        ++j;
        continue;
      }
      // A repeated position (a zero-length move the writer keeps) is no fault.
      if (j > 0 && near(p, want[j - 1].end)) continue;
      ASSERT_TRUE(want[j].arc) << name << ": (" << p.x << ", " << p.y << ", " << p.z << ") is not move " << j;
      // A chord end must lie on the circle to within the output rounding plus the toolpath's own
      // tolerance, brought to output units.
      EXPECT_NEAR(std::hypot(p.x - want[j].cx, p.y - want[j].cy), want[j].r, rounding + t.tolerance * scale) << name;
      EXPECT_NEAR(p.z, want[j].end.z, rounding) << name;
    }
    // A smaller index means that the program stopped short of some expected move.
    EXPECT_EQ(j, want.size()) << name;
  }
  // Fails when a definition is added or lost, and when the directory is empty and the loop had
  // nothing to test.
  EXPECT_EQ(definitions, 5);
}

// A job of three toolpaths with tools 1, 2, 1, read after a program that
// left absolute arc centres (G90.1) on: every shipped definition sets its own
// arc mode, and those that change tools apply the new tool's length offset
// before it moves.
TEST_F(MovesTest, ShippedDefinitionsSetTheirArcModeAndApplyEachNewToolsLength) {
  if (!HaveRs274()) GTEST_SKIP() << "LinuxCNC's rs274 (linuxcnc-uspace) is not installed";
  CToolpathList list;
  for (int tool : {1, 2, 1}) {
    CToolpath t = SquareJob();
    t.id = list.GetCount() + 1;
    t.tool.toolNumber = tool;
    list.AddCopy(t);
  }
  platform::testing::TempDir dir;
  for (const auto& entry : std::filesystem::directory_iterator(Shipped(""))) {
    if (entry.path().extension() != ".con") continue;
    const std::string name = entry.path().filename().string();
    CPostProcessor post(c_.IsInch());
    ASSERT_EQ(post.Load(entry.path().string()), 1) << name;
    const std::string job = dir.File(name + ".job");
    ASSERT_EQ(ExportGCode(c_, list, post, job, SquareJobStock(), GCodeChoice{}), 1) << name;
    const std::string text = ReadAll(job);
    // Judged by the written program, so a definition without tool changes is checked for its arc
    // mode only.
    const bool changesTools = text.find("M06") != std::string::npos;
    const bool percent = text.rfind("%", 0) == 0;
    // What an earlier program left behind, in front of the job (after its
    // opening percent sign, which must come first).
    const std::string program = dir.File(name + ".ngc");
    // A leading percent line is cut off and written anew ahead of G90.1. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before the interpreter
    // opens it.
    std::ofstream(program, std::ios::binary) << (percent ? "%\nG90.1\n" + text.substr(text.find('\n') + 1)
                                                         : "G90.1\n" + text);
    const int rc = RunRs274(program, dir.File(name + ".canon"), dir.File(name + ".log"));
    const std::string canon = ReadAll(dir.File(name + ".canon")), log = ReadAll(dir.File(name + ".log"));
    ASSERT_EQ(rc, 0) << name << "\n" << log;
    EXPECT_EQ(log.find("rror"), std::string::npos) << name << "\n" << log;
    EXPECT_NE(canon.find("PROGRAM_END"), std::string::npos) << name << "\n" << log;
    if (text.find("G03") != std::string::npos) EXPECT_NE(canon.find("ARC_FEED"), std::string::npos) << name;
    if (!changesTools) continue;
    // Each tool change is followed by that tool's offset before any move.
    std::vector<int> changes;
    // The second group, the tool number, takes part only in a tool change, which is how the loop
    // tells that event from the others.
    const std::regex event(R"((CHANGE_TOOL\((\d+)\))|USE_TOOL_LENGTH_OFFSET|STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)");
    // Set by a tool change and cleared by the length offset; a move met while it is set was made
    // with the new tool but without its offset.
    bool pending = false;
    for (std::sregex_iterator e(canon.begin(), canon.end(), event), end; e != end; ++e) {
      const std::string what = (*e)[0];
      if ((*e)[2].matched) {
        changes.push_back(std::stoi((*e)[2]));
        pending = true;
      } else if (what == "USE_TOOL_LENGTH_OFFSET") {
        pending = false;
      } else {
        EXPECT_FALSE(pending) << name << ": tool " << changes.back() << " moves without its length offset";
        // Cleared after a failure too, so one missing offset is reported once and not again for
        // each move that follows.
        pending = false;
      }
    }
    // The first tool counts as a change as well, so three changes are expected for the tools 1, 2
    // and 1.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1})) << name;
  }
}

}  // namespace
