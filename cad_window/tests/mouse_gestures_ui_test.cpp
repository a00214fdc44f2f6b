// The CAD window as a user drives it with the mouse and typed values on the
// program's own drawing: drags at idle, picks of construction lines, refused
// transforms, help for the running command and the grip-drag guides.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/main_frame.h"
#include "app/tests/test_installation.h"
#include "app/velkor_app.h"
#include "cad_window/cad_document.h"
#include "cad_window/cad_edit_commands.h"
#include "cad_window/cad_frame.h"
#include "cad_window/cad_pane.h"
#include "cad_window/cad_window_install.h"
#include "cad_window/tests/cad_test_support.h"
#include "drawing/cad_drawing.h"
#include "drawing/compressed_stream.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/ui/command_line_pane.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"

namespace fs = std::filesystem;
using cad_window::testing::CountSelected;
using platform::qt::FromQ;
using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

namespace {

class MouseGestures : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIni_ = CSettingsFile::DefaultFileName();
    app::testing::InstallIntoTestFolder(env, dir, VELKOR_INSTALL_DATA_DIR);
    env.chooseLanguage = [] { return 1; };
    env.runStartScreen = [] {};
    InstallCadWindow(env);
    app = std::make_unique<CVelkorFoamApp>(env);
    ASSERT_TRUE(app->InitInstance({}));
  }
  void TearDown() override {
    for (QMdiSubWindow* child : app->MainFrame()->MdiArea()->subWindowList()) child->close();
    QCoreApplication::processEvents();
    app.reset();
    SetDocumentFactory(1, {});
    CCompressedStream::SetMessagePump({});
    TheCadCamSettings() = CadCamSettings();
    InstallCurrentWingSettings(CWingSettings());
    SetWorkingFolder({});
    CSettingsFile::SetDefaultFileName(savedIni_);
    platform::SetProfile(nullptr);
  }
  // The program's own drawing of every kind, open and shown whole.
  CChildFrameCad* OpenEveryKind() {
    const std::string path = dir.File("every_kind.kv1");
    fs::copy_file(VELKOR_DRAWING_GOLDEN_DIR "/every_kind.kv1", path, fs::copy_options::overwrite_existing);
    ui.answers.push_back(platform::Answer::No);  // its reference's file is not here
    QMdiSubWindow* child = app->OpenDocumentFile(path);
    QCoreApplication::processEvents();
    auto* frame = child ? qobject_cast<CChildFrameCad*>(child->widget()) : nullptr;
    if (frame) frame->View()->viewport()->repaint();
    return frame;
  }
  static QPoint PixelOf(CChildFrameCad& frame, double x, double y) {
    int px = 0, py = 0;
    frame.View()->View().WorldToClient(x, y, px, py);
    return {px, py};
  }
  static void Type(CChildFrameCad& frame, const char* text) {
    CViewCad_EditPanel* pane = frame.CommandLine();
    pane->setFocus();
    QTest::keyClicks(pane, QString::fromUtf8(text));
    QTest::keyClick(pane, Qt::Key_Return);
  }
  static std::string Shown(CChildFrameCad& frame) { return FromQ(frame.CommandLine()->toPlainText()); }
  // Types a line and gives what the command line shows after it (the pane
  // drops its oldest lines, so the end shown before marks the place).
  static std::string TypeAndRead(CChildFrameCad& frame, const char* text) {
    const std::string before = Shown(frame);
    const std::string mark = before.substr(before.size() - std::min<size_t>(before.size(), 120));
    Type(frame, text);
    const std::string shown = Shown(frame);
    const size_t at = shown.rfind(mark);
    return at == std::string::npos ? shown : shown.substr(at + mark.size());
  }
  // Press, moves with the button held, release, as a hand does.
  static void Drag(QWidget* viewport, QPoint from, QPoint to, int steps = 6) {
    QTest::mouseMove(viewport, from);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
      const QPoint at = from + (to - from) * i / steps;
      QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  }

  TempDir dir;
  RecordingUserInteraction ui;
  AppEnvironment env;
  std::unique_ptr<CVelkorFoamApp> app;

 private:
  std::string savedIni_;
};

// The extents and defining points of one entity, to tell whether it moved.
std::vector<double> Shape(const CQvxCurve& e) {
  const CRectD r = e.GetExtents();
  std::vector<double> out{r.left, r.top, r.right, r.bottom};
  CPointArray points;
  e.GetDefiningPoints(points);
  for (int i = 0; i < points.GetSize(); ++i) out.insert(out.end(), {points[i].x, points[i].y});
  // A reference moves by its placement.
  if (const CBlockRefData* ref = e.GetBlockRefData())
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column) out.push_back(ref->transform.GetCoefficient(row, column));
  return out;
}
std::vector<std::vector<double>> Geometry(const CQvxCurves& c) {
  std::vector<std::vector<double>> out;
  for (int i = 0; i < c.GetCount(); ++i) out.push_back(Shape(*c.GetAt(i)));
  return out;
}

// Rejects every modal dialog the program opens and counts them by name.
struct DialogCloser {
  DialogCloser() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen.push_back(FromQ(d->objectName()));
        d->reject();
      }
    });
    timer.start(20);
  }
  QTimer timer;
  std::vector<std::string> seen;
};

TEST_F(MouseGestures, ScaleRotateAndZoomRefuseWhatChangesNothingAndTellHowManyChanged) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CQvxCurves& c = *frame->Document().Drawing().GetCollection();
  ASSERT_GT(c.GetCount(), 15);
  CCadDrawing& drawing = frame->Document().Drawing();
  // A rotation first, so that ROTATE keeps an angle of 30 to fall back on.
  Type(*frame, "AI_SELALL");
  Type(*frame, "ROTATE");
  Type(*frame, "0,0");
  Type(*frame, "30");
  ASSERT_EQ(frame->Commands().state, 0) << Shown(*frame);
  const auto before = Geometry(c);
  const int steps = drawing.GetUndo().GetUndoCount();
  struct Case {
    const char* command;
    const char* value;
    int state;
    const char* told;
  } cases[] = {{"SCALE", "-1", 256, "-1 is no scale factor"},
               {"SCALE", "0", 256, "0 is no scale factor"},
               {"SCALE", "1", 256, "Impossible to apply the command"},
               {"SCALE", "1E999", 256, "Not a finite number: 1E999"},
               {"SCALE", "ABC", 256, "ABC is no scale factor"},
               {"ROTATE", "1E999", 251, "Not a finite number: 1E999"},
               {"ROTATE", "ABC", 251, "ABC is no rotation angle"},
               {"ROTATE", "0", 251, "Impossible to apply the command"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.command) + " " + k.value);
    Type(*frame, "AI_SELALL");
    Type(*frame, k.command);
    Type(*frame, "0,0");
    const std::string after = TypeAndRead(*frame, k.value);
    EXPECT_NE(after.find(k.told), std::string::npos) << after;
    EXPECT_EQ(after.find("objects"), std::string::npos) << after;
    EXPECT_EQ(frame->Commands().state, k.state);
    EXPECT_EQ(Geometry(c), before);
    EXPECT_EQ(drawing.GetUndo().GetUndoCount(), steps);
    QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);
  }
  // ZOOM 0 is refused as the other words that are no factor.
  CViewCad& view = frame->View()->View();
  const CRectD shown = view.GetCurrentViewRect();
  Type(*frame, "ZOOM");
  EXPECT_NE(TypeAndRead(*frame, "0").find("Not a zoom factor: 0"), std::string::npos) << Shown(*frame);
  EXPECT_EQ(frame->Commands().state, 208);
  EXPECT_DOUBLE_EQ(view.GetCurrentViewRect().Width(), shown.Width());
  QTest::keyClick(frame->CommandLine(), Qt::Key_Escape);

  // A factor that does scale: the count is the count of objects that changed.
  Type(*frame, "AI_SELALL");
  Type(*frame, "SCALE");
  Type(*frame, "0,0");
  Type(*frame, "2");
  const auto scaled = Geometry(c);
  int changed = 0;
  for (int i = 0; i < c.GetCount(); ++i)
    changed += c.GetAt(i)->GetKind() != drawing::kKindPrintArea && scaled[i] != before[i] ? 1 : 0;
  ASSERT_GT(changed, 0);
  EXPECT_NE(Shown(*frame).find("Scaled " + std::to_string(changed) + " objects"), std::string::npos) << Shown(*frame);
  EXPECT_EQ(drawing.GetUndo().GetUndoCount(), steps + 1);
}

TEST_F(MouseGestures, TheGuidesThroughTheRotationCentreGoWhenRotateEnds) {
  CChildFrameCad* frame = OpenEveryKind();
  ASSERT_NE(frame, nullptr);
  CViewCad& view = frame->View()->View();
  QWidget* viewport = frame->View()->viewport();
  Type(*frame, "AI_SELALL");
  Type(*frame, "ROTATE");
  const QPoint centre = PixelOf(*frame, 70, 60), to = PixelOf(*frame, 90, 80);
  QTest::mouseMove(viewport, centre);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
  ASSERT_EQ(frame->Commands().state, 251) << Shown(*frame);
  EXPECT_GT(view.Tracking().GetCount(), 0) << "the guides through the centre while the angle is asked";
  QTest::mouseMove(viewport, to);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_EQ(frame->Commands().state, 0) << Shown(*frame);
  EXPECT_NE(Shown(*frame).find("Rotated"), std::string::npos) << Shown(*frame);
  EXPECT_EQ(view.Tracking().GetCount(), 0);
  for (const char* word : {"REGEN", "U"}) {
    Type(*frame, word);
    EXPECT_EQ(view.Tracking().GetCount(), 0) << word;
  }
}

}  // namespace
