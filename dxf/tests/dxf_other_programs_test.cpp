// DXF files as other programs write them (made in the test by another
// project's DXF library, tests/other_programs.py): what they hold lands
// where that library reads it, what is left out is said, and an export of
// the import opens in that library with the same positions and heights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "display/drawing_context.h"
#include "display/text_entity.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_payloads.h"
#include "drawing/linear_tolerance.h"
#include "dxf/dxf_export.h"
#include "dxf/dxf_mtext.h"
#include "dxf/dxf_drawing.h"
#include "dxf/tests/outside_python.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/trace_log.h"
#include "styles/layer_table.h"

namespace {

using namespace drawing;

const std::string kOtherScript = std::string(VELKOR_TEST_DATA_DIR) + "/../other_programs.py";

// What the outside library reads in a file (see the script for the lines).
struct OutsideText {
  double x, y, height;
  std::string text;
};
struct OutsideReading {
  int audit = -1;
  std::vector<std::string> errors;
  std::map<std::string, int> counts;
  std::map<std::string, int> raw;  // before the auditor's repairs
  std::vector<OutsideText> texts;
  // ALIGNED (3) and FIT (5) texts: justification and both points.
  std::vector<std::pair<int, std::array<double, 4>>> spans;
  std::vector<std::pair<std::string, std::array<double, 3>>> attributePlaces;
  std::map<int, std::vector<CPoint2D>> splineFlattening;  // by SPLINE index
  std::vector<std::array<double, 3>> circles;
  std::vector<std::array<double, 4>> lines;
  std::vector<std::pair<std::string, std::array<double, 2>>> inserts;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::string> layers;
  std::map<std::string, double> dimTextHeights;
};

OutsideReading ParseReading(const std::string& path) {
  OutsideReading r;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string what;
    s >> what;
    if (what == "AUDIT") {
      s >> r.audit;
    } else if (what == "ERROR") {
      r.errors.push_back(line);
    } else if (what == "COUNT") {
      std::string kind;
      int n = 0;
      s >> kind >> n;
      r.counts[kind] = n;
    } else if (what == "RAW") {
      std::string kind;
      int n = 0;
      s >> kind >> n;
      r.raw[kind] = n;
    } else if (what == "SF") {
      int index = 0;
      CPoint2D q;
      s >> index >> q.x >> q.y;
      r.splineFlattening[index].push_back(q);
    } else if (what == "TA") {
      std::pair<int, std::array<double, 4>> span{};
      s >> span.first >> span.second[0] >> span.second[1] >> span.second[2] >> span.second[3];
      r.spans.push_back(span);
    } else if (what == "AT") {
      std::pair<std::string, std::array<double, 3>> at{};
      s >> at.first >> at.second[0] >> at.second[1] >> at.second[2];
      r.attributePlaces.push_back(at);
    } else if (what == "T") {
      OutsideText t{};
      s >> t.x >> t.y >> t.height;
      std::getline(s >> std::ws, t.text);
      r.texts.push_back(t);
    } else if (what == "L") {
      std::array<double, 4> l{};
      s >> l[0] >> l[1] >> l[2] >> l[3];
      r.lines.push_back(l);
    } else if (what == "C") {
      std::array<double, 3> c{};
      s >> c[0] >> c[1] >> c[2];
      r.circles.push_back(c);
    } else if (what == "I") {
      std::string name;
      std::array<double, 2> at{};
      s >> name >> at[0] >> at[1];
      r.inserts.emplace_back(name, at);
    } else if (what == "A") {
      std::string tag, value;
      s >> tag;
      std::getline(s >> std::ws, value);
      r.attributes.emplace_back(tag, value);
    } else if (what == "Y") {
      std::string name;
      std::getline(s >> std::ws, name);
      r.layers.push_back(name);
    } else if (what == "DIMTXT") {
      std::string name;
      double h = 0;
      s >> name >> h;
      r.dimTextHeights[name] = h;
    }
  }
  return r;
}

// The case files, made once for all tests of this file.
class DxfOtherProgramsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new platform::testing::TempDir;
    haveLibrary_ = dxf::testing::HaveEzdxf(folder_->File("probe.log"));
    if (haveLibrary_) made_ = dxf::testing::RunPython({kOtherScript, "make", folder_->Path()}, folder_->File("make.log"));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (!haveLibrary_) GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(made_, 0) << folder_->Read("make.log");
  }

  static std::string Case(const char* name) {
    std::string p = folder_->Path();
    p += "/";
    p += name;
    p += ".dxf";
    return p;
  }
  static OutsideReading Truth(const char* name) {
    std::string p = folder_->Path();
    p += "/";
    p += name;
    p += ".truth";
    return ParseReading(p);
  }
  // The drawing exported, and the outside library's reading of the file.
  OutsideReading ExportAndRead(CQvxCurves& drawing, const std::string& name) {
    const std::string path = out_.File(name + ".dxf");
    display::CDrawingContext dc;
    EXPECT_EQ(WriteDxf(drawing, path, dc), 1);
    exported_ = path;
    EXPECT_EQ(dxf::testing::RunPython({kOtherScript, "read", path}, out_.File(name + ".read")), 0)
        << out_.Read(name + ".read");
    return ParseReading(out_.File(name + ".read"));
  }

  static std::vector<const CQvxCurve*> OfKind(const CQvxCurves& c, int kind) {
    std::vector<const CQvxCurve*> out;
    for (int i = 0; i < c.GetCount(); ++i)
      if (c.GetAt(i)->GetKind() == kind) out.push_back(c.GetAt(i));
    return out;
  }

  static platform::testing::TempDir* folder_;
  static bool haveLibrary_;
  static int made_;
  platform::testing::TempDir out_;
  std::string exported_;
  platform::testing::RecordingUserInteraction ui_;
};
platform::testing::TempDir* DxfOtherProgramsTest::folder_ = nullptr;
bool DxfOtherProgramsTest::haveLibrary_ = false;
int DxfOtherProgramsTest::made_ = -1;

// An MTEXT with columns keeps its own place and height: the values after
// group 101 belong to the embedded column object.
TEST_F(DxfOtherProgramsTest, MTextWithColumnsLandsWhereItIs) {
  const OutsideReading truth = Truth("mtext_columns");
  ASSERT_EQ(truth.texts.size(), 1u);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("mtext_columns"), d, nullptr));
  const auto texts = OfKind(d, kKindText);
  ASSERT_FALSE(texts.empty());
  const CTextData* t = texts[0]->GetTextData();
  EXPECT_NEAR(t->insertion.x, truth.texts[0].x, 1e-9);
  EXPECT_NEAR(t->insertion.y, truth.texts[0].y, 1e-9);
  // The import's MTEXT height is 1.5 times the file's.
  EXPECT_NEAR(t->style.height, 1.5 * truth.texts[0].height, 1e-6);
  EXPECT_EQ(t->text, "Column one");
}

// Paper-space entities stay out of the model; only the model's LINE comes in.
TEST_F(DxfOtherProgramsTest, PaperSpaceStaysOutOfTheModel) {
  const OutsideReading truth = Truth("paper_space");
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("paper_space"), d, nullptr));
  EXPECT_EQ(static_cast<int>(OfKind(d, kKindLine).size()), truth.counts.at("LINE"));
  EXPECT_EQ(d.GetCount(), 1);
}

// A binary file, R12 or R2000, imports with its entities where the outside
// library reads them; one cut short is refused with the message that says
// why, never opened as an empty drawing.
TEST_F(DxfOtherProgramsTest, BinaryFilesImportOrAreRefusedByName) {
  for (const char* name : {"binary_r12", "binary_r2000"}) {
    SCOPED_TRACE(name);
    const OutsideReading truth = Truth(name);
    ASSERT_EQ(truth.lines.size(), 1u);
    ASSERT_EQ(truth.circles.size(), 1u);
    ASSERT_EQ(truth.texts.size(), 1u);
    CQvxCurves d;
    ASSERT_TRUE(dxf::ImportDxfFile(Case(name), d, nullptr));
    const auto lines = OfKind(d, kKindLine);
    const auto circles = OfKind(d, kKindCircle);
    const auto texts = OfKind(d, kKindText);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    CPoint2D a, b, centre;
    ASSERT_TRUE(lines[0]->GetEndPoint(0, a) && lines[0]->GetEndPoint(1, b));
    EXPECT_EQ((std::array<double, 4>{a.x, a.y, b.x, b.y}), truth.lines[0]);
    ASSERT_TRUE(circles[0]->GetCentre(0, centre));
    EXPECT_NEAR(centre.x, truth.circles[0][0], 1e-12);
    EXPECT_NEAR(centre.y, truth.circles[0][1], 1e-12);
    EXPECT_NEAR(circles[0]->GetLength() / (2 * M_PI), truth.circles[0][2], 1e-9);
    EXPECT_EQ(texts[0]->GetTextData()->text, truth.texts[0].text);
    EXPECT_NEAR(texts[0]->GetTextData()->style.height, 1.2 * truth.texts[0].height, 1e-6);

    std::ifstream in(Case(name), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string cut = out_.Write(std::string(name) + "_cut.dxf", bytes.substr(0, bytes.size() / 2));
    CQvxCurves none;
    std::string why;
    EXPECT_FALSE(dxf::ImportDxfFile(cut, none, nullptr, &why));
    EXPECT_EQ(why, platform::LoadText(platform::text_id::kDxfBinaryRefused));
    EXPECT_EQ(none.GetCount(), 0);
  }
}

// A dimension inside a block whose anonymous block comes later in the file
// is kept; the block lands where the outside library places it.
TEST_F(DxfOtherProgramsTest, DimensionBeforeItsBlockIsKept) {
  const OutsideReading truth = Truth("dimension_in_block");
  ASSERT_EQ(truth.inserts.size(), 1u);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("dimension_in_block"), d, nullptr));
  const CBlockDefinition* frame = d.GetBlocks()->Find("FRAME");
  ASSERT_TRUE(frame);
  int dimensions = 0;
  for (int i = 0; i < frame->entities->GetCount(); ++i) dimensions += frame->entities->GetAt(i)->IsDimension();
  EXPECT_EQ(dimensions, 1);
  const auto refs = OfKind(d, kKindBlockRef);
  ASSERT_EQ(refs.size(), 1u);
  const CPoint2D at = GetBlockRefInsertionPoint(*refs[0]);
  EXPECT_NEAR(at.x, truth.inserts[0].second[0], 1e-9);
  EXPECT_NEAR(at.y, truth.inserts[0].second[1], 1e-9);
}

// A dimension style that gives no text height takes the header's $DIMTXT.
TEST_F(DxfOtherProgramsTest, HeaderDimensionVariablesAreTheDefaults) {
  const OutsideReading truth = Truth("header_dimtxt");
  ASSERT_EQ(truth.dimTextHeights.count("Standard"), 1u);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("header_dimtxt"), d, nullptr));
  int dimensions = 0;
  for (int i = 0; i < d.GetCount(); ++i) {
    const auto* data = dynamic_cast<const CDimensionData*>(d.GetAt(i)->GetPayload());
    if (!data) continue;
    ++dimensions;
    EXPECT_NEAR(data->style.textHeight, truth.dimTextHeights.at("Standard"), 1e-6);
  }
  EXPECT_EQ(dimensions, 1);
}

// A TEXT 2.5 high stays 2.5 high through two exports and imports.
TEST_F(DxfOtherProgramsTest, TextHeightSurvivesRoundTrips) {
  const OutsideReading truth = Truth("text_height");
  ASSERT_EQ(truth.texts.size(), 1u);
  CQvxCurves first;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("text_height"), first, nullptr));
  const OutsideReading once = ExportAndRead(first, "once");
  EXPECT_EQ(once.audit, 0) << ::testing::PrintToString(once.errors);
  CQvxCurves second;
  ASSERT_TRUE(dxf::ImportDxfFile(exported_, second, nullptr));
  const OutsideReading twice = ExportAndRead(second, "twice");
  EXPECT_EQ(twice.audit, 0) << ::testing::PrintToString(twice.errors);
  for (const OutsideReading* r : {&once, &twice}) {
    ASSERT_EQ(r->texts.size(), 1u);
    EXPECT_NEAR(r->texts[0].height, truth.texts[0].height, 1e-9);
    EXPECT_NEAR(r->texts[0].x, truth.texts[0].x, 1e-9);
    EXPECT_NEAR(r->texts[0].y, truth.texts[0].y, 1e-9);
    EXPECT_EQ(r->texts[0].text, truth.texts[0].text);
  }
}

// Escapes and the file's code page become UTF-8 in names and texts; an MTEXT
// colour code without its ";" takes nothing of the text; the export writes
// its code page, so that the outside library reads the same characters.
TEST_F(DxfOtherProgramsTest, CodePagesAndEscapesBecomeUtf8) {
  const OutsideReading truth = Truth("unicode_names");
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("unicode_names"), d, nullptr));
  EXPECT_GT(d.GetLayers()->FindByName("ΛΑΓΕΡÄÜÖ"), 0);
  std::vector<std::string> texts;
  for (const CQvxCurve* t : OfKind(d, kKindText)) texts.push_back(t->GetTextData()->text);
  ASSERT_FALSE(truth.texts.empty());
  EXPECT_EQ(texts, (std::vector<std::string>{truth.texts[0].text, "Red", "Next"}));
  const OutsideReading back = ExportAndRead(d, "unicode");
  EXPECT_EQ(back.audit, 0) << ::testing::PrintToString(back.errors);
  ASSERT_FALSE(back.texts.empty());
  EXPECT_EQ(back.texts[0].text, "45° ±0.1 Λ");
  // A layer name holds no escape: what the code page lacks becomes "_".
  EXPECT_NE(std::find(back.layers.begin(), back.layers.end(), "_____ÄÜÖ"), back.layers.end())
      << ::testing::PrintToString(back.layers);
}

// An INSERT keeps its two ATTRIBs as the reference's attributes, and a
// MINSERT of 5 x 5 gives 25 references where the outside library places them;
// both go out again as the library reads them.
TEST_F(DxfOtherProgramsTest, AttributesAndMInsertGridsAreKept) {
  const OutsideReading truth = Truth("attributes_and_grid");
  ASSERT_EQ(truth.inserts.size(), 26u);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("attributes_and_grid"), d, nullptr));
  std::vector<std::pair<std::string, std::array<double, 2>>> ours;
  std::vector<std::pair<std::string, std::string>> attributes;
  for (const CQvxCurve* r : OfKind(d, kKindBlockRef)) {
    const CPoint2D at = GetBlockRefInsertionPoint(*r);
    ours.emplace_back(r->GetBlockName(), std::array<double, 2>{at.x, at.y});
    const CQvxCurves& list = *r->GetBlockRefData()->attributes;
    for (int i = 0; i < list.GetCount(); ++i) {
      const CAttributeData* a = list.GetAt(i)->GetAttributeData();
      attributes.emplace_back(a->tag, a->value);
    }
  }
  auto same = [](const auto& a, const auto& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].first != b[i].first || std::fabs(a[i].second[0] - b[i].second[0]) > 1e-9 ||
          std::fabs(a[i].second[1] - b[i].second[1]) > 1e-9)
        return false;
    return true;
  };
  EXPECT_TRUE(same(ours, truth.inserts));
  EXPECT_EQ(attributes, truth.attributes);
  const OutsideReading back = ExportAndRead(d, "attributes");
  EXPECT_EQ(back.audit, 0) << ::testing::PrintToString(back.errors);
  EXPECT_TRUE(same(back.inserts, truth.inserts));
  EXPECT_EQ(back.attributes, truth.attributes);
}

// A circle on a flipped plane lands mirrored, where the outside library puts
// it; one on a plane at an angle to the drawing and one without a radius are
// left out, and the summary counts them with the kinds passed over.
TEST_F(DxfOtherProgramsTest, PlanesRadiiAndTheSummary) {
  const OutsideReading truth = Truth("planes");
  ASSERT_EQ(truth.circles.size(), 4u);
  ClearTraceLog();
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("planes"), d, nullptr));
  std::vector<std::array<double, 3>> ours;
  for (const CQvxCurve* c : OfKind(d, kKindCircle)) {
    CPoint2D centre;
    ASSERT_TRUE(c->GetCentre(0, centre));
    ours.push_back({centre.x, centre.y, c->GetLength() / (2 * M_PI)});
  }
  // The first and last of the file: the flipped one and the plain one.
  ASSERT_EQ(ours.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto& t = truth.circles[i == 0 ? 0 : 3];
    EXPECT_NEAR(ours[i][0], t[0], 1e-9);
    EXPECT_NEAR(ours[i][1], t[1], 1e-9);
    EXPECT_NEAR(ours[i][2], t[2], 1e-9);
  }
  const std::string kinds = platform::text::StrFormat(
      platform::LoadText(platform::text_id::kDxfLeftOutKinds).c_str(), 1, "HATCH 1");
  const std::string tilted =
      platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfLeftOutOffPlane).c_str(), 1);
  const std::string radius =
      platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfLeftOutNoRadius).c_str(), 1);
  for (const std::string& line : {kinds, tilted, radius}) {
    EXPECT_TRUE(ui_.Saw(line)) << line << "\n" << ::testing::PrintToString(ui_.Texts());
    bool traced = false;
    for (const std::string& t : TraceLines()) traced = traced || t.find(line) != std::string::npos;
    EXPECT_TRUE(traced) << line;
  }
  // A circle of the program without a radius is not written either.
  d.GetAt(d.AddNewWithCurve(0, 1, -1, -1, 1.0f, nullptr))->MakeCircle(CPoint2D(7, 8), 0);
  const OutsideReading back = ExportAndRead(d, "planes");
  EXPECT_EQ(back.audit, 0) << ::testing::PrintToString(back.errors);
  ASSERT_EQ(back.circles.size(), 2u);
  for (const auto& c : back.circles) EXPECT_LT(std::fabs(c[0]), 100.0);
}

}  // namespace

namespace {

// Through the drawing's DXF open, as the program installs it: a damaged
// binary file gives one error that names the cause, never an empty drawing; a file with
// content left out opens with the summary in the message the open shows.
TEST_F(DxfOtherProgramsTest, OpeningTellsWhatWasLeftOutOrWhyNothingOpened) {
  const CCadDrawing::DxfImporter importer = [](const std::string& path, CQvxCurves& into, std::string& why) {
    return dxf::ImportDxfFile(path, into, nullptr, &why);
  };
  {
    std::ifstream in(Case("binary_r2000"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string cut = out_.Write("cut.dxf", bytes.substr(0, bytes.size() - 40));
    CCadDrawing d;
    EXPECT_EQ(d.OpenDxf(cut, importer), 0);
    ASSERT_EQ(ui_.messages.size(), 1u) << ::testing::PrintToString(ui_.Texts());
    EXPECT_EQ(ui_.messages[0].kind, platform::MessageKind::Error);
    EXPECT_NE(ui_.messages[0].text.find(platform::LoadText(platform::text_id::kDxfBinaryRefused)), std::string::npos);
    EXPECT_NE(ui_.messages[0].text.find(cut), std::string::npos);
  }
  ui_.messages.clear();
  {
    CCadDrawing d;
    EXPECT_EQ(d.OpenDxf(Case("planes"), importer), 1);
    ASSERT_EQ(ui_.messages.size(), 1u) << ::testing::PrintToString(ui_.Texts());
    EXPECT_EQ(ui_.messages[0].kind, platform::MessageKind::Warning);
    EXPECT_NE(ui_.messages[0].text.find("(HATCH 1)"), std::string::npos) << ui_.messages[0].text;
    EXPECT_EQ(OfKind(*d.GetCollection(), kKindCircle).size(), 2u);
  }
}

}  // namespace

namespace {

// An MTEXT and a TEXT 2.5 high come back 2.5 high where they were, after one
// export and after a second import and export.
TEST_F(DxfOtherProgramsTest, TextAndMTextHeightsSurviveRoundTrips) {
  const OutsideReading truth = Truth("text_and_mtext_height");
  ASSERT_EQ(truth.texts.size(), 2u);
  CQvxCurves first;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("text_and_mtext_height"), first, nullptr));
  const OutsideReading once = ExportAndRead(first, "once");
  CQvxCurves second;
  ASSERT_TRUE(dxf::ImportDxfFile(exported_, second, nullptr));
  const OutsideReading twice = ExportAndRead(second, "twice");
  for (const OutsideReading* r : {&once, &twice}) {
    EXPECT_EQ(r->audit, 0) << ::testing::PrintToString(r->errors);
    ASSERT_EQ(r->texts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(truth.texts[i].text);
      EXPECT_EQ(r->texts[i].text, truth.texts[i].text);
      EXPECT_NEAR(r->texts[i].height, 2.5, 1e-9);
      EXPECT_NEAR(r->texts[i].x, truth.texts[i].x, 1e-9);
      EXPECT_NEAR(r->texts[i].y, truth.texts[i].y, 1e-9);
    }
  }
}

// Through the drawing's DXF open: the lines without length, the dimensions
// whose blocks the file lacks and the line on a layer that is off are counted
// in the one summary the open shows, so that what came in and what was
// counted make the outside library's entities.
TEST_F(DxfOtherProgramsTest, EveryEntityLeftOutIsCountedInTheOneSummary) {
  const OutsideReading truth = Truth("dimensions_without_blocks");
  ASSERT_EQ(truth.raw.at("DIMENSION"), 7);
  int fileEntities = 0;
  for (const auto& [kind, n] : truth.raw) fileEntities += n;
  CCadDrawing d;
  EXPECT_EQ(d.OpenDxf(Case("dimensions_without_blocks"),
                      [](const std::string& path, CQvxCurves& into, std::string& why) {
                        return dxf::ImportDxfFile(path, into, nullptr, &why);
                      }),
            1);
  ASSERT_EQ(ui_.messages.size(), 1u) << ::testing::PrintToString(ui_.Texts());
  EXPECT_EQ(ui_.messages[0].kind, platform::MessageKind::Warning);
  const std::string& summary = ui_.messages[0].text;
  const std::string lines =
      platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfImportZeroLines).c_str(), 4);
  const std::string blocks =
      platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfImportNoBlock).c_str(), 7);
  const std::string hidden =
      platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfImportHiddenLayers).c_str(), 1);
  EXPECT_NE(summary.find(lines), std::string::npos) << summary;
  EXPECT_NE(summary.find(blocks), std::string::npos) << summary;
  EXPECT_NE(summary.find(hidden), std::string::npos) << summary;
  // The drawing's own print area aside.
  const int taken = d.GetCollection()->GetCount() - static_cast<int>(OfKind(*d.GetCollection(), kKindPrintArea).size());
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(taken + 4 + 7 + 1, fileEntities);
}

// A polyface mesh makes no outline: it is left out and named with the kinds
// the program does not read; the line beside it comes in.
TEST_F(DxfOtherProgramsTest, PolyfaceMeshIsLeftOutAndCounted) {
  const OutsideReading truth = Truth("polyface");
  ASSERT_EQ(truth.raw.at("POLYLINE"), 1);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("polyface"), d, nullptr));
  EXPECT_EQ(OfKind(d, kKindPolyline).size(), 0u);
  EXPECT_EQ(OfKind(d, kKindLine).size(), 1u);
  const std::string kinds = platform::text::StrFormat(
      platform::LoadText(platform::text_id::kDxfLeftOutKinds).c_str(), 1,
      (platform::LoadText(platform::text_id::kDxfPolyfaceMesh) + " 1").c_str());
  EXPECT_TRUE(ui_.Saw(kinds)) << ::testing::PrintToString(ui_.Texts());
}

// ALIGNED and FIT texts run from their first point to their second: along
// that line, the outline from the one to the other, the height (ALIGNED) or
// the width factor (FIT) fitted.
TEST_F(DxfOtherProgramsTest, AlignedAndFitTextsRunBetweenTheirPoints) {
  const OutsideReading truth = Truth("aligned_and_fit");
  ASSERT_EQ(truth.spans.size(), 2u);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("aligned_and_fit"), d, nullptr));
  const auto texts = OfKind(d, kKindText);
  ASSERT_EQ(texts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto& [justification, p] = truth.spans[i];
    SCOPED_TRACE(justification);
    const CTextData* t = texts[i]->GetTextData();
    const double run = std::hypot(p[2] - p[0], p[3] - p[1]), angle = std::atan2(p[3] - p[1], p[2] - p[0]);
    EXPECT_EQ(t->alignCode, justification == 3 ? 0 : 1);
    EXPECT_NEAR(t->insertion.x, p[0], 1e-9);
    EXPECT_NEAR(t->insertion.y, p[1], 1e-9);
    EXPECT_NEAR(t->rotation, angle, 1e-12);
    // The outline spans the run along the text's direction.
    CPointArray corners;
    ASSERT_TRUE(texts[i]->GetVertexPoints(corners));
    double from = 1e300, to = -1e300;
    for (int k = 0; k < corners.GetSize(); ++k) {
      const double along = (corners[k].x - p[0]) * std::cos(angle) + (corners[k].y - p[1]) * std::sin(angle);
      from = std::min(from, along);
      to = std::max(to, along);
    }
    EXPECT_NEAR(from, 0.0, 1e-6);
    EXPECT_NEAR(to, run, 1e-6);
    if (justification == 3) {
      EXPECT_FLOAT_EQ(t->style.widthFactor, 1.0f);
    } else {
      EXPECT_FLOAT_EQ(t->style.height, 3.0f);
    }
  }
}

// An MTEXT with a reference width comes in as the lines of its wrapping:
// each line as long as fits the width, the next word not, a paragraph break
// starting a line of its own.
TEST_F(DxfOtherProgramsTest, MTextWrapsAtItsReferenceWidth) {
  const OutsideReading truth = Truth("mtext_wrapped");
  ASSERT_EQ(truth.texts.size(), 1u);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("mtext_wrapped"), d, nullptr));
  const auto texts = OfKind(d, kKindText);
  ASSERT_GT(texts.size(), 2u);
  auto extent = [](const CTextData& t, const std::string& s) {
    return display::MeasureText(t.style, s).width * t.style.height / display::kTextMeasureHeight *
           t.style.widthFactor;
  };
  std::string words;
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    const CTextData& t = *texts[i]->GetTextData();
    SCOPED_TRACE(t.text);
    words += (i ? " " : "") + t.text;
    if (t.text.find(' ') != std::string::npos) EXPECT_LE(extent(t, t.text), 30.0);
    if (i + 2 < texts.size()) {
      const std::string next = texts[i + 1]->GetTextData()->text;
      EXPECT_GT(extent(t, t.text + " " + next.substr(0, next.find(' '))), 30.0);
    }
    // Lines go down from the insertion point, one spacing each.
    EXPECT_NEAR(t.insertion.x, truth.texts[0].x, 1e-9);
    EXPECT_LT(t.insertion.y, i == 0 ? truth.texts[0].y + 1e-9 : texts[i - 1]->GetTextData()->insertion.y);
  }
  EXPECT_EQ(words, "Spar caps of spruce run root to tip");
  EXPECT_EQ(texts.back()->GetTextData()->text, "Last");
}

// An INSERT's ATTRIB value comes in where the file places it, in the
// reference's drawn expansion, also in every cell of a MINSERT; the summary
// names the values taken over.
TEST_F(DxfOtherProgramsTest, AttributeValuesAreShownWhereTheFilePlacesThem) {
  const OutsideReading truth = Truth("attributes_drawn");
  ASSERT_EQ(truth.attributePlaces.size(), 5u);
  std::map<std::string, std::string> values(truth.attributes.begin(), truth.attributes.end());
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("attributes_drawn"), d, nullptr));
  const auto refs = OfKind(d, kKindBlockRef);
  ASSERT_EQ(refs.size(), 5u);
  for (const auto& [tag, place] : truth.attributePlaces) {
    SCOPED_TRACE(tag + " " + ::testing::PrintToString(place));
    int shown = 0;
    for (const CQvxCurve* r : refs) {
      const CQvxCurves& expansion = *r->GetBlockRefData()->expansion;
      for (int i = 0; i < expansion.GetCount(); ++i) {
        const CQvxCurve& e = *expansion.GetAt(i);
        const CTextData* t = e.GetKind() == kKindText ? e.GetTextData() : nullptr;
        if (t && t->text == values[tag] && std::fabs(t->insertion.x - place[0]) < 1e-9 &&
            std::fabs(t->insertion.y - place[1]) < 1e-9) {
          ++shown;
          EXPECT_NEAR(t->style.height, 1.2 * place[2], 1e-6);
        }
      }
    }
    EXPECT_EQ(shown, 1);
  }
  const std::string taken =
      platform::text::StrFormat(platform::LoadText(platform::text_id::kDxfImportAttributes).c_str(), 5);
  EXPECT_TRUE(ui_.Saw(taken)) << ::testing::PrintToString(ui_.Texts());
}

}  // namespace

namespace {

double DistanceToPath(const CPoint2D& p, const std::vector<CPoint2D>& path) {
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const CPoint2D a = path[i], b = path[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

// SPLINEs of control points, one with knots not evenly spaced and one
// rational, come in as polylines of their flattened pieces: every vertex on
// the outside library's flattening of the same curve, and that flattening
// within the drawing's tolerance of the polyline, ends on ends.
TEST_F(DxfOtherProgramsTest, ControlPointSplinesAreFlattenedOntoTheirCurve) {
  const OutsideReading truth = Truth("control_splines");
  ASSERT_EQ(truth.splineFlattening.size(), 2u);
  CQvxCurves d;
  ASSERT_TRUE(dxf::ImportDxfFile(Case("control_splines"), d, nullptr));
  ASSERT_EQ(d.GetCount(), 2);
  const double tolerance = CurrentLinearTolerance();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CQvxCurve& e = *d.GetAt(i);
    EXPECT_EQ(e.GetKind(), kKindPolyline);
    const std::vector<CPoint2D>& outside = truth.splineFlattening.at(i);
    CPointArray vertices;
    ASSERT_TRUE(e.GetVertexPoints(vertices));
    ASSERT_GT(vertices.GetSize(), 2);
    std::vector<CPoint2D> ours;
    for (int k = 0; k < vertices.GetSize(); ++k) ours.push_back(vertices[k]);
    EXPECT_LT(std::hypot(ours.front().x - outside.front().x, ours.front().y - outside.front().y), 1e-9);
    EXPECT_LT(std::hypot(ours.back().x - outside.back().x, ours.back().y - outside.back().y), 1e-9);
    double worstVertex = 0, worstOutside = 0;
    for (const CPoint2D& p : ours) worstVertex = std::max(worstVertex, DistanceToPath(p, outside));
    for (const CPoint2D& p : outside) worstOutside = std::max(worstOutside, DistanceToPath(p, ours));
    EXPECT_LE(worstVertex, 1e-3);
    EXPECT_LE(worstOutside, tolerance + 1e-3);
  }
}

}  // namespace
