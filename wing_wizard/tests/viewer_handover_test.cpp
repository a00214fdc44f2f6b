// The viewers' "Open image in ormalt" as the shipped program installs it:
// offered only while the companion CAD program runs or is installed, the
// shown drawing saved as a numbered file of the temporary folder and handed
// to the running companion through the file hand-over.

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_handover.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "platform/paths.h"
#include "platform/testing/temp_dir.h"
#include "project/tests/wing_test_env.h"
#include "wing_editors/ui/child_cad_viewer_widget.h"
#include "wing_editors/viewer_commands.h"
#include "wing_wizard/ui/wing_wizard_install.h"

namespace {

// The companion's running copy: it answers each hand-over and keeps the path.
class CompanionStandIn {
 public:
  // The constructor starts listening straight away, so from here on a hand-over finds a running
  // companion. Each connection gets its own read handler. A message that ParseWindowMessage
  // rejects gets no answer and records nothing.
  explicit CompanionStandIn(const std::string& socketPath) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    EXPECT_TRUE(server_.listen(QString::fromStdString(socketPath)));
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      QLocalSocket* socket = server_.nextPendingConnection();
      QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] {
        if (!ParseWindowMessage(socket->readAll().toStdString())) return;
        // The path comes from ReadHandOverPath(), not from the bytes read off the socket; the
        // message only says that a path is waiting. It is stored before the reply goes out, so a
        // sender that waits for the answer finds it recorded.
        if (auto path = ReadHandOverPath()) received.push_back(*path);
        socket->write("1\n");
        socket->flush();
      });
    });
  }
  std::vector<std::string> received;

 private:
  QLocalServer server_;
};

TEST(ViewerHandOver, ShownDrawingGoesToTheRunningCompanionAsANumberedFile) {
  WingTestEnv env;
  // Both variables point into the test folder before the first right click, because that click
  // expects no companion at all and must not depend on what the machine has running or installed.
  platform::testing::ScopedEnv runtime("XDG_RUNTIME_DIR", env.dir.File("run"));
  platform::testing::ScopedEnv config("XDG_CONFIG_HOME", env.dir.File("config"));
  platform::paths::EnsureFolder(env.dir.File("run/Ormalt"));
  // TempFolder is a global shared with other tests. The old value is taken before the assignment
  // below, and the destructor puts it back even when an ASSERT leaves the test early.
  struct RestoreTemp {
    std::string saved = TempFolder;
    ~RestoreTemp() { TempFolder = saved; }
  } restoreTemp;
  // The closing slash matters: the expected file names are formed by appending directly to
  // TempFolder.
  TempFolder = env.dir.File("temp") + "/";
  platform::paths::EnsureFolder(TempFolder);
  AppEnvironment appEnv;
  InstallWingWizard(appEnv);

  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  ASSERT_TRUE(drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(120, 40),
                                                                     drawing::kKindLine));
  CChildCadViewerWidget widget;
  // The viewer gets a plain pointer, so the drawing is declared before the widget and outlives it.
  widget.Viewer().Drawing = &drawing;
  widget.resize(300, 200);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

  bool offered = false;
  // This callback takes the place of the popup menu. It notes whether the command was listed and
  // returns its id as the user's choice, or 0 to choose nothing, so a click both checks the offer
  // and runs it.
  widget.trackMenu = [&](const std::vector<wing_editors::ViewerMenuItem>& items, const QPoint&) {
    offered = std::any_of(items.begin(), items.end(), [](const auto& i) { return i.id == wing_editors::kOpenInCad; });
    return offered ? int(wing_editors::kOpenInCad) : 0;
  };
  const auto rightClick = [&] { QTest::mouseClick(widget.viewport(), Qt::RightButton, {}, QPoint(150, 100)); };

  // Neither running nor installed: not offered.
  rightClick();
  EXPECT_FALSE(offered);

  CompanionStandIn companion(CompanionSocketPath());
  rightClick();
  EXPECT_TRUE(offered);
  // The second click repeats the same hand-over to show that the number goes up, from OrmaltFile1
  // to OrmaltFile2, instead of the first file being written again.
  rightClick();
  ASSERT_EQ(companion.received.size(), 2u);
  const std::string first = TempFolder + "OrmaltFile1.kv1", second = TempFolder + "OrmaltFile2.kv1";
  EXPECT_EQ(companion.received[0], first);
  EXPECT_EQ(companion.received[1], second);
  for (const std::string& path : {first, second}) {
    // Each file is loaded into a fresh drawing; a count of 1 shows that the single segment was
    // saved and nothing else with it.
    CCadDrawing back;
    back.Initialize({}, nullptr);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    ASSERT_NE(back.Open(path, true, false), 0) << path;
    EXPECT_EQ(back.GetCollection()->GetCount(), 1) << path;
  }
}

// The CAD cross-hair stands in for the mouse cursor: the system cursor is
// blank over a viewer that shows entities, and back with the switch off.
TEST(ViewerHandOver, SystemCursorHidesUnderTheCadCrossHair) {
  CCadDrawing drawing;
  drawing.Initialize({}, nullptr);
  ASSERT_TRUE(drawing.GetCollection()->AddNew(nullptr)->MakeSegment(CPoint2D(0, 0), CPoint2D(50, 50),
                                                                     drawing::kKindLine));
  CChildCadViewerWidget widget;
  widget.Viewer().Drawing = &drawing;
  widget.resize(300, 200);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  // The settings are shared by reference, so the old value must be put back at the end. The
  // ASSERTs all stand above this point and EXPECT does not return, so the last line is reached.
  wing_editors::ViewerSettings& s = wing_editors::SharedViewerSettings();
  const int saved = s.showCadCursor;
  s.showCadCursor = 1;
  QTest::mouseMove(widget.viewport(), QPoint(100, 80));
  widget.viewport()->repaint();
  EXPECT_EQ(widget.viewport()->cursor().shape(), Qt::BlankCursor);
  // Choosing the cursor command from the menu is expected to turn the switch off, after which the
  // arrow must return.
  widget.trackMenu = [](const std::vector<wing_editors::ViewerMenuItem>&, const QPoint&) {
    return int(wing_editors::kCadCursor);
  };
  QTest::mouseClick(widget.viewport(), Qt::RightButton, {}, QPoint(100, 80));
  widget.viewport()->repaint();
  QTest::mouseMove(widget.viewport(), QPoint(110, 90));
  EXPECT_EQ(widget.viewport()->cursor().shape(), Qt::ArrowCursor);
  s.showCadCursor = saved;
}

}  // namespace
