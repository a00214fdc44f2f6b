/*
 * Writes small INI-style .pan panel files, imports them through CDialImportPan and checks the
 * resulting project, the messages shown and what reaches the archive folder. The fake user
 * interface in env answers file requests and questions from queues, so a test fills those queues
 * before it calls the import. Airfoils are missing from the libraries on purpose, which makes an
 * import ask for a .dat file for the root and then for the tip. Results are read either from the
 * dialog's project or from a project opened again from the archive.
 */
#include "project/panel_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <fstream>

#include "platform/paths.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "project/tests/wing_test_env.h"

namespace {

using platform::Answer;

// A NACA 0012 in the two-column ".dat" form, trailing edge to trailing edge.
std::string Naca0012Dat() {
  std::string text = "NACA 0012\n";
  const int n = 40;
  auto half = [](double x) {
    // The factor 0.6 is 0.12 / 0.2 of the four-digit thickness formula. With -0.1015 as the last
    // coefficient the trailing edge stays slightly open: at x = 1 the sum is 0.0021, a half
    // thickness of 0.00126.
    return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
  };
  for (int i = n; i >= 0; --i) {
    const double x = 0.5 * (1 - std::cos(std::numbers::pi * i / n));
    text += std::to_string(x) + " " + std::to_string(half(x)) + "\n";
  }
  // Starts at 1 because the first loop has already written the nose point at i = 0. Together the
  // loops give 41 + 40 = 81 points.
  for (int i = 1; i <= n; ++i) {
    const double x = 0.5 * (1 - std::cos(std::numbers::pi * i / n));
    text += std::to_string(x) + " " + std::to_string(-half(x)) + "\n";
  }
  return text;
}

class PanelImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.dir.Write("naca.dat", Naca0012Dat());
    // Neither library holds the airfoils: each is asked for as a ".dat" file.
    CSettingsFile program;
    program.WriteString("ArchivioAmperla", "LibreriaAttuale", env.dir.File("none.db"));
  }
  // The text is appended after the [Prof] section, so it has to open with a section header of its
  // own; otherwise its keys would land in [Prof]. Returns the full path that ImportPanelFile
  // takes.
  std::string WritePan(const std::string& name, const std::string& text) {
    env.dir.Write("pans/" + name, "[Prof]\nNomeProfilo0=NACA 0012\nNomeProfilo1=NACA 0012\n" + text);
    return env.dir.File("pans/" + name);
  }
  // Queues one chosen file per expected request. An import needs two even though both ends name
  // the same airfoil, because root and tip are asked for separately.
  void SupplyDatFiles(int n) {
    for (int i = 0; i < n; ++i) env.ui.openChoices.push_back({env.dir.File("naca.dat")});
  }
  // Takes the folder name, which can differ from the project name: "My.Wing" is stored under
  // "My-Wing".
  bool Stored(const std::string& project) const {
    return platform::paths::FileExists(env.Archive() + project + "/Settings.ini");
  }

  WingTestEnv env;
  // Declared after env because it is built from env.ui, and is therefore destroyed before it.
  platform::ScopedUserInteraction scoped{env.ui};
};

TEST_F(PanelImportTest, FoamPanelBecomesAOnePanelProjectInTheArchive) {
  const std::string pan = WritePan("Foamy.pan", "[Header]\nTipoPannello=2\n[Gen]\nLunghezza=800\nCorda0=300\nCorda1=200\n");
  SupplyDatFiles(2);
  CDialImportPan dialog(env.Archive());
  ASSERT_EQ(dialog.ImportPanelFile(pan, ""), 1) << ::testing::PrintToString(env.ui.Texts());
  EXPECT_EQ(dialog.GetLastImportedName(), "Foamy");
  ASSERT_TRUE(Stored("Foamy"));
  ASSERT_EQ(env.ui.fileRequests.size(), 2u);
  EXPECT_EQ(env.ui.fileRequests[0].fileName, "NACA 0012.dat");

  CSettingsFile stored(env.Archive() + "Foamy/Settings.ini", true);
  ASSERT_TRUE(stored.LoadCache());
  // Opened from the archive instead of taken from the dialog, so the values checked below have
  // gone through the save.
  CProgetto opened(env.Archive(), "Foamy", 1);
  ASSERT_EQ(opened.Pannelli.GetSize(), 1);
  const CPannello& panel = *opened.Pannelli.items[0];
  EXPECT_DOUBLE_EQ(panel.LunghezzaMM, 800.0);
  EXPECT_DOUBLE_EQ(opened.CordaRootMM, 300.0);
  EXPECT_NEAR(panel.GetTipChord(), 200.0, 1e-9);
  ASSERT_EQ(panel.Centine.GetSize(), 2);
  EXPECT_DOUBLE_EQ(panel.Centine.items[0]->PosizioneDefPerc, 0.0);
  EXPECT_DOUBLE_EQ(panel.Centine.items[1]->PosizioneDefPerc, 1.0);
  EXPECT_FALSE(panel.ProfiloInizio.XYSup.IsEmpty());
}

TEST_F(PanelImportTest, RibbedPanelKeepsOnlyItsFirstAndLastRib) {
  std::string text = "[Header]\nTipoPannello=1\n[Gen]\nLunghezza=600\n[Spaz]\nNumCentine=12\n";
  // Ribs stand at 10, 60, ... 560 mm. The first (i = 0) and the last (i = 11) are the two
  // positions expected to survive.
  for (int i = 0; i < 12; ++i) text += "PosCentinaN" + std::to_string(i) + "=" + std::to_string(10 + 50 * i) + "\n";
  SupplyDatFiles(2);
  CDialImportPan dialog(env.Archive());
  ASSERT_EQ(dialog.ImportPanelFile(WritePan("Ribs.pan", text), ""), 1);
  const CCentine& stations = dialog.GetProject()->Pannelli.items[0]->Centine;
  ASSERT_EQ(stations.GetSize(), 2);
  EXPECT_NEAR(stations.items[0]->PosizioneNominaleMM, 10.0, 1e-9);
  EXPECT_NEAR(stations.items[1]->PosizioneNominaleMM, 560.0, 1e-9);

  // Fewer than two ribs cannot be imported.
  SupplyDatFiles(2);
  EXPECT_EQ(dialog.ImportPanelFile(WritePan("One.pan", "[Header]\nTipoPannello=1\n[Spaz]\nNumCentine=1\n"), ""), -1);
  EXPECT_FALSE(Stored("One"));
}

TEST_F(PanelImportTest, EllipticPlanformLosesItsTipLength) {
  SupplyDatFiles(2);
  CDialImportPan dialog(env.Archive());
  const std::string pan = WritePan("Ell.pan", "[Header]\nTipoPannello=2\n[Gen]\nTipoPianta=1\nLunghezza=800\nTerminale=50\n");
  ASSERT_EQ(dialog.ImportPanelFile(pan, ""), 1);
  EXPECT_DOUBLE_EQ(dialog.GetProject()->LunghezzaMM, 750.0);
  EXPECT_DOUBLE_EQ(dialog.GetProject()->Pannelli.items[0]->LunghezzaMM, 750.0);
  EXPECT_TRUE(env.ui.Saw("You imported an elliptic panel"));
}

TEST_F(PanelImportTest, LeadingEdgeStockFollowsItsAngle) {
  // The angle chooses the stock type. 40 degrees gives type 1 and a stored angle turned by a
  // further 45 degrees (0.785 rad); 20 degrees gives type 3 with the angle merely converted to
  // radians.
  struct Case {
    int angle;
    int tipoLE;
    double angleRad;
  } cases[] = {{40, 1, 40 * 0.017453292519943295 + 0.7853981633974483}, {20, 3, 20 * 0.017453292519943295}};
  for (const Case& c : cases) {
    SupplyDatFiles(2);
    CDialImportPan dialog(env.Archive());
    const std::string pan = WritePan("LE.pan", "[Header]\nTipoPannello=2\n[BE]\nBETipo=1\nBEWidth0=14\nBEXPos0=2\nBEAngolo0=" +
                                                   std::to_string(c.angle) + "\n");
    ASSERT_EQ(dialog.ImportPanelFile(pan, ""), 1);
    ASSERT_EQ(dialog.GetProject()->LeadingEdges.GetSize(), 1);
    const CLeadingEdge& le = *dialog.GetProject()->LeadingEdges.items[0];
    EXPECT_EQ(le.TipoLE, c.tipoLE) << c.angle;
    EXPECT_NEAR(le.Angle0, c.angleRad, 1e-12) << c.angle;
    // The offset depends on the type as well: 2 - 14 * 5 / 7 = -8 mm for type 1, and 2 - 14 / 2 =
    // -5 mm for type 3.
    const double dx = c.tipoLE == 1 ? 2 - 14 * 5.0 / 7.0 : 2 - 14 / 2.0;
    EXPECT_NEAR(le.dxMM0, dx, 1e-12) << c.angle;
    EXPECT_EQ(le.Sigla, "B");
  }
}

TEST_F(PanelImportTest, SparOfShapeFourIsLeftOutWithAMessage) {
  SupplyDatFiles(2);
  CDialImportPan dialog(env.Archive());
  const std::string pan = WritePan(
      "Spars.pan",
      "[Header]\nTipoPannello=2\n[Spars]\nNumero=2\n[Spar#0]\nNome=Main\nTipoSezione=4\n[Spar#1]\nNome=Rear\n"
      "TipoSezione=1\nTipoPosY=1\nPosY0=3\n[Cop]\nApplicaCoperturaSup=1\nSpessoreCoperturaSup=1.5\n");
  ASSERT_EQ(dialog.ImportPanelFile(pan, ""), 1);
  EXPECT_TRUE(env.ui.Saw("Spar 'Main' type is not available for foam cutting"));
  const CProgetto& p = *dialog.GetProject();
  ASSERT_EQ(p.Spars.GetSize(), 1);
  const CSpar& spar = *p.Spars.items[0];
  EXPECT_EQ(spar.Nome, "Rear");
  // The label counts the spar's place in the .pan file, not in the project: Rear is the only spar
  // kept, yet it is still S2.
  EXPECT_EQ(spar.Sigla, "S2");
  EXPECT_EQ(spar.TipoPosY, 2);
  EXPECT_EQ(spar.TipoAngle, 1);
  EXPECT_DOUBLE_EQ(spar.dyMM0, 0.0);
  EXPECT_EQ(spar.IndCentinaTo, 1);
  EXPECT_EQ(spar.IdCentinaTo, p.Pannelli.items[0]->Centine.items[1]->Id);
  ASSERT_EQ(p.Coperture.GetSize(), 1);
  EXPECT_EQ(p.Coperture.GetAt(0)->Nome, "Sup");
  EXPECT_EQ(p.Coperture.GetAt(0)->APPLICA_SOTTO, 0);
  EXPECT_DOUBLE_EQ(p.Coperture.GetAt(0)->SpessoreMM, 1.5);
}

TEST_F(PanelImportTest, RefusesAFileNamedOnlyPan) {
  CDialImportPan dialog(env.Archive());
  EXPECT_EQ(dialog.ImportPanelFile(WritePan(".pan", "[Header]\nTipoPannello=2\n"), ""), -1);
  EXPECT_TRUE(env.ui.fileRequests.empty());
  EXPECT_TRUE(env.ui.messages.empty());
  // With an empty name the project folder would be the archive root itself, so this is where a
  // wrongly accepted import would leave its file.
  EXPECT_FALSE(platform::paths::FileExists(env.Archive() + "Settings.ini"));
}

TEST_F(PanelImportTest, TakenNameAsksAboutTheFolderTheSaveWrites) {
  // "My.Wing" is saved in the folder "My-Wing".
  const std::string pan = WritePan("My.Wing.pan", "[Header]\nTipoPannello=2\n");
  SupplyDatFiles(2);
  CDialImportPan dialog(env.Archive());
  ASSERT_EQ(dialog.ImportPanelFile(pan, ""), 1);
  ASSERT_TRUE(Stored("My-Wing"));

  SupplyDatFiles(2);
  // The two airfoil warnings take an answer each before the question.
  env.ui.answers = {Answer::Ok, Answer::Ok, Answer::No};
  ASSERT_EQ(dialog.ImportPanelFile(pan, ""), 1);
  EXPECT_TRUE(env.ui.Saw("A Project with this name is already in archive"));
  EXPECT_EQ(dialog.GetLastImportedName(), "My.Wing_1");
  EXPECT_TRUE(Stored("My-Wing_1"));

  SupplyDatFiles(2);
  // Yes overwrites the stored project and keeps the name, so no further numbered folder appears.
  env.ui.answers = {Answer::Ok, Answer::Ok, Answer::Yes};
  ASSERT_EQ(dialog.ImportPanelFile(pan, ""), 1);
  EXPECT_EQ(dialog.GetLastImportedName(), "My.Wing") << ::testing::PrintToString(env.ui.Texts());
  EXPECT_FALSE(Stored("My-Wing_2"));
}

TEST_F(PanelImportTest, CancelledAirfoilRequestAbortsWithTheFailureMessage) {
  // This empty choice is the cancelled airfoil request. The .pan file is then pushed in front of
  // it, because OnImportFromFile asks for the panel file first.
  env.ui.openChoices.push_back({});
  CDialImportPan dialog(env.Archive());
  env.ui.openChoices.push_front({WritePan("Lost.pan", "[Header]\nTipoPannello=2\n")});
  EXPECT_EQ(dialog.OnImportFromFile(), -1);
  EXPECT_TRUE(env.ui.Saw("I cannot find the airfoil\n'NACA 0012'\nin the Archives."));
  EXPECT_TRUE(env.ui.Saw("There was a problem during importation, operation aborted"));
  EXPECT_FALSE(Stored("Lost"));
}

TEST_F(PanelImportTest, PanelListHidesEllipticCncPanels) {
  const std::string data = env.dir.File("xdg-data"), docs = env.dir.File("docs");
  // Clears the variables in a destructor, since a failing ASSERT returns from the test early and
  // later tests must not see these folders.
  struct EnvGuard {
    ~EnvGuard() {
      unsetenv("XDG_DATA_HOME");
      unsetenv("XDG_DOCUMENTS_DIR");
    }
  } guard;
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
  CDialImportPan dialog(env.Archive());
  EXPECT_TRUE(dialog.FillPanelList().empty());  // no INI file yet

  env.dir.Write("xdg-data/Amperla/Amperla.INI", "[Panels]\nPathPannelli=" + env.dir.File("lib") + "\\\n");
  env.dir.Write("lib/Ribbed.pan", "[Header]\nTipoPannello=1\n[Gen]\nDescrizione=first<BR>second\n");
  env.dir.Write("lib/Cnc.pan", "[Header]\nTipoPannello=2\n[TipoDima]\nDimaTipo=2\n");
  env.dir.Write("lib/CncElliptic.pan", "[Header]\nTipoPannello=2\n[Gen]\nTipoPianta=1\n[TipoDima]\nDimaTipo=2\n");
  // Elliptic too, but not a CNC panel, so it stays in the list; only the two settings together
  // hide a file.
  env.dir.Write("lib/Foam.pan", "[Header]\nTipoPannello=2\n[Gen]\nTipoPianta=1\n");
  const std::vector<PanelListRow> rows = dialog.FillPanelList();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Cnc");
  EXPECT_EQ(rows[0].type, "Foam CNC");
  EXPECT_EQ(rows[1].type, "Foam");
  EXPECT_EQ(rows[2].type, "Ribbed");
  EXPECT_EQ(rows[2].note, "first second");
  EXPECT_TRUE(dialog.GetDatabasePath().empty());

  dialog.SetEdition(2);
  // Cancelling still stores the chosen edition in the program settings.
  dialog.OnCancel();
  CSettingsFile program;
  EXPECT_EQ(program.GetInt("DialImportPan", "IndAmperlaApp", 0), 2);
}

}  // namespace
