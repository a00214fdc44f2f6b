// The CAM window in the MDI area: what opens in it and what keeps it open.

#include "cam_window/cam_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>

#include "app/document_templates.h"
#include "app/program_globals.h"
#include "cam/ui/tool_database_dialogs.h"
#include "cam_window/cam_commands.h"
#include "cam/toolpath.h"
#include "cam_window/cam_document.h"
#include "cam_window/cam_options_sheet.h"
#include "drawing/cam_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing_view/command_text.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/user_scripts.h"
#include "drawing_view/tests/view_test_support.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/command_ids.h"
#include "platform/string_table.h"

namespace {

// Opens real CAM windows in an MDI area through the document factory registered under number 2. A
// file path given to the factory opens that file; an empty one makes a new project from the answer
// set in SetUp, so no dialog waits for input.
struct CamFrameTest : ::testing::Test {
  platform::testing::TempDir dir;
  drawing_view::testing::ScopedProgramIni ini;
  platform::testing::RecordingUserInteraction ui;
  QMdiArea area;
  void SetUp() override {
    InstallToolpathSection();
    CCadDrawing::SetFolders(dir.Path(), dir.Path());
    // Registers the factory that the tests fetch with DocumentFactory(2); TearDown takes it out
    // again under the same number.
    InstallCamWindow();
    // A new project as the dialog would answer: a 300 x 200 x 10 stock round the origin.
    SetNewCamProjectAsk([] {
      NewCamProjectValues v;
      v.thickness = 10;
      v.originX = v.originY = 1;
      v.originZ = 1;
      return std::optional<NewCamProjectValues>(v);
    });
  }
  void TearDown() override {
    // The windows go first, while the folders and the factory they may use are still in place. A
    // document that refuses to close would stay open here, so tests that block closing lift the
    // block before they end.
    area.closeAllSubWindows();
    SetDocumentFactory(2, {});
    cam_window::SetOpenCamProjectsSource({});
    CCadDrawing::SetFolders({}, {});
    // Tests clear the catalogue themselves, but a failed ASSERT leaves the test body early; this
    // keeps the translated texts from reaching the next test.
    platform::ClearCatalogue();
  }
  // Gives null both for a refused document, where the factory returns no child, and for a child
  // holding another kind of widget. Callers therefore need just one null check.
  static CChildFrameCam* Frame(QMdiSubWindow* child) {
    return child ? qobject_cast<CChildFrameCam*>(child->widget()) : nullptr;
  }
};

TEST_F(CamFrameTest, AKv2OpensInTheCamWindowAndAKv1IsRefused) {
  CDocCam source;
  // The file to open is made by a document without a window, so the test does not depend on the
  // frame's own save command.
  source.NewProject({});
  const std::string path = dir.File("Job.KV2");
  ASSERT_TRUE(source.OnSaveDocument(path));

  CChildFrameCam* frame = Frame(DocumentFactory(2)(area, path));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->objectName(), "id469");
  ASSERT_NE(frame->TreePane(), nullptr);
  // A project without toolpaths says so in its one item, without an icon.
  ASSERT_EQ(frame->TreePane()->topLevelItemCount(), 1);
  EXPECT_EQ(frame->TreePane()->topLevelItem(0)->text(0), "Empty Toolpath list...");
  EXPECT_TRUE(frame->TreePane()->topLevelItem(0)->icon(0).isNull());
  // The placeholder line is not a toolpath, so it must never yield an index into the empty list.
  EXPECT_EQ(frame->TreePane()->GetSelectedToolpath(true), -1);
  ASSERT_NE(frame->View(), nullptr);
  ASSERT_NE(frame->CommandPanel(), nullptr);
  EXPECT_EQ(frame->Document().pathName, path);
  // The options sheet reaches the open project.
  const auto open = cam_window::OpenCamProjects();
  ASSERT_EQ(open.size(), 1u);
  // Compares addresses: the sheet has to work on the window's own drawing and not on a copy.
  EXPECT_EQ(open[0].drawing, &frame->Document().Drawing());

  const std::string old = dir.Write("Old.kv1", "kv1");
  // For a refused file the factory returns no child at all, so no empty window is left in the
  // area.
  EXPECT_EQ(DocumentFactory(2)(area, old), nullptr);
  EXPECT_TRUE(ui.Saw("Invalid file format"));
}

TEST_F(CamFrameTest, ANewProjectOpensAndTypedWordsReachItsCommandLine) {
  CChildFrameCam* frame = Frame(DocumentFactory(2)(area, {}));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Document().Drawing().GetCollection()->GetAt(0)->GetLayer(), -1);
  CViewCam_EditPanel& pane = *frame->CommandPanel();
  // Lower-case keys go to the panel, and the command line echoes the command in capitals.
  QTest::keyClicks(&pane, "move");
  EXPECT_NE(pane.toPlainText().toStdString().find("Command: MOVE"), std::string::npos);
  CommandLineText& text = frame->Commands().Pane();
  // With true the prompt waits for input and gets ": " at its end; with false it is a plain
  // message.
  text.WritePrompt("Select objects", true);
  EXPECT_EQ(text.GetLastLine(), "Select objects: ");
  // The 300 messages come to more than 3000 characters, well over the limit of 1000, so the older
  // text has to be dropped. The panel is held to the same limit when it shows the text.
  for (int i = 0; i < 300; ++i) text.WritePrompt("Message " + std::to_string(i), false);
  EXPECT_LE(text.GetText().size(), 1000u);
  pane.ShowCommandText(text);
  EXPECT_LE(pane.toPlainText().size(), 1000);
  // MOVE is still waiting for objects; it is ended before TearDown closes the window.
  frame->CancelCommand();
}

TEST_F(CamFrameTest, TheToolDatabaseMenuItemOpensTheDatabaseAFirstStartSeeded) {
  // The build passes in the folder of the shipped data. The test works on a copy of the database
  // in its temporary folder.
  std::string shipped = VELKOR_INSTALL_DATA_DIR;
  shipped += "/InstToolsDB/Default.too";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
  const std::string saved = ToolsDBFolder;
  // The trailing slash matters, since file names are appended to this global directly.
  ToolsDBFolder = dir.Path() + "/ToolsDB/";
  std::filesystem::create_directories(ToolsDBFolder);
  std::filesystem::copy_file(shipped, ToolsDBFolder + "Default.too");

  CChildFrameCam* frame = Frame(DocumentFactory(2)(area, {}));
  ASSERT_NE(frame, nullptr);
  QAction* toolDatabase = nullptr;
  for (QMenu* menu : frame->Menus())
    if (QAction* a = menu->findChild<QAction*>(QStringLiteral("id34114"))) toolDatabase = a;
  ASSERT_NE(toolDatabase, nullptr);
  QString path, firstGroup;
  bool opened = false;
  // Must be set up before the trigger, which does not return while the modal dialog is open. The
  // timer fires inside the dialog's own event loop, reads the texts while the widgets exist and
  // clicks the button that closes it. A failed ASSERT in here leaves just the lambda, so the
  // opened flag tells the test whether the dialog was really found.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<CDialToolDatabase*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    opened = true;
    path = dialog->findChild<QLabel*>(QStringLiteral("id2183"))->text();
    firstGroup = dialog->Tree()->topLevelItem(0)->child(0)->text(0);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("id2")), Qt::LeftButton);
  });
  toolDatabase->trigger();
  ToolsDBFolder = saved;
  EXPECT_TRUE(opened);
  EXPECT_EQ(path.toStdString(), dir.Path() + "/ToolsDB/Default.too");
  EXPECT_EQ(firstGroup, "End mills");
}

TEST_F(CamFrameTest, TheShortcutTableKeysReachTheCommandLine) {
  // Each row pairs a key with the command it types. The table is program-wide, so the test points
  // it at a missing file at the end and loads again.
  TheKeyShortcutTable().SetPath(dir.Write("CadKeys.acc", "\"Ctrl+Z\",\"U\"\n\"F9\",\"SNAP\"\n"));
  ASSERT_EQ(TheKeyShortcutTable().Load(TheUserScriptCommands()), 1);
  CChildFrameCam* frame = Frame(DocumentFactory(2)(area, {}));
  ASSERT_NE(frame, nullptr);
  CViewCam_EditPanel& pane = *frame->CommandPanel();
  // One key goes to the command panel and the other to the drawing view, because both must look it
  // up in the same table.
  QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(pane.toPlainText().toStdString().find("Command: U"), std::string::npos) << pane.toPlainText().toStdString();
  QTest::keyClick(frame->View(), Qt::Key_F9);
  EXPECT_NE(frame->Commands().Pane().GetLastLine().find("snap spacing"), std::string::npos)
      << frame->Commands().Pane().GetLastLine();
  // SNAP is still asking for a spacing, so it has to be ended before the window goes.
  frame->CancelCommand();
  TheKeyShortcutTable().SetPath(dir.File("none.acc"));
  TheKeyShortcutTable().Load(TheUserScriptCommands());
}

TEST_F(CamFrameTest, SaveAsWritesTheProjectAndTheWindowTakesItsName) {
  CChildFrameCam* frame = Frame(DocumentFactory(2)(area, {}));
  ASSERT_NE(frame, nullptr);
  const std::string path = dir.File("Saved.kv2");
  // Queues the answer for the next save dialog; each Save As below uses up one.
  ui.saveChoices.push_back(path);
  EXPECT_TRUE(frame->OnFrameCommand(CChildFrameCam::kFileSaveAs));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(frame->Document().pathName, path);
  EXPECT_FALSE(frame->Document().IsModified());
  // A refused file name changes nothing.
  ui.saveChoices.push_back(dir.File("no/such/folder/x.kv2"));
  frame->Document().SetModified(true);
  // True means that the frame handled the command, not that the file was written. The path and the
  // modified state show that the save failed.
  EXPECT_TRUE(frame->OnFrameCommand(CChildFrameCam::kFileSaveAs));
  EXPECT_EQ(frame->Document().pathName, path);
  EXPECT_TRUE(frame->Document().IsModified());
  // Leaves nothing unsaved, so that closing the window in TearDown raises no question.
  frame->Document().SetModified(false);
  // File New is not the frame's own command, and false reports it as unhandled.
  EXPECT_FALSE(frame->OnFrameCommand(platform::command_id::kFileNew));
}

// With a language catalogue loaded, the window's own menu, the tree's
// context menu and the save dialog speak it.
TEST_F(CamFrameTest, MenusAndTheSaveDialogSpeakTheLoadedLanguage) {
  // Each row holds a number, a name and the text, separated by tabs. The catalogue is loaded
  // before the window opens, so the menus are built with it.
  ASSERT_TRUE(platform::LoadCatalogue(dir.Write(
      "VelkorFoam_it.tsv",
      "2197130\tCamToolpathsMenu\tPercorsi utensile\n"
      "2197103\tCamShowVerticesMenu\tMostra vertici\n"
      "2197108\tCamAddBridgeMenu\tAggiungi un ponticello a mano\n"
      "2197131\tCamSaveAsCaption\tSalva con nome\n"
      "2197132\tCamFileFilter\tFile CAM Ormalt KV2 (*.kv2)\n")));
  CChildFrameCam* frame = Frame(DocumentFactory(2)(area, {}));
  ASSERT_NE(frame, nullptr);
  QMenu* toolpaths = nullptr;
  for (QMenu* menu : frame->Menus())
    if (menu->objectName() == "CamToolpathsMenu") toolpaths = menu;
  ASSERT_NE(toolpaths, nullptr);
  EXPECT_EQ(toolpaths->title(), "Percorsi utensile");
  QAction* vertices = toolpaths->findChild<QAction*>(QStringLiteral("id34094"));
  ASSERT_NE(vertices, nullptr);
  EXPECT_EQ(vertices->text(), "Mostra vertici");
  // The menu is returned while still open, without waiting for a choice, so the test closes it
  // itself.
  QMenu* context = frame->TreePane()->ShowContextMenu(QPoint(1, 1));
  ASSERT_NE(context, nullptr);
  QAction* addBridge = context->findChild<QAction*>(QStringLiteral("id34098"));
  ASSERT_NE(addBridge, nullptr);
  EXPECT_EQ(addBridge->text(), "Aggiungi un ponticello a mano");
  context->close();
  // An empty answer stands for Cancel. The request is recorded all the same, which is all this
  // test needs, and no file is written.
  ui.saveChoices.push_back(std::nullopt);
  EXPECT_TRUE(frame->OnFrameCommand(CChildFrameCam::kFileSaveAs));
  platform::ClearCatalogue();
  ASSERT_FALSE(ui.fileRequests.empty());
  EXPECT_EQ(ui.fileRequests.back().caption, "Salva con nome");
  ASSERT_EQ(ui.fileRequests.back().filters.size(), 1u);
  EXPECT_EQ(ui.fileRequests.back().filters[0].description, "File CAM Ormalt KV2 (*.kv2)");
}

TEST_F(CamFrameTest, ActivationPutsTheCamDraftingBarAndTheDrawingsToleranceInForce) {
  CChildFrameCam* frame = Frame(DocumentFactory(2)(area, {}));
  ASSERT_NE(frame, nullptr);
  frame->Document().Drawing().settings.tolerance = 0.05;
  // Starts from the inactive state, whatever opening the window did. The 0.05 just stored in the
  // drawing must not be in force yet, because the current tolerance is program-wide and follows
  // activation.
  frame->OnMdiActivate(false);
  EXPECT_FALSE(frame->View()->View().active);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), drawing::kDefaultLinearTolerance);
  frame->OnMdiActivate(true);
  EXPECT_TRUE(frame->IsActive());
  EXPECT_TRUE(frame->View()->View().active);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), 0.05);
  // Leaving the window has to bring the default back, or other drawings would be worked on with
  // this one's tolerance.
  frame->OnMdiActivate(false);
  EXPECT_DOUBLE_EQ(drawing::CurrentLinearTolerance(), drawing::kDefaultLinearTolerance);
}

TEST_F(CamFrameTest, ClosingWhileAScriptRunsKeepsTheWindow) {
  QMdiSubWindow* child = DocumentFactory(2)(area, {});
  CChildFrameCam* frame = Frame(child);
  ASSERT_NE(frame, nullptr);
  frame->Document().runningScripts = 1;
  QCloseEvent event;
  // The event is delivered directly, so the answer can be read right after the call. A close event
  // starts out accepted, which means that a false here comes from the frame.
  QCoreApplication::sendEvent(frame, &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_TRUE(ui.Saw("I cannot close this script document, a script is running."));
  // With the count still at 1, TearDown could not close this window either.
  frame->Document().runningScripts = 0;
  frame->Document().SetModified(false);
}

}  // namespace
