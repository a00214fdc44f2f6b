/*
 * Checks how the entry and exit record and the cutting strategy are read from, written to and
 * defaulted from INI files. Constructing either record reads the program file, so the fixture
 * installs an empty one before each test, and tests about defaults replace it before creating a
 * record. The other tests load a data file into a record with preset fields, which separates
 * values that were read from values that were kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "wing/cutting_strategy.h"
#include "wing/entry_exit_mode.h"

namespace {

// A private program INI file holding `text`.
class ProgramIni : public ::testing::Test {
 protected:
  void UseProgramIni(const std::string& text) { CSettingsFile::SetDefaultFileName(dir.Write("program.ini", text)); }
  void SetUp() override { UseProgramIni(""); }
  // The default file name is static and outlives the fixture, so it is cleared to keep later tests
  // off this one's file.
  void TearDown() override { CSettingsFile::SetDefaultFileName({}); }
  // Despite the name, the text goes through a file on disk, data.ini in the test's own directory.
  CSettingsFile Memory(const std::string& text) { return CSettingsFile(dir.Write("data.ini", text), true); }
  platform::testing::TempDir dir;
};

using EntryExitMode = ProgramIni;

// Under the old key Modo, 8, 16 and 128 are multiplied by four while 2 and 4 stay as they are.
// ModoV2 is taken unchanged and wins when both keys are present.
TEST_F(EntryExitMode, OldAndNewModeNumbering) {
  struct Case {
    const char* keys;
    int32_t mode;
  } cases[] = {
      {"Modo=16\n", 64},  {"Modo=8\n", 32},   {"Modo=128\n", 512}, {"Modo=2\n", 2},
      {"Modo=4\n", 4},    {"Modo=16\nModoV2=4\n", 4}, {"ModoV2=16\n", 16}, {"", 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    CSettingsFile f = Memory(std::string("[Spar_#0_ModoInOutTaglio]\n") + c.keys);
    ASSERT_TRUE(f.LoadCache());
    CModoInOutTaglio m;
    m.Modo = 32;  // a missing key keeps it, without renumbering
    m.Load(f, "Spar_#0");
    EXPECT_EQ(m.Modo, c.mode);
  }
}

// Keys that are not there leave their fields as they were, and an old-style
// value is renumbered only when it was read: a kept field never is.
TEST_F(EntryExitMode, MissingKeysKeepEveryField) {
  // Three ways to be missing: an empty file, only another record's section, and the right section
  // without keys.
  struct Case {
    const char* text;
  } cases[] = {{""}, {"[Other_ModoInOutTaglio]\nModo=16\nDistanzaMM=1\n"}, {"[Spar_#0_ModoInOutTaglio]\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CSettingsFile f = Memory(c.text);
    ASSERT_TRUE(f.LoadCache());
    CModoInOutTaglio m;
    m.Modo = 16;  // would become 64 if the old renumbering touched it
    m.ApplyResynch = 1;
    m.DistanzaMM = 6.5;
    m.FilterOff = 12;
    m.resolvedMode = 4;
    const CModoInOutTaglio before = m;
    m.Load(f, "Spar_#0");
    EXPECT_EQ(m, before);
  }
  // With a single key present only its field may change; the distance has to stay at 6.5.
  CSettingsFile f = Memory("[Spar_#0_ModoInOutTaglio]\nApplyResynch=0\n");
  ASSERT_TRUE(f.LoadCache());
  CModoInOutTaglio m;
  m.DistanzaMM = 6.5;
  m.ApplyResynch = 1;
  m.Load(f, "Spar_#0");
  EXPECT_EQ(m.ApplyResynch, 0);
  EXPECT_EQ(m.DistanzaMM, 6.5);
}

TEST_F(EntryExitMode, SaveLoadKeepsEveryStoredFieldAndNeverWritesOldModo) {
  CSettingsFile f(dir.File("out.ini"), true);
  CModoInOutTaglio m;
  m.Modo = 256;
  m.ApplyResynch = 1;
  m.DistanzaMM = 7.123456789;
  m.FilterOff = 2 | 512;
  m.resolvedMode = 8;
  m.Save(f, "LE_#3");
  EXPECT_EQ(f.GetString("LE_#3_ModoInOutTaglio", "Modo", "missing"), "missing");
  CModoInOutTaglio back;
  back.Load(f, "LE_#3");
  EXPECT_EQ(back.Modo, 256);
  EXPECT_EQ(back.ApplyResynch, 1);
  // The file keeps eight decimals, so 7.123456789 comes back as 7.12345679.
  EXPECT_DOUBLE_EQ(back.DistanzaMM, 7.12345679);
  EXPECT_EQ(back.FilterOff, 514);
  EXPECT_EQ(back.resolvedMode, -1) << "the resolved mode is never stored";

  // The copy is compared with the original rather than with the loaded record, whose distance is
  // rounded and whose resolved mode is reset.
  CModoInOutTaglio copy;
  copy.CopyFrom(m);
  EXPECT_EQ(copy, m);
}

TEST_F(EntryExitMode, NewRecordTakesOnlyResynchAndDistanceFromTheDefaults) {
  // Every key differs from the built-in value, so the mode of 1 and the filter of 0 below show
  // that those two defaults are ignored.
  UseProgramIni("[ModoInOutTaglio_Default_ModoInOutTaglio]\nModoV2=64\nApplyResynch=1\nDistanzaMM=9.5\nFilterOff=6\n");
  CModoInOutTaglio m;
  EXPECT_EQ(m.Modo, 1);
  EXPECT_EQ(m.FilterOff, 0);
  EXPECT_EQ(m.ApplyResynch, 1);
  EXPECT_EQ(m.DistanzaMM, 9.5);
  EXPECT_EQ(m.resolvedMode, -1);

  m.DistanzaMM = 3.25;
  m.SaveDefaults();
  // A record built after SaveDefaults sees the new distance, so the defaults are not frozen at
  // their first read.
  EXPECT_EQ(CModoInOutTaglio().DistanzaMM, 3.25);
}

using CuttingStrategy = ProgramIni;

TEST_F(CuttingStrategy, SaveLoadReproducesEveryFieldButShellCutType) {
  CCuttingStrategy s;
  // A distinct value in every field, so a key read or written under the wrong name shows.
  int n = 2;
  const auto next = [&n] { return n++; };
  for (int32_t* v : {&s.ModoTaglio, &s.AddFrontExitCut, &s.ApplicaAllungaTE, &s.TipoAllungaTEUpper[0],
                     &s.TipoAllungaTEUpper[1], &s.TipoAllungaTELower[0], &s.TipoAllungaTELower[1],
                     &s.CorreggiIncrociAllungaTE[0], &s.CorreggiIncrociAllungaTE[1], &s.ApplicaXCu, &s.TipoXCut,
                     &s.XCutEsciDaFoam, &s.TipoCutDir, &s.CutShellHor, &s.CutShellHorType, &s.ApplyShellMode,
                     &s.CutWhat, &s.LE_TE_ShapingType, &s.TipoResynchUpper, &s.TipoResynchLower,
                     &s.TipoRotazioneAsseY, &s.TipoRotazioneAsseZ, &s.TipoAllineaFacce, &s.OTTIMIZZA_PERCORSI})
    *v = next();
  // The counter runs on from the 24 integers, which took 2 to 25, so the doubles start at 26.25
  // and no two fields share a value. A quarter is exact in binary and fits the decimals of the
  // file, so the equality test below can hold.
  for (double* v : {&s.AllungaTEMM[0], &s.AllungaTEMM[1], &s.XCutAlphaAngle[0], &s.XCutAlphaAngle[1],
                    &s.XCutBetaAngle[0], &s.XCutBetaAngle[1], &s.XCutLengthMM[0], &s.XCutLengthMM[1],
                    &s.XCutAlphaHeightMM[0], &s.XCutAlphaHeightMM[1], &s.XCutBetaHeightMM[0], &s.XCutBetaHeightMM[1],
                    &s.LE_ShapingDistanceMM[0], &s.LE_ShapingDistanceMM[1], &s.TE_ShapingDistanceMM[0],
                    &s.TE_ShapingDistanceMM[1], &s.RootShapingDistanceMM, &s.TipShapingDistanceMM, &s.UpperSpaceMM,
                    &s.LowerSpaceMM, &s.OffsetYMM, &s.AllineaFacceOffsetMM})
    *v = next() + 0.25;

  CSettingsFile f(dir.File("out.ini"), true);
  s.Save(f, "Blocco_#0");
  // Reading two keys directly pins their names in the file; a round trip alone would pass if Save
  // and Load shared the same wrong name.
  EXPECT_EQ(f.GetInt("Blocco_#0_CuttingStrategy", "ApplicaXCu", -1), s.ApplicaXCu);
  EXPECT_EQ(f.GetDouble("Blocco_#0_CuttingStrategy", "XCutBetaHeightMM1", -1), s.XCutBetaHeightMM[1]);
  CCuttingStrategy back;
  back.Load(f, "Blocco_#0");
  EXPECT_EQ(back.CutShellHorType, 0);
  // The load forces this field to 0, so the original value is put back to let one comparison cover
  // all the others.
  back.CutShellHorType = s.CutShellHorType;
  EXPECT_EQ(back, s);
}

TEST_F(CuttingStrategy, MissingSectionKeepsEveryFieldButTheTwoRuleFields) {
  CCuttingStrategy s;
  s.ModoTaglio = 4;
  s.XCutLengthMM = {3.5, 4.5};
  s.TipoAllineaFacce = 2;
  s.OffsetYMM = 7.25;
  s.CutShellHorType = 1;
  // Starts at 0 because the fallback is 1; starting at 1 would hide a field that was merely kept.
  s.OTTIMIZZA_PERCORSI = 0;
  CCuttingStrategy expected = s;
  expected.CutShellHorType = 0;     // never kept over a load
  expected.OTTIMIZZA_PERCORSI = 1;  // from the job section's default
  CSettingsFile f = Memory("[Other_CuttingStrategy]\nModoTaglio=1\n");
  ASSERT_TRUE(f.LoadCache());
  s.Load(f, "B");
  EXPECT_EQ(s, expected);
}

// The record's own section comes first, then the job section, then 1. The last two cases set the
// sections against each other in both directions, so neither value can win by being larger.
TEST_F(CuttingStrategy, PathOptimisationFallsBackToTheJobSection) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"[B_CuttingStrategy]\nModoTaglio=1\n", 1},
      {"[CuttingStrategyJob]\nOTTIMIZZA_PERCORSI=0\n", 0},
      {"[CuttingStrategyJob]\nOTTIMIZZA_PERCORSI=0\n[B_CuttingStrategy]\nOTTIMIZZA_PERCORSI=1\n", 1},
      {"[CuttingStrategyJob]\nOTTIMIZZA_PERCORSI=1\n[B_CuttingStrategy]\nOTTIMIZZA_PERCORSI=0\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CSettingsFile f = Memory(c.text);
    ASSERT_TRUE(f.LoadCache());
    CCuttingStrategy s;
    s.Load(f, "B");
    EXPECT_EQ(s.OTTIMIZZA_PERCORSI, c.expected);
  }
  // The two key names differ only by a suffix: the longer one is ignored on load while the shorter
  // one is read.
  CSettingsFile f = Memory("[B_CuttingStrategy]\nCutShellHorType=1\nCutShellHor=1\n");
  ASSERT_TRUE(f.LoadCache());
  CCuttingStrategy s;
  s.Load(f, "B");
  EXPECT_EQ(s.CutShellHorType, 0);
  EXPECT_EQ(s.CutShellHor, 1);
}

TEST_F(CuttingStrategy, NewRecordTakesDefaultsButSixFieldsStartAtZero) {
  // The six fields expected at zero get non-zero defaults here, so their zeros below cannot come
  // from absent keys.
  UseProgramIni(
      "[CuttingStrategy_Default_CuttingStrategy]\nModoTaglio=3\nApplyShellMode=1\nCutWhat=2\n"
      "RootShapingDistanceMM=4\nTipShapingDistanceMM=5\nTipoRotazioneAsseY=1\nTipoRotazioneAsseZ=2\n"
      "OffsetYMM=33.5\nXCutAlphaAngle1=0.5\n");
  CCuttingStrategy s;
  EXPECT_EQ(s.ModoTaglio, 3);
  EXPECT_EQ(s.OffsetYMM, 33.5);
  // The program file sets only the second angle, so the first shows the built-in value.
  EXPECT_NEAR(s.XCutAlphaAngle[0], CCuttingStrategy::kQuarterPi, 1e-8);  // the program file keeps 8 decimals
  EXPECT_EQ(s.XCutAlphaAngle[1], 0.5);
  EXPECT_EQ(s.ApplyShellMode, 0);
  EXPECT_EQ(s.CutWhat, 0);
  EXPECT_EQ(s.RootShapingDistanceMM, 0.0);
  EXPECT_EQ(s.TipShapingDistanceMM, 0.0);
  EXPECT_EQ(s.TipoRotazioneAsseY, 0);
  EXPECT_EQ(s.TipoRotazioneAsseZ, 0);
}

}  // namespace
