/*
 * Shows the frame under two titles in turn, reads its two status labels before and after a
 * statistics update, then closes it and checks that it is gone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>

#include "simulators/shell/sim_main_frame.h"

TEST(SimulatorMainFrame, ShowsItsTitleAndPanesAndCloses) {
  for (const char* title : {"VelkorSim4", "Pralto"}) {
    SCOPED_TRACE(title);
    auto* frame = new sim::CMainFrame(title);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<sim::CMainFrame> alive(frame);
    frame->resize(640, 480);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(frame->windowTitle(), title);
    auto* device = frame->findChild<QLabel*>("id59142");
    auto* fps = frame->findChild<QLabel*>("id59143");
    ASSERT_NE(device, nullptr);
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(device->text(), "Initializing...");
    EXPECT_EQ(fps->text(), "0.0 fps");
    frame->SetFrameStatistics("59.9 fps");
    // The label puts a blank before the text handed in.
    EXPECT_EQ(fps->text(), " 59.9 fps");
    EXPECT_TRUE(frame->close());
    // WA_DeleteOnClose only posts the deletion, and no event loop runs here to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
  }
}
