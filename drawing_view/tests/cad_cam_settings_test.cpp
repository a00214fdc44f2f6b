/*
 * Checks the stored settings and the drafting switches against an ini text that a test supplies.
 * The ini tests put that text in place first, call Load, and then look at the fields, at what Save
 * writes back, or at raw keys read through CSettingsFile. The round trip sends two lambdas through
 * the same pair of field visitors, one to change the fields and one to turn them into text, so a
 * difference names its key. The last test flips drafting modes in memory and checks which others
 * go off.
 */
#include "drawing_view/cad_cam_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "drawing_view/tests/view_test_support.h"
#include "platform/settings_file.h"

using drawing_view::DraftingMode;
using drawing_view::testing::ScopedProgramIni;

namespace {

TEST(CadCamSettings, AnEmptyIniGivesTheDefaultsWithoutExtraAnglesOrCompression) {
  ScopedProgramIni ini;
  CadCamSettings s;
  s.Load();
  EXPECT_DOUBLE_EQ(s.gridSizeX, 10.0);
  // Eight decimals of pi/4 are 0.78539816, about 3.4e-9 short of the full value, so an exact
  // comparison would fail while 1e-8 passes.
  EXPECT_NEAR(s.polarSnapStep, M_PI / 4, 1e-8);  // the file keeps eight decimals
  EXPECT_EQ(s.extraPolarAngles.GetSize(), 0);
  EXPECT_EQ(s.pickBoxSizePixel, 4);
  EXPECT_EQ(s.lenLineeCursor, 2000);
  EXPECT_DOUBLE_EQ(s.tollUnits, 0.02);
  EXPECT_EQ(s.cadBackgroundColour, 0xFFFFFFu);
  EXPECT_EQ(s.commandFontName, "Courier");
  EXPECT_EQ(s.cadBackup, 0);
  EXPECT_EQ(s.zipCadFile, 0);
  EXPECT_EQ(s.camBackup, 1);
  EXPECT_DOUBLE_EQ(s.tollCamInches, 0.002);
}

TEST(CadCamSettings, TheOldAngleCountIsReadOnceAndTheAnglesSurviveARestart) {
  ScopedProgramIni ini(
      "; the user's note\n[Options]\nNum_PolarSnapAltriAngoli=3\nPolarSnapAltriAngoli#0=0.1\nPolarSnapAltriAngoli#1=0.2\n"
      "PolarSnapAltriAngoli#2=0.3\n");
  CadCamSettings first;
  first.Load();
  ASSERT_EQ(first.extraPolarAngles.GetSize(), 3);
  EXPECT_DOUBLE_EQ(first.extraPolarAngles[2].x, 0.3);
  // Load has replaced the count under the old key with the marker, so a later Load no longer finds
  // 3 there. Save then writes the count under the key ending in 2.
  EXPECT_EQ(CSettingsFile().GetInt("Options", "Num_PolarSnapAltriAngoli", 0), kRetiredCountMarker);
  first.Save();
  EXPECT_EQ(CSettingsFile().GetInt("Options", "Num_PolarSnapAltriAngoli2", 0), 3);
  EXPECT_NE(ini.Text().find("; the user's note"), std::string::npos);
  CadCamSettings next;
  next.Load();
  ASSERT_EQ(next.extraPolarAngles.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(next.extraPolarAngles[i].x, first.extraPolarAngles[i].x);
}

TEST(CadCamSettings, BackupsFollowTheUserWhileCadCompressionStaysOff) {
  ScopedProgramIni ini("[Options]\nCAD_BACKUP=1\nZIPPA_CAD_FILE=1\nSecondsBetweenBackupsCad=30\n");
  CadCamSettings s;
  s.Load();
  EXPECT_EQ(s.cadBackup, 1);
  EXPECT_EQ(s.secondsBetweenBackupsCad, 30);
  // The ini asks for compression with 1, yet Load leaves the field 0 and Save writes 0 over the
  // key.
  EXPECT_EQ(s.zipCadFile, 0);
  s.Save();
  EXPECT_EQ(CSettingsFile().GetInt("Options", "CAD_BACKUP", -1), 1);
  EXPECT_EQ(CSettingsFile().GetInt("Options", "ZIPPA_CAD_FILE", -1), 0);
}

// Every stored field written and read back: a key missing from one of the
// two lists, or typed differently, breaks the round trip.
TEST(CadCamSettings, EveryFieldRoundTripsThroughTheIniFile) {
  ScopedProgramIni ini;
  CadCamSettings changed;
  int n = 0;
  // The running count gives neighbouring fields different values, so swapped keys show up: the
  // third field becomes Face3, 3.125 or 1003 by its type. The .125 is exact in binary and survives
  // both the file's eight decimals and the six of std::to_string.
  auto change = [&n](const char*, auto& field) {
    using T = std::remove_reference_t<decltype(field)>;
    ++n;
    if constexpr (std::is_same_v<T, std::string>)
      field = "Face" + std::to_string(n);
    else if constexpr (std::is_same_v<T, double>)
      field = n + 0.125;
    else
      field = static_cast<T>(n + 1000);
  };
  CadCamSettings::VisitFieldsBeforeAngles(changed, change);
  CadCamSettings::VisitFieldsAfterAngles(changed, change);
  // Load leaves this field 0, so the value that change gave it would be reported as a difference.
  changed.zipCadFile = 0;  // never kept
  changed.extraPolarAngles.AddPoint(1.5, 0.0);
  changed.Save();
  CadCamSettings loaded;
  loaded.Load();
  std::vector<std::string> differing;
  auto compare = [&differing](const CadCamSettings& a, const CadCamSettings& b) {
    std::vector<std::string> av, bv;
    auto collect = [](std::vector<std::string>& into) {
      return [&into](const char* key, const auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>)
          into.push_back(std::string(key) + "=" + field);
        else
          into.push_back(std::string(key) + "=" + std::to_string(field));
      };
    };
    // The visitors run in the same order for both objects, so av[i] and bv[i] belong to the same
    // key.
    CadCamSettings::VisitFieldsBeforeAngles(a, collect(av));
    CadCamSettings::VisitFieldsAfterAngles(a, collect(av));
    CadCamSettings::VisitFieldsBeforeAngles(b, collect(bv));
    CadCamSettings::VisitFieldsAfterAngles(b, collect(bv));
    for (size_t i = 0; i < av.size(); ++i)
      if (av[i] != bv[i]) differing.push_back(av[i] + " / " + bv[i]);
  };
  compare(changed, loaded);
  // The streamed part is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(differing.empty()) << differing.front();
  ASSERT_EQ(loaded.extraPolarAngles.GetSize(), 1);
  EXPECT_EQ(n, 94);  // every key of the section but the angle list
}

TEST(CadCamSettings, CommandFontStyle) {
  struct Case {
    int style;
    bool bold, italic;
  };
  // The value 1 stands for bold and 2 for italic, so 3 gives both.
  for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
    CadCamSettings s;
    s.commandFontStyle = c.style;
    EXPECT_EQ(s.CommandFontBold(), c.bold) << c.style;
    EXPECT_EQ(s.CommandFontItalic(), c.italic) << c.style;
  }
}

TEST(ViewSnapSettings, LoadsTheSixKeysAndStartsWithoutSnapModes) {
  ScopedProgramIni ini("[Options]\nAbilitaPolarSnap=1\nAbilitaObjectSnap=0\n");
  ViewSnapSettings s;
  // Set to nonzero beforehand, so that the zeros expected below show Load resetting them.
  s.objectSnapModes = 0x10;
  s.distanceSnapOn = 1;
  s.Load();
  EXPECT_EQ(s.polarOn, 1);
  EXPECT_EQ(s.objectSnapOn, 0);
  EXPECT_EQ(s.smartPolarOn, 1);
  EXPECT_EQ(s.objectSnapModes, 0);
  EXPECT_EQ(s.distanceSnapOn, 0);
  drawing_view::ToggleDraftingMode(s, DraftingMode::Ortho);
  EXPECT_EQ(s.orthoOn, 1);
  EXPECT_EQ(CSettingsFile().GetInt("Options", "AbilitaSnapOrto", -1), -1);  // never written back
}

TEST(DraftingModes, SwitchingOneOnSwitchesTheConflictingOnesOff) {
  struct Case {
    DraftingMode pressed;
    // Expected after the press, from all on (grid display off).
    bool gridSnap, grid, smart, ortho, polar, osnap;
  };
  const Case cases[] = {
      {DraftingMode::GridSnap, false, false, true, true, true, true},  // was on: only itself goes off
      {DraftingMode::GridDisplay, true, true, true, true, true, true},
      {DraftingMode::ObjectSnap, true, false, true, true, true, false},
  };
  // Switching a mode off touches only that mode. GridDisplay starts off and comes on without
  // disturbing the others.
  for (const Case& c : cases) {
    ViewSnapSettings s;
    s.gridSnapOn = s.smartPolarOn = s.orthoOn = s.polarOn = s.objectSnapOn = 1;
    drawing_view::ToggleDraftingMode(s, c.pressed);
    EXPECT_EQ(s.gridSnapOn != 0, c.gridSnap);
    EXPECT_EQ(s.gridShown != 0, c.grid);
    EXPECT_EQ(s.smartPolarOn != 0, c.smart);
    EXPECT_EQ(s.orthoOn != 0, c.ortho);
    EXPECT_EQ(s.polarOn != 0, c.polar);
    EXPECT_EQ(s.objectSnapOn != 0, c.osnap);
  }
  // From all off: each switched on leaves the modes it conflicts with off.
  struct OnCase {
    DraftingMode pressed;
    bool gridSnap, smart, ortho, polar;
  };
  // After SmartPolar or Polar both polar flags are expected on: the other one was on before the
  // press, and the two do not conflict.
  const OnCase onCases[] = {
      {DraftingMode::GridSnap, true, false, false, false},
      {DraftingMode::SmartPolar, false, true, false, true},
      {DraftingMode::Polar, false, true, false, true},
      {DraftingMode::Ortho, false, false, true, false},
  };
  for (const OnCase& c : onCases) {
    ViewSnapSettings s;
    s.gridSnapOn = s.smartPolarOn = s.orthoOn = s.polarOn = 0;
    // The conflicting modes are on before the press.
    s.gridShown = 1;
    // The pressed mode starts off and the modes it is checked against start on, so a flag that
    // ends off was cleared by the press. For Ortho the three others go from 1 to 0 while orthoOn
    // goes from 0 to 1.
    if (c.pressed == DraftingMode::GridSnap) s.smartPolarOn = s.orthoOn = s.polarOn = s.distanceSnapOn = 1;
    if (c.pressed == DraftingMode::SmartPolar || c.pressed == DraftingMode::Polar) s.gridSnapOn = s.orthoOn = 1;
    if (c.pressed == DraftingMode::SmartPolar) s.polarOn = 1;
    if (c.pressed == DraftingMode::Polar) s.smartPolarOn = 1;
    if (c.pressed == DraftingMode::Ortho) s.gridSnapOn = s.smartPolarOn = s.polarOn = 1;
    drawing_view::ToggleDraftingMode(s, c.pressed);
    EXPECT_EQ(s.gridSnapOn != 0, c.gridSnap) << static_cast<int>(c.pressed);
    EXPECT_EQ(s.smartPolarOn != 0, c.smart) << static_cast<int>(c.pressed);
    EXPECT_EQ(s.orthoOn != 0, c.ortho) << static_cast<int>(c.pressed);
    EXPECT_EQ(s.polarOn != 0, c.polar) << static_cast<int>(c.pressed);
    EXPECT_EQ(s.gridShown, 1);
    // distanceSnapOn is raised only in the GridSnap setup, so only that row can show it being
    // cleared.
    if (c.pressed == DraftingMode::GridSnap) {
      EXPECT_EQ(s.distanceSnapOn, 0);
    }
  }
}

}  // namespace
