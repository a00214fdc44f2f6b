/*
 * Checks that a field, a name between two @~@ marks, is replaced by the value given to SetField,
 * first on single lines and then over a whole file. Fill returns 1 when every line was written and
 * 0 when it stopped.
 */
#include "platform/html_template.h"

#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

TEST(HtmlTemplate, FieldsAreReplacedAndTheBlanksOutsideThemStay) {
  CHtmlTemplate t("unused");
  t.SetField("L", 120);
  t.SetField("name", "Rib & <spar>");
  t.SetField("loop", "@~@L@~@");
  struct Case {
    std::string line, filled;
    bool ok;
  };
  // Blanks inside the marks are ignored, while a value's &, < and > are escaped for HTML.
  const Case cases[] = {
      {"  Length: @~@ L @~@ mm  ", "  Length: 120 mm  ", true},
      {"@~@L@~@ x @~@L@~@ = @~@name@~@", "120 x 120 = Rib &amp; &lt;spar&gt;", true},
      // A value holding the delimiter is copied as it is, never filled again.
      {"<p>@~@loop@~@</p>", "<p>@~@L@~@</p>", true},
      {"no fields", "no fields", true},
      {"open @~@L and no close", "", false},
      {"empty @~@  @~@ name", "", false},
      {"unknown @~@W@~@", "", false},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(t.FillLine(line), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(line, c.filled);
    }
  }
}

TEST(HtmlTemplate, FillWritesEveryLineOrStopsBeforeTheBadOne) {
  TempDir dir;
  RecordingUserInteraction ui;
  const std::string in = dir.Write("report.htm", "<html>\r\n<b>@~@L@~@</b>\n<i>@~@L\n</html>");
  CHtmlTemplate t(in, dir.File("out.htm"));
  // No fields: a plain copy, every line ended by a line break.
  EXPECT_EQ(t.Fill(), 1);
  EXPECT_EQ(dir.Read("out.htm"), "<html>\n<b>@~@L@~@</b>\n<i>@~@L\n</html>\n");
  t.SetField("L", 120);
  // Now that mark stops the filling: the two lines before it stay in the output, and no message is
  // shown. An input that cannot be read does give one.
  EXPECT_EQ(t.Fill(), 0);
  EXPECT_EQ(dir.Read("out.htm"), "<html>\n<b>120</b>\n");
  EXPECT_TRUE(ui.messages.empty());

  CHtmlTemplate missing(dir.File("gone.htm"), dir.File("out2.htm"));
  EXPECT_EQ(missing.Fill(), 0);
  EXPECT_TRUE(ui.Saw("Impossibile leggere il file " + dir.File("gone.htm")));
  EXPECT_EQ(CHtmlTemplate("a.htm").OutputPath(), "Temp.htm");
}

}  // namespace
