/*
 * Checks how wing settings are normalised on load, kept when their section is absent, turned into
 * preview values, and carried through the program INI file. The first two tests use explicit INI
 * files in a temporary folder and the third uses plain objects. The last one changes the
 * process-wide default file name and the installed settings, so it relies on WingRecordsTestEnv to
 * set up both and put them back.
 */
#include "wing/wing_settings.h"

#include <gtest/gtest.h>

#include "wing_records_env.h"

namespace {

// Writes the text to opts.ini in the given folder, so calls that share a folder share one file
// name. The result still needs LoadCache before settings are read from it.
CSettingsFile MemoryFile(const std::string& text, platform::testing::TempDir& dir) {
  return CSettingsFile(dir.Write("opts.ini", text), true);
}

TEST(WingSettings, LoadNormalisesCountsAndTolerance) {
  platform::testing::TempDir dir;
  // One of the two member pointers is set in each row and chooses the comparison below. A count
  // can be held in the double expected because these whole numbers are represented exactly.
  struct Case {
    const char* key;
    const char* stored;
    int CWingSettings::*intField;
    double CWingSettings::*doubleField;
    double expected;
  } cases[] = {
      {"NumPuntiProfilo", "251", &CWingSettings::NumPuntiProfilo, nullptr, 252},
      {"NumPuntiProfilo", "250", &CWingSettings::NumPuntiProfilo, nullptr, 250},
      {"NumPuntiInterpAngled", "201", &CWingSettings::NumPuntiInterpAngled, nullptr, 202},
      {"NumPuntiCutElemento", "241", &CWingSettings::NumPuntiCutElemento, nullptr, 248},
      {"NumPuntiCutElemento", "248", &CWingSettings::NumPuntiCutElemento, nullptr, 248},
      {"TollMM", "0.001", nullptr, &CWingSettings::TollMM, 0.01},
      {"TollMM", "0.01", nullptr, &CWingSettings::TollMM, 0.01},
      {"TollMM", "0.05", nullptr, &CWingSettings::TollMM, 0.05},
      {"RaggioFilePreviewMM", "2.5", nullptr, &CWingSettings::RaggioFilePreviewMM, 2.5},
      // Stored nonsense: no overflow on the even step, no absurd point counts,
      // no non-finite values.
      {"NumPuntiProfilo", "2147483647", &CWingSettings::NumPuntiProfilo, nullptr, 100000},
      {"NumPuntiCutElemento", "-7", &CWingSettings::NumPuntiCutElemento, nullptr, 8},
      {"TollMM", "nan", nullptr, &CWingSettings::TollMM, 0.02},
      {"PannelloMinimalLengthMM", "1e999", nullptr, &CWingSettings::PannelloMinimalLengthMM, 10.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    CSettingsFile file = MemoryFile(std::string("[OpzioniWing]\n") + c.key + "=" + c.stored + "\n", dir);
    ASSERT_TRUE(file.LoadCache());
    // A new object for each row keeps one stored value from affecting the next. For example, 241
    // for NumPuntiCutElemento must load as 248, the next multiple of 8, while 248 stays as it is.
    CWingSettings s;
    s.Load(file);
    if (c.intField) {
      EXPECT_EQ(s.*c.intField, static_cast<int>(c.expected));
    } else {
      EXPECT_DOUBLE_EQ(s.*c.doubleField, c.expected);
    }
  }
}

TEST(WingSettings, MissingSectionKeepsFieldsAndSaveRoundTrips) {
  platform::testing::TempDir dir;
  CSettingsFile empty = MemoryFile("[Other]\nx=1\n", dir);
  ASSERT_TRUE(empty.LoadCache());
  CWingSettings s;
  s.NumPuntiProfilo = 300;
  s.RaggioFilePreviewMM = 2.5;
  // The copy is taken after the two assignments, so a Load that touched either field would break
  // the comparison.
  CWingSettings expected = s;
  s.Load(empty);
  EXPECT_EQ(s, expected);

  CSettingsFile out(dir.File("out.ini"), true);
  s.Save(out);
  ASSERT_TRUE(out.SaveCache());
  // Pins the text form as well as the value: 2.5 is written with eight decimals.
  EXPECT_EQ(dir.Read("out.ini").find("RaggioFilePreviewMM=2.50000000") != std::string::npos, true);
  CSettingsFile back(dir.File("out.ini"), true);
  ASSERT_TRUE(back.LoadCache());
  CWingSettings read;
  read.Load(back);
  EXPECT_EQ(read, s);
}

TEST(WingSettings, ResolutionDecidesPreviewValues) {
  // Resolution 7 covers a value beyond the three regular ones: it gets the 100 points of
  // resolution 3 but the tolerances 0.05 and 0.1 of resolution 2.
  struct Case {
    int resolution;
    int points;
    double outer, inner;
  } cases[] = {{1, 25, 0.1, 0.2}, {2, 50, 0.05, 0.1}, {3, 100, 0.025, 0.05}, {7, 100, 0.05, 0.1}};
  for (const auto& c : cases) {
    CWingSettings s;
    s.RisoluzionePreview3D = c.resolution;
    EXPECT_EQ(s.GetPreviewPointCount(), c.points) << c.resolution;
    EXPECT_DOUBLE_EQ(s.GetOuterTessellationTolerance(), c.outer) << c.resolution;
    EXPECT_DOUBLE_EQ(s.GetInnerTessellationTolerance(), c.inner) << c.resolution;
  }
}

TEST(WingSettings, ProgramSettingsRoundTripAndInstallSetsTolerance) {
  WingRecordsTestEnv env;
  CWingSettings s;
  s.TollMM = 0.07;
  s.NumPuntiProfilo = 400;
  ASSERT_TRUE(s.SaveToProgramSettings());
  CWingSettings read;
  read.LoadFromProgramSettings();
  EXPECT_EQ(read, s);
  InstallCurrentWingSettings(read);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.07);
  EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 400);

  // A program INI file that cannot be written is reported, never taken as saved.
  const std::string blocked = env.dir.File("blocked.ini");
  // A folder now occupies the file's path, so the save cannot write there.
  platform::paths::EnsureFolder(blocked);
  CSettingsFile::SetDefaultFileName(blocked);
  EXPECT_FALSE(s.SaveToProgramSettings());
  // Exactly one message also shows that the successful save above reported nothing.
  EXPECT_EQ(env.ui.messages.size(), 1u);
  EXPECT_TRUE(env.ui.Saw("blocked.ini"));
}

}  // namespace
