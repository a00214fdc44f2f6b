/*
 * Builds a complete wing inside a temporary project before each test and turns spars and wizards
 * into plain strings. SetUp calls Build, which lays out panels, then computes sections, sheetings,
 * leading edges, foam blocks and trailing edges, stopping at the first step that fails. AddSpar
 * works on that finished wing. The text helpers save into a fresh settings object and flatten it,
 * so a test can take a string, run an edit session and compare.
 */
#pragma once
// The spar editors' wing: three body panels with NACA sections, every
// station carried through the trailing edges, and its foam blocks; the spar
// and wizard lists as their stored text, to compare before and after.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "airfoils/tests/airfoil_test_support.h"
#include "foam_blocks/foam_block.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/spar_wizards.h"
#include "project/tests/wing_fixture.h"

class SparEditorWing : public ::testing::Test {
 protected:
  void SetUp() override { Build(3); }

  void Build(int panelCount) {
    const std::vector<PanelPlan> all = {{300.0, 0.0, 220.0, 0.0, {0.0, 100.0, 200.0, 300.0}},
                                        {250.0, 0.0, 180.0, 0.0, {0.0, 125.0, 250.0}},
                                        {200.0, 0.0, 150.0, 0.0, {0.0, 100.0, 200.0}}};
    // The plans are the first panelCount rows of the table, so the count must not exceed 3.
    const std::vector<PanelPlan> plans(all.begin(), all.begin() + panelCount);
    project->CordaRootMM = 250.0;
    BuildWing(*project, plans, FourDigitAirfoil(0.02, 0.4, 0.12, 61, "NACA 2412"),
              FourDigitAirfoil(0.0, 0.0, 0.12, 61, "NACA 0012"));
    // A failed ASSERT leaves only Build, but GoogleTest skips the test body when SetUp has
    // recorded a fatal failure.
    ASSERT_EQ(CreateSections(project->Pannelli), 1);
    for (const auto& panel : project->Pannelli.items)
      for (const auto& station : panel->Centine.items) {
        CPanelSection& s = station->Section;
        ASSERT_TRUE(s.ApplySheetings() && s.ApplyLE());
      }
    ASSERT_TRUE(CreateWingBlocks(*project, project->Blocchi));
    ASSERT_EQ(project->TrailingEdges.ApplyAll(false), 1);
  }

  // A plain spar over the whole wing, computed.
  CSpar& AddSpar() {
    CSpar& s = *project->Spars.AddNew();
    s.Nome = "Main";
    s.IndPannelloTo = project->Pannelli.GetSize() - 1;
    s.IndCentinaTo = project->Pannelli.items.back()->Centine.GetSize() - 1;
    // The range is given as indexes, so this follows once both end indexes are set.
    s.IdsFromIndexes(project->Pannelli);
    s.TipoPosX = 0, s.dxMM0 = s.dxMM1 = 60.0, s.xSizeMM0 = s.xSizeMM1 = 6.0, s.ySizeMM0 = s.ySizeMM1 = 6.0;
    project->Spars.ApplyAll(false);
    // The reference is to the list's own item and is good only while the list holds it.
    return s;
  }

  static std::string Text(const CSettingsFile& file) {
    std::string out;
    for (const auto& [name, section] : file.Sections()) {
      out += "[" + name + "]\n";
      for (const auto& [key, value] : section.keys) out += key + "=" + value + "\n";
    }
    return out;
  }
  std::string SparsText() const {
    CSettingsFile file("", true);
    project->Spars.Save(file);
    return Text(file);
  }
  std::string WizardsText() const {
    CSettingsFile file("", true);
    project->SparWizards.Save(file);
    return Text(file);
  }
  static std::string SparText(const CSpar& spar) {
    CSettingsFile file("", true);
    // The same 0 is passed for every spar, so two texts differ only by the spars' contents.
    spar.Save(file, 0);
    return Text(file);
  }

  // Must stay above project, whose initializer calls env.Archive(); the project is also destroyed
  // first.
  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};
