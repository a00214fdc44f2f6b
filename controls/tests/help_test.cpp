/*
 * Follows a request for help from the user's gesture to the page or popup text. Addresses in the
 * form of a .chm file name are resolved to folders of HTML pages, and topic numbers are looked up
 * in tab-separated files. Tests on small temporary folders fix these rules, and tests with
 * replaced hooks record which topics dialogs and wizards ask for. The ShippedHelp tests then read
 * the real help under VELKOR_BINARY_DIR, so they need the built help files in place.
 */
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QHelpEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "controls/dialog_help.h"
#include "controls/help_files.h"
#include "controls/help_viewer.h"
#include "controls/input_dialogs.h"
#include "controls/testing/shipped_help.h"
#include "controls/wizard_sheet.h"
#include "platform/html_template.h"
#include "platform/paths.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;
namespace help = controls::help;

// Binary mode keeps line ends as they are in the file, so two files can be compared byte for byte.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The help as the build ships it beside the programs.
std::string ShippedHelpFile() {
  // The name serves as an address and no such file has to exist: the resolver turns it into the
  // folder help/velkorfoam_help beside it.
  std::string p = VELKOR_BINARY_DIR;
  p += "/velkorfoam_help.chm";
  return p;
}


// Records the general topics and popups that windows ask for.
class HelpRequests : public ::testing::Test {
 protected:
  // The hooks are global to the program, so they are copied before being replaced. The new ones
  // capture this fixture and must not outlive it; TearDown puts the copy back even when a test has
  // failed.
  void SetUp() override {
    saved_ = help::Hooks();
    help::Hooks().openTopic = [this](unsigned data) { topics.push_back(data); };
    help::Hooks().showPopup = [this](uint32_t topic, const QPoint&, QWidget*) {
      popups.push_back(topic);
      // True means that the popup was shown, which keeps the dialog from going on to its general
      // topic.
      return true;
    };
    // Emptied so that preparing a window does nothing beyond what a test sets up.
    help::Hooks().prepareWindow = {};
  }
  void TearDown() override { help::Hooks() = saved_; }
  // Kept in the order of the requests, so a test can compare the whole sequence and notice an
  // extra one.
  std::vector<unsigned> topics;
  std::vector<uint32_t> popups;

 private:
  help::DialogHelpHooks saved_;
};

TEST(HelpFiles, AddressesLeadToTheHelpFoldersBesideTheProgram) {
  TempDir dir;
  dir.Write("help/velkorfoam_help/index.htm", "<h1>Contents</h1>");
  dir.Write("help/velkorfoam_help/ACR.MOVE.htm", "<h1>Move</h1>");
  // This file exists on purpose. The address below that climbs to it with "../" is still reported
  // missing, which shows that a page has to lie inside its own help folder.
  dir.Write("help/cshelp/cshelp.txt", "");
  dir.Write("help/velkorfoam_help_de/ACR.MOVE.htm", "<h1>Schieben</h1>");
  const std::string folder = dir.File("help/velkorfoam_help/");
  const std::string german = dir.File("help/velkorfoam_help_de/");
  struct Case {
    const char* address;  // relative to the test folder
    std::string file;     // empty: missing
    const char* fragment;
    const char* missing;  // relative to the test folder
  };
  // An address is a .chm name, then optionally "::/" with a page and "#" with a place on it;
  // without a page it means index.htm. When a page is found in neither language, the path reported
  // is the one in the language asked for, not the English one. When the help itself is unknown,
  // the .chm name is reported.
  const Case cases[] = {
      {"velkorfoam_help.chm", folder + "index.htm", "", ""},
      {"velkorfoam_help.chm::/ACR.MOVE.htm", folder + "ACR.MOVE.htm", "", ""},
      {"velkorfoam_help.chm::/ACR.MOVE.htm#steps", folder + "ACR.MOVE.htm", "steps", ""},
      // A language without pages of its own reads the English ones.
      {"velkorfoam_help_it.chm::/ACR.MOVE.htm", folder + "ACR.MOVE.htm", "", ""},
      // A language with pages reads its own, and English where it has none.
      {"velkorfoam_help_de.chm::/ACR.MOVE.htm#steps", german + "ACR.MOVE.htm", "steps", ""},
      {"velkorfoam_help_de.chm", folder + "index.htm", "", ""},
      {"velkorfoam_help_de.chm::/ACR.NOPE.htm", "", "", "help/velkorfoam_help_de/ACR.NOPE.htm"},
      {"velkorfoam_help.chm::/ACR.NOPE.htm", "", "", "help/velkorfoam_help/ACR.NOPE.htm"},
      {"velkorfoam_help.chm::/../cshelp/cshelp.txt", "", "", "help/velkorfoam_help/../cshelp/cshelp.txt"},
      {"gone_help.chm::/ACR.MOVE.htm", "", "", "gone_help.chm"},
  };
  for (const auto& c : cases) {
    std::string address = dir.Path();
    address += "/";
    address += c.address;
    const help::HelpTarget t = help::ResolveHelpAddress(address);
    EXPECT_EQ(t.file, c.file) << c.address;
    EXPECT_EQ(t.fragment, c.fragment) << c.address;
    // An empty entry must stay empty: passing it to dir.File would make a path to compare with,
    // not the expected empty text.
    EXPECT_EQ(t.missing, *c.missing ? dir.File(c.missing) : std::string()) << c.address;
    // Being a help address depends on the form alone, so this holds for the rows whose page is
    // missing as well.
    EXPECT_TRUE(help::IsHelpAddress(address)) << c.address;
  }
  EXPECT_FALSE(help::IsHelpAddress("https://example.org/page.htm"));
  // Only the English cshelp folder was written, so the German name is answered by way of the
  // fallback to English.
  EXPECT_TRUE(help::HelpFileExists(dir.File("cshelp_de.chm")));
  EXPECT_FALSE(help::HelpFileExists(dir.File("other.chm")));
}

TEST(HelpFiles, TopicNumbersMapToPagesAndPopupTexts) {
  TempDir dir;
  // 0x20068 is 0x20000 + 104 and 0x201F8 is 0x20000 + 504. One line ends in a carriage return and
  // a line feed, the other in a line feed alone; the carriage return must not end up in the page
  // name.
  dir.Write("help/velkorfoam_help/help_map.tsv", "0x20068\tAUG.70.010.01.htm\r\n0x201F8\tdialog_504.htm\n");
  // A control's topic holds the dialog's number in the high 16 bits and the control's in the low
  // ones: 250 * 65536 + 1023 = 16385023. The text is stored on one line, with a backslash and n
  // where a line break is to be shown.
  const std::string topics = dir.Write("cshelp.txt", "16385023\tThe length of the spar.\\nIn mm.\r\n12324\tNext page\n");
  const std::string file = dir.File("velkorfoam_help.chm");
  EXPECT_EQ(help::MappedPage(file, 0x20000 + 104), "AUG.70.010.01.htm");
  EXPECT_EQ(help::MappedPage(file, 0x20000 + 504), "dialog_504.htm");
  // An unmapped number gives an empty name, which callers have to test before building an address
  // from it.
  EXPECT_EQ(help::MappedPage(file, 0x20000 + 105), "");
  EXPECT_EQ(help::TopicText(topics, help::ControlTopic(250, 1023)), "The length of the spar.\nIn mm.");
  EXPECT_EQ(help::TopicText(topics, 12324u), "Next page");
  EXPECT_EQ(help::TopicText(topics, 1u), "");
}

TEST(HelpViewer, OpensThePageOrNamesWhatIsMissingOnce) {
  TempDir dir;
  const std::string page = dir.Write("help/velkorfoam_help/ACR.MOVE.htm", "<html><body><h1>Move</h1></body></html>");
  dir.Write("help/velkorfoam_help/index.htm", "<html><body><h1>Contents</h1></body></html>");
  // Takes the messages in place of a message box, which would wait for a user. It has to exist
  // before the first address is opened.
  RecordingUserInteraction ui;
  std::string address = dir.File("velkorfoam_help.chm");
  address += "::/ACR.MOVE.htm";
  ASSERT_TRUE(help::OpenHelpAddress(address));
  help::HelpViewer* viewer = help::CurrentHelpViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->CurrentFile(), page);
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Move"));
  EXPECT_TRUE(ui.messages.empty());

  std::string gone = dir.File("velkorfoam_help.chm");
  gone += "::/ACR.GONE.htm";
  // A page that cannot be found is reported in a single message with the full path, and the viewer
  // already open keeps its page.
  EXPECT_FALSE(help::OpenHelpAddress(gone));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(dir.File("help/velkorfoam_help/ACR.GONE.htm")), std::string::npos)
      << ui.messages[0].text;
  EXPECT_EQ(viewer->CurrentFile(), page) << "the shown page stays";
  // The pointer was only borrowed from the help code, so the window is closed here and not
  // deleted.
  viewer->close();
}

TEST_F(HelpRequests, HelpButtonF1AndTheQuestionMarkAskForTheirTopics) {
  CDialInputValue prompt;
  prompt.SetTexts("Length", "mm", "");
  prompt.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
  auto* helpButton = prompt.findChild<QPushButton*>(QStringLiteral("id9"));
  ASSERT_NE(helpButton, nullptr);
  EXPECT_TRUE(helpButton->isEnabled());
  // The button and F1 are two ways to the same general topic, hence the same number twice in the
  // list below.
  QTest::mouseClick(helpButton, Qt::LeftButton);
  QTest::keyClick(&prompt, Qt::Key_F1);
  QWidget* edit = prompt.findChild<QWidget*>(QStringLiteral("id%1").arg(CDialInputValue::kEditId));
  ASSERT_NE(edit, nullptr);
  // The "?" mode's click on a control reaches the dialog as a help event.
  QHelpEvent onEdit(QEvent::WhatsThis, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
  // sendEvent delivers at once and leaves the event with the caller, so it can live on the stack
  // and the popup is recorded before the next line. The click adds no general topic, as the hook
  // has answered true.
  QApplication::sendEvent(edit, &onEdit);
  const unsigned general = help::kDialogTopicFlag + CDialInputValue::kTemplateId;
  EXPECT_EQ(topics, (std::vector<unsigned>{general, general}));
  EXPECT_EQ(popups, (std::vector<uint32_t>{help::ControlTopic(CDialInputValue::kTemplateId, CDialInputValue::kEditId)}));
  prompt.reject();
}

TEST_F(HelpRequests, AWizardsHelpIsThePageShown) {
  CWizardSheet sheet(QStringLiteral("Wizard"));
  auto* first = new CWizardPage(QStringLiteral("One"));
  // The object name carries the page's number, from which its topic is built: id541 leads to
  // 0x20000 + 541.
  first->setObjectName(QStringLiteral("id541"));
  auto* second = new CWizardPage(QStringLiteral("Two"));
  second->setObjectName(QStringLiteral("id542"));
  sheet.AddPage(first);
  sheet.AddPage(second);
  sheet.SetActivePage(0);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  auto* helpButton = sheet.findChild<QPushButton*>(QStringLiteral("id9"));
  ASSERT_NE(helpButton, nullptr);
  ASSERT_TRUE(helpButton->isEnabled());
  QTest::mouseClick(helpButton, Qt::LeftButton);
  // The same help button is pressed before and after Next. The second topic changes with the page,
  // so the number must be taken at the time of the click and not when the sheet is built.
  QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("id%1").arg(CWizardSheet::kNextId)), Qt::LeftButton);
  QTest::mouseClick(helpButton, Qt::LeftButton);
  EXPECT_EQ(topics, (std::vector<unsigned>{0x20000 + 541, 0x20000 + 542}));
  bool recorded = false;
  // Going to the second page has also entered it in the record of help windows, under its own
  // number and caption.
  for (const auto& r : help::RecordedHelpWindows()) recorded = recorded || (r.templateId == 542 && r.caption == "Two");
  EXPECT_TRUE(recorded);
  sheet.reject();
}

// A sheet's own buttons have one popup for every page, under their bare id.
TEST_F(HelpRequests, ASheetsSharedButtonsShowTheirBarePopupOnEveryPage) {
  // Replaces the fixture's hook and refuses every topic but the bare button id. The sheet thus has
  // to try the page's own topic first and then fall back, and both attempts are recorded in that
  // order. TearDown restores the hooks as usual.
  help::Hooks().showPopup = [this](uint32_t topic, const QPoint&, QWidget*) {
    popups.push_back(topic);
    return topic == static_cast<uint32_t>(CWizardSheet::kBackId);
  };
  CWizardSheet sheet(QStringLiteral("Wizard"));
  auto* page = new CWizardPage(QStringLiteral("One"));
  page->setObjectName(QStringLiteral("id541"));
  sheet.AddPage(page);
  sheet.SetActivePage(0);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  QWidget* back = sheet.findChild<QWidget*>(QStringLiteral("id%1").arg(CWizardSheet::kBackId));
  ASSERT_NE(back, nullptr);
  // The event goes to the sheet with an empty local position, so the button under the pointer has
  // to be found from the global one.
  QHelpEvent onBack(QEvent::WhatsThis, QPoint(), back->mapToGlobal(back->rect().center()));
  QApplication::sendEvent(&sheet, &onBack);
  EXPECT_EQ(popups, (std::vector<uint32_t>{help::ControlTopic(541, CWizardSheet::kBackId), 12323u}));
  EXPECT_TRUE(topics.empty()) << "the popup was shown, no general topic";
  sheet.reject();
}

// Every dialog these controls make opens an existing page of the shipped
// help that carries the dialog's own caption.
TEST_F(HelpRequests, ThePromptsTopicsAreShippedPagesWithTheirCaptions) {
  CDialInputValue value;
  CDialInputName name;
  // The list type is spelled out because the two pointers have different types, from which a
  // braced list cannot deduce one.
  for (QDialog* d : std::initializer_list<QDialog*>{&value, &name}) {
    // The list is shared by both rounds, and the check for exactly one request would fail on the
    // second without this.
    topics.clear();
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("id9")), Qt::LeftButton);
    ASSERT_EQ(topics.size(), 1u);
    const std::string page = help::MappedPage(ShippedHelpFile(), topics[0]);
    ASSERT_FALSE(page.empty()) << d->windowTitle().toStdString();
    std::string address = ShippedHelpFile();
    address += "::/";
    address += page;
    const help::HelpTarget t = help::ResolveHelpAddress(address);
    ASSERT_FALSE(t.file.empty()) << t.missing;
    // Captions are escaped as the page's HTML has them; one with an ampersand would not be found
    // otherwise.
    EXPECT_NE(ReadWhole(t.file).find(CHtmlTemplate::EscapeHtml(d->windowTitle().trimmed().toStdString())), std::string::npos)
        << t.file;
    // The result lists the ids of controls without a popup, so a failure names them.
    EXPECT_EQ(controls::testing::ControlsWithoutPopup(*d), std::vector<int>{}) << d->windowTitle().toStdString();
  }
}

// The shipped pages: every link and picture resolves, every popup has its
// text, every mapped topic has its page.
TEST(ShippedHelp, LinksPicturesTopicsAndPopupsAllResolve) {
  std::string root = VELKOR_BINARY_DIR;
  root += "/help";
  ASSERT_TRUE(platform::paths::FolderExists(root + "/velkorfoam_help")) << root;
  // Group 1 is the text between the quotes, for links and pictures alike.
  const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
  int pages = 0;
  QDirIterator it(QString::fromStdString(root), {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    ++pages;
    const std::string html = ReadWhole(file.toStdString());
    EXPECT_NE(html.find("<h1>"), std::string::npos) << file.toStdString() << " has no heading";
    auto match = reference.globalMatch(QString::fromStdString(html));
    while (match.hasNext()) {
      QString target = match.next().captured(1);
      // The part from # on names a place in a page, not a file: "a.htm#steps" becomes "a.htm". A
      // plain "#steps" becomes empty, points into the same page and is skipped.
      target = target.left(target.indexOf('#') < 0 ? target.size() : target.indexOf('#'));
      if (target.isEmpty()) continue;
      EXPECT_FALSE(target.contains(QStringLiteral("://"))) << file.toStdString() << " links outside: " << target.toStdString();
      // Links are relative to the page that holds them, not to the help root, so each is joined to
      // that page's folder.
      const QString resolved = QFileInfo(file).dir().filePath(target);
      EXPECT_TRUE(QFileInfo::exists(resolved)) << file.toStdString() << " -> " << target.toStdString();
    }
  }
  // Without a lower bound an empty folder would pass, since the loop above would have checked
  // nothing. The bound on mapped topics further down has the same purpose.
  EXPECT_GT(pages, 50);

  std::ifstream map(root + "/velkorfoam_help/help_map.tsv");
  int mapped = 0;
  // The count goes up in the loop's own step, once for each line read.
  for (std::string line; std::getline(map, line); ++mapped) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_TRUE(platform::paths::FileExists(root + "/velkorfoam_help/" + line.substr(tab + 1))) << line;
  }
  EXPECT_GT(mapped, 30);

  std::ifstream popups(root + "/cshelp/cshelp.txt");
  std::set<std::string> seen;
  for (std::string line; std::getline(popups, line);) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    // At least ten characters must follow the tab: the size has to exceed tab + 10, and the tab
    // itself takes one place.
    EXPECT_GT(line.size(), tab + 10) << "a popup without text: " << line;
    // insert reports false when the number is already in the set; with two entries for one topic
    // it would be unclear which text is meant.
    EXPECT_TRUE(seen.insert(line.substr(0, tab)).second) << "topic twice: " << line;
  }
  // The wizard's own buttons have their popups.
  for (const char* topic : {"12321", "12323", "12324", "12325"}) EXPECT_EQ(seen.count(topic), 1u) << topic;

  // The topics other windows open by name.
  for (const char* page : {"velkorfoam_help/index.htm", "velkorfoam_help/ACR.MOVE.htm", "velkorfoam_help/ACR.HELP.htm",
                           "velkorfoam_help/AUG.60.141.htm", "velkorfoam_help/AUG.70.101.htm",
                           "brundelfoam_help/AUG.70.052.htm", "tarsel_help/AUG.70.052.htm", "cshelp/cshelp.txt"})
    EXPECT_TRUE(platform::paths::FileExists(root + "/" + page)) << page;
}

// Every language of the interface has its help folders under the names its
// help files stand for, with the English pages, topic map and popup topics,
// so that nothing the English help opens is missing under another language.
TEST(ShippedHelp, EveryLanguageHasTheEnglishPagesTopicsAndPopups) {
  std::string root = VELKOR_BINARY_DIR;
  root += "/help/";
  // Names are taken relative to the folder given, so the sets of two languages can be compared
  // directly.
  auto files = [](const std::string& folder) {
    std::set<std::string> names;
    QDirIterator it(QString::fromStdString(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) names.insert(QDir(QString::fromStdString(folder)).relativeFilePath(it.next()).toStdString());
    return names;
  };
  // A vector keeps order and repeats, so equal columns mean the same topics in the same sequence.
  auto firstColumn = [](const std::string& path) {
    std::vector<std::string> keys;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) keys.push_back(line.substr(0, line.find('\t')));
    return keys;
  };
  const auto englishPages = files(root + "velkorfoam_help");
  const auto englishTopics = firstColumn(root + "cshelp/cshelp.txt");
  // Guards the comparisons below, as two empty sets would count as equal.
  ASSERT_GT(englishPages.size(), 50u);
  for (const char* xx : {"it", "de", "fr", "es", "pt"}) {
    SCOPED_TRACE(xx);
    const std::string main = root + "velkorfoam_help_" + xx;
    // Equality works both ways: a page that exists only in the translation fails as well as one
    // that is absent from it.
    EXPECT_EQ(files(main), englishPages);
    EXPECT_EQ(ReadWhole(main + "/help_map.tsv"), ReadWhole(root + "velkorfoam_help/help_map.tsv"));
    EXPECT_EQ(firstColumn(root + "cshelp_" + xx + "/cshelp_" + xx + ".txt"), englishTopics);
    const std::string manual = std::string(VELKOR_BINARY_DIR) + "/velkorfoam_help_" + xx + ".chm::/AUG.60.011.htm";
    // The resolver falls back to English, so finding some file proves little; the path must lie in
    // the language's own folder.
    EXPECT_EQ(help::ResolveHelpAddress(manual).file, main + "/AUG.60.011.htm");
  }
  // The German pages are German, frame included.
  const std::string german = ReadWhole(root + "velkorfoam_help_de/AUG.60.011.htm");
  // One text comes from the page itself, the other from the link to the contents in its frame, so
  // both are seen to be translated.
  EXPECT_NE(german.find("Neues CAM-Projekt"), std::string::npos);
  EXPECT_NE(german.find(">Inhalt</a>"), std::string::npos);
}

}  // namespace
