// The CAD window in German, as the program opens a new drawing, and its
// dialogs, opened as the window opens them: the properties dialog (every group's row names whole in the property tree),
// the rich-text editor its text row opens, and the colour chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "app/document_templates.h"
#include "app/main_frame.h"
#include "app/tests/test_installation.h"
#include "app/velkor_app.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_window_install.h"
#include "drawing_window/format_combos.h"
#include "drawing_window/properties_dialog.h"
#include "cad_window/tests/cad_test_support.h"
#include "controls/keyed_property_tree.h"
#include "controls/property_items.h"
#include "controls/testing/clipped_texts.h"
#include "drawing/cad_drawing.h"
#include "drawing/compressed_stream.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing/entity_payloads.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace cad_window {
using namespace drawing_window;
namespace {

// One entity of each kind whose group has rows of its own.
void SelectOneOfEachGroupKind(CQvxCurves& c) {
  // Every entity is selected as soon as it is made. The five kinds each give the properties dialog
  // a group, and together with the group for the whole selection that makes the six the test
  // expects.
  CQvxCurve::SelectEntity(drawing_window::testing::AddLine(c, 0, 0, 10, 0), true, 0);
  CQvxCurve& circle = *c.GetAt(c.AddNew());
  circle.MakeCircle(CPoint2D(1, 2), 5);
  circle.SetKind(drawing::kKindCircle);
  CQvxCurve::SelectEntity(circle, true, 0);
  CQvxCurve& outline = *c.GetAt(c.AddNew());
  outline.StartPolyline(CPoint2D(0, 0));
  outline.AddVertex(CPoint2D(4, 0));
  outline.AddVertex(CPoint2D(4, 3));
  // The first point is repeated to close the triangle with sides 4, 3 and 5.
  outline.AddVertex(CPoint2D(0, 0));
  outline.SetKind(drawing::kKindPolyline);
  CQvxCurve::SelectEntity(outline, true, 0);
  CQvxCurve& text = *c.GetAt(c.AddNew());
  text.SetKind(drawing::kKindText);
  auto payload = std::make_unique<CTextData>();
  payload->text = "Rippe 3";
  payload->style.name = "Notes";
  payload->style.height = 3.5f;
  text.SetPayload(std::move(payload));
  CQvxCurve::SelectEntity(text, true, 0);
  CQvxCurve& box = *c.GetAt(c.AddNew());
  CRichTextData values;
  values.width = values.height = 20.0;
  values.margin = 5.0;
  // The bytes spell the shortest RTF document, one with no text in it.
  box.MakeRichText(std::vector<uint8_t>{'{', '\\', 'r', 't', 'f', '1', '}'}, values);
  box.SetKind(drawing::kKindRichText);
  CQvxCurve::SelectEntity(box, true, 0);
}

TEST(CadPropertiesInGerman, EveryGroupShowsItsRowNamesWhole) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::RecordingUserInteraction ui;
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  SelectOneOfEachGroupKind(*drawing.GetCollection());
  // The results live outside the callback because they are filled while the dialog is open and
  // checked after it has closed.
  std::vector<std::string> clipped;
  int groups = 0;
  int editors = 0;
  // The callback has to be queued before RunPropertiesDialog, which does not return while the
  // dialog is open. The dialog's own event loop then runs it.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    controls::GrowToTexts(*dialog);
    auto* combo = dialog->findChild<QComboBox*>("id2080");
    ASSERT_NE(combo, nullptr);
    groups = combo->count();
    for (int i = 0; i < combo->count(); ++i) {
      // Choosing a row of the combo changes the group shown, so the tree is looked up again for
      // each one.
      combo->setCurrentIndex(i);
      auto* tree = dialog->findChild<KeyedPropertyTree*>("id1046");
      ASSERT_NE(tree, nullptr);
      // Rows under a closed branch are not shown, so all are opened and the pending layout events
      // handled before the texts are measured.
      tree->ExpandAll();
      QApplication::processEvents();
      for (const std::string& c : controls::ClippedTexts(*dialog))
        clipped.push_back(combo->itemText(i).toStdString() + ": " + c);
      // A single rich-text box has its text edited in the editor.
      if (auto* text = dynamic_cast<PropertyButtonItem*>(tree->FindItem(kPropRtfText)); text && text->Button()) {
        // The count proves that the editor was really opened; without it a missing button would
        // pass unnoticed.
        ++editors;
        for (const std::string& c :
             controls::testing::ClippedTextsOfModal([text] { text->Button()->click(); }, "rich-text editor"))
          clipped.push_back(c);
      }
    }
    // This ends the dialog's event loop, so that RunPropertiesDialog returns and the checks below
    // it run.
    qobject_cast<QDialog*>(dialog)->reject();
  });
  RunPropertiesDialog(drawing, nullptr);
  EXPECT_EQ(groups, 6) << "all selected and five kinds";
  EXPECT_EQ(editors, 1);
  // Comparing with an empty list makes a failure print the clipped texts themselves.
  EXPECT_EQ(clipped, std::vector<std::string>{});
}

TEST(CadColourChooserInGerman, ShowsItsTextsWholeForLinesAndFills) {
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  platform::testing::RecordingUserInteraction ui;
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  for (bool fill : {false, true}) {
    int colour = 3;
    // The dialog is modal, so the call that opens it is passed as a function and the texts are
    // measured while it is open.
    EXPECT_EQ(controls::testing::ClippedTextsOfModal([&] { ChooseDrawingColour(drawing, fill, colour, nullptr); },
                                                     fill ? "fill colour" : "line colour"),
              std::vector<std::string>{});
  }
}

// A new drawing in the main frame: the window with its toolbars, the command
// line and the drafting bar in the status bar.
TEST(CadWindowInGerman, ANewDrawingShowsItsWindowsTextsWhole) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  // The default settings file name is shared by the whole process and is put back at the end.
  const std::string savedIni = CSettingsFile::DefaultFileName();
  AppEnvironment env;
  app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
  // The result is the number of the installed language, written to the profile below; a negative
  // one means there is no catalogue to test with.
  const int code = app::testing::InstallShippedCatalogue(dir, controls::testing::LayoutCheckLanguage());
  ASSERT_GE(code, 0) << "no shipped catalogue (build velkor_catalogues)";
  // Both hooks return at once, so the start does not wait for a user.
  env.chooseLanguage = [] { return 1; };
  env.runStartScreen = [] {};
  // The CAD window is entered in the environment before the application is made from it.
  InstallCadWindow(env);
  platform::SetProfile(std::make_unique<platform::ProfileStore>(env.profilePath));
  // The language must be in the profile before InitInstance, which brings the catalogue into
  // force.
  platform::Profile()->WriteInt("Impostazioni", "CodLingua", code);
  {
    // The inner block destroys the application before the shared state it used is reset below.
    CVelkorFoamApp app(env);
    ASSERT_TRUE(app.InitInstance({}));
    // Without this check an English window could pass as a German one.
    ASSERT_NE(platform::LoadText(platform::text_id::kFrameLanguage), "Language") << "the catalogue is in force";
    CMainFrame& frame = *app.MainFrame();
    frame.resize(1280, 800);
    frame.show();
    QMdiSubWindow* child = app.NewDocumentFromTemplate(1);
    ASSERT_NE(child, nullptr);
    // The cast confirms that template 1 did open a CAD window.
    ASSERT_NE(qobject_cast<CChildFrameCad*>(child->widget()), nullptr);
    EXPECT_EQ(controls::testing::ClippedTextsShown(frame, "CAD window"), std::vector<std::string>{});
    child->close();
    app.ExitInstance();
  }
  // From here on the process-wide state is put back, since later tests in the same run would
  // otherwise inherit the German texts, the document factory, the settings and the working folder.
  // The profile goes last.
  platform::ClearCatalogue();
  SetDocumentFactory(1, {});
  CCompressedStream::SetMessagePump({});
  TheCadCamSettings() = CadCamSettings();
  InstallCurrentWingSettings(CWingSettings());
  SetWorkingFolder({});
  CSettingsFile::SetDefaultFileName(savedIni);
  platform::SetProfile(nullptr);
}

}  // namespace
}  // namespace cad_window
