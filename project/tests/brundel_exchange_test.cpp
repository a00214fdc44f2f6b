/*
 * Runs CProgetto's WriteBrundelExchange on a small one-panel wing and reads its output back from
 * the project's archive folder. Pan0.stl holds the meshes, Settings.ini the list of elements with
 * their body indices and a done flag, and Root.pol the root sections. Further tests remove
 * stations to see that a failed export leaves no mesh file and no set flag. The last one calls the
 * station outline step directly, since the meshes are stitched from its rows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "airfoils/tests/airfoil_test_support.h"
#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/tests/wing_fixture.h"
#include "project/tests/wing_test_env.h"

namespace {

// Installs an element pieces builder for one test: a small box solid and a
// one-triangle clip for every element asked for.
struct ScopedPiecesBuilder {
  // The builder is set through a static function and so is shared by all projects. Two triangles
  // in the solid and one in the clip make the bodies recognisable by their counts.
  ScopedPiecesBuilder() {
    CProgetto::SetExchangePiecesBuilder(
        [](CProgetto&, BrundelElement type, int, CExchangeMesh& solid, CExchangeMesh& clip, int& extended) {
          solid.triangles.Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
          solid.triangles.Add({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
          clip.triangles.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
          extended = type == BrundelElement::Spar ? 1 : 0;
          return true;
        });
  }
  // Clears the shared builder, so that later tests do not receive these pieces.
  ~ScopedPiecesBuilder() { CProgetto::SetExchangePiecesBuilder(nullptr); }
};

class BrundelExchangeTest : public ::testing::Test {
 protected:
  // One 400 mm panel with stations at 0, 200 and 400. Sections are created before the station
  // lists are copied, because the export is built from the copies. The folder must match the
  // project name, as the output is looked for there.
  void SetUp() override {
    project = std::make_unique<CProgetto>(env.Archive(), "", 1);
    project->SetName("Fuse");
    project->CordaRootMM = 250.0;
    const CAirfoil naca = FourDigitAirfoil(0, 0, 0.12);
    BuildWing(*project, {{400.0, 20.0, 220.0, 0.0, {0.0, 200.0, 400.0}}}, naca, naca);
    project->Pannelli.items[0]->ProfiloFine = naca;
    ASSERT_EQ(CreateSections(project->Pannelli), 1);
    project->SnapshotStationLists();
    platform::paths::EnsureFolder(env.Archive() + "Fuse");
  }
  template <class List>
  void AddElement(List& list, const char* name, int stationFrom, int stationTo) {
    // Both ends lie in panel 0, so the station indices alone decide where the element starts and
    // stops.
    auto& e = *list.AddNew();
    e.Nome = name;
    e.IndPannelloFrom = e.IndPannelloTo = 0;
    e.IndCentinaFrom = stationFrom;
    e.IndCentinaTo = stationTo;
  }
  std::string Folder() const { return env.Archive() + "Fuse/"; }
  // Triangle counts of the STL bodies after the header.
  static std::vector<uint32_t> StlBodies(const std::vector<uint8_t>& data) {
    std::vector<uint32_t> counts;
    size_t at = 80;
    while (at + 4 <= data.size()) {
      uint32_t n = 0;
      std::memcpy(&n, data.data() + at, 4);
      counts.push_back(n);
      // A body takes four bytes for its count and 50 for each triangle, so two triangles fill 104
      // bytes. The count is widened before multiplying, so a huge one cannot wrap round.
      at += 4 + size_t(n) * 50;
    }
    // Leftover bytes or a body cut short leave the position different from the file size.
    EXPECT_EQ(at, data.size());
    return counts;
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project;
};

TEST_F(BrundelExchangeTest, TwoExportedElementsGiveFiveBodiesAndThreeEntries) {
  ScopedPiecesBuilder builder;
  AddElement(project->LeadingEdges, "Nose", 0, 2);
  AddElement(project->Spars, "Main", 0, 1);
  AddElement(project->Spars, "Late", 1, 2);  // starts at the second station: not exported
  ASSERT_TRUE(project->WriteBrundelExchange(0));

  std::vector<uint8_t> stl;
  ASSERT_TRUE(platform::ReadWholeFile(Folder() + "Pan0.stl", stl));
  ASSERT_GE(stl.size(), 80u);
  EXPECT_EQ(std::string(stl.begin(), stl.begin() + 80), std::string(80, ' '));
  const std::vector<uint32_t> bodies = StlBodies(stl);
  // One body for the surfaces, then a solid and a clip for each of the two exported elements: 1 +
  // 2 * 2 = 5.
  ASSERT_EQ(bodies.size(), 5u);
  EXPECT_GT(bodies[0], 0u);
  EXPECT_EQ(bodies[1], 2u);
  EXPECT_EQ(bodies[2], 1u);

  CSettingsFile ini(Folder() + "Settings.ini", true);
  ASSERT_TRUE(ini.LoadCache());
  EXPECT_EQ(ini.GetInt("BrundelExchange", "NumElementi", 0), 3);
  EXPECT_EQ(ini.GetInt("BrundelExchange", "DatiBrundelOK", 0), 1);
  EXPECT_EQ(ini.GetString("BrundelExchange_Elemento0", "NomeElemento"), "External surfaces");
  // The default -9 differs from every expected index, so a missing key cannot pass as 0.
  EXPECT_EQ(ini.GetInt("BrundelExchange_Elemento0", "IndStlSolid", -9), 0);
  EXPECT_EQ(ini.GetInt("BrundelExchange_Elemento1", "TipoElemento", -9), 1);
  EXPECT_EQ(ini.GetInt("BrundelExchange_Elemento1", "IndStlSolid", -9), 1);
  EXPECT_EQ(ini.GetInt("BrundelExchange_Elemento1", "IndStlSolidClip", -9), 2);
  EXPECT_EQ(ini.GetString("BrundelExchange_Elemento2", "NomeElemento"), "Main");
  EXPECT_EQ(ini.GetInt("BrundelExchange_Elemento2", "TipoElemento", -9), 3);
  // Counted within the spar list: Main is entry 2 of the exchange but the first spar.
  EXPECT_EQ(ini.GetInt("BrundelExchange_Elemento2", "IndElemento", -9), 0);
  EXPECT_EQ(ini.GetInt("BrundelExchange_Elemento2", "EXTENDED", -9), 1);
}

TEST_F(BrundelExchangeTest, StraightJoinWritesAZeroAngleAndTheRootSectionTwice) {
  project->JoiningType = 0;
  // A dihedral that is not zero, so that the zero angle read back must come from the joining type.
  project->Pannelli.items[0]->DiedroAngolo = 0.1;
  ASSERT_TRUE(project->WriteBrundelExchange(0));
  CSettingsFile ini(Folder() + "Settings.ini", true);
  ASSERT_TRUE(ini.LoadCache());
  EXPECT_EQ(ini.GetDouble("BrundelExchange", "RootVertAngle", 9.0), 0.0);

  std::vector<uint8_t> pol;
  ASSERT_TRUE(platform::ReadWholeFile(Folder() + "Root.pol", pol));
  // The file is a section count, then for each section a text length, the five-character version
  // text, a point count and three doubles per point.
  platform::ByteReader in{std::span<const uint8_t>(pol)};
  uint32_t count = 0;
  ASSERT_TRUE(in.ReadU32(count));
  ASSERT_EQ(count, 4u);
  std::vector<std::vector<double>> rows;
  for (uint32_t i = 0; i < count; ++i) {
    int32_t length = 0;
    ASSERT_TRUE(in.ReadI32(length));
    ASSERT_EQ(length, 5);
    char text[5];
    ASSERT_TRUE(in.ReadBytes(text, 5));
    EXPECT_EQ(std::string(text, 5), "v1.00");
    uint32_t points = 0;
    ASSERT_TRUE(in.ReadU32(points));
    EXPECT_GE(points, 3u);
    std::vector<double> row(points * 3);
    for (double& v : row) ASSERT_TRUE(in.ReadF64(v));
    rows.push_back(row);
  }
  // As built, then as turned for the joint: the first point lies at the nose.
  EXPECT_EQ(rows[0].size(), rows[2].size());
  EXPECT_NE(rows[0], rows[2]);
  // Compares the first coordinate of the first and last points; the last point begins three values
  // before the end.
  for (const auto& row : rows) EXPECT_LE(row[0], row[row.size() - 3]);
}

TEST_F(BrundelExchangeTest, WithoutStationsNothingIsWrittenNorMarkedDone) {
  // An older mesh file is planted, because a failed export must also remove what an earlier one
  // left.
  platform::WriteTextFileAtomically(Folder() + "Pan0.stl", "old");
  project->Pannelli.items[0]->Centine.items.clear();
  project->Pannelli.items[0]->CentineCopy.items.clear();
  EXPECT_FALSE(project->WriteBrundelExchange(0));
  EXPECT_FALSE(platform::paths::FileExists(Folder() + "Pan0.stl"));
  EXPECT_FALSE(platform::paths::FileExists(Folder() + "Root.pol"));
}

TEST_F(BrundelExchangeTest, MeshesThatCannotBeBuiltLeaveTheDoneFlagClear) {
  // The flag is set beforehand, so reading 0 shows that the export cleared it and not that it was
  // missing.
  CSettingsFile(Folder() + "Settings.ini").WriteInt("BrundelExchange", "DatiBrundelOK", 1);
  // A single copied station: stations remain but no surface can be stitched.
  project->Pannelli.items[0]->CentineCopy.items.resize(1);
  EXPECT_FALSE(project->WriteBrundelExchange(0));
  CSettingsFile ini(Folder() + "Settings.ini", true);
  ASSERT_TRUE(ini.LoadCache());
  EXPECT_EQ(ini.GetInt("BrundelExchange", "DatiBrundelOK", -1), 0);
  EXPECT_FALSE(platform::paths::FileExists(Folder() + "Pan0.stl"));
}

}  // namespace

namespace {

// Width of a row along y, the span direction; near zero means that the row stands in one station
// plane. An empty row gives a large negative number.
double SpanSpread(const CPoint3DArray& row) {
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < row.GetSize(); ++i) {
    lo = std::min(lo, row[i].y);
    hi = std::max(hi, row[i].y);
  }
  return hi - lo;
}

TEST_F(BrundelExchangeTest, StationRowsShearOnlyTheFirstCopyAndDropCrossingTiltedOnes) {
  project->DistanzaFraSemialiMM = 10.0;
  CPannello& panel = *project->Pannelli.items[0];
  CCentine& copies = panel.CentineCopy;
  ASSERT_EQ(copies.GetSize(), 3);
  for (auto& c : copies.items) c->Section.VerticalAngle = 0.2;
  ASSERT_EQ(panel.Build3DStationOutlines(0, 0, 0), 1);
  ASSERT_EQ(copies.GetSize(), 3);
  const double height = copies.items[0]->Section.Outline.GetExtents().Height();
  // The upper row covers half the height. For a 30 mm section that is 15 * tan(0.2), about 3.0 mm,
  // with 1.8 mm allowed.
  EXPECT_NEAR(SpanSpread(copies.items[0]->Section.Upper3D), height / 2 * std::tan(0.2), 0.3 * height * 0.2)
      << "the root row leans with its rib";
  EXPECT_LT(SpanSpread(copies.items[1]->Section.Upper3D), 1e-9) << "inner rows stand in their station plane";
  ASSERT_EQ(panel.Build3DStationOutlines(1, 0, 0), 1);
  EXPECT_LT(SpanSpread(copies.items[0]->Section.Upper3D), 1e-9) << "the first shear can be skipped";

  // A copy 1 mm from the root leaning 0.4 rad more would cut through it.
  copies.items[1]->PosizioneNominaleMM = copies.items[0]->PosizioneNominaleMM + 1.0;
  // At 15 mm above the middle the two leans differ by 15 * (tan 0.6 - tan 0.2), about 7.2 mm, far
  // more than the 1 mm between the stations.
  copies.items[1]->Section.VerticalAngle = 0.6;
  // Noted before the rebuild, since dropping a copy moves the others up. Finding this id in front
  // shows that the root copy was the one removed.
  const int secondId = copies.items[1]->GetId();
  ASSERT_EQ(panel.Build3DStationOutlines(0, 0, 0), 1);
  ASSERT_EQ(copies.GetSize(), 2);
  EXPECT_EQ(copies.items[0]->GetId(), secondId);
  // Two rows are left, still enough to stitch a surface between them.
  EXPECT_EQ(project->BuildExchangeMeshes(0, 0), 1);
}

}  // namespace
