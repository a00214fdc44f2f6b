/*
 * Tests the rich text control CTer and the editor dialog built around it. RTF goes in with SetRtf
 * and comes out with FetchRtf, and most results are parsed into a Document, so that the checks
 * look at runs, fonts and alignment and not at exact bytes. The control is also run by commands,
 * which can be enabled, checked and executed. The dialog takes a text block over with SetText, and
 * after it has ended TakeText gives back either the edited text or the block as it was.
 */
#include "styles/ui/managers/rtf_editor_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTextCursor>

#include "platform/command_ids.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/rtf_document.h"
#include "styles/ui/managers/rich_text_control.h"

namespace cid = platform::command_id;

namespace {

using namespace styles::ui;
namespace rtf = styles::rtf;

// A bold run and two fonts.
constexpr const char* kBlock =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "\\pard\\f0\\fs24 Rib {\\b seven}\\par\\pard\\qc\\f1\\fs20 tip}";

// Uses EXPECT because ASSERT does not compile in a function that returns a value. After a failure
// the caller gets the document as far as it was read.
rtf::Document Read(const std::string& bytes) {
  rtf::Document d;
  EXPECT_TRUE(rtf::ReadRtf(bytes, d)) << bytes;
  return d;
}

TEST(RichTextControl, TextComesBackAsItWentIn) {
  CTer control;
  ASSERT_TRUE(control.SetRtf(kBlock));
  const rtf::Document back = Read(control.FetchRtf());
  const rtf::Document in = Read(kBlock);
  // Asserted, because the lines below index into the second paragraph.
  ASSERT_EQ(back.paragraphs.size(), in.paragraphs.size());
  EXPECT_EQ(back.PlainText(), in.PlainText());
  ASSERT_EQ(back.paragraphs[0].runs.size(), 2u);
  EXPECT_TRUE(back.paragraphs[0].runs[1].format.bold);
  EXPECT_EQ(back.paragraphs[1].alignment, rtf::Alignment::Centre);
  // RTF counts font sizes in half points, so 20 means 10 point text.
  EXPECT_EQ(back.paragraphs[1].runs[0].format.halfPoints, 20);
  // A run holds an index into the font table. The name is compared because the control may number
  // the fonts differently.
  EXPECT_EQ(back.fonts[static_cast<size_t>(back.paragraphs[1].runs[0].format.font)].name, "Times New Roman");
  // Written again, the control's own output is stable.
  CTer again;
  ASSERT_TRUE(again.SetRtf(control.FetchRtf()));
  EXPECT_EQ(again.FetchRtf(), control.FetchRtf());
}

TEST(RichTextControl, KeptGroupsSurviveEditing) {
  // The picture group must come out byte for byte, even after text was typed elsewhere in the
  // document.
  const std::string pict = "{\\pict\\pngblip 89504e47}";
  CTer control;
  ASSERT_TRUE(control.SetRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}Plan " + pict + " end}"));
  QTextCursor c = control.textCursor();
  c.movePosition(QTextCursor::End);
  c.insertText(" more");
  EXPECT_NE(control.FetchRtf().find(pict), std::string::npos);
}

TEST(RichTextControl, CommandsRunOnlyWhenEnabled) {
  CTer control;
  control.SetRtf("plain words");
  EXPECT_EQ(control.ExecuteCommand(694), 0) << "tables are not offered";
  EXPECT_FALSE(control.IsCommandEnabled(ter::kCopy)) << "nothing selected";
  // Has to come before the formatting: it enables Copy, and Bold then applies to the whole text.
  EXPECT_EQ(control.ExecuteCommand(ter::kSelectAll), 1);
  EXPECT_TRUE(control.IsCommandEnabled(ter::kCopy));
  EXPECT_EQ(control.ExecuteCommand(ter::kBold), 1);
  EXPECT_TRUE(control.IsCommandChecked(ter::kBold));
  EXPECT_EQ(control.ExecuteCommand(ter::kCentre), 1);
  EXPECT_TRUE(control.IsCommandChecked(ter::kCentre));
  const rtf::Document d = Read(control.FetchRtf());
  EXPECT_TRUE(d.paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(d.paragraphs[0].alignment, rtf::Alignment::Centre);

  platform::ByteWriter out;
  control.Write(out);
  // Writing the control out counts as saving, so the modified flag is cleared.
  EXPECT_FALSE(control.IsModified());
  platform::ByteReader in(out.TakeBuffer());
  CTer loaded;
  ASSERT_TRUE(loaded.Read(in));
  EXPECT_EQ(loaded.FetchRtf(), control.FetchRtf());
}

class RtfEditor : public ::testing::Test {
 protected:
  // The block after a run that types into the text and ends with item.
  std::string RunAndEdit(int item, bool thenEndOfFile = false) {
    CRtfEditorDialog d;
    std::string block = kBlock;
    d.SetText(block);
    EXPECT_TRUE(block.empty()) << "the dialog takes the block over";
    d.show();
    QTextCursor c = d.Control().textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(" edited");
    // Runs ahead of the closing item, to show that this command alone does not make the edit
    // final.
    if (thenEndOfFile) d.RunMenuItem(cid::kRtfEndOfFile);
    // An item of 0 means that the dialog is closed without a menu command, which goes through
    // reject.
    if (item) {
      d.RunMenuItem(item);
    } else {
      d.reject();
    }
    // SetText emptied the block, so whatever it holds now comes from the dialog.
    d.TakeText(block);
    flag = d.ResultFlag();
    return block;
  }
  platform::testing::RecordingUserInteraction ui;
  int flag = -1;
};

TEST_F(RtfEditor, OkGivesTheEditedTextAndCancelTheBlockHandedIn) {
  std::string ok = RunAndEdit(cid::kRtfOk);
  EXPECT_EQ(flag, 1);
  EXPECT_NE(Read(ok).PlainText().find("edited"), std::string::npos);
  // Compared as a string and not parsed: Cancel must return the very bytes handed in, not a
  // rewritten form of them.
  EXPECT_EQ(RunAndEdit(cid::kRtfCancel), kBlock);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(RunAndEdit(cid::kRtfCancel, true), kBlock) << "End of File does not take the text";
}

TEST_F(RtfEditor, ClosingAsksAboutModifications) {
  // The text was changed, so closing asks. No gives the old block back, while Yes acts like OK,
  // with the edited text and flag 1.
  ui.answers.push_back(platform::Answer::No);
  EXPECT_EQ(RunAndEdit(0), kBlock);
  EXPECT_TRUE(ui.Saw("Do you confirm the modifications?"));
  ui.answers.push_back(platform::Answer::Yes);
  EXPECT_NE(Read(RunAndEdit(0)).PlainText().find("edited"), std::string::npos);
  EXPECT_EQ(flag, 1);
}

TEST_F(RtfEditor, MenusShowTheControlsStates) {
  CRtfEditorDialog d;
  std::string block = kBlock;
  d.SetText(block);
  d.show();
  d.Control().ExecuteCommand(ter::kSelectAll);
  d.Control().ExecuteCommand(ter::kBold);
  // The actions take over the control's states when their menu is updated, so this comes before
  // they are read.
  d.UpdateMenu(platform::text_id::kRtfMenuFont);
  d.UpdateMenu(platform::text_id::kRtfMenuEdit);
  auto* bold = d.findChild<QAction*>("id53648");
  auto* table = d.findChild<QAction*>("id53694");
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(bold->isChecked());
  EXPECT_FALSE(table->isEnabled());
  // SetText changes the string it is given, so even an empty block has to be a variable.
  std::string empty;
  CRtfEditorDialog blank;
  blank.SetText(empty);
  blank.show();
  EXPECT_TRUE(blank.Control().toPlainText().isEmpty()) << "an empty block starts with an empty text";
}

}  // namespace
