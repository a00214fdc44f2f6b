// The library dialogs as the user drives them: list, filters, previews,
// imports and deletions.

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "airfoils/airfoil_database.h"
#include "controls/testing/clipped_texts.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "airfoils/tests/four_digit_files.h"
#include "airfoils/ui/airfoil_filter_dialog.h"
#include "airfoils/ui/airfoil_preview_dialog.h"
#include "airfoils/ui/airfoil_selection_dialog.h"
#include "controls/decimal_edits.h"
#include "controls/report_list.h"
#include "platform/command_ids.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace cid = platform::command_id;

namespace {

using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// Controls are found by type and by the object name "id" plus their number. A miss is only
// recorded and null is returned, since gtest's ASSERT macros do not compile in a function that
// returns a value.
template <typename T>
T* Find(QWidget* dialog, int id) {
  T* w = dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// Same lookup for menu actions. Triggering an action through it reaches the dialog's command
// without opening a menu.
QAction* Action(QWidget* dialog, int id) {
  QAction* a = dialog->findChild<QAction*>(QStringLiteral("id%1").arg(id));
  EXPECT_NE(a, nullptr) << id;
  return a;
}

// Reads column 0 from top to bottom as the list shows it, so comparing the result checks the sort
// order as well as the contents.
std::vector<std::string> Rows(ReportList* list) {
  std::vector<std::string> names;
  for (int r = 0; r < list->GetItemCount(); ++r) names.push_back(list->GetItemText(r, 0));
  return names;
}

// Exact, case-sensitive match on the name column; the first hit wins and -1 means not listed.
// Tests look a row up just before using it because sorting and refilling move the rows.
int RowOf(ReportList* list, const std::string& name) {
  for (int r = 0; r < list->GetItemCount(); ++r) {
    if (list->GetItemText(r, 0) == name) return r;
  }
  return -1;
}

// Dark pixels in a widget's picture: the outline drawn in black.
int InkOf(QWidget* w) {
  // grab() runs the widget's own painting into a picture, so each call is a fresh repaint. Two
  // equal counts therefore mean that the same outline was drawn again.
  const QImage image = w->grab().toImage();
  int ink = 0;
  // The two outermost pixels on each side are left out so that a dark frame border does not count.
  // Gray runs from 0 to 255, and a pixel counts below 80.
  for (int y = 2; y < image.height() - 2; ++y) {
    for (int x = 2; x < image.width() - 2; ++x) ink += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
  }
  return ink;
}

// Both surfaces rise by the same 3.0, so the shape is unchanged but the section is off its normal
// position. It is the one fixture airfoil for which the adjust command becomes available.
CAirfoil Tilted(const std::string& name) {
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 21, name);
  for (int i = 0; i < a.XYSup.GetSize(); ++i) a.XYSup[i].y += 3.0;
  for (int i = 0; i < a.XYInf.GetSize(); ++i) a.XYInf[i].y += 3.0;
  return a;
}

// Each test gets a new library with four airfoils in its own folder. The dialogs open that library
// by themselves, while the tests inspect and change it through db.
class AirfoilDialogsTest : public ::testing::Test {
 protected:
  // The order matters: DefaultLibraryPath() is asked for only after the library folder is set, the
  // folder must exist before the file is created, and the file before db can open it.
  void SetUp() override {
    SetAirfoilLibraryFolder(dir.File("AirfoilLibrary"));
    ASSERT_TRUE(platform::paths::EnsureFolder(dir.File("AirfoilLibrary")));
    ASSERT_TRUE(CAirfoilDatabase::CreateLibraryFile(DefaultLibraryPath()));
    ASSERT_TRUE(db.Open(DefaultLibraryPath()));
    // Stored as Beta, Alpha, Gamma alpha, Tilted, which is not alphabetical, so sorting by name
    // and sorting by age give different lists. Thicknesses are 9, 12, 15 and 12 %, which lets a
    // thickness filter single one out.
    std::vector<CAirfoil> airfoils = {FourDigitAirfoil(0.0, 0.4, 0.09, 21, "Beta"),
                                      FourDigitAirfoil(0.02, 0.4, 0.12, 21, "Alpha"),
                                      FourDigitAirfoil(0.04, 0.4, 0.15, 21, "Gamma alpha"), Tilted("Tilted")};
    // Index 1 is Alpha; its note is what the list's second column is checked against.
    airfoils[1].Note = "with notes";
    for (CAirfoil& a : airfoils) ASSERT_TRUE(a.SaveToLibrary(&db));
  }
  // The shared connection and the library folder are global state that outlives the fixture, so
  // both are reset here before the next test sets its own.
  void TearDown() override {
    CloseLibraryDatabase();
    SetAirfoilLibraryFolder("");
  }

  // Declared first and therefore destroyed last, after db and ini, which use files inside it.
  TempDir dir;
  CAirfoilDatabase db;  // a second connection, as another program would have
  CSettingsFile ini{dir.File("program.ini")};
  // Takes the place of the user: openChoices and answers are queued before an action, and the
  // messages and file requests it caused are read afterwards.
  RecordingUserInteraction ui;
};

// Mode 0 is browsing: the list can be filtered and sorted, but no airfoil is handed back.
TEST_F(AirfoilDialogsTest, BrowseModeListsFiltersAndSorts) {
  CDialSelectAirfoil dialog(0, nullptr, &ini);
  ReportList* list = dialog.List();
  // isHidden() rather than isVisible(), because this dialog is never shown and isVisible() would
  // be false for every button in it.
  EXPECT_TRUE(Find<QPushButton>(&dialog, 1)->isHidden());
  EXPECT_EQ(Find<QPushButton>(&dialog, 2)->text(), "Exit");
  EXPECT_EQ(FromQ(Find<QLineEdit>(&dialog, 1276)->text()), DefaultLibraryPath());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Alpha", "Beta", "Gamma alpha", "Tilted"}));
  EXPECT_EQ(list->GetItemText(0, 1), "with notes");
  EXPECT_EQ(Find<QLabel>(&dialog, 1021)->text(), "4 airfoils in list");
  EXPECT_FALSE(Find<QPushButton>(&dialog, 1003)->isEnabled()) << "no selection, no preview";

  // The name filter matches anywhere in the name and ignores case: "alpha" finds both "Alpha" and
  // "Gamma alpha". Here it is applied by the click on button 1019.
  Find<QLineEdit>(&dialog, 1020)->setText("alpha");
  QTest::mouseClick(Find<QPushButton>(&dialog, 1019), Qt::LeftButton);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Alpha", "Gamma alpha"}));
  EXPECT_EQ(Find<QLabel>(&dialog, 1021)->text(), "2 airfoils in list");
  // Changing the sort order refills the list without another click and keeps the name filter. The
  // two remaining names have the same order either way, so the full list below is what tells the
  // sorts apart.
  Find<QComboBox>(&dialog, 1487)->setCurrentIndex(1);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Alpha", "Gamma alpha"})) << "chronological: Alpha came first";
  Find<QLineEdit>(&dialog, 1020)->clear();
  QTest::mouseClick(Find<QPushButton>(&dialog, 1019), Qt::LeftButton);
  // Storage order, with Beta first; by name Alpha would lead.
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Beta", "Alpha", "Gamma alpha", "Tilted"}));

  // A double click in browse mode picks nothing.
  list->SelectRow(0, true);
  // The signal is emitted directly instead of simulating two clicks. A result of 0 is
  // QDialog::Rejected, so the dialog was not accepted.
  emit list->itemDoubleClicked(list->topLevelItem(0), 0);
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(ui.messages.empty());

  // The advanced filter, run from its button.
  QTimer::singleShot(0, [] {
    // Runs inside the filter dialog's own event loop. The click further down does not return until
    // that dialog closes, so this step has to be queued before the click.
    auto* filter = qobject_cast<CDialAdvancedFilter*>(QApplication::activeModalWidget());
    ASSERT_NE(filter, nullptr);
    // Field 1022 is the thickness and 1023 its tolerance: 15 ± 0.5 accepts 14.5 to 15.5 %. Of the
    // sections with 9, 12, 15 and 12 % only Gamma alpha passes.
    Find<CEditDouble>(filter, 1022)->setText("15");
    Find<CEditDouble>(filter, 1023)->setText("0.5");
    filter->accept();
  });
  QTest::mouseClick(Find<QPushButton>(&dialog, 1109), Qt::LeftButton);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Gamma alpha"}));
  // Closing leaves three traces to check: the kind of filter last applied, the filter's values in
  // the settings, and the shared library connection closed again.
  dialog.reject();
  EXPECT_EQ(ini.GetInt("ArchivioAmperla", "TipoUltimoFiltraggioApplicato", 0), 2);
  EXPECT_EQ(ini.GetDouble("FiltraggioAvanzato", "MaxWidth", 0), 15.0);
  EXPECT_EQ(LibraryDatabase(), nullptr);
}

// Mode 1 is choosing: OK or a double click copies the selected airfoil into the target and closes
// the dialog.
TEST_F(AirfoilDialogsTest, SelectingPreviewsAndOkHandsBackTheAirfoil) {
  CAirfoil target;
  CDialSelectAirfoil dialog(1, nullptr, &ini);
  dialog.SetTarget(&target);
  // The size is fixed before the first picture, since ink counts can be compared only between
  // pictures of the same size.
  dialog.resize(900, 600);
  dialog.show();
  ReportList* list = dialog.List();
  auto* frame = Find<AirfoilPreviewFrame>(&dialog, 1010);
  QAction* adjust = Action(&dialog, cid::kAirfoilAdjustCoordinates);
  EXPECT_FALSE(Find<QPushButton>(&dialog, 1)->isEnabled());
  EXPECT_FALSE(adjust->isEnabled());
  // Without a selection the frame holds no dark pixel at all, so later ink comes from the outline
  // alone.
  EXPECT_EQ(InkOf(frame), 0);

  list->SelectRow(RowOf(list, "Alpha"), true);
  EXPECT_TRUE(Find<QPushButton>(&dialog, 1)->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(&dialog, 1003)->isEnabled());
  // A 2412 at 21 stations: 12 % at 30 % and 2 % at 40 %, as far as its points show.
  EXPECT_EQ(FromQ(Find<QLabel>(&dialog, 1108)->text()),
            "Max thickness 12.01% at 30.2% of the chord\nMax camber  2.00% at 41.7% of the chord");
  EXPECT_FALSE(adjust->isEnabled()) << "Alpha is normalised";
  // Taken while Alpha is still in the library, as the reference for the repaint after its
  // deletion. The lower bound of 100 rules out two equal but empty pictures.
  const int ink = InkOf(frame);
  EXPECT_GT(ink, 100);
  // Repaints draw the airfoil kept at selection, even when the library changed since.
  ASSERT_TRUE(CAirfoil::DeleteFromLibrary("Alpha", &db));
  EXPECT_EQ(InkOf(frame), ink);

  // OK on the vanished airfoil says so and keeps the dialog open.
  dialog.accept();
  // OK reads the airfoil from the library again instead of handing over the copy kept for the
  // preview. That read fails here, so the target must stay empty.
  EXPECT_TRUE(ui.Saw("The airfoil 'Alpha' could not be read from the library."));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(target.Nome.empty());

  list->clearSelection();
  list->SelectRow(RowOf(list, "Tilted"), true);
  // Tilted lies 3.0 above its normal position, so the adjust command is offered.
  EXPECT_TRUE(adjust->isEnabled());
  // In this mode a double click does the work of OK, unlike in browse mode.
  emit list->itemDoubleClicked(list->topLevelItem(RowOf(list, "Tilted")), 0);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(target.Nome, "Tilted");
  // The airfoil was stored off its normal position, yet the target receives it normalised,
  // although the adjust command was never triggered.
  EXPECT_TRUE(target.IsNormalised());
  EXPECT_EQ(LibraryDatabase(), nullptr);
}

TEST_F(AirfoilDialogsTest, ImportsSeveralFilesAtOnce) {
  const std::string rg15 = TestdataAirfoil("RG-15.dat");
  ASSERT_TRUE(FixtureExists(rg15));
  // The airfoil is called "x" while the library entries below are "First" and "Last", which shows
  // that an imported .pro file is named after its file.
  CAirfoil pro = FourDigitAirfoil(0.02, 0.3, 0.1, 31, "x");
  ASSERT_EQ(pro.WritePro(dir.File("First.pro")), 1);
  ASSERT_EQ(pro.WritePro(dir.File("Cut.pro")), 1);
  ASSERT_EQ(pro.WritePro(dir.File("Last.pro")), 1);
  // Dropping the last 7 characters leaves a file that starts correctly and ends too early. It
  // stands between two whole files to show that a failure does not stop the rest of the batch.
  const std::string whole = dir.Read("Cut.pro");
  dir.Write("Cut.pro", whole.substr(0, whole.size() - 7));

  CDialSelectAirfoil dialog(0, nullptr, &ini);
  ReportList* list = dialog.List();
  // One entry of openChoices answers one file request, here with three files at once.
  ui.openChoices.push_back({dir.File("First.pro"), dir.File("Cut.pro"), dir.File("Last.pro")});
  Action(&dialog, cid::kAirfoilImportPro)->trigger();
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_TRUE(ui.fileRequests[0].multiple);
  EXPECT_EQ(ui.fileRequests[0].filters[0].patterns, std::vector<std::string>{"*.pro"});
  // One message for the whole batch, naming the file that failed.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Cut.pro is damaged or incomplete"), std::string::npos);
  EXPECT_EQ(list->GetItemCount(), 6) << "several files refill the list";
  std::vector<AirfoilListItem> stored;
  // 4 airfoils from the fixture plus the 2 whole files. The count is read through the second
  // connection, so it shows what really reached the library and not just the list.
  EXPECT_EQ(CAirfoil::FillListByName(stored, "", &db, true), 6);
  // With true as the last argument the items come in storage order, which puts the new ones at 4
  // and 5. By name, First would stand at 2, between Beta and Gamma alpha.
  EXPECT_EQ(stored[4].name, "First");
  EXPECT_EQ(stored[5].name, "Last");

  // One ".dat" file: stored, reported, shown selected.
  ui.messages.clear();
  ui.openChoices.push_back({rg15});
  Action(&dialog, cid::kAirfoilImportDat)->trigger();
  EXPECT_TRUE(ui.Saw("Airfoil added to database as 'RG-15'"));
  // After a single import the list is narrowed to the new airfoil: its name goes into the filter
  // field and its row is selected. A batch shows the full list instead.
  EXPECT_EQ(Rows(list), std::vector<std::string>{"RG-15"});
  EXPECT_EQ(dialog.SelectedName(), "RG-15");
  EXPECT_EQ(FromQ(Find<QLineEdit>(&dialog, 1020)->text()), "RG-15");

  // A cancelled chooser does nothing.
  Action(&dialog, cid::kAirfoilImportCor)->trigger();
  // No choice was queued for this request, so it counts as cancelled, and the list still shows the
  // result of the import before.
  EXPECT_EQ(Rows(list), std::vector<std::string>{"RG-15"});
}

// The program's own file chooser: files are picked with Ctrl+click in its
// list, as a user does; every other exchange is recorded.
class RealFileChooser final : public platform::PassingUserInteraction {
 public:
  std::vector<std::string> ChooseFilesToOpen(const platform::FileRequest& r) override {
    return qt.ChooseFilesToOpen(r);
  }
  // Replaced by the test once its main window exists, because the chooser needs a function that
  // returns the parent window.
  platform::qt::QtUserInteraction qt;
};

// Picks the named files of folder in the open file dialog, then Open.
void PickInFileDialog(const QString& folder, const QStringList& names, bool& picked) {
  // The lambda runs after this function has returned, so folder and names are captured by value.
  // picked is captured by reference and has to live until the file dialog has closed.
  QTimer::singleShot(0, [folder, names, &picked] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no file dialog";
    dialog->setDirectory(folder);
    // "listView" and "buttonBox" are object names inside Qt's own file dialog, so this works with
    // that dialog and not with a native one of the platform.
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    // The wait below polls the model up to 200 times at 20 ms, about 4 seconds, until the folder
    // has at least as many rows as there are names to pick.
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_TRUE(view && model);
    // The folder is read in the background.
    for (int i = 0; i < 200 && model->rowCount(model->index(folder)) < names.size(); ++i) QTest::qWait(20);
    for (const QString& name : names) {
      const QModelIndex source = model->index(folder + QLatin1Char('/') + name);
      ASSERT_TRUE(source.isValid()) << name.toStdString();
      // The view may show the files through a sorting proxy. visualRect() and scrollTo() need an
      // index of the view's own model, so the file system index is mapped first.
      QModelIndex shown = source;
      if (auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model())) shown = proxy->mapFromSource(source);
      view->scrollTo(shown);
      // Ctrl adds the file to the selection; a plain click would drop the files picked before it.
      // The row was scrolled into view first because a click outside the viewport would miss it.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(shown).center());
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    // Reached only when every check above passed. A failed ASSERT leaves just this lambda, so the
    // caller tests picked to learn that the files were really chosen.
    picked = true;
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
  });
}

TEST_F(AirfoilDialogsTest, ThreeDatFilesPickedTogetherInTheFileDialogAreImportedWithOneSummary) {
  const std::string folder = dir.File("picked");
  ASSERT_TRUE(platform::paths::EnsureFolder(folder));
  for (const char* name : {"RG-15.dat", "HN-354.dat"}) {
    ASSERT_TRUE(FixtureExists(TestdataAirfoil(name)));
    // Copied next to the broken file so that all three can be picked from one folder.
    std::filesystem::copy_file(TestdataAirfoil(name), folder + "/" + name);
  }
  dir.Write("picked/Broken.dat", "Broken\nnot a number\n");
  QWidget mainWindow;
  mainWindow.show();
  // The profile is global like the library folder; it is placed in the temporary folder here and
  // removed at the end of the test.
  platform::SetProfile(std::make_unique<platform::ProfileStore>(dir.File("profile.ini")));
  CDialSelectAirfoil dialog(0, &mainWindow, &ini);
  // show() alone would leave the main window usable. Application modality gives the state that
  // exec() would, and the file dialog has to work on top of it.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  RealFileChooser chooser;
  chooser.qt = platform::qt::QtUserInteraction([&mainWindow]() -> QWidget* { return &mainWindow; });
  // From here on file choices go to the real dialog, while messages still reach ui. scope is
  // declared after chooser and so ends before it.
  platform::ScopedUserInteraction scope(chooser);
  bool picked = false;
  // Queued before the action is triggered, because trigger() returns only after the file dialog
  // has closed.
  PickInFileDialog(QString::fromStdString(folder), {"RG-15.dat", "Broken.dat", "HN-354.dat"}, picked);
  Action(&dialog, cid::kAirfoilImportDat)->trigger();
  ASSERT_TRUE(picked);
  std::vector<AirfoilListItem> stored;
  CAirfoil::FillListByName(stored, "", &db, true);
  std::vector<std::string> names;
  for (const AirfoilListItem& item : stored) names.push_back(item.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "RG-15"), names.end()) << ::testing::PrintToString(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "HN-354"), names.end()) << ::testing::PrintToString(names);
  // The two good files cause no message of their own; the single summary covers all three.
  ASSERT_EQ(ui.messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
  EXPECT_NE(ui.messages[0].text.find("Broken.dat"), std::string::npos) << ui.messages[0].text;
  // The list shows them at once, with its count.
  const std::vector<std::string> shown = Rows(dialog.List());
  // The list must hold as many rows as the library, fixture airfoils included, so a batch import
  // leaves no filter behind.
  EXPECT_EQ(shown.size(), names.size());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "RG-15"), shown.end()) << ::testing::PrintToString(shown);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "HN-354"), shown.end()) << ::testing::PrintToString(shown);
  EXPECT_EQ(FromQ(Find<QLabel>(&dialog, 1021)->text()), std::to_string(names.size()) + " airfoils in list");
  // The next import, in this run or the next, starts in that folder.
  EXPECT_EQ(ImportFileRequest(AirfoilFileKind::Cor).folder, folder);

  // The same two files again: stored under new names, and the summary says so.
  ui.messages.clear();
  // Reset, or the value from the first round would hide a second round that picked nothing.
  picked = false;
  PickInFileDialog(QString::fromStdString(folder), {"RG-15.dat", "HN-354.dat"}, picked);
  Action(&dialog, cid::kAirfoilImportDat)->trigger();
  ASSERT_TRUE(picked);
  ASSERT_EQ(ui.messages.size(), 1u) << ::testing::PrintToString(ui.Texts());
  const std::string& summary = ui.messages[0].text;
  EXPECT_NE(summary.find(platform::FormatText(platform::text_id::kImportSummaryRenamed, "")), std::string::npos) << summary;
  for (const char* name : {"RG-15", "HN-354"}) {
    // One line per renamed file, for example ".../picked/RG-15.dat: RG-15 stored as RG-15~1". The
    // existing airfoil is not overwritten.
    const std::string line = folder + "/" + name + ".dat: " + name + " stored as " + name + "~1";
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
    EXPECT_NE(RowOf(dialog.List(), std::string(name) + "~1"), -1) << name;
  }
  platform::SetProfile(nullptr);
}

TEST_F(AirfoilDialogsTest, DeletesSeveralRowsAfterOneQuestion) {
  CDialSelectAirfoil dialog(0, nullptr, &ini);
  ReportList* list = dialog.List();
  // SelectRow picks the first row and setSelected adds the others, so three of the four airfoils
  // are selected.
  list->SelectRow(RowOf(list, "Alpha"), true);
  list->topLevelItem(RowOf(list, "Beta"))->setSelected(true);
  list->topLevelItem(RowOf(list, "Tilted"))->setSelected(true);
  // A single answer is queued, and a single question must cover all three rows.
  ui.answers = {platform::Answer::Yes};
  QTest::keyClick(list, Qt::Key_Delete);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Are you sure you want to delete the selected airfoil?");
  EXPECT_EQ(Rows(list), std::vector<std::string>{"Gamma alpha"});
  std::vector<AirfoilListItem> stored;
  // Counted through the second connection: the rows are gone from the library too.
  EXPECT_EQ(CAirfoil::FillListByName(stored, "", &db, true), 1);

  // No selection: no question.
  list->clearSelection();
  Action(&dialog, cid::kAirfoilDelete)->trigger();
  // Still the one message from the first deletion.
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(AirfoilDialogsTest, ChangingToAnInvalidLibraryKeepsTheCurrentOne) {
  const std::string wrong = dir.File("wrong.db");
  ASSERT_TRUE(CAirfoilDatabase::CreateLibraryFile(wrong));
  {
    // The inner scope closes this connection before the dialog tries the file.
    CAirfoilDatabase w;
    ASSERT_TRUE(w.Open(wrong));
    // This value lacks the trailing space of the one set further down. That space alone decides
    // whether the file is accepted.
    ASSERT_TRUE(w.Execute("UPDATE [Variabili] SET [Valore] = '2.1' WHERE [Nome] = 'VersioneDB'"));
  }
  CDialSelectAirfoil dialog(0, nullptr, &ini);
  ui.openChoices.push_back({wrong});
  Action(&dialog, cid::kAirfoilChangeLibrary)->trigger();
  EXPECT_TRUE(ui.Saw("The selected file is NOT a valid Airfoils Library"));
  EXPECT_EQ(FromQ(Find<QLineEdit>(&dialog, 1276)->text()), DefaultLibraryPath());
  EXPECT_EQ(dialog.List()->GetItemCount(), 4);
  // The refused file must not cost the user the library in use: it is still open, with the same
  // path and all its rows.
  ASSERT_NE(LibraryDatabase(), nullptr);
  EXPECT_EQ(LibraryDatabase()->Path(), DefaultLibraryPath());

  // The default library gets the same value as the other file, and it has to open again at the end
  // of the test.
  ASSERT_TRUE(db.Execute("UPDATE [Variabili] SET [Valore] = '2.1 ' WHERE [Nome] = 'VersioneDB'"));
  {
    CAirfoilDatabase w;
    ASSERT_TRUE(w.Open(wrong));
    ASSERT_TRUE(w.Execute("UPDATE [Variabili] SET [Valore] = '2.1 ' WHERE [Nome] = 'VersioneDB'"));
  }
  ui.openChoices.push_back({wrong});
  Action(&dialog, cid::kAirfoilChangeLibrary)->trigger();
  EXPECT_EQ(FromQ(Find<QLineEdit>(&dialog, 1276)->text()), wrong);
  // The accepted library was just created and holds no airfoils.
  EXPECT_EQ(dialog.List()->GetItemCount(), 0);
  Action(&dialog, cid::kAirfoilDefaultLibrary)->trigger();
  EXPECT_EQ(dialog.List()->GetItemCount(), 4) << "back to the default library";
}

TEST_F(AirfoilDialogsTest, AdvancedFilterEditsACopyUntilOk) {
  // The filter dialog takes its library choices from the shared connection and not from db, so
  // that one has to be open first.
  ASSERT_TRUE(OpenLibraryDatabase(DefaultLibraryPath()));
  // A fourth library, whose entry must appear at index 3 of the box with its number in the text.
  ASSERT_TRUE(db.Execute("INSERT INTO [Librerie] VALUES (4, 'four', '')"));
  AdvancedFilterValues values;
  {
    CDialAdvancedFilter dialog(values, &ini);
    auto* library = Find<QComboBox>(&dialog, 1198);
    ASSERT_EQ(library->count(), 4);
    EXPECT_EQ(library->itemText(3), "the airfoils of the library N.4");
    EXPECT_TRUE(Find<CEditDouble>(&dialog, 1022)->text().isEmpty()) << "-1 shows as an empty field";
    EXPECT_EQ(Find<CEditDouble>(&dialog, 1023)->text(), "0.10");
    // Erase changes the tolerance in the fields from 0.10 to 1.00, but only in the dialog's copy;
    // the Cancel that follows must discard it.
    QTest::mouseClick(Find<QPushButton>(&dialog, 1110), Qt::LeftButton);
    EXPECT_EQ(Find<CEditDouble>(&dialog, 1023)->text(), "1.00");
    dialog.reject();
  }
  EXPECT_EQ(values.MaxWidthPM, 0.1) << "Cancel keeps the record";
  // Reading back the fallback "none" shows that Cancel wrote nothing to the settings.
  EXPECT_EQ(ini.GetString("FiltraggioAvanzato", "MaxWidthPM", "none"), "none");
  {
    CDialAdvancedFilter dialog(values, &ini);
    QTest::mouseClick(Find<QPushButton>(&dialog, 1110), Qt::LeftButton);
    // Control 1026 is the fifth field, 1022 + 4, which holds the camber value.
    Find<CEditDouble>(&dialog, 1026)->setText("0");
    Find<QComboBox>(&dialog, 1198)->setCurrentIndex(1);
    dialog.accept();
  }
  EXPECT_EQ(values.MaxCamber, 0.0) << "a typed 0 is a condition";
  // Its field was left empty, and empty is stored as -1, meaning not used.
  EXPECT_EQ(values.MaxWidth, -1.0);
  EXPECT_EQ(values.MaxWidthPM, 1.0);
  EXPECT_EQ(ini.GetString("FiltraggioAvanzato", "MaxWidth"), "-1.00000000");
  EXPECT_EQ(ini.GetString("FiltraggioAvanzato", "MaxCamberCordaPM"), "1.00000000");
  // Built from the accepted record: -1 comes back as an empty field, while the typed 0 comes back
  // as "0.00".
  CDialAdvancedFilter reopened(values, &ini);
  EXPECT_TRUE(Find<CEditDouble>(&reopened, 1024)->text().isEmpty());
  EXPECT_EQ(Find<CEditDouble>(&reopened, 1026)->text(), "0.00");
}

TEST_F(AirfoilDialogsTest, TheSelectionDialogShowsTheLoadedCataloguesTexts) {
  // Each line holds a text number, a name and the translation, separated by tabs. The %i in the
  // second one must still be filled with the count, here 4.
  ASSERT_TRUE(platform::LoadCatalogue(dir.Write("VelkorFoam_de.tsv",
                                                "2195600\tExit\tBeenden\n"
                                                "2195557\tIAirfoilsInList\t%i Profile in der Liste\n"
                                                "2195594\tFilterByName\tNach Namen filtern ->\n")));
  // The texts are copied out so that the dialog is gone and the global catalogue cleared before
  // anything is compared.
  std::string exit, count, filter;
  {
    CDialSelectAirfoil dialog(0, nullptr, &ini);
    exit = FromQ(Find<QPushButton>(&dialog, 2)->text());
    count = FromQ(Find<QLabel>(&dialog, 1021)->text());
    filter = FromQ(Find<QPushButton>(&dialog, 1019)->text());
  }
  platform::ClearCatalogue();
  EXPECT_EQ(exit, "Beenden");
  EXPECT_EQ(count, "4 Profile in der Liste");
  EXPECT_EQ(filter, "Nach Namen filtern ->");
}

TEST_F(AirfoilDialogsTest, GermanTextsShowWhole) {
  // Loaded before any dialog is built, because captions are read during construction.
  controls::testing::ScopedGermanCatalogue german;
  ASSERT_TRUE(german.Loaded()) << german.Error();
  ASSERT_TRUE(OpenLibraryDatabase(DefaultLibraryPath()));
  for (int mode : {0, 1}) {
    CDialSelectAirfoil dialog(mode, nullptr, &ini);
    // Compared with an empty list instead of testing empty(), so that a failure prints the texts
    // that were cut off.
    EXPECT_EQ(controls::testing::ClippedTextsShown(dialog, "airfoils " + std::to_string(mode)), std::vector<std::string>{});
  }
  AdvancedFilterValues values;
  CDialAdvancedFilter filter(values, &ini);
  EXPECT_EQ(controls::testing::ClippedTextsShown(filter, "advanced filter"), std::vector<std::string>{});
}

TEST_F(AirfoilDialogsTest, PreviewDialogShowsFiguresOnce) {
  CAirfoil counted = FourDigitAirfoil(0.02, 0.4, 0.12, 60, "Counted");
  // Removed from the end, 59 and then 58, so the second index is still valid. That leaves 60 upper
  // and 58 lower points, and swapped labels would be noticed.
  counted.XYInf.RemoveAt(59);
  counted.XYInf.RemoveAt(58);
  counted.Note = "sixty and fifty-eight";
  ASSERT_TRUE(counted.SaveToLibrary(&db));
  CDialAirfoilPreview preview("Counted", &db);
  preview.resize(700, 400);
  EXPECT_EQ(preview.windowTitle(), "Airfoil preview");
  EXPECT_EQ(Find<QLineEdit>(&preview, 1002)->text(), "Counted");
  EXPECT_EQ(Find<QLineEdit>(&preview, 1149)->text(), "sixty and fifty-eight");
  EXPECT_EQ(Find<QLabel>(&preview, 1249)->text(), "60 coordinates on the upper surface");
  EXPECT_EQ(Find<QLabel>(&preview, 1250)->text(), "58 coordinates on the lower surface");
  EXPECT_TRUE(Find<QLabel>(&preview, 1247)->text().startsWith("Leading edge radius "));
  auto* frame = Find<AirfoilPreviewFrame>(&preview, 1010);
  const int ink = InkOf(frame);
  EXPECT_GT(ink, 100);
  ASSERT_TRUE(CAirfoil::DeleteFromLibrary("Counted", &db));
  EXPECT_EQ(InkOf(frame), ink) << "repaints draw the copy loaded at opening";

  // A name that is not in the library still gives a dialog, with empty fields and nothing drawn.
  CDialAirfoilPreview missing("Not there", &db);
  EXPECT_TRUE(Find<QLabel>(&missing, 1245)->text().isEmpty());
  EXPECT_TRUE(Find<QLineEdit>(&missing, 1002)->text().isEmpty());
  EXPECT_EQ(InkOf(Find<AirfoilPreviewFrame>(&missing, 1010)), 0);
}

// The preview shows the section's curvature radius at its leading edge, also
// for a thin cambered section, as stored in the library and loaded back.
TEST_F(AirfoilDialogsTest, PreviewShowsTheNoseCurvatureRadius) {
  const FourDigitSection sections[] = {{"N0012", 0.00, 0.4, 0.12, true}, {"N2412", 0.02, 0.4, 0.12, true},
                                       {"N4415", 0.04, 0.4, 0.15, false}, {"N6409", 0.06, 0.4, 0.09, true},
                                       {"N6409 open", 0.06, 0.4, 0.09, false}};
  for (const FourDigitSection& s : sections) {
    // Built from points in chord units, with the factor 100 turning them into percent of the
    // chord.
    CAirfoil a;
    a.Nome = s.name;
    for (const ContourPoint& p : s.Upper()) a.XYSup.AddPoint(100.0 * p.x, 100.0 * p.y);
    for (const ContourPoint& p : s.Lower()) a.XYInf.AddPoint(100.0 * p.x, 100.0 * p.y);
    ASSERT_TRUE(a.SaveToLibrary(&db)) << s.name;
    CDialAirfoilPreview preview(s.name, &db);
    const std::string shown = FromQ(Find<QLabel>(&preview, 1247)->text());
    double percent = 0.0;
    // sscanf returns 1 when the number was read, so a changed caption stops the test before a zero
    // could be compared.
    ASSERT_EQ(std::sscanf(shown.c_str(), "Leading edge radius %lf%%", &percent), 1) << shown;
    const double rTrue = s.NoseCurvatureRadius();
    // A ratio, so thick and thin sections get the same 3 % margin. With the nose term 5 · 0.12 ·
    // 0.2969 · √x of a 12 % section the radius is 0.178² / 2, about 0.0159 of the chord, shown as
    // roughly 1.59 %.
    EXPECT_NEAR(percent / 100.0 / rTrue, 1.0, 0.03) << s.name << ": " << shown << " against " << 100.0 * rTrue;
  }
}

}  // namespace
