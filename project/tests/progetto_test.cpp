/*
 * Drives a wing project through its whole life on a temporary folder tree: create, save, open,
 * rename, close and page navigation. A full project works in the "work" folder, and saving carries
 * the result into a folder of its own under "archive"; the tests look at both places and at the
 * recorded user messages. Many tests store a small project first and then open it again, so that
 * what they compare has passed through the files. The current wing options, the drawing tolerance
 * and the plan drawings hook are shared by the whole program, which is why lifetimes and scopes
 * matter in these tests.
 */
#include "project/progetto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <cmath>

#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/atomic_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"
#include "foam_blocks/foam_block.h"
#include "geometry/point_array.h"
#include "styles/layer_table.h"
#include "wing/main_drawing.h"
#include "wing_test_env.h"

namespace {

using platform::Answer;

// Installs a plan drawings hook for one test.
struct ScopedPlanBuilder {
  explicit ScopedPlanBuilder(CProgetto::PlanDrawingsBuilder b) { CProgetto::SetPlanDrawingsBuilder(b); }
  // The hook belongs to the class and outlives any project. Left installed, it could be called by
  // a later test after the locals its lambda captured by reference are gone.
  ~ScopedPlanBuilder() { CProgetto::SetPlanDrawingsBuilder(nullptr); }
};

// Fixture with a fresh folder tree and a recording user interface for each test. The helpers take
// paths relative to the root of that tree, such as "archive/Base/Settings.ini".
class ProjectTest : public ::testing::Test {
 protected:
  // The last argument 1 asks for a full project, which takes over the working folder and clears
  // what an earlier one left there. The light look in the scratch project test passes 0.
  std::unique_ptr<CProgetto> NewProject() { return std::make_unique<CProgetto>(env.Archive(), "", 1); }
  std::unique_ptr<CProgetto> Open(const std::string& name) {
    return std::make_unique<CProgetto>(env.Archive(), name, 1);
  }
  // A saved project "Base" with one panel, a station and a leading edge.
  void SaveBase(const std::string& name = "Base") {
    // The project is destroyed when the helper returns, so a later Open has to read everything
    // from disk.
    auto p = NewProject();
    p->SetName(name);
    p->BuildDefaultPanels();
    p->LeadingEdges.AddNew()->Nome = "LE one";
    ASSERT_NE(p->GetMainDrawing(), nullptr);
    // The extra layer is a mark: finding it later proves that the stored drawing was read and
    // kept, not replaced by a new one.
    p->GetMainDrawing()->GetCollection()->GetLayers()->Add(Layer("BASE_MARK"));
    // Written after the project exists, because creating a full project empties the working
    // folder. The save then takes the picture along.
    env.dir.Write("work/View.gif", "gif");
    ASSERT_EQ(p->SaveWithName(0, 0), 1);
  }
  // Opens a main drawing file as the drawing model does; the names of its layers, empty when it does not open.
  std::vector<std::string> DrawingLayers(const std::string& relative) {
    CCadDrawing d;
    // An empty result stands for a drawing that does not open, so callers check for it before they
    // look at the names.
    if (!d.Open(env.dir.File(relative), true, false)) return {};
    std::vector<std::string> names;
    const LayerTable* layers = d.GetCollection()->GetLayers();
    for (int i = 0; i < layers->GetSize(); ++i) names.push_back(layers->Peek(i)->name);
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // A folder where the working folder's main drawing goes: a real write error.
  void BlockWorkingMainDrawing() {
    // The file has to go first, since a folder cannot be made under a name that is taken. Call
    // this once per opened project: remove throws on a folder that is not empty.
    std::filesystem::remove(env.dir.File("work/MainDraw.kv1"));
    env.dir.Write("work/MainDraw.kv1/inside", "x");
  }
  // True for a file as well as a folder, so a negative check proves that neither is there.
  bool Exists(const std::string& relative) const {
    return platform::paths::FileExists(env.dir.File(relative)) || platform::paths::FolderExists(env.dir.File(relative));
  }

  WingTestEnv env;
};

TEST_F(ProjectTest, NewProjectSavedUnderUnsafeNameRoundTrips) {
  {
    auto p = NewProject();
    EXPECT_EQ(p->IsNew(), 1);
    EXPECT_EQ(p->IsCreated(), 1);
    EXPECT_EQ(p->TipoFormatoFile, 1);
    EXPECT_EQ(p->DefaultMaterials[1].Nome, "Oracover");  // library id 23
    // Each of ':', '.' and '?' becomes '-', which gives the folder name "Wing-Tail-Big-" checked
    // below.
    p->SetName("Wing:Tail.Big?");
    // A settings value holds one line, so the line break is stored as <BR> and turned back on
    // loading.
    p->Descrizione = "First line\r\nSecond line";
    p->LunghezzaMM = 812.5;
    // Two body panels are planned. The default planform adds a wing tip, so three panels are
    // stored.
    p->PlannedPanelCount = 2;
    p->JoiningType = 0;
    p->NTThicknessMM = 3.25;
    p->WingSettings.NumPuntiProfilo = 320;
    p->WingSettings.TollMM = 0.04;
    p->Punto1ImmaginePixelX = 12;
    p->Punto2ImmagineMM = {640.5, -3.25};
    p->SizeImmaginePixelCy = 768;
    p->ESISTE_IMMAGINE = 1;
    p->DefaultMaterials[2].Nome = "Own balsa";
    p->BuildDefaultPanels();
    // Two stations in the first panel let the reopened project show that nested lists are stored
    // too.
    p->Pannelli.items[0]->Centine.AddCentina();
    p->Pannelli.items[0]->Centine.AddCentina();
    // These lists are filled through their common base. The element name is built from the section
    // name, which yields "AileronSlots first" below.
    for (CStoredElementList* list : std::initializer_list<CStoredElementList*>{
             &p->Coperture, &p->AileronSlots})
      list->AddNew()->Nome = list->ListSection() + " first";
    p->LeadingEdges.AddNew()->Nome = "LEs first";
    p->TrailingEdges.AddNew()->Nome = "TEs first";
    p->Spars.AddNew()->Nome = "Spars first";
    p->SparWizards.AddNew()->Nome = "SparWizards first";
    // Set by hand so that the cleared flag after the save means something.
    p->SetModified(1);
    ASSERT_EQ(p->SaveWithName(0, 0), 1) << p->GetLastSaveError();
    EXPECT_EQ(p->GetName(), "Wing-Tail-Big-");
    // The loaded name must follow the cleaned name, since it tells which folder the project now
    // belongs to.
    EXPECT_EQ(p->GetLoadedName(), "Wing-Tail-Big-");
    EXPECT_EQ(p->IsModified(), 0);
    EXPECT_EQ(p->IsSaved(), 1);
  }
  ASSERT_TRUE(Exists("archive/Wing-Tail-Big-/Settings.ini"));
  CSettingsFile ini(env.dir.File("archive/Wing-Tail-Big-/Settings.ini"), true);
  ASSERT_TRUE(ini.LoadCache());
  // Each list has its own section, and each element has one numbered from 0. Three panels
  // therefore give Pannello_#0 to Pannello_#2.
  for (const char* s : {"Gen", "Immagini", "Pannelli", "Pannello_#0", "Pannello_#1", "Pannello_#2", "PanelsSetting",
                        "Coperture", "Copertura_#0", "LEs", "LE_#0", "TEs", "TE_#0", "Spars", "Spar_#0",
                        "SparWizards", "SparWizard_#0", "AileronSlots", "AileronSlot_#0", "NoseTemplates",
                        "MAT_DEF_MAT_#0", "MAT_DEF_MAT_#1", "MAT_DEF_MAT_#2", "MAT_DEF_MAT_#3", "MAT_DEF_MAT_#4",
                        "MAT_DEF_MAT_#5", "OpzioniWing"})
    EXPECT_NE(ini.FindSection(s, false), nullptr) << s;
  EXPECT_EQ(ini.GetString("Gen", "Descrizione"), "First line<BR>Second line");
  EXPECT_EQ(ini.GetString("Gen", "LunghezzaMM"), "812.50000000");

  auto back = Open("Wing-Tail-Big-");
  EXPECT_EQ(back->IsNew(), 0);
  EXPECT_EQ(back->IsPlanformBuilt(), 1);
  EXPECT_EQ(back->Descrizione, "First line\r\nSecond line");
  EXPECT_DOUBLE_EQ(back->LunghezzaMM, 812.5);
  EXPECT_EQ(back->JoiningType, 0);
  EXPECT_DOUBLE_EQ(back->NTThicknessMM, 3.25);
  EXPECT_EQ(back->Punto1ImmaginePixelX, 12);
  // Never set above, so it has to come back as 0 and not pick up the x value beside it.
  EXPECT_EQ(back->Punto1ImmaginePixelY, 0);
  EXPECT_DOUBLE_EQ(back->Punto2ImmagineMM.x, 640.5);
  EXPECT_DOUBLE_EQ(back->Punto2ImmagineMM.y, -3.25);
  EXPECT_EQ(back->SizeImmaginePixelCy, 768);
  EXPECT_EQ(back->ESISTE_IMMAGINE, 1);
  EXPECT_EQ(back->DefaultMaterials[2].Nome, "Own balsa");
  EXPECT_EQ(back->WingSettings.NumPuntiProfilo, 320);
  ASSERT_EQ(back->Pannelli.GetSize(), 3);
  // The planned count is taken from the panels actually read, wing tip included: 2 was planned, 3
  // comes back.
  EXPECT_EQ(back->PlannedPanelCount, 3);
  EXPECT_EQ(back->PlannedWingTip, 1);
  EXPECT_DOUBLE_EQ(back->PlannedWingTipLengthMM, 50.0);
  EXPECT_DOUBLE_EQ(back->CordaRootMM, 250.0);
  EXPECT_EQ(back->Pannelli.items[0]->Centine.GetSize(), 2);
  EXPECT_EQ(back->AileronSlots.items.at(0)->Nome, "AileronSlots first");
  EXPECT_EQ(back->DefaultMaterials[5].Id, 17);
  // The loaded project's options are the program's current ones while it lives.
  EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 320);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.04);
  // Ending the project must bring back the program's own options. The checks before and after this
  // line differ only in whether the project lives.
  back.reset();
  EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 250);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.02);
}

TEST_F(ProjectTest, TheMainDrawingIsARealDrawingWithTheWingLayers) {
  {
    auto p = NewProject();
    p->SetName("Fresh");
    ASSERT_EQ(p->SaveWithName(0, 0), 1) << p->GetLastSaveError();
  }
  const std::vector<std::string> layers = DrawingLayers("archive/Fresh/MainDraw.kv1");
  ASSERT_FALSE(layers.empty()) << "the saved main drawing does not open";
  std::vector<std::string> wing;
  // Other layers may be present; the filter keeps the wing layers in the order in which the file
  // holds them.
  for (const std::string& name : layers)
    for (const WingLayer& w : kWingLayers)
      if (name == w.name) wing.push_back(name);
  // The equal count rules out a wing layer that is absent or stored twice. Without it the order
  // check could run past the table or stop early.
  ASSERT_EQ(wing.size(), std::size(kWingLayers));
  for (size_t i = 0; i < wing.size(); ++i) EXPECT_EQ(wing[i], kWingLayers[i].name) << "in creation order";
  EXPECT_TRUE(env.ui.messages.empty());

  // A stored drawing without the wing layers gains them on load; one that
  // does not open (an empty file) gives way to a new drawing.
  {
    // A drawing made without a project has just the layer added here, so any wing layer found
    // after loading was added by the load.
    CCadDrawing bare;
    bare.Initialize({}, nullptr);
    bare.GetCollection()->GetLayers()->Add(Layer("USER"));
    ASSERT_EQ(bare.Save(env.dir.File("archive/Fresh/MainDraw.kv1"), false), 1);
  }
  {
    auto p = Open("Fresh");
    ASSERT_NE(p->GetMainDrawing(), nullptr);
    const LayerTable* table = p->GetMainDrawing()->GetCollection()->GetLayers();
    // The user's own layer must survive while the wing layers are added, so the stored drawing was
    // completed and not replaced.
    EXPECT_GE(table->FindByName("USER"), 0);
    for (const WingLayer& w : kWingLayers) EXPECT_GE(table->FindByName(w.name), 0) << w.name;
  }
  // An empty file exists but cannot be read as a drawing. The project must still end up with one
  // that has the wing layers.
  env.dir.Write("archive/Fresh/MainDraw.kv1", "");
  auto p = Open("Fresh");
  ASSERT_NE(p->GetMainDrawing(), nullptr);
  EXPECT_GE(p->GetMainDrawing()->GetCollection()->GetLayers()->FindByName("WING_PLAN"), 0);
}

TEST_F(ProjectTest, SaveKeepsCompanionFilesAndUnknownElementKeys) {
  SaveBase();
  // Keys of element kinds this model does not know yet survive a load and save.
  {
    CSettingsFile ini(env.dir.File("archive/Base/Settings.ini"), true);
    ASSERT_TRUE(ini.LoadCache());
    // The first two keys sit in sections of a leading edge, which has to carry them along unread.
    // The third has a section of its own outside any element, and saving drops it.
    ini.WriteString("LE_#0", "TipoLE", "3");
    ini.WriteString("LE_#0_MAT_#0", "Id", "12");
    ini.WriteString("BrundelExchange", "DatiBrundelOK", "1");
    ASSERT_TRUE(ini.SaveCache());
  }
  // Stands for a drawing derived from an earlier state. Keeping it after a save that builds no
  // plan drawings would leave it out of step with the settings.
  env.dir.Write("archive/Base/3Dv3.d3v", "old");
  auto p = Open("Base");
  // Opening brings the companion files into the working folder, from where the next save takes
  // them.
  EXPECT_EQ(env.dir.Read("work/View.gif"), "gif");
  ASSERT_EQ(p->SaveWithName(0, 0), 1);
  EXPECT_EQ(env.dir.Read("archive/Base/View.gif"), "gif");
  EXPECT_TRUE(Has(DrawingLayers("archive/Base/MainDraw.kv1"), "BASE_MARK")) << "the drawing as it was read";
  EXPECT_FALSE(Exists("archive/Base/3Dv3.d3v"));  // derived, and no plan drawings asked
  CSettingsFile ini(env.dir.File("archive/Base/Settings.ini"), true);
  ASSERT_TRUE(ini.LoadCache());
  EXPECT_EQ(ini.GetString("LE_#0", "TipoLE"), "3");
  EXPECT_EQ(ini.GetString("LE_#0_MAT_#0", "Id"), "12");
  EXPECT_EQ(ini.FindSection("BrundelExchange", false), nullptr);
  // These are the side folders of a save, for the new state being written and the old one set
  // aside. Neither may remain after success.
  EXPECT_FALSE(Exists("archive/Base.saving"));
  EXPECT_FALSE(Exists("archive/Base.previous"));
}

TEST_F(ProjectTest, SaveCommandsUnderAnotherName) {
  SaveBase();
  {
    // Save a copy as: a second folder, the project keeps its identity and
    // its unsaved state.
    auto p = Open("Base");
    // The flag is set before the copy, so that the check after it can tell a kept unsaved state
    // from a cleared one.
    p->SetModified(1);
    ASSERT_EQ(p->SaveUnderNewName(kCmdSaveCopyAs, "Copy", 0), 1);
    EXPECT_TRUE(Exists("archive/Copy/Settings.ini"));
    EXPECT_EQ(p->GetName(), "Base");
    EXPECT_EQ(p->GetLoadedName(), "Base");
    EXPECT_EQ(p->IsModified(), 1);

    // Save as: new folder, the old one stays.
    ASSERT_EQ(p->SaveUnderNewName(kCmdSaveAs, "Second", 0), 1);
    EXPECT_EQ(p->GetName(), "Second");
    EXPECT_EQ(p->GetLoadedName(), "Second");
    EXPECT_TRUE(Exists("archive/Base/Settings.ini"));
    EXPECT_TRUE(Exists("archive/Second/Settings.ini"));

    // Rename and save: the old folder goes after the new one is written.
    ASSERT_EQ(p->SaveUnderNewName(kCmdRenameAndSave, "Third", 0), 1);
    // Renaming removes the folder the project was last loaded from or saved to. That is Second by
    // now, so Base stays.
    EXPECT_FALSE(Exists("archive/Second"));
    EXPECT_TRUE(Exists("archive/Third/Settings.ini"));
    EXPECT_TRUE(Exists("archive/Base/Settings.ini"));
  }
  {
    // Onto another project's folder only after a Yes to kProjectExists.
    auto p = Open("Third");
    // The recorded interface answers from this list, so each question expected below gets its
    // reply beforehand.
    env.ui.answers = {Answer::No};
    EXPECT_EQ(p->SaveUnderNewName(kCmdSaveCopyAs, "Base", 0), 0);
    EXPECT_EQ(env.ui.messages.back().text, platform::LoadText(platform::text_id::kProjectExists));
    env.ui.answers = {Answer::No};
    EXPECT_EQ(p->SaveUnderNewName(kCmdRenameAndSave, "Base", 0), 0);
    // A refused rename must not leave the project carrying the name that was turned down.
    EXPECT_EQ(p->GetName(), "Third");
    EXPECT_TRUE(Exists("archive/Third/Settings.ini"));
    env.ui.answers = {Answer::Yes};
    // A value that Base did not have: reading it back from there proves that the Yes really
    // replaced the stored project.
    p->LunghezzaMM = 444.0;
    EXPECT_EQ(p->SaveUnderNewName(kCmdSaveAs, "Base", 0), 1);
    EXPECT_EQ(Open("Base")->LunghezzaMM, 444.0);
  }
  // An empty name (also after cleaning) is refused with kProjectNameRequired.
  auto p = Open("Base");
  // Earlier questions are still recorded, and the next check compares the complete list of
  // messages.
  env.ui.messages.clear();
  EXPECT_EQ(p->SaveUnderNewName(kCmdSaveAs, "   ", 0), 0);
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kProjectNameRequired)});
  EXPECT_EQ(p->GetName(), "Base");
}

TEST_F(ProjectTest, FailedSaveLeavesTheStoredProjectIntact) {
  SaveBase();
  // The stored settings are compared as raw text, so even a partial rewrite would show.
  const std::string before = env.dir.Read("archive/Base/Settings.ini");
  struct Case {
    // More than a label: the final error message must contain this text, so it has to match the
    // wording for the part that failed.
    const char* what;
    bool failPlans;
    bool blockDrawingFile;  // a folder where the drawing goes
  } cases[] = {{"plan drawings", true, false}, {"main drawing", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = Open("Base");
    // Blocked after opening, because opening fills the working folder anew and would find the
    // obstacle in its own way.
    if (c.blockDrawingFile) BlockWorkingMainDrawing();
    // A change that must not reach the disk. If a failed save let it through, the comparison with
    // the earlier text would differ.
    p->LunghezzaMM = 1.0;
    p->SetModified(1);
    p->NewMainDrawing();
    // The hook returning false makes the plan drawings fail. In the other case no hook is
    // installed and the main drawing has to fail by itself.
    ScopedPlanBuilder plans(c.failPlans ? CProgetto::PlanDrawingsBuilder([](CProgetto&, const std::string&) {
      return false;
    })
                                        : nullptr);
    env.ui.messages.clear();
    // A failed rename keeps the old folder, the old name and the unsaved state.
    EXPECT_EQ(p->SaveUnderNewName(kCmdRenameAndSave, "Renamed", 1), 0);
    EXPECT_EQ(p->GetName(), "Base");
    EXPECT_EQ(p->IsModified(), 1);
    EXPECT_FALSE(Exists("archive/Renamed"));
    // Saving under the same name is the harder case, because the target folder already holds the
    // good state.
    EXPECT_EQ(p->SaveWithName(1, 0), 0);
    EXPECT_EQ(env.dir.Read("archive/Base/Settings.ini"), before);
    EXPECT_EQ(env.dir.Read("archive/Base/View.gif"), "gif");
    EXPECT_FALSE(Exists("archive/Base.saving"));
    // The drawing model names the file it could not write before the project's own message.
    ASSERT_EQ(env.ui.messages.size(), c.blockDrawingFile ? 4u : 2u);
    if (c.blockDrawingFile) {
      EXPECT_TRUE(env.ui.Saw(env.dir.File("work/MainDraw.kv1")));
    }
    const auto& last = env.ui.messages.back();
    EXPECT_EQ(last.kind, platform::MessageKind::Error);
    EXPECT_NE(last.text.find(platform::LoadText(platform::text_id::kCorrectItQuestion)), std::string::npos);
    EXPECT_NE(last.text.find(c.what), std::string::npos);
  }
}

// A name that cleans to nothing would make the archive itself the project
// folder: nothing may then be copied out of it, written over it or removed.
TEST_F(ProjectTest, ANameWithoutFolderNeverTouchesTheArchive) {
  SaveBase();
  // A file lying directly in the archive shows whether the archive was ever treated as a project
  // folder.
  env.dir.Write("archive/loose.txt", "keep");
  auto p = Open("   ");
  // Opening copies a project's files into the working folder. With an empty folder name that would
  // have pulled in the contents of the archive.
  EXPECT_FALSE(Exists("work/loose.txt"));
  EXPECT_EQ(p->SaveProject(0, 0), 0);
  EXPECT_FALSE(p->GetLastSaveError().empty());
  EXPECT_FALSE(p->CopyWorkingFolderToProject());
  // Renaming normally removes the old folder. Here there is none, and an empty name must not be
  // resolved to the archive, which would take Base with it.
  ASSERT_EQ(p->SaveUnderNewName(kCmdRenameAndSave, "Moved", 0), 1);
  EXPECT_TRUE(Exists("archive/Moved/Settings.ini"));
  EXPECT_TRUE(Exists("archive/Base/Settings.ini"));
  EXPECT_EQ(env.dir.Read("archive/loose.txt"), "keep");
}

TEST_F(ProjectTest, LetterCaseOfProjectNames) {
  SaveBase();
  env.dir.Write("archive/BASE/Settings.ini", "[Gen]\nLunghezzaMM=777\n");
  // Where letter case does not count, the write above went into Base itself, and two separate
  // projects cannot be set up.
  if (std::filesystem::equivalent(env.dir.File("archive/Base"), env.dir.File("archive/BASE")))
    GTEST_SKIP() << "letter case does not count on this disk";
  auto p = Open("Base");
  // Another project's folder in another letter case is asked about first.
  env.ui.answers = {Answer::No};
  EXPECT_EQ(p->SaveUnderNewName(kCmdRenameAndSave, "BASE", 0), 0);
  EXPECT_TRUE(env.ui.Saw(platform::LoadText(platform::text_id::kProjectExists)));
  // The refused rename must leave both folders alone, the one asked about and the project's own.
  EXPECT_EQ(env.dir.Read("archive/BASE/Settings.ini"), "[Gen]\nLunghezzaMM=777\n");
  EXPECT_TRUE(Exists("archive/Base/Settings.ini"));

  // Renamed to its own name in another letter case, one folder remains.
  std::filesystem::remove_all(env.dir.File("archive/BASE"));
  ASSERT_EQ(p->SaveUnderNewName(kCmdRenameAndSave, "BASE", 0), 1);
  // The folder names are listed as the disk spells them, since an existence check could not tell
  // Base from BASE on every disk.
  std::vector<std::string> folders;
  for (const auto& e : std::filesystem::directory_iterator(env.dir.File("archive")))
    folders.push_back(e.path().filename().string());
  EXPECT_EQ(folders, std::vector<std::string>{"BASE"});
  EXPECT_EQ(Open("BASE")->Pannelli.GetSize(), 2);
}

TEST_F(ProjectTest, ASaveCutShortBetweenItsRenamesIsRecoveredOnOpening) {
  // The state left when a save has set the old folder aside but has not yet put the new one in its
  // place: there is just the .previous folder.
  env.dir.Write("archive/Cut.previous/Settings.ini", "[Gen]\nLunghezzaMM=321\n");
  auto p = Open("Cut");
  EXPECT_DOUBLE_EQ(p->LunghezzaMM, 321.0);
  // Recovery puts the folder back under its proper name, so a second opening needs no recovery.
  EXPECT_TRUE(Exists("archive/Cut/Settings.ini"));
  EXPECT_FALSE(Exists("archive/Cut.previous"));
}

TEST_F(ProjectTest, CloseQuestion) {
  SaveBase();
  int planBuilds = 0;
  // Counts the calls and leaves a file in the folder it is given, so both the decision to build
  // and the arrival of the result can be checked.
  ScopedPlanBuilder plans([&](CProgetto&, const std::string& folder) {
    ++planBuilds;
    return platform::WriteTextFileAtomically(folder + "WingPlan1.kv1", "plan");
  });
  auto p = Open("Base");
  EXPECT_EQ(p->AskSaveOnClose(), 1);  // nothing changed: no question
  EXPECT_TRUE(env.ui.messages.empty()) << ::testing::PrintToString(env.ui.Texts());

  p->SetModified(1);
  env.ui.answers = {Answer::Cancel};
  // The result tells whether the sheet may close: 0 keeps it open, 1 lets it go.
  EXPECT_EQ(p->AskSaveOnClose(), 0);
  EXPECT_EQ(env.ui.messages.back().text, platform::LoadText(platform::text_id::kSaveWizardQuestion));
  EXPECT_EQ(env.ui.messages.back().defaultAnswer, Answer::No);
  env.ui.answers = {Answer::No};
  EXPECT_EQ(p->AskSaveOnClose(), 1);
  // No lets the sheet close without pretending that the data was saved.
  EXPECT_EQ(p->IsModified(), 1);

  // Yes before the wing-tip page: saved without plan drawings.
  p->SetActivePage(kPageSpars);
  env.ui.answers = {Answer::Yes};
  EXPECT_EQ(p->AskSaveOnClose(), 1);
  EXPECT_EQ(planBuilds, 0);
  EXPECT_EQ(p->IsModified(), 0);
  EXPECT_EQ(p->GetPlanDrawingsOnCloseRequest(), 0);

  // Yes on the wing-tip page: with them.
  p->SetModified(1);
  p->SetActivePage(kPageWingTip);
  env.ui.answers = {Answer::Yes};
  EXPECT_EQ(p->AskSaveOnClose(), 1);
  EXPECT_EQ(planBuilds, 1);
  // The hook wrote into the folder it was handed, and the finished save must have brought that
  // file to the project folder.
  EXPECT_TRUE(Exists("archive/Base/WingPlan1.kv1"));

  // Yes with a failing save keeps the sheet open and the data unsaved.
  p->SetModified(1);
  // Blocked last, as no further save in this test has to succeed.
  BlockWorkingMainDrawing();
  env.ui.answers = {Answer::Yes};
  EXPECT_EQ(p->AskSaveOnClose(), 0);
  EXPECT_EQ(p->IsModified(), 1);
}

TEST_F(ProjectTest, DamagedSettingsAreClampedRenumberedAndReported) {
  // Each block holds a different kind of damage: numbers that are not finite, repeated ids, absent
  // elements, and counts that are negative or far too large.
  env.dir.Write("archive/Bad/Settings.ini",
                "[Gen]\nLunghezzaMM=nan\nCordaRootMM=1e999\nDistanzaFraSemialiMM=-inf\n"
                "[Pannelli]\nNum=2\n"
                "[Pannello_#0]\nId=4\nLunghezzaMM=300\nyTEFineMM=50\nyLEFineMM=200\n"
                "[Pannello_#0_Centine]\nNum=4\n"
                "[Pannello_#0_Centina_#0]\nId=2\n[Pannello_#0_Centina_#1]\nId=2\n[Pannello_#0_Centina_#3]\nId=1\n"
                "[Pannello_#1]\nId=4\nLunghezzaMM=40\nIS_WINGTIP=1\n"
                "[LEs]\nNum=-3\n"
                "[TEs]\nNum=999999999\n"
                "[Spars]\nNum=3\n[Spar_#0]\nId=7\n[Spar_#2]\nId=7\n"
                "[PanelsSetting]\nVERTICAL_JOINING=1\n");
  auto p = Open("Bad");
  EXPECT_DOUBLE_EQ(p->LunghezzaMM, 1000.0);
  // Infinity is not clamped to the nearest limit: the value falls back to 0, as the length falls
  // back to 1000.
  EXPECT_DOUBLE_EQ(p->DistanzaFraSemialiMM, 0.0);
  EXPECT_DOUBLE_EQ(p->CordaRootMM, 250.0);
  EXPECT_EQ(p->JoiningType, 1);  // the old form of the joining
  ASSERT_EQ(p->Pannelli.GetSize(), 2);
  EXPECT_NE(p->Pannelli.items[0]->Id, p->Pannelli.items[1]->Id);
  std::vector<int> stationIds;
  for (const auto& c : p->Pannelli.items[0]->Centine.items) stationIds.push_back(c->Id);
  // Read as 2, 2, 0, 1. The first 2 is kept, the repeated one becomes 3, the absent one becomes 4,
  // and the 1 is unique and stays.
  EXPECT_EQ(stationIds, (std::vector<int>{2, 3, 4, 1}));  // the missing one read 0, no id
  EXPECT_EQ(p->LeadingEdges.GetSize(), 0);
  // A count of 999999999 is cut to the list's limit before elements are made, which bounds memory
  // and time.
  EXPECT_EQ(p->TrailingEdges.GetSize(), CStoredElementList::kMaxElements);
  ASSERT_EQ(p->Spars.GetSize(), 3);
  // The first holder of an id keeps it. The second spar has no section and the third repeats 7, so
  // both need new ids that also differ from each other.
  EXPECT_EQ(p->Spars.items[0]->Id, 7);
  EXPECT_NE(p->Spars.items[1]->Id, 7);
  EXPECT_NE(p->Spars.items[2]->Id, 7);
  EXPECT_NE(p->Spars.items[1]->Id, p->Spars.items[2]->Id);
  // The damage is gathered into one warning, so the user is not led through a series of boxes.
  ASSERT_EQ(env.ui.messages.size(), 1u);
  EXPECT_EQ(env.ui.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_TRUE(env.ui.Saw("LunghezzaMM"));
  EXPECT_TRUE(env.ui.Saw("[LEs] Num = -3"));
}

TEST_F(ProjectTest, APanelIdAtTheIntegerMaximumIsRenumbered) {
  const std::string fixture = std::string(VELKOR_TEST_DATA_DIR) + "/bad-input/settings-panel-id-max.ini";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(fixture, bytes)) << "test fixture missing: " << fixture;
  env.dir.Write("archive/Max/Settings.ini", std::string(bytes.begin(), bytes.end()));
  auto p = Open("Max");
  ASSERT_EQ(p->Pannelli.GetSize(), 2);
  const int first = p->Pannelli.items[0]->Id, second = p->Pannelli.items[1]->Id;
  EXPECT_TRUE(IsStoredIdInRange(first)) << first;
  EXPECT_NE(first, second);
  // A next id formed as the largest plus one would overflow here if the stored maximum had been
  // kept.
  const int added = p->Pannelli.AddNew()->Id;
  EXPECT_TRUE(IsStoredIdInRange(added)) << added;
  EXPECT_NE(added, first);
  EXPECT_NE(added, second);
  ASSERT_EQ(env.ui.messages.size(), 1u);
  EXPECT_TRUE(env.ui.Saw("[Pannelli] 1 panel id(s)"));
}

// Panels, stations and element lists of a project and the materials library:
// every stored id outside 1..kMaxStoredId gets a fresh one, the next id never
// overflows, and references to a replaced id follow it.
TEST_F(ProjectTest, StoredIdsOutOfRangeAreRenumberedAndReferencesFollow) {
  // Zero, a negative number, the largest 32-bit int, the value just past it, and one far beyond.
  // The last two do not even fit an int.
  for (const char* bad : {"0", "-5", "2147483647", "2147483648", "99999999999"}) {
    SCOPED_TRACE(bad);
    const std::string b = bad;
    // The same bad number serves as the id of a panel, a station, a spar and a wizard, and in the
    // references to them. Each reference must follow the new id of its own kind.
    env.dir.Write("archive/Ids/Settings.ini",
                  "[Pannelli]\nNum=2\n[Pannello_#0]\nId=" + b + "\nLunghezzaMM=300\nyTEFineMM=50\nyLEFineMM=200\n" +
                      "[Pannello_#0_Centine]\nNum=2\n[Pannello_#0_Centina_#0]\nId=" + b +
                      "\n[Pannello_#0_Centina_#1]\nId=2\n[Pannello_#1]\nId=3\nLunghezzaMM=40\nIS_WINGTIP=1\n" +
                      "[Spars]\nNum=2\n[Spar_#0]\nId=" + b + "\nIdPannelloFrom=" + b + "\nIdPannelloTo=3\nIdCentinaFrom=" +
                      b + "\nIdCentinaTo=2\nIdWizard=" + b + "\n[Spar_#1]\nId=4\nIdWizard=-1\n" +
                      "[SparWizards]\nNum=1\n[SparWizard_#0]\nId=" + b + "\nIdSpars_NumItems=1\nIdSpars_#0=" + b + "\n");
    // This is the materials library. It holds an odd id, the -1 of the default record, and the
    // largest allowed id already taken.
    env.dir.Write("program.ini", "[MAT]\nNum=3\n[MAT_#0]\nId=" + b + "\nNome=Odd\n[MAT_#1]\nId=-1\n[MAT_#2]\nId=" +
                                     std::to_string(kMaxStoredId) + "\nNome=Last\n");
    // Messages pile up over the rounds, and the count below is meant for one opening.
    env.ui.messages.clear();
    auto p = Open("Ids");
    ASSERT_EQ(p->Pannelli.GetSize(), 2);
    // The list holds its panels through pointers, so this reference stays valid when AddNew makes
    // the list grow.
    CPannello& panel = *p->Pannelli.items[0];
    ASSERT_EQ(panel.Centine.GetSize(), 2);
    ASSERT_EQ(p->Spars.GetSize(), 2);
    ASSERT_EQ(p->SparWizards.GetSize(), 1);
    for (int id : {panel.Id, panel.Centine.items[0]->Id, p->Spars.items[0]->Id, p->SparWizards.items[0]->Id})
      EXPECT_TRUE(IsStoredIdInRange(id)) << id;
    // A replacement must also stay clear of the valid ids beside it: 3 for panels, 2 for stations,
    // 4 for spars.
    EXPECT_NE(panel.Id, 3);
    EXPECT_NE(panel.Centine.items[0]->Id, 2);
    EXPECT_NE(p->Spars.items[0]->Id, 4);
    EXPECT_EQ(env.ui.messages.size(), 1u) << "one report for the whole file";
    for (int id : {p->Pannelli.AddNew()->Id, panel.Centine.AddCentina()->Id, p->Spars.AddNew()->Id})
      EXPECT_TRUE(IsStoredIdInRange(id)) << id;

    CMaterialList library;
    library.LoadLibrary();
    ASSERT_EQ(library.GetSize(), 3);
    EXPECT_TRUE(IsStoredIdInRange(library[0].Id)) << library[0].Id;
    if (b[0] != '-') {
      EXPECT_EQ(library[0].Nome, "Odd");  // a negative id reads nothing else
    }
    EXPECT_EQ(library[1].Id, -1) << "the default record keeps its mark";
    EXPECT_EQ(library[2].Id, kMaxStoredId);
    // The largest id taken: a new one is a free smaller one, never past the maximum.
    const int next = library.GetNextId();
    EXPECT_TRUE(IsStoredIdInRange(next)) << next;
    EXPECT_EQ(library.IndexOfId(next), -1);
    EXPECT_TRUE(IsStoredIdInRange(library.AddNew()->Id));

    // What refers to the replaced ids names the new ones.
    const int panelId = panel.Id, stationId = panel.Centine.items[0]->Id;
    const int sparId = p->Spars.items[0]->Id, wizardId = p->SparWizards.items[0]->Id;
    p->SetName("IdsSaved");
    ASSERT_EQ(p->SaveWithName(0, 0), 1) << p->GetLastSaveError();
    CSettingsFile ini(env.dir.File("archive/IdsSaved/Settings.ini"), true);
    ASSERT_TRUE(ini.LoadCache());
    EXPECT_EQ(ini.GetInt("Spar_#0", "IdPannelloFrom", 0), panelId);
    // References to valid ids must come through unchanged beside the renumbered ones.
    EXPECT_EQ(ini.GetInt("Spar_#0", "IdPannelloTo", 0), 3);
    EXPECT_EQ(ini.GetInt("Spar_#0", "IdCentinaFrom", 0), stationId);
    EXPECT_EQ(ini.GetInt("Spar_#0", "IdCentinaTo", 0), 2);
    EXPECT_EQ(ini.GetInt("Spar_#0", "IdWizard", 0), wizardId);
    // Here -1 is a meaning and not damage, so it must not be replaced even when another negative
    // id is.
    EXPECT_EQ(ini.GetInt("Spar_#1", "IdWizard", 0), -1) << "a generic spar stays generic";
    EXPECT_EQ(ini.GetInt("SparWizard_#0", "IdSpars_#0", 0), sparId);
    // The project ends before its folder goes, and the next round starts without IdsSaved in the
    // archive.
    p.reset();
    std::filesystem::remove_all(env.dir.File("archive/IdsSaved"));
  }
}

TEST_F(ProjectTest, ScratchProjectLeavesTheOpenProjectAlone) {
  SaveBase();
  auto open = Open("Base");
  const std::string drawing = env.dir.Read("work/MainDraw.kv1");
  // An empty text would make the later comparison pass even if the drawing had been lost.
  ASSERT_FALSE(drawing.empty());
  open->WingSettings.NumPuntiProfilo = 600;
  // The changed number is made current, so a scratch project that installed or restored options
  // would show as a value other than 600.
  InstallCurrentWingSettings(open->WingSettings);
  {
    // The role keeps this project away from the working folder and the shared options, so it can
    // be built beside the open one.
    CProgetto scratch("", "", 1, ProjectRole::TemporaryWork);
    EXPECT_EQ(scratch.IsNew(), 1);
    scratch.BuildDefaultPanels();
    EXPECT_EQ(scratch.Pannelli.GetSize(), 2);
    // A scratch project has no folder of its own to save to, so the save is refused.
    EXPECT_EQ(scratch.SaveProject(0, 0), 0);
  }
  EXPECT_EQ(env.dir.Read("work/View.gif"), "gif");
  EXPECT_EQ(env.dir.Read("work/MainDraw.kv1"), drawing);
  EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 600);
  {
    // A light look at a stored project neither.
    CProgetto look(env.Archive(), "Base", 0);
    EXPECT_EQ(look.Pannelli.GetSize(), 2);
  }
  EXPECT_EQ(env.dir.Read("work/View.gif"), "gif");
  EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 600);
  // A second full project takes the working folder over.
  auto other = NewProject();
  // The first project is still alive, yet its files are gone: the working folder serves one full
  // project at a time.
  EXPECT_FALSE(Exists("work/View.gif"));
}

TEST_F(ProjectTest, EditedWingOptionsAndTheirLifetime) {
  {
    auto p = NewProject();
    CWingSettings edited = p->WingSettings;
    // The raised value reaches the drawing tolerance as well, which is checked as 0.01 below.
    edited.TollMM = 0.003;  // brought to the least tolerance
    edited.NumPuntiProfilo = 401;
    p->ApplyEditedWingSettings(edited, false, true);
    EXPECT_EQ(p->IsModified(), 1);
    // The number of profile points is brought up to an even one: 401 becomes 402.
    EXPECT_EQ(p->WingSettings.NumPuntiProfilo, 402);
    EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 402);
    EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.01);
  }
  // Closing the project brings the program's own options back.
  EXPECT_EQ(CurrentWingSettings().NumPuntiProfilo, 250);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.02);
  {
    auto p = NewProject();
    CWingSettings edited;
    edited.NumPuntiCutElemento = 320;
    // With the two flags the other way round, the edit goes to the program's own options and the
    // project is not marked as changed.
    p->ApplyEditedWingSettings(edited, true, false);
    EXPECT_EQ(p->IsModified(), 0);
  }
  // Still in force after the project has ended, unlike the edit in the first block, which went
  // away with its project.
  EXPECT_EQ(CurrentWingSettings().NumPuntiCutElemento, 320);
}

TEST_F(ProjectTest, OpeningFromTheWorkingFolder) {
  // The foam cutting puts the files there itself, then opens the project again.
  CProgetto p(env.Archive(), "", 1);
  // Written after the project was created, as that clears the working folder.
  env.dir.Write("work/Settings.ini", "[Gen]\nLunghezzaMM=640\n[Pannelli]\nNum=1\n[Pannello_#0]\nyLEFineMM=90\n");
  p.SetWorkingFolderFlag(1);
  // With the flag set, opening reads the files where they lie. Preparing the folder as usual would
  // have deleted the settings just written.
  p.NewOrOpen();
  EXPECT_EQ(p.IsNew(), 0);
  EXPECT_DOUBLE_EQ(p.LunghezzaMM, 640.0);
  EXPECT_EQ(p.Pannelli.GetSize(), 1);
  EXPECT_TRUE(Exists("work/Settings.ini"));
}

TEST_F(ProjectTest, DefaultPlanform) {
  auto p = NewProject();
  p->PlannedPanelCount = 3;
  p->LunghezzaMM = 1000.0;
  p->CordaRootMM = 300.0;
  p->PlannedWingTipLengthMM = 50.0;
  ASSERT_EQ(p->BuildDefaultPanels(), 1);
  ASSERT_EQ(p->Pannelli.GetSize(), 4);
  // Over k = 1, 2, 3 the trailing edge rises by 100 * (k / 3)^2 and the leading edge falls from
  // 300 by 50 * (k / 3)^2. For k = 2 that gives 44.44 and 277.78. The last chord is 250 - 100 =
  // 150, half the root.
  const double te[] = {11.111111, 44.444444, 100.0}, le[] = {294.444444, 277.777778, 250.0};
  for (int i = 0; i < 3; ++i) {
    // The wing tip's length comes off first: (1000 - 50) / 3 = 316.67 for each body panel.
    EXPECT_NEAR(p->Pannelli.items[i]->LunghezzaMM, 316.666667, 1e-5);
    EXPECT_NEAR(p->Pannelli.items[i]->yTEFineMM, te[i], 1e-5);
    EXPECT_NEAR(p->Pannelli.items[i]->yLEFineMM, le[i], 1e-5);
  }
  // A panel starts where the one before it ends, so the outline has no step.
  EXPECT_NEAR(p->Pannelli.items[1]->yLEInizioMM, le[0], 1e-5);
  EXPECT_EQ(p->GetWingTipPanel(), p->Pannelli.items[3].get());
  EXPECT_DOUBLE_EQ(p->GetWingTipPanel()->LunghezzaMM, 50.0);
  EXPECT_EQ(p->IsPlanformBuilt(), 1);
  EXPECT_EQ(p->GetOutlinePointCount(), 300);

  auto q = NewProject();
  // Too short for a tip of its own: no tip panel is made and the plan is changed to say so.
  q->PlannedWingTipLengthMM = 0.5;
  q->BuildDefaultPanels();
  EXPECT_EQ(q->Pannelli.GetSize(), 1);
  EXPECT_EQ(q->PlannedWingTip, 0);
  EXPECT_EQ(q->GetWingTipPanel(), nullptr);
  EXPECT_EQ(q->SetRootChord(300.0), 1);
  EXPECT_DOUBLE_EQ(q->Pannelli.items[0]->GetRootChord(), 300.0);
  auto empty = NewProject();
  // Without panels there is no root to set, which the return value reports.
  EXPECT_EQ(empty->SetRootChord(300.0), 0);
}

class RecordingHost : public CProjectSheetHost {
 public:
  void FocusNameField() override { ++focus; }
  void StoreGeneralFields() override { ++stored; }
  // Counters, so a test can tell that a call came exactly once or not at all.
  int focus = 0, stored = 0;
};

TEST_F(ProjectTest, PageNavigationValidatesOnlyForward) {
  auto p = NewProject();
  RecordingHost host;
  p->SetSheetHost(&host);
  std::vector<int> refreshed;
  p->onPageRefresh = [&](int page) { refreshed.push_back(page); };

  // Leaving the general page without a name.
  p->GoNextPage();
  EXPECT_EQ(p->GetActivePage(), kPageGen);
  EXPECT_EQ(env.ui.Texts(), std::vector<std::string>{platform::LoadText(platform::text_id::kProjectNameRequired)});
  // After the refusal the user is put back into the field that needs filling.
  EXPECT_EQ(host.focus, 1);

  p->SetName("Nav");
  p->GoNextPage();
  EXPECT_EQ(p->GetActivePage(), kPageImage);
  EXPECT_EQ(p->GetNavigationDirection(), 1);
  // Exactly one over both attempts: the refused one stored nothing.
  EXPECT_EQ(host.stored, 1);
  EXPECT_EQ(p->Pannelli.GetSize(), 2);  // the default planform
  // Leaving the general page builds the panels but gives them no stations. Those come with the
  // splits page.
  EXPECT_EQ(p->Pannelli.items[0]->Centine.GetSize(), 0);

  struct Case {
    double rootChord;
    double tipChord;
    bool onlyTip;
    int message;  // 0: passes
  } cases[] = {{20.0, 20.0, false, 0},
               {19.99, 100.0, false, platform::text_id::kRootChordTooSmall},
               {250.0, 19.9, false, platform::text_id::kTipChordTooSmall},
               {250.0, 100.0, true, platform::text_id::kRealPanelRequired}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rootChord);
    // Setting the page directly runs no checks, so each case starts from the same place whatever
    // the last one did.
    p->SetActivePage(kPageImage);
    p->CordaRootMM = c.rootChord;
    CPannello& body = *p->Pannelli.items[0];
    // With the trailing edge at 0, the leading edge value is the tip chord itself.
    body.yTEFineMM = 0.0;
    body.yLEFineMM = c.tipChord;
    // Marking the one body panel as a wing tip leaves a wing without any real panel.
    body.IS_WINGTIP = c.onlyTip ? 1 : 0;
    env.ui.messages.clear();
    // A jump checks each page it passes, so bad data stops it on the planform page in between.
    p->JumpToPage(kPageRibs);  // over the planform page
    if (c.message == 0) {
      EXPECT_EQ(p->GetActivePage(), kPageRibs);
      // Arriving on the splits page gives the body panel its root and tip.
      EXPECT_EQ(p->Pannelli.items[0]->Centine.GetSize(), 2);
      EXPECT_TRUE(p->Pannelli.items[1]->Centine.items.empty());  // the wing tip
      EXPECT_TRUE(env.ui.messages.empty());
    } else {
      EXPECT_EQ(p->GetActivePage(), kPageWingPlan);
      ASSERT_EQ(env.ui.messages.size(), 1u);
      // The limit is formatted through the units in use, as in the message, so the comparison does
      // not depend on them.
      const std::string minimal = g_pUnits()->FormatLengthWithUnit(20.0, 2, 3);
      const std::string expected = c.message == platform::text_id::kRealPanelRequired
                                       ? platform::LoadText(platform::text_id::kRealPanelRequired)
                                       : platform::FormatText(c.message, minimal);
      EXPECT_EQ(env.ui.messages[0].text, expected);
    }
    // Undone for the next case and for the steps after the loop, which need a body panel.
    body.IS_WINGTIP = 0;
  }

  // Changed data on a page makes the later pages refresh when passed; moving
  // back refreshes and checks nothing.
  p->CordaRootMM = 250.0;
  p->Pannelli.items[0]->yLEFineMM = 100.0;
  // The panel settings page is passed only with both end airfoils.
  p->Pannelli.items[0]->ProfiloInizio.Nome = "root";
  p->Pannelli.LastBodyPanel()->ProfiloFine.Nome = "tip";
  p->SetActivePage(kPageRibs);
  // Marks the page being left as edited. The change concerns the pages after it, so this page does
  // not refresh itself.
  p->Page(kPageRibs).changedData = 1;
  refreshed.clear();
  p->JumpToPage(kPageTE);
  EXPECT_EQ(refreshed, (std::vector<int>{kPagePanelsSetting, kPageCoperture, kPageLE, kPageTE}));
  // Not reached by the jump, so its refresh stays pending until it is passed.
  EXPECT_EQ(p->Page(kPageSpars).needsRefresh, 1);
  refreshed.clear();
  env.ui.messages.clear();
  p->GoPreviousPage();
  p->JumpToPage(kPageGen);
  EXPECT_EQ(p->GetActivePage(), kPageGen);
  EXPECT_EQ(p->GetNavigationDirection(), -1);
  EXPECT_TRUE(refreshed.empty());
  EXPECT_TRUE(env.ui.messages.empty());

  // There is no page after the last one; aiming past it applies every later
  // page and stays.
  p->SetActivePage(kPageLast);
  p->GoNextPage();
  EXPECT_EQ(p->GetActivePage(), kPageLast);
  p->SetActivePage(kPageTE);
  p->SetAllPagesDirty();
  refreshed.clear();
  // A target past the end means applying everything: the pages after the current one refresh, but
  // the active page does not move.
  p->JumpToPage(kProjectPageCount + 1);
  EXPECT_EQ(p->GetActivePage(), kPageTE);
  EXPECT_EQ(refreshed, (std::vector<int>{kPageSpars, kPageAileronSlots, kPageAlleggRibs,
                                         kPageRibCustomization, kPageWingTip, kPageLast}));
  refreshed.clear();
  p->SetAllPagesDirty();
  EXPECT_EQ(p->ValidateAllPages(), 1);
  // Unlike a jump, this covers the pages before the active one too.
  EXPECT_EQ(refreshed.size(), static_cast<size_t>(kProjectPageCount));
}

TEST(ProjectPages, GroupsAndColours) {
  const int groups[kProjectPageCount] = {0, 1, 0, 1, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  for (int i = 0; i < kProjectPageCount; ++i) EXPECT_EQ(CProgetto::PageGroupOfPage(i), groups[i]) << i;
  EXPECT_EQ(CProgetto::PageGroupColor(0), 0xFF0000u);
  EXPECT_EQ(CProgetto::PageGroupColor(1), 0xFFFF00u);
  EXPECT_EQ(CProgetto::PageGroupColor(2), 0x00FF00u);
  // An unknown group falls back to the colour of the last group.
  EXPECT_EQ(CProgetto::PageGroupColor(9), 0x00FF00u);
}

}  // namespace

// A project folder whose panel plan curve is damaged (a point at 2e243 mm)
// opens with that curve refused by its file's name, the other panels'
// curves read, and the wing's sections built, quickly.
TEST_F(ProjectTest, ADamagedPlanCurveIsRefusedByItsFileName) {
  const std::string fixture = std::string(VELKOR_TEST_DATA_DIR) + "/bad-input/wing-plan-curve-nan";
  // Checked first, because walking through a folder that does not exist would throw instead of
  // giving a readable failure.
  ASSERT_TRUE(std::filesystem::exists(fixture + "/CurvaLE_1.cur")) << "test fixture missing: " << fixture;
  std::filesystem::create_directories(env.dir.File("archive/Nan"));
  for (const auto& e : std::filesystem::directory_iterator(fixture))
    std::filesystem::copy_file(e.path(), env.dir.File("archive/Nan/" + e.path().filename().string()));
  // Started before the opening, so the time covers both the loading and the building of the
  // sections.
  const auto started = std::chrono::steady_clock::now();
  auto p = Open("Nan");
  ASSERT_EQ(p->Pannelli.GetSize(), 2);
  EXPECT_TRUE(env.ui.Saw("CurvaLE_1.cur")) << ::testing::PrintToString(env.ui.Texts());
  EXPECT_TRUE(env.ui.Saw(platform::LoadText(platform::text_id::kPlanCurveOutOfReach)));
  // The other edge of the same panel is intact and must not be reported with the damaged one.
  EXPECT_FALSE(env.ui.Saw("CurvaTE_1.cur"));
  CreateSections(p->Pannelli);
  // The refused edge runs between the panel's ends.
  for (const auto& panel : p->Pannelli.items)
    for (const CQvxCurve* edge : {&panel->CurvaLE, &panel->CurvaTE}) {
      CPointArray points;
      ASSERT_TRUE(edge->GetVertexPoints(points));
      // With fewer points the loop below could pass without checking an edge.
      ASSERT_GE(points.GetSize(), 2);
      // Written as "less than" so that a coordinate that is not a number fails too, since any
      // comparison with it is false.
      for (int i = 0; i < points.GetSize(); ++i)
        EXPECT_TRUE(std::fabs(points.GetAt(i)->x) < 1000.0 && std::fabs(points.GetAt(i)->y) < 1000.0)
            << points.GetAt(i)->x << ", " << points.GetAt(i)->y;
    }
  // A point that far away could make work that follows a curve's length run nearly without end.
  // The limit catches that.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}
