/*
 * Drives a CAD document through creation, opening, saving and closing, with a scripted user who
 * supplies the dialog answers and records the messages. Most tests start from the fixture's
 * document and write real files into a temporary directory, then check return values, flags,
 * messages and disk contents. Folders, program unit, linetype library and program folder are
 * shared program state, so tests that change them put them back or clear them. Dialog answers must
 * be queued before the call that asks for them.
 */
#include "cad_window/cad_document.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "app/program_globals.h"
#include "drawing_view/cad_cam_settings.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/linetype.h"
#include "imaging/image.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/units_of_measure.h"
#include "wing/wing_settings.h"

namespace fs = std::filesystem;
using drawing_window::testing::AddLine;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

// Members are destroyed in reverse order, so the document goes before the settings, the recorder
// and the directory it was used with.
struct DocumentFixture : ::testing::Test {
  TempDir dir;
  RecordingUserInteraction ui;
  cad_window::testing::ScopedProgramIni ini;
  CDocCad doc;
  // The folders belong to the class, not to one drawing, so they reach every document a test
  // makes. TearDown empties them so that a later test does not inherit this directory.
  void SetUp() override { CCadDrawing::SetFolders(dir.Path(), dir.Path()); }
  void TearDown() override { CCadDrawing::SetFolders({}, {}); }
  // A saved drawing of one line.
  std::string SavedDrawing(const std::string& name) {
    // A separate document writes the file, which leaves the fixture's own document untouched for
    // the test to open it with.
    CDocCad source;
    source.OnNewDocument();
    AddLine(*source.Drawing().GetCollection(), 0, 0, 10, 10);
    source.Drawing().CommitEdit();
    const std::string path = dir.File(name);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(source.OnSaveDocument(path));
    return path;
  }
};

TEST_F(DocumentFixture, ANewDrawingIsAnA4SheetInTheProgramUnit) {
  struct Case {
    int unitCode;
    double right, top, factor;
    const char* abbreviation;
  };
  // The factor is millimetres per unit, and the sheet is A4 in either unit: 297 / 25.4 = 11.6929
  // and 210 / 25.4 = 8.2677.
  for (const Case& c : {Case{0, 297.0, 210.0, 1.0, "mm"}, Case{1, 11.692913385826772, 8.267716535433072, 25.4, "in"}}) {
    // The unit must be in force before OnNewDocument, which sizes the sheet by it. The scope ends
    // with each pass of the loop.
    ScopedProgramUnits scoped(CUnitsOfMeasure::WithCode(c.unitCode));
    CDocCad d;
    ASSERT_TRUE(d.OnNewDocument());
    EXPECT_EQ(d.title, "Untitled");
    EXPECT_NEAR(d.Drawing().viewRect.right, c.right, 1e-12);
    EXPECT_NEAR(d.Drawing().viewRect.top, c.top, 1e-12);
    EXPECT_DOUBLE_EQ(d.Drawing().GetCollection()->unitFactor, c.factor);
    EXPECT_EQ(d.Drawing().GetCollection()->unitAbbreviation, c.abbreviation);
    EXPECT_FALSE(d.IsModified());
  }
}

TEST_F(DocumentFixture, ANewDrawingTakesTheFirst70LinetypesOfTheLibrary) {
  auto& library = ProgramLinetypes();
  // A program started by an earlier test leaves its installed linetypes here.
  library.Clear();
  // The names run from Library0 to Library99, so with a limit of 70 the last one taken is
  // Library69 and the first left out is Library70.
  for (int i = 0; i < 100; ++i) library.Add(drawing::Linetype("Library" + std::to_string(i)));
  CDocCad d;
  d.OnNewDocument();
  // Emptying the library before the lookup shows that the drawing holds linetypes of its own, and
  // leaves nothing behind for later tests.
  library.Clear();
  const auto* linetypes = d.Drawing().GetCollection()->GetLinetypes();
  EXPECT_GE(linetypes->FindByName("Library69"), 0);
  EXPECT_LT(linetypes->FindByName("Library70"), 0);
}

TEST_F(DocumentFixture, APendingCollectionMakesAModifiedDrawingWithItsTitle) {
  CQvxCurves pending;
  AddLine(pending, 0, 0, 5, 5);
  AddLine(pending, 5, 5, 9, 0);
  // The two empty fields are the background picture's path and its placement; this drawing comes
  // without one.
  PendingCadDrawing data{"Wing plan", &pending, {}, {}};
  ASSERT_TRUE(doc.OnNewDocument(&data));
  EXPECT_EQ(doc.title, "Wing plan");
  // Unlike a plain new drawing, this one has contents that were never saved, so it starts out
  // modified.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.Drawing().GetCollection()->GetCount(), 2);
  EXPECT_EQ(pending.GetCount(), 2);  // copied, not taken
  EXPECT_GT(doc.Drawing().GetModifiedCount(), 0);
}

// The wizards hand over laid-out drawings: their layers and unit stay.
TEST_F(DocumentFixture, APendingCollectionKeepsItsLayersAndItsUnit) {
  CQvxCurves pending;
  // Add returns the index of the new layer, and entities refer to their layer by that index,
  // narrowed to 16 bits below.
  const int ribs = pending.GetLayers()->Add(Layer("Ribs"));
  AddLine(pending, 0, 0, 5, 5);
  AddLine(pending, 5, 5, 9, 0);
  pending.GetAt(1)->SetLayer(static_cast<int16_t>(ribs));
  pending.SetUnits("inch", "in", 25.4);
  PendingCadDrawing data{"Ribs", &pending, {}, {}};
  ASSERT_TRUE(doc.OnNewDocument(&data));
  const CQvxCurves& c = *doc.Drawing().GetCollection();
  ASSERT_EQ(c.GetCount(), 2);
  EXPECT_EQ(c.GetLayerName(c.GetAt(0)->GetLayer()), "0");
  EXPECT_EQ(c.GetLayerName(c.GetAt(1)->GetLayer()), "Ribs");
  EXPECT_EQ(c.unitName, "inch");
  EXPECT_DOUBLE_EQ(c.unitFactor, 25.4);
  // The tolerance setting is in millimetres and the drawing in inches, so it is divided by the
  // unit factor: 0.254 mm would become 0.01 in.
  EXPECT_NEAR(doc.Drawing().settings.tolerance, CurrentWingSettings().TollMM / 25.4, 1e-12);
}

// The background a caller leaves with the collection comes with the new
// drawing at its placement; a picture that cannot be read says why and the
// drawing still opens with its entities.
TEST_F(DocumentFixture, APendingBackgroundPictureIsLoadedAtItsPlacement) {
  imaging::Image plan(20, 10, 8);
  // Pixels are indexes into the palette. The checkerboard below uses only 0 and 1, so two entries
  // are enough.
  plan.Palette().assign(2, {0, 0, 0, 0});
  plan.Palette()[1] = {255, 255, 255, 0};
  for (int y = 0; y < plan.Height(); ++y)
    for (int x = 0; x < plan.Width(); ++x) plan.Row(y)[x] = static_cast<uint8_t>((x + y) % 2);
  std::string error;
  const std::string picture = dir.File("plan.png");
  ASSERT_TRUE(imaging::SaveFile(plan, picture, imaging::ImageType::Png, &error)) << error;
  CQvxCurves pending;
  AddLine(pending, 0, 0, 5, 5);
  PendingCadDrawing data{"Wing plan", &pending, picture, CRectD{10, 60, 110, 10}};
  ASSERT_TRUE(doc.OnNewDocument(&data));
  const CCadDrawing& d = doc.Drawing();
  ASSERT_TRUE(d.background.HasPicture());
  EXPECT_EQ(d.background.picture->Width(), 20);
  EXPECT_EQ(d.background.placement.left, 10);
  EXPECT_EQ(d.background.placement.right, 110);
  // The placement is 110 - 10 = 100 units wide for 20 pixels, which is 5 units a pixel. The height
  // agrees: 50 units for 10 pixels.
  EXPECT_NEAR(d.background.sizePerPixel, 5.0, 1e-12);

  CDocCad other;
  PendingCadDrawing missing{"Plan", &pending, dir.File("gone.png"), CRectD{0, 10, 10, 0}};
  // A missing picture does not fail the call. The only signs are the empty background and a
  // message that names the file.
  ASSERT_TRUE(other.OnNewDocument(&missing));
  EXPECT_FALSE(other.Drawing().background.HasPicture());
  EXPECT_EQ(other.Drawing().GetCollection()->GetCount(), 1);
  EXPECT_TRUE(ui.Saw("gone.png")) << ::testing::PrintToString(ui.Texts());
}

TEST_F(DocumentFixture, OpeningChoosesByExtension) {
  const std::string kv1 = SavedDrawing("Part.KV1");
  // Opening may rewrite the string it is given, as the DXF test shows, so a copy is passed and the
  // original kept for comparison. The upper-case extension must be recognised too.
  std::string path = kv1;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  EXPECT_EQ(doc.Drawing().GetCollection()->GetCount(), 1);
  EXPECT_EQ(CurrentDocumentPath(), kv1);
  EXPECT_TRUE(doc.lastResult);
  std::string text = dir.Write("notes.txt", "hello");
  CDocCad other;
  EXPECT_FALSE(other.OnOpenDocument(text));
  EXPECT_TRUE(ui.Saw("Invalid file format"));
  EXPECT_FALSE(other.lastResult);
}

// The document opens and writes DXF files itself; the export brings in the
// arrowhead blocks file of the program folder.
TEST_F(DocumentFixture, OpensAndExportsDxfFilesItself) {
  // The destructor restores the global folder even when a failed ASSERT leaves the test early. The
  // old value is saved as the guard is built, before the assignment below.
  struct ProgramFolderGuard {
    std::string saved = ProgramFolder;
    ~ProgramFolderGuard() { ProgramFolder = saved; }
  } guard;
  ProgramFolder = dir.Path() + "/install/";
  fs::create_directories(ProgramFolder);
  // DXF text is pairs of lines, a group code and then its value. This is a line from (0, 0) to
  // (10, 5) and a circle of radius 2 about (3, 3).
  const std::string entities =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n5\n"
      "0\nCIRCLE\n8\n0\n10\n3\n20\n3\n40\n2\n0\nENDSEC\n0\nEOF\n";
  const std::string arrows = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n_OPEN30\n8\n0\n10\n0\n20\n0\n70\n0\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n";
  dir.Write("install/DimArrows.dxf", arrows);
  std::string in = dir.Write("plan.dxf", entities);
  ASSERT_TRUE(doc.OnOpenDocument(in));
  // The caller's path comes back with the drawing's own extension, so from here on it no longer
  // names the DXF file.
  EXPECT_EQ(in, dir.File("plan.kv1"));
  // The line and the circle after the drawing's own print area.
  CCadDrawing& d = doc.Drawing();
  ASSERT_EQ(d.GetCollection()->GetCount(), 3);
  EXPECT_EQ(d.GetCollection()->CountOfKind(drawing::kKindPrintArea), 1);
  const std::string out = dir.File("out.dxf");
  ASSERT_TRUE(doc.ExportDxf(d, out));
  std::ifstream file(out);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The block name occurs only in DimArrows.dxf and not in the imported drawing, so finding it
  // proves that the arrowhead file was merged in.
  EXPECT_NE(text.find("_OPEN30"), std::string::npos);
  EXPECT_NE(text.find("CIRCLE"), std::string::npos);
  // Without a writer the drawing writes nothing.
  EXPECT_EQ(d.ExportDxf(out, {}), 0);
}

TEST_F(DocumentFixture, SavingWritesThroughATemporaryFileAndClearsTheModifiedState) {
  doc.OnNewDocument();
  AddLine(*doc.Drawing().GetCollection(), 0, 0, 1, 1);
  doc.Drawing().CommitEdit();
  doc.SetModified(true);
  const std::string path = dir.File("a.kv1");
  ui.saveChoices.push_back(path);
  ASSERT_TRUE(doc.SaveAs());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.pathName, path);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir.Path())) files.push_back(e.path().filename().string());
  // The listing must hold the saved file alone; a temporary file left behind would show up here.
  EXPECT_EQ(files, std::vector<std::string>{"a.kv1"});
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, ".kv1");
}

TEST_F(DocumentFixture, AFailedSaveKeepsTheModifiedStateAndReportsOnce) {
  doc.OnNewDocument();
  doc.SetModified(true);
  // The parent folders do not exist, so the file cannot be created. The single message below rules
  // out reporting at two levels.
  EXPECT_FALSE(doc.OnSaveDocument(dir.File("missing/folder/a.kv1")));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.lastResult);
  EXPECT_EQ(ui.messages.size(), 1u);
}

// A save that fails after the user chose an existing file in Save As.
class FailingSaveDocument : public CDocCad {
 public:
  // Fails without touching the disk, so any change to the chosen file would have to come from
  // SaveAs itself.
  bool OnSaveDocument(const std::string&) override { return false; }
};

TEST_F(DocumentFixture, AFailedSaveAsLeavesTheUsersFileUntouched) {
  const std::string existing = dir.Write("mine.kv1", "the user's drawing");
  FailingSaveDocument d;
  d.OnNewDocument();
  d.SetModified(true);
  ui.saveChoices.push_back(existing);
  EXPECT_FALSE(d.SaveAs());
  EXPECT_EQ(dir.Read("mine.kv1"), "the user's drawing");
  EXPECT_TRUE(d.IsModified());
}

TEST_F(DocumentFixture, SaveAsProposesTheTitleCutAtTheFirstSpecialCharacter) {
  struct Case {
    const char* title;
    const char* proposed;
  };
  // A space counts as special: "My drawing #2" is cut at the space after "My", long before the #.
  // A title with no such character is kept whole.
  for (const Case& c : {Case{"My drawing #2", "My.kv1"}, Case{"Wing%1", "Wing.kv1"}, Case{"Plan", "Plan.kv1"},
                        Case{"a/b", "a.kv1"}})
    EXPECT_EQ(CDocCad::ProposedFileName(c.title), c.proposed);
  doc.OnNewDocument();
  doc.title = "My drawing #2";
  // An empty choice stands for a cancelled file dialog. SaveAs then returns false, but the request
  // with the proposed name is still recorded.
  ui.saveChoices.push_back(std::nullopt);
  EXPECT_FALSE(doc.SaveAs());
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].fileName, "My.kv1");
}

TEST_F(DocumentFixture, SaveModifiedAsksOnlyForAChangedDrawing) {
  doc.OnNewDocument();
  // True means the caller may go on, false that it must stop. An unchanged drawing gives true
  // without a question, and so does the answer No.
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_TRUE(ui.messages.empty());
  AddLine(*doc.Drawing().GetCollection(), 0, 0, 1, 1);
  doc.Drawing().CommitEdit();
  ui.answers.push_back(platform::Answer::Cancel);
  EXPECT_FALSE(doc.SaveModified());
  ui.answers.push_back(platform::Answer::No);
  EXPECT_TRUE(doc.SaveModified());
}

TEST_F(DocumentFixture, ClosingWaitsForABackupBeingWritten) {
  std::string path = SavedDrawing("b.kv1");
  ASSERT_TRUE(doc.OnOpenDocument(path));
  AddLine(*doc.Drawing().GetCollection(), 1, 1, 2, 2);
  doc.Drawing().CommitEdit();
  CCadDrawing& drawing = doc.Drawing();
  // An edit in progress holds the backup writer back until the test lets it go.
  drawing.BeginEdit();
  std::promise<void> writerWaiting;
  std::atomic<bool> signalled{false};
  drawing.SetInterlockWaitHook([&] {
    // A promise can be set only once and a second set_value throws, so the exchange lets just the
    // first call of the hook through.
    if (!signalled.exchange(true)) writerWaiting.set_value();
  });
  std::thread backup([&] { doc.BackupStep(); });
  // Going on only when the writer is known to be waiting makes sure that the close meets a backup
  // already under way.
  writerWaiting.get_future().wait();
  EXPECT_TRUE(drawing.IsBackupRunning());
  std::promise<void> closed, closing;
  auto closedFuture = closed.get_future();
  std::thread closer([&] {
    closing.set_value();
    doc.OnCloseDocument();
    closed.set_value();
  });
  closing.get_future().wait();
  // The edit must end before the wait below. The close waits for the backup and the backup for the
  // edit, so the other order would never finish.
  drawing.EndEdit();
  closedFuture.wait();
  // Close returned only after the backup file was in place.
  EXPECT_TRUE(fs::exists(dir.File("b.bck1")));
  EXPECT_FALSE(drawing.IsBackupRunning());
  // Both threads must be joined before they go out of scope, or the program terminates. Only
  // EXPECTs stand between their start and here, so no failed check can skip the joins.
  closer.join();
  backup.join();
  // The hook refers to locals of this test, while the drawing belongs to the fixture and outlives
  // them, so it is removed once both threads are done.
  drawing.SetInterlockWaitHook({});
}

}  // namespace
