/*
 * Checks the rules behind the bridge, simulation and export dialogs by calling plain functions
 * with plain values. Bridge values are filled in for a unit, clamped, then accepted or refused,
 * while the simulation text is derived from a grid density. Export settings are written to a
 * settings file in a temporary folder and read back, and loading a definition decides the output's
 * extension and whether OK is enabled. The tests share no state, so they can run in any order.
 */
#include "cam/output_dialogs_logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cam/post_processor.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

// Reads in binary so that line ends come back byte for byte. A file that can't be opened gives an
// empty string, not an error.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BridgeDialogLogic, ZeroAndTinyValuesBecomeTheLimitsInEitherUnit) {
  struct Case {
    bool inch;
    double length, height, spacing;
    double wantLength, wantHeight, wantSpacing;
  };
  const Case cases[] = {
      {false, 0.0, 0.0, 0.0, 0.5, 0.1, 5.0},
      {false, 0.1, 0.05, 2.0, 0.5, 0.1, 5.0},
      {false, 6.0, 2.0, 30.0, 6.0, 2.0, 30.0},
      {false, NAN, -1.0, NAN, 0.5, 0.1, 5.0},
      {true, 0.0, 0.0, 0.0, 0.02, 0.004, 5.0 / 25.4},
      {true, 0.3, 0.05, 4.0, 0.3, 0.05, 4.0},
  };
  for (const Case& c : cases) {
    cam::BridgeDialogValues v = cam::InitialBridgeValues(c.inch);
    v.length = c.length, v.height = c.height, v.spacing = c.spacing;
    v.count = -3;
    cam::ApplyBridgeLimits(v, c.inch);
    EXPECT_DOUBLE_EQ(v.length, c.wantLength) << c.length;
    EXPECT_DOUBLE_EQ(v.height, c.wantHeight) << c.height;
    EXPECT_DOUBLE_EQ(v.spacing, c.wantSpacing) << c.spacing;
    EXPECT_EQ(v.count, 0);
  }
  EXPECT_EQ(cam::InitialBridgeValues(true).spacing, 4.0);
  EXPECT_EQ(cam::InitialBridgeValues(false).length, 5.0);
}

TEST(BridgeDialogLogic, SelectedRegionsWithNoneSelectedKeepTheDialogOpen) {
  cam::BridgeDialogValues v;
  v.applyTo = 1;
  // With applyTo 1 the number of selected regions matters, and 0 is the result that means no
  // refusal. With applyTo 0 an empty selection is accepted.
  EXPECT_EQ(cam::BridgeDialogRefusal(v, 0), 64049);
  EXPECT_EQ(cam::BridgeDialogRefusal(v, 2), 0);
  v.applyTo = 0;
  EXPECT_EQ(cam::BridgeDialogRefusal(v, 0), 0);
}

TEST(SimulationDialogLogic, PrecisionIsCutAfterTheSecondSignificantCharacter) {
  // 300 x 200 mm at Medium: sqrt(250000 / 60000) = 2.04 cells per mm.
  const double density = cam::SimulationGridDensity(1, 300.0 * 200.0);
  EXPECT_NEAR(density, std::sqrt(250000.0 / 60000.0), 1e-12);
  // The number shown is 0.5 / density: 0.5 / 2.0412 = 0.24495, cut to 0.24.
  EXPECT_EQ(cam::PrecisionValueText(density, false), "0.24 mm");
  EXPECT_EQ(cam::PrecisionLabel(density, false), "Molded Block precision = 0.24 mm");
  struct Case {
    double density;
    bool inch;
    const char* shown;
  };
  // Zeros and the point ahead of the first nonzero digit don't count, so 0.01234567 keeps 0.012.
  // After that digit the point does count, which turns 1.2345 into "1.". A density of 0 leaves the
  // number out and shows just the unit.
  const Case cases[] = {{0.5 / 0.01234567, false, "0.012 mm"}, {0.5 / 1.2345, true, "1. inches"},
                        {0.5 / 12.5, false, "12 mm"}, {0.0, false, " mm"}};
  for (const Case& c : cases) EXPECT_EQ(cam::PrecisionValueText(c.density, c.inch), c.shown) << c.density;
  EXPECT_EQ(cam::SimulationGridDensity(3, 0.0), 0.0);
  // Step 7 is out of range and is held to a valid one: 1000 cells per unit length on an area of 1,
  // a million cells in all.
  EXPECT_NEAR(cam::SimulationGridDensity(7, 1.0), 1000.0, 1e-9) << "resolution kept within its steps";
}

TEST(ExportDialogLogic, SettingsReadTheirDefaultsAndRoundTrip) {
  platform::testing::TempDir dir;
  CSettingsFile ini(dir.File("program.ini"));
  const cam::ExportDialogValues first = cam::ReadGCodeExportSettings(ini, dir.Path() + "/PostProcessor/");
  EXPECT_EQ(first.definition, dir.Path() + "/PostProcessor/gcode_arc_mm.con");
  EXPECT_EQ(first.which, 1);
  EXPECT_EQ(first.what, 0);
  EXPECT_TRUE(first.path.empty());
  cam::ExportDialogValues v{2, 1, "/jobs/part.ngc", "/defs/linuxcnc_mm.con"};
  cam::WriteGCodeExportSettings(ini, v);
  // The default folder differs from the first read, so this passes only if the stored definition
  // wins over the default.
  const cam::ExportDialogValues back = cam::ReadGCodeExportSettings(ini, "/elsewhere/");
  EXPECT_EQ(back.which, 2);
  EXPECT_EQ(back.what, 1);
  EXPECT_EQ(back.path, v.path);
  EXPECT_EQ(back.definition, v.definition);
  cam::WriteDxfExportSettings(ini, {0, 2, "/jobs/moves.dxf", {}});
  const cam::ExportDialogValues dxf = cam::ReadDxfExportSettings(ini);
  EXPECT_EQ(dxf.which, 0);
  EXPECT_EQ(dxf.what, 2);
  EXPECT_EQ(dxf.path, "/jobs/moves.dxf");
  cam::WriteSimulationSettings(ini, {0, 2, 3, 1});
  const cam::SimulationSettings sim = cam::ReadSimulationSettings(ini);
  EXPECT_EQ(sim.which, 0);
  EXPECT_EQ(sim.what, 2);
  EXPECT_EQ(sim.resolution, 3);
  EXPECT_EQ(sim.onlyViewed, 1);
  EXPECT_FALSE(cam::MainPassWanted(2));
  EXPECT_TRUE(cam::PreDrillPassWanted(2));
  EXPECT_TRUE(cam::MainPassWanted(0) && cam::PreDrillPassWanted(0));
}

// A dot in a folder name doesn't start an extension: /jobs.v2/part keeps its folder and gains
// .ngc. An empty path stays empty instead of turning into a bare ".ngc".
TEST(ExportDialogLogic, TheDefinitionsExtensionReplacesTheOutputs) {
  struct Case {
    const char* path;
    const char* extension;
    const char* want;
  };
  const Case cases[] = {{"C:\\Jobs\\part.nc", "tap", "C:\\Jobs\\part.tap"},
                        {"/jobs/part.nc", "tap", "/jobs/part.tap"},
                        {"/jobs.v2/part", "ngc", "/jobs.v2/part.ngc"},
                        {"", "ngc", ""}};
  for (const Case& c : cases) EXPECT_EQ(cam::WithOutputExtension(c.path, c.extension), c.want) << c.path;

  platform::testing::RecordingUserInteraction ui;
  CPostProcessor post(false);
  cam::ExportDialogValues v;
  v.path = "/jobs/part.tap";
  // Appended, not concatenated: GCC 12 warns falsely on `string(...) + "..."`.
  v.definition = VELKOR_INSTALL_DATA_DIR;
  v.definition += "/InstPostProcessor/linuxcnc_mm.con";
  ASSERT_TRUE(cam::LoadExportDefinition(v, post, true));
  EXPECT_EQ(v.path, "/jobs/part.ngc");
  EXPECT_TRUE(cam::GCodeExportOkEnabled(v));
  // A failed load clears the definition, and OK is disabled with it.
  v.definition = "/nowhere/missing.con";
  EXPECT_FALSE(cam::LoadExportDefinition(v, post, true));
  EXPECT_TRUE(v.definition.empty());
  EXPECT_FALSE(cam::GCodeExportOkEnabled(v));
}

TEST(ExportDialogLogic, TheOutputCheckNeverChangesAFileAndNamesAMissingFolder) {
  platform::testing::TempDir dir;
  const std::string existing = dir.File("job.ngc");
  { std::ofstream(existing) << "G0 X0\nM2\n"; }
  std::string message;
  EXPECT_TRUE(cam::CheckOutputFileWritable(existing, message));
  EXPECT_EQ(ReadWholeFile(existing), "G0 X0\nM2\n");
  const std::string fresh = dir.File("fresh.ngc");
  EXPECT_TRUE(cam::CheckOutputFileWritable(fresh, message));
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "the test file stays behind";
  const std::string missing = dir.File("no/such/folder/job.ngc");
  EXPECT_FALSE(cam::CheckOutputFileWritable(missing, message));
  // rfind with position 0 can match only at the start, so this compares the prefix and leaves the
  // rest of the message free.
  EXPECT_EQ(message.rfind("Impossible to open file  '" + missing + "'", 0), 0u) << message;
}

}  // namespace
