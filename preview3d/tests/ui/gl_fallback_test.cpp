// Without a usable OpenGL the session warns once, turns 3D off and goes on.

#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "preview3d/ui/gl_view.h"

using namespace preview3d::gl;

TEST(GlFallback, NoOpenGLWarnsOnceAndTurns3DOffForTheSession) {
  // These tests run on Qt's offscreen platform, which has no OpenGL.
  ResetSessionForTests();
  platform::testing::RecordingUserInteraction ui;
  EXPECT_FALSE(CheckOpenGL().usable);
  EXPECT_FALSE(Ensure3D());
  EXPECT_TRUE(Is3DOff());
  EXPECT_FALSE(Ensure3D());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Warning);
  EXPECT_NE(ui.messages[0].text.find("\"offscreen\""), std::string::npos) << ui.messages[0].text;
  EXPECT_NE(ui.messages[0].text.find("switched off until the program ends"), std::string::npos);
  ResetSessionForTests();
}
