// The foam cutting project: "FC.ini" and the ".vrfc" archive of the working
// folder, saved and opened again, and what an opened file may not do.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "drawing/cad_drawing.h"
#include "drawing/zip_archive.h"
#include "project/tests/job_fixture.h"
#include "foam_cutting/foam_project_file.h"
#include "platform/html_template.h"
#include "platform/atomic_file.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "wing/wing_settings.h"
#include "wing_geometry/spar.h"

namespace {

using foam_test::ReadBytes;

// An archive that cannot be read gives an empty list and, for a missing file, a failed
// expectation. A test that looks for absent names must therefore also look for present ones.
std::vector<std::string> EntryNames(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
  const auto entries = drawing::zip::ReadAllEntries(bytes, {});
  std::vector<std::string> names;
  if (entries)
    for (const auto& e : *entries) names.push_back(e.name);
  return names;
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Starts each test with a saved two-panel wing opened for cutting, which gives two blocks to cut.
// The tests compare this project in memory with what comes back from an archive, or check that a
// refused open left it alone.
class FoamProject : public ::testing::Test {
 protected:
  void SetUp() override {
    foam_test::SaveTwoPanelWing(env, "Glider");
    // A failed ASSERT in a helper leaves just that helper, so the failure has to be asked for here
    // before the project is opened and dereferenced.
    if (HasFatalFailure()) return;
    project = foam_test::OpenWingForCutting(env, "Glider");
    ASSERT_EQ(project->BlocchiToCut.GetSize(), 2);
  }

  // Every value of the job set away from its default.
  void FillJob() {
    // Each field gets its own value, from 102.375 for FoamSizeXMM up to 128.25 for
    // SpeedFastShapingMM_Sec, so two keys mixed up in the file would show. The steps of 1.125 are
    // exact in binary.
    CProjectFoamValues& f = project->FoamValues;
    double v = 101.25;
    for (double* d : {&f.FoamSizeXMM, &f.FoamSizeYMM, &f.FoamSizeZMM, &f.DistanzaCarrelliMM, &f.MaxXCarrelloMM,
                      &f.MaxYCarrelloMM, &f.DistanzaCarrelliMinMM, &f.DLeftMM, &f.DRightMM, &f.OXMM, &f.OYMM,
                      &f.SideShaping_DistanzaCarrelliMM, &f.SideShaping_MaxXCarrelloMM, &f.SideShaping_MaxYCarrelloMM,
                      &f.SideShaping_DistanzaCarrelliMinMM, &f.SideShaping_DLeftMM, &f.SideShaping_DRightMM,
                      &f.SideShaping_OXMM, &f.SideShaping_OYMM, &f.SafeXMM, &f.SafeZMM, &f.KerfShapingMM,
                      &f.Speed1ShapingMM_Sec, &f.SpeedFastShapingMM_Sec})
      *d = (v += 1.125);
    f.IGNORE_MIN_Z = 1;
    f.FORCE_TO_HOME_SIDE = 0;
    f.FORCE_UPPER_AFTER_SPEED_TO_FAST = 1;
    f.TipoLE_TE_Shaping = 1;
    // The reverse of the list order. A loader that drops the stored order falls back to {0, 1}, so
    // {1, 0} proves it was really read.
    project->FoamJob.IndiciBlocchiToCut = {1, 0};
    CBlocco& b = *project->BlocchiToCut.GetAt(1);
    b.Speed1MM_Sec = 3.5;
    b.SpeedFastMM_Sec = 9.25;
    b.KerfMM = {1.5, 1.25};
    b.LEFT = 1;
    b.Strategy.TipoCutDir = 1;
    b.Strategy.UpperSpaceMM = 14.0;
    project->FoamJob.GCodeStrategy.TipoCalcoloF = 4;
    project->FoamJob.GCodeStrategy.DwellCommandOnCorners_Text = "G4 P1.5";
    project->FoamJob.AdvancedPathSettings.APPLY_HOME_OUT = 1;
    project->FoamJob.AdvancedPathSettings.oy1 = -3.5;
  }

  // The open takes the owning pointer itself and may put another project in it, so p is returned
  // after the call and no earlier raw pointer to it is kept.
  std::unique_ptr<CProgetto> Reopen(const std::string& path) {
    auto p = std::make_unique<CProgetto>(env.Archive(), "", 1);
    EXPECT_TRUE(OpenFoamCuttingProjectFile(p, path)) << ::testing::PrintToString(env.ui.Texts());
    return p;
  }

  // The saved wing's folder, one entry per file.
  std::vector<drawing::zip::Entry> WingFiles() {
    // The entries carry bare file names without the folder. The order of a directory listing is
    // unspecified, so users of this list find an entry by name and not by index.
    std::vector<drawing::zip::Entry> entries;
    for (const auto& f : std::filesystem::directory_iterator(env.dir.File("archive/Glider"))) {
      drawing::zip::Entry e;
      e.name = f.path().filename().string();
      EXPECT_TRUE(platform::ReadWholeFile(f.path().string(), e.bytes));
      entries.push_back(std::move(e));
    }
    return entries;
  }

  // Declared before the project because members are destroyed in reverse order: the project goes
  // first, while the archive and folders it was built on still exist.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project;
};

TEST_F(FoamProject, ASavedJobReopensWithItsValuesOrderAndBlocks) {
  FillJob();
  // Two derived files that the save must leave out, and one whose name differs from the second in
  // case alone and must be kept. The test needs a file system that tells the two spellings apart.
  env.dir.Write("work/3D.d3v", "derived");
  env.dir.Write("work/CacheGeom.ch1", "derived");
  env.dir.Write("work/cachegeom.CH1", "kept: the names are compared exactly");
  std::filesystem::create_directories(env.dir.File("work/sub"));
  const std::string path = env.dir.File("job.vrfc");
  ASSERT_TRUE(SaveFoamCuttingProjectTo(*project, path));
  // Checked in the archive itself, so a file wrongly packed is found even if the open would ignore
  // it.
  const auto names = EntryNames(path);
  for (const char* kept : {"FC.ini", "Settings.ini", "cachegeom.CH1"})
    EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
  for (const char* skipped : {"3D.d3v", "CacheGeom.ch1", "sub"})
    EXPECT_EQ(std::find(names.begin(), names.end(), skipped), names.end()) << skipped;

  const auto back = Reopen(path);
  EXPECT_EQ(back->GetName(), "Glider");
  EXPECT_EQ(back->FoamJob.FoamCuttingProjectPath, path);
  EXPECT_EQ(back->FoamJob.OpenedFromFile, 1);
  const CProjectFoamValues &a = project->FoamValues, &b = back->FoamValues;
  // A sample from both jobs' values. OYMM was set to 113.625 and SideShaping_OYMM to 122.625, so
  // reading one job's key for the other's fails here.
  for (const auto& [x, y] : {std::pair{a.FoamSizeXMM, b.FoamSizeXMM}, {a.FoamSizeZMM, b.FoamSizeZMM},
                             {a.DistanzaCarrelliMinMM, b.DistanzaCarrelliMinMM}, {a.OYMM, b.OYMM},
                             {a.SideShaping_DistanzaCarrelliMM, b.SideShaping_DistanzaCarrelliMM},
                             {a.SideShaping_OYMM, b.SideShaping_OYMM}, {a.SafeZMM, b.SafeZMM},
                             {a.SpeedFastShapingMM_Sec, b.SpeedFastShapingMM_Sec}})
    EXPECT_DOUBLE_EQ(x, y);
  EXPECT_EQ(b.IGNORE_MIN_Z, 1);
  EXPECT_EQ(b.FORCE_TO_HOME_SIDE, 0);
  EXPECT_EQ(b.FORCE_UPPER_AFTER_SPEED_TO_FAST, 1);
  EXPECT_EQ(b.TipoLE_TE_Shaping, 1);
  EXPECT_EQ(back->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{1, 0}));
  ASSERT_EQ(back->BlocchiToCut.GetSize(), 2);
  // Block 1 is the one FillJob changed. It is looked up by its place in the list, which stays in
  // original order; the cutting order lives apart in IndiciBlocchiToCut.
  const CBlocco &s = *project->BlocchiToCut.GetAt(1), &r = *back->BlocchiToCut.GetAt(1);
  EXPECT_EQ(r.IndiceOriginale, 1);
  EXPECT_EQ(r.Speed1MM_Sec, 3.5);
  EXPECT_EQ(r.SpeedFastMM_Sec, 9.25);
  EXPECT_EQ(r.KerfMM, s.KerfMM);
  EXPECT_EQ(r.LEFT, 1);
  EXPECT_EQ(r.Strategy, s.Strategy);
  EXPECT_EQ(back->FoamJob.GCodeStrategy, project->FoamJob.GCodeStrategy);
  EXPECT_EQ(back->FoamJob.AdvancedPathSettings, project->FoamJob.AdvancedPathSettings);
  EXPECT_EQ(back->Pannelli.GetSize(), 2);
  EXPECT_EQ(ReadBytes(env.dir.File("work/cachegeom.CH1")), "kept: the names are compared exactly");
  // The file was put in the working folder but not in the archive, so it can be gone only if the
  // open cleared the folder.
  EXPECT_FALSE(std::filesystem::exists(env.dir.File("work/3D.d3v"))) << "the working folder was emptied first";
}

TEST_F(FoamProject, OpeningAJobAppliesTheWingsElementsToItsBlocks) {
  // The same wing with a spar from root to tip, saved under another name.
  auto wing = std::make_unique<CProgetto>(env.Archive(), "", 1);
  wing->SetName("Sparred");
  foam_test::BuildTwoPanelWing(*wing);
  CSpar& spar = *wing->Spars.AddNew();
  // The spar runs from the first rib of panel 0 to the last rib of panel 1, whose index is the rib
  // count less one. It thus crosses both panels and must cut both blocks.
  spar.IndPannelloFrom = spar.IndCentinaFrom = 0;
  spar.IndPannelloTo = 1;
  spar.IndCentinaTo = wing->Pannelli.items[1]->Centine.GetSize() - 1;
  ASSERT_EQ(wing->SaveWithName(0, 0), 1) << wing->GetLastSaveError();
  auto job = foam_test::OpenWingForCutting(env, "Sparred");
  const std::string path = env.dir.File("sparred.vrfc");
  ASSERT_TRUE(SaveFoamCuttingProjectTo(*job, path));

  const auto back = Reopen(path);
  ASSERT_EQ(back->Blocchi.GetSize(), 2);
  ASSERT_EQ(back->BlocchiToCut.GetSize(), 2);
  // The two lists hold their own blocks, so applying the spar to one of them does not show in the
  // other; both are counted.
  for (const CBlocchi* list : {&back->Blocchi, &back->BlocchiToCut})
    for (const auto& b : list->items) {
      int spars = 0;
      // The comparison adds 0 or 1. The total must be exactly 1: 0 means the spar was not applied,
      // 2 that it was applied twice.
      for (const auto& cut : b->Tagli.items) spars += cut->Kind == CutKind::Spar;
      EXPECT_EQ(spars, 1) << "every block holds the spar's cut";
    }
}

TEST_F(FoamProject, OpeningAJobKeepsACurvedPlanEdgeCurved) {
  auto wing = std::make_unique<CProgetto>(env.Archive(), "", 1);
  wing->SetName("Bowed");
  foam_test::BuildTwoPanelWing(*wing);
  CPannello& panel = *wing->Pannelli.items[0];
  CPoint2D root, tip;
  ASSERT_TRUE(panel.CurvaLE.GetEndPoint(0, root));
  ASSERT_TRUE(panel.CurvaLE.GetEndPoint(1, tip));
  // The middle point is the midpoint of the straight edge moved 12 mm in y, so the edge keeps its
  // ends and bows between them.
  CPointArray points;
  points.Add(root);
  points.Add(CPoint2D((root.x + tip.x) / 2, (root.y + tip.y) / 2 + 12.0));
  points.Add(tip);
  ASSERT_TRUE(panel.CurvaLE.MakeSplineFromPoints(points));
  panel.BuildPlanOutline();
  // Taken after the outline is rebuilt, so that the area includes the bow. For a curve close to a
  // parabola, 12 mm of bow is worth about 8 mm2 per millimetre of edge along x, far above the
  // tolerance of 1 mm2 used below.
  const double bowedArea = panel.PlanAreaMM2;
  ASSERT_EQ(wing->SaveWithName(0, 0), 1) << wing->GetLastSaveError();
  auto job = foam_test::OpenWingForCutting(env, "Bowed");
  const std::string path = env.dir.File("bowed.vrfc");
  ASSERT_TRUE(SaveFoamCuttingProjectTo(*job, path));

  const auto back = Reopen(path);
  const CPannello& opened = *back->Pannelli.items[0];
  // The kind alone would accept a spline of another shape, so the area is compared as well.
  EXPECT_EQ(opened.CurvaLE.GetKind(), drawing::kKindSpline) << "the plan edge was redrawn straight";
  EXPECT_NEAR(opened.PlanAreaMM2, bowedArea, 1.0);
}

TEST_F(FoamProject, SavingTwiceProposesTheFirstFile) {
  const std::string path = env.dir.File("first.vrfc");
  // The answers of two save dialogs in turn: the first picks a file, the second is cancelled. The
  // cancelled save returns false, but its request is still recorded and shows which name was
  // proposed.
  env.ui.saveChoices = {path, std::nullopt};
  ASSERT_TRUE(SaveFoamCuttingProjectAs(*project));
  EXPECT_EQ(env.ui.fileRequests.back().fileName, "Glider.vrfc");
  EXPECT_FALSE(SaveFoamCuttingProjectAs(*project));
  EXPECT_EQ(env.ui.fileRequests.back().fileName, path);
}

// A cutting order that is no permutation of the blocks is replaced by the
// list order; values no dialog lets through are brought into range.
TEST_F(FoamProject, LoadedOrderIsAPermutationAndValuesAreClamped) {
  // The indexes written to the file, the count written beside them, which need not agree with
  // them, and the order expected after loading.
  struct Case {
    std::vector<int> stored;
    int count;
    std::vector<int32_t> expected;
  };
  // In turn: a valid order, a duplicate, an index past the end, a missing second index, a count
  // larger than the two blocks, a negative index, and a count of 0. With two blocks, just the
  // first is a permutation; the others must load as {0, 1}.
  const Case cases[] = {{{1, 0}, 2, {1, 0}}, {{1, 1}, 2, {0, 1}}, {{0, 5}, 2, {0, 1}}, {{1}, 2, {0, 1}},
                        {{1, 0}, 3, {0, 1}}, {{-1, 0}, 2, {0, 1}}, {{}, 0, {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored) + " count " + std::to_string(c.count));
    // Emptied so the save does not write out the order loaded in the case before, whose second
    // index could stand in for the one that the case {1} leaves out.
    project->FoamJob.IndiciBlocchiToCut.clear();
    ASSERT_TRUE(SaveFoamCuttingData(*project));
    {
      // The file is edited by loading it whole, changing values and writing it back. The inner
      // scope ends the settings object before the project reads the same file.
      CSettingsFile ini(FoamCuttingIniPath(*project), true);
      ASSERT_TRUE(ini.LoadCache());
      ini.WriteInt("FCData", "IndiciBlocchiToCut_Num", c.count);
      for (size_t i = 0; i < c.stored.size(); ++i)
        ini.WriteInt("FCData", "IndiciBlocchiToCut_#" + std::to_string(i), c.stored[i]);
      ASSERT_TRUE(ini.SaveCache());
    }
    ASSERT_TRUE(LoadFoamCuttingData(*project));
    EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, c.expected);
  }
  // Saves a sound file over the last broken order, so the values below are the one thing wrong
  // with it.
  ASSERT_TRUE(SaveFoamCuttingData(*project));
  {
    CSettingsFile ini(FoamCuttingIniPath(*project), true);
    ASSERT_TRUE(ini.LoadCache());
    // Three kinds of lower limit are tried: 0 for speeds and safe distances, which must rise to
    // 0.01 and 1.0, and negative sizes and kerfs, which must rise to 0. The block has its own
    // section, so its values are clamped separately from the job's.
    for (const char* key : {"Speed1ShapingMM_Sec", "SpeedFastShapingMM_Sec", "SafeXMM", "SafeZMM"})
      ini.WriteDouble("FCData", key, 0.0);
    for (const char* key : {"FoamSizeXMM", "KerfShapingMM"}) ini.WriteDouble("FCData", key, -5.0);
    const std::string block = CBlocco::SectionName(CBlocchi::kToCutSection, 0);
    ini.WriteDouble(block, "Speed2MM_Sec", 0.0);
    ini.WriteDouble(block, "KerfMM1", -1.0);
    ASSERT_TRUE(ini.SaveCache());
  }
  ASSERT_TRUE(LoadFoamCuttingData(*project));
  const CProjectFoamValues& f = project->FoamValues;
  // Compared exactly, because a clamped value is the limit itself and not the result of a
  // calculation.
  EXPECT_EQ(f.Speed1ShapingMM_Sec, 0.01) << "a speed of 0 never reaches a file";
  EXPECT_EQ(f.SpeedFastShapingMM_Sec, 0.01);
  EXPECT_EQ(f.SafeXMM, 1.0);
  EXPECT_EQ(f.SafeZMM, 1.0);
  EXPECT_EQ(f.FoamSizeXMM, 0.0);
  EXPECT_EQ(f.KerfShapingMM, 0.0);
  EXPECT_EQ(project->BlocchiToCut.GetAt(0)->Speed2MM_Sec, 0.01);
  EXPECT_EQ(project->BlocchiToCut.GetAt(0)->KerfMM[1], 0.0);
}

TEST_F(FoamProject, AnArchiveWithoutTheJobFileOpensWithTheDefaults) {
  // The files come from the wing's own saved folder and not from a saved job, which is why the
  // archive has no FC.ini.
  std::vector<drawing::zip::Entry> entries = WingFiles();
  ASSERT_FALSE(entries.empty());
  const auto archive = drawing::zip::CreateArchive(entries);
  ASSERT_TRUE(archive);
  ASSERT_TRUE(platform::WriteFileAtomically(env.dir.File("bare.vrfc"), *archive));
  auto p = std::make_unique<CProgetto>(env.Archive(), "", 1);
  // Copied before the open, since p may hold another project afterwards. The expected defaults are
  // thus those of a new project and not numbers repeated here.
  const CProjectFoamValues fresh = p->FoamValues;
  ASSERT_TRUE(OpenFoamCuttingProjectFile(p, env.dir.File("bare.vrfc"))) << ::testing::PrintToString(env.ui.Texts());
  EXPECT_EQ(p->FoamValues.OXMM, fresh.OXMM);
  EXPECT_EQ(p->FoamValues.DistanzaCarrelliMM, fresh.DistanzaCarrelliMM);
  // The wing itself opens, but without job data there is neither an order nor a block to cut.
  EXPECT_TRUE(p->FoamJob.IndiciBlocchiToCut.empty());
  EXPECT_EQ(p->BlocchiToCut.GetSize(), 0);
}

// An airfoil whose points are no numbers or lie far off makes the archive
// unreadable: the open fails with a message naming the file and the point.
// The fixture is the two-panel wing of SaveTwoPanelWing, archived with a
// root airfoil of three points at y = -2e6 (upper) and -3e6 (lower).
TEST(FoamProjectArchive, AnArchiveWithADamagedAirfoilIsRefused) {
  WingTestEnv env;
  const std::string fixture = std::string(VELKOR_TEST_DATA_DIR) + "/far_airfoil.vrfc";
  ASSERT_TRUE(std::filesystem::exists(fixture)) << "missing fixture " << fixture;
  const std::string path = env.dir.File("far.vrfc");
  // The open gets a copy in the test's own folder, so the fixture in the source tree is not
  // touched.
  std::filesystem::copy_file(fixture, path);
  auto p = std::make_unique<CProgetto>(env.Archive(), "", 1);
  EXPECT_FALSE(OpenFoamCuttingProjectFile(p, path));
  EXPECT_TRUE(env.ui.Saw("ProfiloInizio.pro")) << ::testing::PrintToString(env.ui.Texts());
  // The point is x = 0, y = -2000000 as printed with six significant digits. It is on the upper
  // side, so the message names that point and not one at -3e6 on the lower side.
  EXPECT_TRUE(env.ui.Saw("(0, -2e+06)")) << ::testing::PrintToString(env.ui.Texts());
}

// What an archive names is never a path out of the working folder, and a
// file that is no archive leaves the working folder as it was.
TEST_F(FoamProject, OpeningChecksTheArchiveBeforeTheWorkingFolderIsTouched) {
  env.dir.Write("work/keep.txt", "kept");
  // Begins with the two letters a zip file starts with, so a look at the first bytes alone would
  // accept it.
  env.dir.Write("notzip.vrfc", "PK but not really");
  auto p = std::make_unique<CProgetto>(env.Archive(), "", 1);
  // Written again now that the project exists, so the checks below do not depend on what its
  // construction does to the folder.
  env.dir.Write("work/keep.txt", "kept");
  EXPECT_FALSE(OpenFoamCuttingProjectFile(p, env.dir.File("notzip.vrfc")));
  EXPECT_EQ(ReadBytes(env.dir.File("work/keep.txt")), "kept");
  EXPECT_TRUE(env.ui.Saw("notzip.vrfc"));
  EXPECT_FALSE(OpenFoamCuttingProjectFile(p, env.dir.File("missing.vrfc")));
  EXPECT_EQ(ReadBytes(env.dir.File("work/keep.txt")), "kept");

  std::vector<drawing::zip::Entry> entries;
  const auto add = [&](const std::string& name, const std::string& text) {
    drawing::zip::Entry e;
    e.name = name;
    e.bytes = Bytes(text);
    entries.push_back(std::move(e));
  };
  // Four names that must not be unpacked: a step to the parent folder, an absolute path, a
  // subfolder and a drive prefix. The plain name is the control, showing that entries of the same
  // archive are still unpacked.
  add("../escaped.txt", "out");
  add("/tmp/absolute-velkor.txt", "out");
  add("sub/inner.txt", "out");
  add("C:evil.txt", "out");
  add("plain.txt", "in");
  for (auto& e : WingFiles()) entries.push_back(std::move(e));
  ASSERT_TRUE(platform::WriteFileAtomically(env.dir.File("odd.vrfc"), *drawing::zip::CreateArchive(entries)));
  // The odd names are skipped and do not make the open fail, since the wing's files beside them
  // are complete.
  ASSERT_TRUE(OpenFoamCuttingProjectFile(p, env.dir.File("odd.vrfc")));
  EXPECT_EQ(ReadBytes(env.dir.File("work/plain.txt")), "in");
  // Seen from the working folder, "../escaped.txt" would land one level up, in the test's own
  // folder, so that is where it is looked for.
  EXPECT_FALSE(std::filesystem::exists(env.dir.File("escaped.txt")));
  EXPECT_FALSE(std::filesystem::exists("/tmp/absolute-velkor.txt"));
  EXPECT_FALSE(std::filesystem::exists(env.dir.File("work/sub/inner.txt")));
  EXPECT_FALSE(std::filesystem::exists(env.dir.File("work/C:evil.txt")));
}

// The working folder's files, name by name.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  // A map sorts by name, so two snapshots compare equal whatever order the directory listing
  // gives. Subfolders are left out.
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(folder))
    if (f.is_regular_file()) files[f.path().filename().string()] = ReadBytes(f.path().string());
  return files;
}

// Whatever step of an open fails, the working folder keeps the user's files,
// the caller keeps its project as it was, and the message names the file
// and the cause. (The pages check nothing the section build has not already
// refused, so no archive gets as far as failing there.)
TEST_F(FoamProject, AFailedOpenLeavesTheWorkingFolderAndTheProjectAsTheyWere) {
  FillJob();
  const std::string good = env.dir.File("good.vrfc");
  ASSERT_TRUE(SaveFoamCuttingProjectTo(*project, good));
  std::vector<uint8_t> goodBytes;
  ASSERT_TRUE(platform::ReadWholeFile(good, goodBytes));
  // Unpacked once; each damaging case below works on its own copy, so one case's damage does not
  // reach the next.
  const auto goodEntries = drawing::zip::ReadAllEntries(goodBytes, {});
  ASSERT_TRUE(goodEntries);
  // Written after the save, so it is in the folder but not in the archive. It must survive each
  // failed open and be gone after the sound one.
  env.dir.Write("work/mine.txt", "the user's own");

  // One entry rewritten through the settings reader.
  const auto editIni = [&](std::vector<drawing::zip::Entry>& entries, const std::string& name, const auto& edit) {
    for (auto& e : entries) {
      if (e.name != name) continue;
      const std::string scratch = env.dir.File("scratch.ini");
      ASSERT_TRUE(platform::WriteFileAtomically(scratch, e.bytes));
      {
        CSettingsFile ini(scratch, true);
        ASSERT_TRUE(ini.LoadCache());
        edit(ini);
        ASSERT_TRUE(ini.SaveCache());
      }
      ASSERT_TRUE(platform::ReadWholeFile(scratch, e.bytes));
      return;
    }
    FAIL() << "the archive has no " << name;
  };
  // One way to make the open fail. damage edits the entries before packing and may be empty;
  // corruptBytes changes the packed archive instead, which keeps the old checksum beside data that
  // no longer fits it.
  struct Case {
    const char* failure;
    const char* cause;  // a piece of the message
    std::function<void(std::vector<drawing::zip::Entry>&)> damage;
    bool corruptBytes = false;
  };
  // Each case breaks another step, and its message text shows that this step refused the archive
  // and not some other one.
  const Case cases[] = {
      {"a damaged entry", "cannot be opened: the entry's data", nullptr, true},
      {"an entry that cannot be unpacked", "File name too long",
       [](auto& entries) {
         // With the ending the name has 304 characters, more than the 255 bytes that common file
         // systems allow, so the system itself refuses to create the file.
         std::string name(300, 'n');
         name += ".txt";
         entries.push_back({name, Bytes("long")});
       }},
      {"a section build", "sections could not be built",
       [&](auto& entries) {
         // Three points a side, far outside any real wing. The file is well formed, so it is the
         // building of the sections that has to refuse it.
         CAirfoil far;
         for (double x : {0.0, 50.0, 100.0}) {
           far.XYSup.AddPoint(x, -2e6);
           far.XYInf.AddPoint(x, -3e6);
         }
         const std::string pro = env.dir.File("far.pro");
         ASSERT_EQ(far.WritePro(pro), 1);
         for (auto& e : entries)
           if (e.name.ends_with("_#0_ProfiloInizio.pro")) {
             ASSERT_TRUE(platform::ReadWholeFile(pro, e.bytes));
           }
       }},
      {"the job data", "OXMM in FC.ini is not a number (nan)",
       [&](auto& entries) { editIni(entries, "FC.ini", [](CSettingsFile& ini) { ini.WriteString("FCData", "OXMM", "nan"); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    std::vector<uint8_t> bytes = goodBytes;
    if (c.damage) {
      auto entries = *goodEntries;
      c.damage(entries);
      // An ASSERT inside the damage function returns from that function alone. Without this check
      // the test would go on with an archive that was not damaged as intended.
      if (HasFatalFailure()) return;
      bytes = *drawing::zip::CreateArchive(entries);
    }
    if (c.corruptBytes) {
      // Inside the job file's stored data, past its local header and name.
      const std::string text(bytes.begin(), bytes.end());
      // The first match is the name in the entry's local header; the directory that repeats the
      // names stands at the end of a zip file.
      const size_t at = text.find("FC.ini");
      ASSERT_NE(at, std::string::npos);
      // Passes the 6 bytes of the name and 8 more, then changes 16: with the name at 100, bytes
      // 114 to 129. XOR with a value other than 0 is certain to change a byte, which overwriting
      // it would not be.
      for (size_t i = at + 6 + 8; i < at + 6 + 24 && i < bytes.size(); ++i) bytes[i] ^= 0x5a;
    }
    const std::string path = env.dir.File("damaged.vrfc");
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));

    // Everything from here to the wing settings is recorded before the open and compared after it.
    // It is taken anew for each case, so a change is charged to the case that made it.
    const auto folderBefore = FolderFiles(env.dir.File("work"));
    const CProgetto* before = project.get();
    const CProjectFoamValues values = project->FoamValues;
    const auto order = project->FoamJob.IndiciBlocchiToCut;
    const int blocks = project->Blocchi.GetSize(), toCut = project->BlocchiToCut.GetSize();
    const CWingSettings wingSettings = CurrentWingSettings();
    // The archive has the same name in each case, so a message left from the case before would
    // satisfy the checks below.
    env.ui.messages.clear();

    EXPECT_FALSE(OpenFoamCuttingProjectFile(project, path));
    EXPECT_TRUE(env.ui.Saw("damaged.vrfc")) << ::testing::PrintToString(env.ui.Texts());
    EXPECT_TRUE(env.ui.Saw(c.cause)) << ::testing::PrintToString(env.ui.Texts());
    EXPECT_EQ(FolderFiles(env.dir.File("work")), folderBefore);
    EXPECT_FALSE(std::filesystem::exists(env.dir.File("work.opening"))) << "the staging folder is cleared";
    // Compares identity, not content: a failed open must not even swap in an equal project, as
    // callers may hold pointers into this one.
    ASSERT_EQ(project.get(), before);
    EXPECT_EQ(project->GetName(), "Glider");
    EXPECT_EQ(project->FoamValues.OXMM, values.OXMM);
    EXPECT_EQ(project->FoamValues.SafeZMM, values.SafeZMM);
    EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, order);
    // Still the file of the last successful save; a refused archive must not become the job's
    // file.
    EXPECT_EQ(project->FoamJob.FoamCuttingProjectPath, good);
    EXPECT_EQ(project->Blocchi.GetSize(), blocks);
    EXPECT_EQ(project->BlocchiToCut.GetSize(), toCut);
    // These settings are held outside the project, so an open that fails halfway could change them
    // although the project itself is untouched.
    EXPECT_EQ(CurrentWingSettings(), wingSettings);
  }
  // The sound archive still opens over the same folder afterwards.
  ASSERT_TRUE(OpenFoamCuttingProjectFile(project, good)) << ::testing::PrintToString(env.ui.Texts());
  EXPECT_EQ(project->FoamJob.IndiciBlocchiToCut, (std::vector<int32_t>{1, 0}));
  EXPECT_FALSE(std::filesystem::exists(env.dir.File("work/mine.txt"))) << "a sound open replaces the folder";
  // Neither the staging folder nor the set-aside copy of the old folder may be left beside the
  // working folder.
  EXPECT_FALSE(std::filesystem::exists(env.dir.File("work.previous")));
  ASSERT_NE(project->GetMainDrawing(), nullptr);
  // The archive is first unpacked elsewhere, so a drawing loaded there must have its path moved to
  // the working folder, or a later save would go to a folder that is gone.
  EXPECT_EQ(project->GetMainDrawing()->GetPath(), project->MainDrawPath(1)) << "not the emptied staging folder";
}

TEST(ArchiveLimits, EntryCountAndSizesAreCappedBeforeAnythingIsKept) {
  std::vector<drawing::zip::Entry> entries;
  // Five entries of 100 bytes, filled with 'a' to 'e', make 500 bytes in all. The limits below are
  // set just around these figures.
  for (int i = 0; i < 5; ++i) entries.push_back({"e" + std::to_string(i), Bytes(std::string(100, 'a' + i))});
  const auto archive = drawing::zip::CreateArchive(entries);
  ASSERT_TRUE(archive);
  std::string error;
  EXPECT_TRUE(drawing::zip::ReadAllEntries(*archive, {}, &error)) << error;
  struct Case {
    drawing::zip::ArchiveLimits limits;
    bool ok;
  };
  // The limits are the entry count, the size of one entry and the total. 4, 99 and 499 each fall
  // one short of 5, 100 and 500 while the other two suffice; the last case meets all three exactly
  // and must pass, so the limits are inclusive.
  for (const Case& c : {Case{{4, 1000, 10000}, false}, Case{{5, 99, 10000}, false}, Case{{5, 100, 499}, false},
                        Case{{5, 100, 500}, true}}) {
    const auto read = drawing::zip::ReadAllEntries(*archive, c.limits, &error);
    EXPECT_EQ(read.has_value(), c.ok) << c.limits.maxEntries << " " << c.limits.maxEntrySize << " " << c.limits.maxTotalSize;
    if (read) {
      ASSERT_EQ(read->size(), 5u);
      EXPECT_EQ((*read)[4].name, "e4");
      // The last entry is compared in full, so a reader that stops early at the exact limit is
      // caught.
      EXPECT_EQ((*read)[4].bytes, entries[4].bytes);
    }
  }
}

}  // namespace

namespace {

TEST(PlacementReport, FieldsOfEitherJobInTheDisplayUnit) {
  WingTestEnv env;
  CProgetto project(env.Archive(), "", 1);
  CProjectFoamValues& f = project.FoamValues;
  // The report's length is the foam's X size and its width the Y size, so the two differ here to
  // show a swap. The sides job gets its own carriage distance and OX for the same reason.
  f.FoamSizeXMM = 600.0;
  f.FoamSizeYMM = 250.0;
  f.FoamSizeZMM = 80.0;
  f.DistanzaCarrelliMM = 900.0;
  f.SideShaping_DistanzaCarrelliMM = 700.0;
  f.OXMM = 12.0;
  f.SideShaping_OXMM = 25.4;
  const std::string tpl = env.dir.File("Report2_ita.thtm"), out = env.dir.File("Report2.htm");
  // OX stands twice, so replacing just the first occurrence of a field fails.
  env.dir.Write("Report2_ita.thtm", "W=@~@FoamWidth@~@ L=@~@FoamLength@~@ D=@~@CarriageDist@~@ OX=@~@OX@~@ again @~@OX@~@");
  ASSERT_TRUE(FillPlacementReport(project, 0, tpl, out));
  EXPECT_EQ(ReadBytes(out), "W=250.00 mm L=600.00 mm D=900.00 mm OX=12.00 mm again 12.00 mm\n");
  // Holds to the end of the test. In inches 250 mm is 9.843, 600 mm 23.622 and 700 mm 27.559, with
  // three decimals in place of two.
  ScopedProgramUnits inch(CUnitsOfMeasure::WithCode(1));
  ASSERT_TRUE(FillPlacementReport(project, 1, tpl, out));
  EXPECT_EQ(ReadBytes(out), "W=9.843 in L=23.622 in D=27.559 in OX=1.000 in again 1.000 in\n")
      << "the sides job: the same foam, its own machine values";
  EXPECT_FALSE(FillPlacementReport(project, 0, env.dir.File("missing.thtm"), out));
  EXPECT_TRUE(env.ui.Saw("Impossibile leggere il file "));
  // A valid field stands before the unknown one, so the report must fail even after part of it
  // could be filled.
  env.dir.Write("damaged.thtm", "W=@~@FoamWidth@~@ X=@~@NotAField@~@");
  EXPECT_FALSE(FillPlacementReport(project, 0, env.dir.File("damaged.thtm"), out));
  EXPECT_TRUE(env.ui.Saw("damaged.thtm holds a field this program cannot fill")) << "a damaged template is named";
}

// A report that could not be filled is never shown: the page of an earlier
// report would pass for this one.
TEST(PlacementReport, AReportThatCannotBeFilledIsNotShown) {
  WingTestEnv env;
  CProgetto project(env.Archive(), "", 1);
  int shown = 0;
  // Puts a counter in place of the page viewer and keeps the earlier one. The viewer is shared by
  // the program, and the counter refers to a local variable, so it has to be put back before the
  // test ends.
  const auto before = platform::SetHtmlPageViewer([&shown](const std::string&) { ++shown; });
  // The test program's folder holds no template.
  EXPECT_FALSE(ShowPlacementReport(project, 0));
  platform::SetHtmlPageViewer(before);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(env.ui.Saw("Impossibile leggere il file "));
}

// The installed templates, the Italian one the report uses and the English
// spare, carry every field; the Italian one is written in Italian.
TEST(PlacementReport, InstalledTemplatesNameTheTenFields) {
  for (const char* name : {"Report2_ita.thtm", "Report2_eng.thtm"}) {
    std::string path = VELKOR_TEST_DATA_DIR;
    path += "/../../../apps/velkorfoam/data/";
    path += name;
    const std::string text = ReadBytes(path);
    ASSERT_FALSE(text.empty()) << "missing " << path;
    // Searched with the marks on both sides, so that a short name such as OX is not found inside a
    // longer one.
    for (const char* field : {"FoamWidth", "FoamLength", "FoamHeight", "CarriageDist", "CNCMaxX", "CNCMaxY",
                              "FromLeftCarriage", "FromRightCarriage", "OX", "OY"})
      EXPECT_NE(text.find(std::string("@~@") + field + "@~@"), std::string::npos) << name << ": " << field;
    const bool italian = std::string(name) == "Report2_ita.thtm";
    // Compared with the flag and not just expected, so the Italian text must be present in one
    // template and absent from the other.
    EXPECT_EQ(text.find("<html lang=\"it\">") != std::string::npos, italian) << name;
    EXPECT_EQ(text.find("Distanza tra i carrelli") != std::string::npos, italian) << name;
  }
}

// Italian users read the Italian report; every other language the English one.
TEST(PlacementReport, TheTemplateFollowsTheInterfaceLanguage) {
  const int before = platform::InterfaceLanguage();
  // Code 0 is Italian. Three other codes are tried, so that the English report is shown to be the
  // general case and not tied to code 1.
  for (const auto& [code, name] : {std::pair{0, "Report2_ita.thtm"}, {1, "Report2_eng.thtm"}, {2, "Report2_eng.thtm"},
                                   {5, "Report2_eng.thtm"}}) {
    platform::SetInterfaceLanguage(code);
    EXPECT_EQ(PlacementReportTemplate("/prog"), std::string("/prog/") + name) << code;
  }
  // The language is a program-wide setting, and later tests look for Italian messages. The loop
  // uses EXPECT, which does not leave the test, so this line is reached after a mismatch too.
  platform::SetInterfaceLanguage(before);
}

}  // namespace
