/*
 * Checks the RTF reader and writer through one document model: ReadRtf fills a Document, WriteRtf
 * turns it back into text, and a second read must give an equal model. Groups the model has no
 * fields for travel through as raw text. Exact source bytes need not survive the first write, but
 * from then on the written form must stay stable. Damaged input either yields a usable document or
 * fails with an error text.
 */
#include "styles/rtf_document.h"

#include <gtest/gtest.h>

namespace {

using namespace styles::rtf;

constexpr const char* kSmall =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\n"
    "\\pard\\qc\\f0\\fs24 Wing {\\b root} rib\\par\n"
    "\\pard\\f1\\fs32\\cf1 Tip \\'e8\\u8364?\\par}";

TEST(RtfDocument, ReadsRunsFontsColoursAndAlignment) {
  Document d;
  std::string error;
  ASSERT_TRUE(ReadRtf(kSmall, d, &error)) << error;
  ASSERT_EQ(d.fonts.size(), 2u);
  EXPECT_EQ(d.fonts[1].name, "Times New Roman");
  ASSERT_EQ(d.colours.size(), 2u);
  EXPECT_TRUE(d.colours[0].automatic);
  EXPECT_EQ(d.colours[1].red, 255);
  ASSERT_EQ(d.paragraphs.size(), 3u);  // the closing \par opens an empty last one
  const Paragraph& first = d.paragraphs[0];
  EXPECT_EQ(first.alignment, Alignment::Centre);
  // The bold group splits the paragraph into "Wing ", "root" and " rib", since a run carries a
  // single format.
  ASSERT_EQ(first.runs.size(), 3u);
  EXPECT_EQ(first.runs[0].text, "Wing ");
  EXPECT_EQ(first.runs[1].text, "root");
  EXPECT_TRUE(first.runs[1].format.bold);
  EXPECT_FALSE(first.runs[2].format.bold) << "the group ends the bold run";
  const Paragraph& second = d.paragraphs[1];
  // Left because \pard resets the \qc of the paragraph before it.
  EXPECT_EQ(second.alignment, Alignment::Left);
  ASSERT_EQ(second.runs.size(), 1u);
  EXPECT_EQ(second.runs[0].text, "Tip \u00e8\u20ac") << "Windows-1252 bytes and Unicode escapes";
  EXPECT_EQ(second.runs[0].format.font, 1);
  EXPECT_EQ(second.runs[0].format.halfPoints, 32);
  EXPECT_EQ(second.runs[0].format.colour, 1);
}

TEST(RtfDocument, WrittenTextReadsBackTheSame) {
  Document d;
  ASSERT_TRUE(ReadRtf(kSmall, d));
  CharFormat italic = d.paragraphs[1].runs[0].format;
  italic.italic = true;
  // Braces, backslash and tab all have a meaning in RTF, so this run reads back only if the writer
  // escapes them.
  d.paragraphs[1].runs.push_back({"a {brace} \\ back\ttab", italic, {}});
  const std::string written = WriteRtf(d);
  Document again;
  std::string error;
  ASSERT_TRUE(ReadRtf(written, again, &error)) << error << "\n" << written;
  EXPECT_EQ(again, d) << written;
  EXPECT_EQ(WriteRtf(again), written);
}

// What the writer emits reads back the same, and is written the same again.
TEST(RtfDocument, WrittenDocumentsReadBackTheSame) {
  const std::string cases[] = {
      "{\\rtf\xff{\\*\\'}",  // a kept group ending in a hex escape without digits
      "{\\rtf1 a{\\*\\x\\'4}b\\par}",
      "{\\rtf1{\\fonttbl{\\f0 Caf\\'e9 \\{Sans\\} \\\\x;}{\\f1 \xc3\x9c" "ber \\u8364?\\u-10179?\\u-8694?;}"
      "{\\f2 Na\xefve;}}\\f0 text\\par}",
  };
  for (const std::string& rtf : cases) {
    SCOPED_TRACE(rtf);
    Document d;
    std::string error;
    ASSERT_TRUE(ReadRtf(rtf, d, &error)) << error;
    const std::string written = WriteRtf(d);
    Document again;
    ASSERT_TRUE(ReadRtf(written, again, &error)) << error << "\n" << written;
    // A document without a font table is written with the default font.
    if (d.fonts.empty()) d.fonts = again.fonts;
    EXPECT_EQ(again, d) << written;
    EXPECT_EQ(WriteRtf(again), written);
  }
  // Font names keep their escapes and their bytes >= 0x80, and a ";" in one.
  Document d;
  ASSERT_TRUE(ReadRtf(cases[2], d));
  ASSERT_EQ(d.fonts.size(), 3u);
  EXPECT_EQ(d.fonts[0].name, "Caf\u00e9 {Sans} \\x");
  EXPECT_EQ(d.fonts[1].name, "\u00dcber \u20ac\U0001F60A");
  EXPECT_EQ(d.fonts[2].name, "Na\u00efve");
  // ";" ends an entry in the font table, so a name containing it must be escaped or it would be
  // cut at "A".
  d.fonts[2].name = "A;B";
  Document again;
  ASSERT_TRUE(ReadRtf(WriteRtf(d), again));
  EXPECT_EQ(again.fonts, d.fonts);
}

TEST(RtfDocument, GroupsTheEditorDoesNotKnowAreKeptAsTheyCame) {
  const std::string pict = "{\\pict\\pngblip\\picw10\\pich10 89504e47}";
  const std::string info = "{\\info{\\author someone}}";
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + info + "Before " + pict + " after\\par}";
  Document d;
  ASSERT_TRUE(ReadRtf(rtf, d));
  // Where the group stands decides where it is kept: \info precedes the text and goes to the
  // document, while \pict sits inside the text and becomes an opaque run, holding its place
  // between the two words.
  ASSERT_EQ(d.keptGroups.size(), 1u);
  EXPECT_EQ(d.keptGroups[0], info);
  ASSERT_GE(d.paragraphs.size(), 1u);
  ASSERT_EQ(d.paragraphs[0].runs.size(), 3u);
  EXPECT_EQ(d.paragraphs[0].runs[1].opaque, pict);
  // The picture adds nothing to the plain text, so both spaces around it remain: 7 + 6 characters
  // and the line feed make 14.
  EXPECT_EQ(d.PlainText().substr(0, 14), "Before  after\n");
  const std::string written = WriteRtf(d);
  EXPECT_NE(written.find(pict), std::string::npos);
  EXPECT_NE(written.find(info), std::string::npos);
}

TEST(RtfDocument, PlainAndDamagedInput) {
  // The paragraph count is compared only for input that is accepted; in the failing rows it is a
  // filler.
  struct Case {
    std::string bytes;
    bool ok;
    size_t paragraphs;
  } cases[] = {
      {"first line\r\nsecond", true, 2},
      {"\r", true, 2},  // a single empty paragraph mark
      {"", true, 0},
      {"{\\rtf1 open {\\b never closed", true, 1},
      {"{\\rtf1 {\\pict unclosed", false, 0},
      {"{\\rtf1 " + std::string(300, '{') + "x", false, 0},
  };
  // Input without an RTF header is read as plain text, with \r\n as one break. An unclosed
  // formatting group is tolerated, but an unclosed \pict is refused. Since open groups alone are
  // accepted, the row of 300 braces fails for its nesting depth.
  for (const Case& c : cases) {
    Document d;
    std::string error;
    EXPECT_EQ(ReadRtf(c.bytes, d, &error), c.ok) << c.bytes.substr(0, 20);
    if (c.ok) {
      EXPECT_EQ(d.paragraphs.size(), c.paragraphs) << c.bytes.substr(0, 20);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
