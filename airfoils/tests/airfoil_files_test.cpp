/*
 * Checks how airfoils are read from and written to files, through temporary folders and a few
 * stored sections: text contours (dat, koo, cor) and two versions of a binary pro format. The
 * readers return 1 or 0 and are not handed a place for their messages, so a
 * RecordingUserInteraction has to be in scope while they run for a test to count or search them.
 * Points read from text are stored in percent of the chord, each surface running from the nose to
 * the trailing edge, with the nose point in both. The pro tests chain WritePro and the readers,
 * and the export test reads its own output back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/tests/airfoil_test_support.h"
#include "platform/byte_stream.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

// Binary mode keeps line ends and raw pro bytes as they are on disk, so sizes and byte comparisons
// hold. A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empty surfaces pass, so an airfoil left without points after a refused read counts as finite.
bool AllFinite(const CAirfoil& a) {
  for (const CPointArray* l : {&a.XYSup, &a.XYInf}) {
    for (int i = 0; i < l->GetSize(); ++i) {
      if (!std::isfinite((*l)[i].x) || !std::isfinite((*l)[i].y)) return false;
    }
  }
  return true;
}

// Selig layout text of a generated section: title, then the contour.
std::string SeligText(const std::string& title, double scale, int perSide = 25) {
  // The generator gives 2 * perSide - 1 points with the nose once: 25 per side make 49 lines after
  // the title, from the upper trailing edge round the nose to the lower one. The scale multiplies
  // x and y alike, so 100 writes the same section in percent.
  std::string text = title + "\n";
  for (const ContourPoint& p : NacaFourDigit(0.02, 0.4, 0.12, perSide)) {
    text += platform::text::StrFormat("%.7f %.7f\n", p.x * scale, p.y * scale);
  }
  return text;
}

TEST(AirfoilDatTest, RealFilesReadNormaliseAndMeasure) {
  RecordingUserInteraction ui;
  struct Case {
    const char* file;
    const char* name;
    // Fractions of the chord, as MeasureShape returns them. The members filled by ComputeMaxima
    // are in percent, hence the factor 100 below: 0.0892 is compared as 8.92, give or take 0.3.
    double thickness, thicknessX, camber, camberX;
  } cases[] = {
      {"RG-15.dat", "RG-15", 0.0892, 0.314, 0.0175, 0.399},
      {"HN-354.dat", "HN-354", 0.0788, 0.316, 0.0193, 0.438},
      {"clarky_norm.dat", "CLARK Y AIRFOIL_normalo", 0.1171, 0.280, 0.0350, 0.420},
  };
  for (const Case& c : cases) {
    const std::string path = TestdataAirfoil(c.file);
    ASSERT_TRUE(FixtureExists(path));
    CAirfoil a;
    ASSERT_EQ(a.ReadDat(path, true, true, false), 1) << c.file;
    EXPECT_TRUE(ui.messages.empty()) << c.file << ": " << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_EQ(a.Nome, c.name);
    EXPECT_TRUE(a.IsNormalised()) << c.file;
    // Compared exactly: both surfaces must start with the same nose point, not with two close
    // ones.
    EXPECT_EQ(a.XYSup[0].x, a.XYInf[0].x) << c.file;
    EXPECT_EQ(a.XYSup[0].y, a.XYInf[0].y) << c.file;
    a.ComputeMaxima();
    EXPECT_NEAR(a.MaxSpessore, 100 * c.thickness, 0.3) << c.file;
    EXPECT_NEAR(a.MaxSpessoreSuCorda, 100 * c.thicknessX, 3.0) << c.file;
    EXPECT_NEAR(a.MaxCamber, 100 * c.camber, 0.3) << c.file;
    EXPECT_NEAR(a.MaxCamberSuCorda, 100 * c.camberX, 4.0) << c.file;

    double t, tPos, cam, camPos, r, gap;
    a.MeasureShape(t, tPos, cam, camPos, r, gap);
    EXPECT_NEAR(t, c.thickness, 0.003) << c.file;
    EXPECT_NEAR(tPos, c.thicknessX, 0.03) << c.file;
    EXPECT_NEAR(cam, c.camber, 0.003) << c.file;
    EXPECT_NEAR(camPos, c.camberX, 0.04) << c.file;
    EXPECT_GT(r, 0.0) << c.file;

    // Re-panelled, the section keeps its ends and its figures.
    const CPoint2D te = a.XYSup[a.XYSup.GetSize() - 1];
    // Repanel changes the airfoil in place, which is why the trailing edge was copied out by value
    // before it. The maxima still describe the old points until ComputeMaxima runs again.
    ASSERT_TRUE(a.Repanel(140, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f)) << c.file;
    // The leading edge is a node or, between two nodes, added to both surfaces.
    const int distinct = a.XYSup.GetSize() + a.XYInf.GetSize() - 1;
    EXPECT_TRUE(distinct == 140 || distinct == 141) << c.file << ": " << distinct;
    EXPECT_NEAR(a.XYSup[a.XYSup.GetSize() - 1].x, te.x, 1e-9) << c.file;
    EXPECT_NEAR(a.XYSup[a.XYSup.GetSize() - 1].y, te.y, 1e-9) << c.file;
    a.ComputeMaxima();
    EXPECT_NEAR(a.MaxSpessore, 100 * c.thickness, 0.3) << c.file;
    EXPECT_NEAR(a.MaxCamber, 100 * c.camber, 0.3) << c.file;
  }
}

TEST(AirfoilDatTest, LayoutsAndScalesGiveTheSameAirfoil) {
  TempDir dir;
  CAirfoil chord, percent, half;
  // The three files have chords of 1, 100 and 0.5, and nothing in their text states the unit. The
  // reader has to bring each to a chord of 100 by itself.
  ASSERT_EQ(chord.ReadDat(dir.Write("a.dat", SeligText("A", 1.0)), false, false, false), 1);
  ASSERT_EQ(percent.ReadDat(dir.Write("b.dat", SeligText("B", 100.0)), false, false, false), 1);
  ASSERT_EQ(half.ReadDat(dir.Write("c.dat", SeligText("C", 0.5)), false, false, false), 1);
  ASSERT_EQ(chord.XYSup.GetSize(), 25);
  ASSERT_EQ(chord.XYInf.GetSize(), 25) << "the leading edge starts the lower surface too";
  for (const CAirfoil* other : {&percent, &half}) {
    ASSERT_EQ(other->XYSup.GetSize(), chord.XYSup.GetSize());
    ASSERT_EQ(other->XYInf.GetSize(), chord.XYInf.GetSize());
    for (int i = 0; i < chord.XYInf.GetSize(); ++i) {
      // Seven decimals leave a rounding error of up to 5e-8 in the text. At half scale it grows by
      // 200 to 1e-5 in stored units, still well inside the tolerance.
      EXPECT_NEAR(other->XYInf[i].x, chord.XYInf[i].x, 1e-4);
      EXPECT_NEAR(other->XYInf[i].y, chord.XYInf[i].y, 1e-4);
    }
  }
  EXPECT_NEAR(chord.XYSup[chord.XYSup.GetSize() - 1].x, 100.0, 1e-9);

  // The other common layout: point counts, then each surface from the nose.
  const auto contour = NacaFourDigit(0.02, 0.4, 0.12, 25);
  std::string led = "Counted layout\n25.  25.\n\n";
  // The contour starts at the trailing edge, so indices 24 down to 0 give the upper surface from
  // the nose outwards. Index 24 is written again to open the lower block, and so 49 contour points
  // fill the announced 25 + 25 lines.
  for (int i = 24; i >= 0; --i) led += platform::text::StrFormat("%.7f %.7f\n", contour[i].x, contour[i].y);
  led += "\n" + platform::text::StrFormat("%.7f %.7f\n", contour[24].x, contour[24].y);
  for (size_t i = 25; i < contour.size(); ++i) led += platform::text::StrFormat("%.7f %.7f\n", contour[i].x, contour[i].y);
  CAirfoil counted;
  ASSERT_EQ(counted.ReadDat(dir.Write("d.dat", led), true, true, false), 1);
  EXPECT_EQ(counted.Nome, "Counted layout");
  ASSERT_EQ(counted.XYSup.GetSize(), 25);
  ASSERT_EQ(counted.XYInf.GetSize(), 25);
  for (int i = 0; i < 25; ++i) {
    EXPECT_NEAR(counted.XYSup[i].y, chord.XYSup[i].y, 1e-4);
    EXPECT_NEAR(counted.XYInf[i].y, chord.XYInf[i].y, 1e-4);
  }
}

TEST(AirfoilDatTest, LineRules) {
  TempDir dir;
  RecordingUserInteraction ui;
  // Comma and blank separators, a single number, non-finite values and a
  // numeric first line, which is never a point and leaves the name.
  const std::string text =
      "  0.5 0.5\n\n1.0,0.0\n0.75 0.05\n0.5\n nan nan\n0.4 inf\n1e999 0\n0.5 0.06\n0.25 0.05\n0.0 0.0\n"
      "0.25 -0.04\n-nan 0.1\n0.5 -0.04\n0.75,-0.02\n1.0 0.0\n";
  CAirfoil a;
  a.Nome = "kept";
  ASSERT_EQ(a.ReadDat(dir.Write("rules.dat", text), true, false, false), 1);
  EXPECT_EQ(a.Nome, "kept");
  EXPECT_TRUE(AllFinite(a));
  // Nine lines are left as points: x = 1, 0.75, 0.5, 0.25, 0 above and 0.25, 0.5, 0.75, 1 below.
  // The nose opens the lower surface too, which makes 5 and 5. 1e999 is beyond the range of a
  // double and is dropped like inf.
  ASSERT_EQ(a.XYSup.GetSize(), 5);
  ASSERT_EQ(a.XYInf.GetSize(), 5);
  EXPECT_EQ(a.XYSup[4].x, 100.0);
  EXPECT_EQ(a.XYSup[4].y, 0.0);
  // Index 3 is the fourth point from the nose, the text's "0.75,-0.02" in percent.
  EXPECT_DOUBLE_EQ(a.XYInf[3].x, 75.0);
  EXPECT_DOUBLE_EQ(a.XYInf[3].y, -2.0);
  EXPECT_TRUE(ui.messages.empty());
}

// Both layouts with "\r\n" line ends, with a last line that has no line
// end, or both, read exactly as with plain "\n" ends.
TEST(AirfoilDatTest, LineEndsChangeNothing) {
  TempDir dir;
  RecordingUserInteraction ui;
  const std::string selig = SeligText("Ends 12", 1.0, 9);
  // The last digit matters: a reader that lost the final character along with the line end would
  // store 0.00 in place of 0.001 and fail the comparison.
  const std::string counted = "Counted\n3. 3.\n0.0 0.0\n0.5 0.06\n1.0 0.0\n\n0.0 0.0\n0.5 -0.04\n1.0 0.001\n";
  for (const std::string& text : {selig, counted}) {
    CAirfoil plain;
    ASSERT_EQ(plain.ReadDat(dir.Write("plain.dat", text), true, false, false), 1);
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // cut loses the one closing "\n", crlfCut the two characters "\r\n". The last variant below
    // puts back "\r" alone, a carriage return with no line feed after it.
    const std::string cut = text.substr(0, text.size() - 1), crlfCut = crlf.substr(0, crlf.size() - 2);
    for (const std::string& variant : {crlf, cut, crlfCut, crlfCut + "\r"}) {
      CAirfoil a;
      ASSERT_EQ(a.ReadDat(dir.Write("variant.dat", variant), true, false, false), 1);
      EXPECT_EQ(a.Nome, plain.Nome);
      for (auto [got, want] : {std::pair{&a.XYSup, &plain.XYSup}, std::pair{&a.XYInf, &plain.XYInf}}) {
        ASSERT_EQ(got->GetSize(), want->GetSize()) << plain.Nome;
        for (int i = 0; i < got->GetSize(); ++i) {
          // No tolerance is needed, since the digits are the same and only the line ends differ.
          EXPECT_EQ((*got)[i].x, (*want)[i].x) << plain.Nome << " " << i;
          EXPECT_EQ((*got)[i].y, (*want)[i].y) << plain.Nome << " " << i;
        }
      }
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

// A wrong pick of a huge file is refused from its size, not read first.
TEST(AirfoilDatTest, AFileFarTooLargeIsRefusedUnread) {
  TempDir dir;
  // resize_file works on a file that exists, so a tiny one is written first and then stretched.
  const std::string path = dir.Write("huge.dat", "T\n");
  std::error_code ec;
  std::filesystem::resize_file(path, std::uintmax_t{1} << 40, ec);  // sparse: takes no room
  // A file system that cannot hold a file of one tebibyte reports it through ec. Stopping here
  // gives that reason instead of a misleading failure in the readers.
  ASSERT_FALSE(ec) << "cannot make the sparse test file " << path << ": " << ec.message();
  const std::function<int(CAirfoil&)> readers[] = {
      [&](CAirfoil& a) { return a.ReadDat(path, true, true, false); },
      [&](CAirfoil& a) { return a.ReadCor(path, true, true, false); },
      [&](CAirfoil& a) { return a.ReadProV2(path, false, true); },
  };
  for (const auto& read : readers) {
    RecordingUserInteraction ui;
    CAirfoil a;
    EXPECT_EQ(read(a), 0);
    // The pro reader has to speak up as well, although a header that does not match is otherwise
    // passed over in silence. Its size check therefore comes before the header check.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("too large"), std::string::npos) << ui.messages[0].text;
  }
}

TEST(AirfoilDatTest, BadFilesStoreNothingBroken) {
  TempDir dir;
  // The counted case announces 61 + 61 points and holds 3. A count of 1e300 fits no integer type,
  // and converting it to one would be undefined, so it has to be judged while it is still a
  // floating-point number.
  struct Case {
    const char* name;
    std::string text;
    const char* message;  // a fragment of the first message, or empty
  } cases[] = {
      {"starts at the nose", "T\n0.0 0.0\n0.5 0.05\n1.0 0.0\n0.5 -0.05\n0.0 0.0\n", "at least 3 coordinates"},
      {"counts beyond the points", "T\n61.  61.\n\n0.0 0.0\n0.5 0.05\n1.0 0.0\n", "announces more points"},
      {"huge counts", "T\n1e300 1e300\n0.0 0.0\n1.0 0.0\n", "announces more points"},
      {"only garbage", "T\nnan nan\ninf inf\n7\n", "at least 3 coordinates"},
      {"empty", "", "Insert airfoil name"},
      {"too many points", "T\n" + [] {
         std::string t;
         // Each line is a well-formed point, so it is their number that the expected message is
         // about.
         for (int i = 0; i < 20001; ++i) t += "0.5 0.01\n";
         return t;
       }(), "more points than an airfoil can have"},
  };
  for (const Case& c : cases) {
    RecordingUserInteraction ui;
    CAirfoil a;
    EXPECT_EQ(a.ReadDat(dir.Write("bad.dat", c.text), true, true, false), 0) << c.name;
    ASSERT_FALSE(ui.messages.empty()) << c.name;
    EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos) << c.name << ": " << ui.messages[0].text;
    // An airfoil needs at least 3 points on each surface, 6 in all. Whatever a refused read leaves
    // behind must stay below that.
    EXPECT_LT(a.XYSup.GetSize() + a.XYInf.GetSize(), 6) << c.name;
    EXPECT_TRUE(AllFinite(a)) << c.name;
  }
  // With storing, a hard error ends with the not-added message.
  RecordingUserInteraction ui;
  CAirfoil a;
  // The same text as in the first case, with the last argument now true to ask for storing. The
  // not-added message must come last, after two others.
  EXPECT_EQ(a.ReadDat(dir.Write("nose.dat", cases[0].text), true, true, true), 0);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[2].text, "Airfoil not added to the database.");

  ui.messages.clear();
  // File only builds a path, while Write also creates the file, so there is nothing to open here.
  EXPECT_EQ(a.ReadDat(dir.File("missing.dat"), true, true, false), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("missing.dat"), std::string::npos);
}

TEST(AirfoilKooCorTest, NamesFromTitleCommaAndNameLine) {
  TempDir dir;
  RecordingUserInteraction ui;
  CAirfoil koo;
  // The name ends at the comma and loses the blanks before it: "NACA 2412  , 12%" becomes "NACA
  // 2412".
  ASSERT_EQ(koo.ReadKoo(dir.Write("k.koo", SeligText("NACA 2412  , 12%", 1.0)), true, true, false), 1);
  EXPECT_EQ(koo.Nome, "NACA 2412");
  CAirfoil plain;
  ASSERT_EQ(plain.ReadKoo(dir.Write("p.koo", SeligText("Plain name", 1.0)), true, true, false), 1);
  EXPECT_EQ(plain.Nome, "Plain name");

  std::string cor;
  for (const ContourPoint& p : NacaFourDigit(0.02, 0.4, 0.12, 25)) cor += platform::text::StrFormat("%.6f %.6f\n", p.x, p.y);
  CAirfoil named, unnamed;
  // The name is the first line after the points that is not blank, without its outer blanks, and
  // the line after it plays no part. The header line ends in a number yet adds no point, as the 25
  // per surface show.
  ASSERT_EQ(named.ReadCor(dir.Write("n.cor", "header 1\n" + cor + "\n  \n  My section \nrest\n"), true, false, false), 1);
  EXPECT_EQ(named.Nome, "My section");
  EXPECT_EQ(named.XYSup.GetSize(), 25);
  EXPECT_EQ(named.XYInf.GetSize(), 25);
  // With no name line after the points, the file name without its extension is used.
  ASSERT_EQ(unnamed.ReadCor(dir.Write("from_file.cor", cor), true, false, false), 1);
  EXPECT_EQ(unnamed.Nome, "from_file");
  EXPECT_TRUE(ui.messages.empty());
}

// Builds a version 1 file: 13 header characters without a closing zero, the note, then for each
// surface a 32-bit count followed by x and y as doubles. Version 2 has a block of 32 bytes with
// the figures between the note and the first count.
std::vector<uint8_t> ProV1Bytes(const std::string& note, const std::vector<std::pair<double, double>>& up,
                                const std::vector<std::pair<double, double>>& low) {
  platform::ByteWriter w;
  w.WriteBytes("Amperla v.1.0", 13);
  w.WriteFrameworkString(note);
  for (const auto* list : {&up, &low}) {
    w.WriteI32(static_cast<int32_t>(list->size()));
    for (const auto& p : *list) {
      w.WriteF64(p.first);
      w.WriteF64(p.second);
    }
  }
  return w.Buffer();
}

TEST(AirfoilProTest, VersionTwoRoundTripsByteForByte) {
  TempDir dir;
  RecordingUserInteraction ui;
  // The name is not part of the file. Reading takes it from the file name, so "ignored" must not
  // come back.
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 41, "ignored");
  a.Note = "Notes with é and a\ttab";
  const std::string first = dir.File("first.pro");
  ASSERT_EQ(a.WritePro(first), 1);
  EXPECT_EQ(a.FileHeader, "Amperla v.2.0");
  CAirfoil b;
  ASSERT_EQ(b.ReadProV2(first, false, false), 1);
  EXPECT_EQ(b.Nome, "first");
  EXPECT_EQ(b.Note, a.Note);
  EXPECT_EQ(b.Id, -1);
  EXPECT_DOUBLE_EQ(b.MaxSpessore, a.MaxSpessore);
  const std::string second = dir.File("second.pro");
  ASSERT_EQ(b.WritePro(second), 1);
  EXPECT_EQ(ReadBytes(first), ReadBytes(second));
  // Header 13, note length 1, note 22, figures 32, then per surface a count of 4 and 41 points of
  // 16 bytes: 1388 in all. The note has 22 characters, so é takes a single byte in the file, not
  // the two of UTF-8.
  EXPECT_EQ(ReadBytes(first).size(), 13u + 1 + 22 + 32 + 4 + 41 * 16 + 4 + 41 * 16);

  // Header only keeps the points; a long file name is cut to 50 characters.
  const std::string longName = dir.File(std::string(60, 'n') + ".pro");
  ASSERT_EQ(a.WritePro(longName), 1);
  // Starts with 11 points per surface while the file holds 41, so the count shows whether the
  // header-only read left the points alone.
  CAirfoil header = FourDigitAirfoil(0.0, 0.4, 0.09, 11);
  ASSERT_EQ(header.ReadProV2(longName, true, false), 1);
  EXPECT_EQ(header.Nome, std::string(50, 'n'));
  EXPECT_EQ(header.XYSup.GetSize(), 11);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AirfoilProTest, VersionOneReadsThroughTheFallback) {
  TempDir dir;
  RecordingUserInteraction ui;
  platform::ByteWriter w;
  const auto bytes = ProV1Bytes("old", {{0, 0}, {50, 6}, {100, 0}}, {{0, 0}, {50, -4}, {100, 0}});
  const std::string path = dir.Write("old one.pro", std::string(bytes.begin(), bytes.end()));
  CAirfoil a;
  a.MaxSpessore = 4.5;
  a.Id = 12;
  // The version 2 reader must fail without a message and without touching the airfoil, so that a
  // caller can go on to the version 1 reader with the same object.
  ASSERT_EQ(a.ReadProV2(path, false, false), 0);
  EXPECT_TRUE(ui.messages.empty()) << "a header mismatch is silent";
  EXPECT_EQ(a.Id, 12);
  ASSERT_EQ(a.ReadProV1(path, false, true), 1);
  EXPECT_EQ(a.FileHeader, "Amperla v.1.0");
  EXPECT_EQ(a.Nome, "old one");
  EXPECT_EQ(a.Note, "old");
  EXPECT_EQ(a.MaxSpessore, 4.5) << "version 1 has no figures";
  EXPECT_EQ(a.Id, -1);
  ASSERT_EQ(a.XYInf.GetSize(), 3);
  EXPECT_EQ(a.XYInf[1].y, -4.0);
}

TEST(AirfoilProTest, DamagedFilesAreRefusedAndChangeNothing) {
  TempDir dir;
  CAirfoil good = FourDigitAirfoil(0.02, 0.4, 0.12, 21);
  good.Note = "n";
  const std::string path = dir.File("good.pro");
  ASSERT_EQ(good.WritePro(path), 1);
  const std::string bytes = ReadBytes(path);

  auto withCount = [&](int32_t count) {
    std::string b = bytes;
    // Offset 47 is where the upper count starts: 13 header bytes, 2 for the note "n" with its
    // length byte, and 32 of figures. The rest of the file stays valid, so the count alone is
    // wrong.
    std::memcpy(&b[13 + 2 + 32], &count, 4);
    return b;
  };
  // The cuts fall in each part of the file in turn. 14 bytes end after the note's length, 30
  // inside the figures, and 100 bytes of points are 6 whole ones and a quarter of the next. A
  // count of 0x7FFFFFFF would need some 34 GB of points.
  struct Case {
    const char* name;
    std::string content;
    bool silent;
  } cases[] = {
      {"short header", bytes.substr(0, 10), true},
      {"cut in the notes", bytes.substr(0, 14), false},
      {"cut in the figures", bytes.substr(0, 30), false},
      {"cut in the upper points", bytes.substr(0, 13 + 2 + 32 + 4 + 100), false},
      {"cut in the lower points", bytes.substr(0, bytes.size() - 3), false},
      {"huge count", withCount(0x7FFFFFFF), false},
      {"negative count", withCount(-3), false},
  };
  for (const Case& c : cases) {
    RecordingUserInteraction ui;
    // Filled beforehand, so that a reader storing values as it goes, before it knows the file is
    // complete, would show up in the name, the Id or the point count.
    CAirfoil a = FourDigitAirfoil(0.0, 0.4, 0.09, 11, "before");
    a.Id = 5;
    EXPECT_EQ(a.ReadProV2(dir.Write("bad.pro", c.content), false, false), 0) << c.name;
    EXPECT_EQ(ui.messages.empty(), c.silent) << c.name;
    EXPECT_EQ(a.Nome, "before") << c.name;
    EXPECT_EQ(a.Id, 5) << c.name;
    EXPECT_EQ(a.XYSup.GetSize(), 11) << c.name;
  }
  // Non-finite points are no airfoil either.
  auto nan = ProV1Bytes("", {{0, 0}, {NAN, 1}, {100, 0}}, {{0, 0}, {50, -4}, {100, 0}});
  RecordingUserInteraction ui;
  CAirfoil a;
  EXPECT_EQ(a.ReadProV1(dir.Write("nan.pro", std::string(nan.begin(), nan.end())), false, false), 0);
  EXPECT_EQ(a.XYSup.GetSize(), 0);
  // Nor are more points than any airfoil has, even when they are all there.
  std::vector<std::pair<double, double>> many(10001, {50.0, 1.0});
  auto big = ProV1Bytes("", many, {{0, 0}, {50, -4}, {100, 0}});
  // All 10001 points are present in the bytes, so the refusal has to come from a limit on the
  // count and not from running out of data.
  EXPECT_EQ(a.ReadProV1(dir.Write("big.pro", std::string(big.begin(), big.end())), false, false), 0);
  EXPECT_EQ(a.XYSup.GetSize(), 0);
}

TEST(AirfoilExportTest, WritesTheSharedLeadingEdgeOnce) {
  TempDir dir;
  CAirfoil a = FourDigitAirfoil(0.02, 0.4, 0.12, 11, "Exported");
  const std::string path = dir.File("out.dat");
  ASSERT_EQ(a.ExportDat(path, false), 1);
  const std::string text = ReadBytes(path);
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  // The title, 11 upper points and 10 lower ones, as the nose is not repeated.
  ASSERT_EQ(lines.size(), 1u + 11 + 10);
  EXPECT_EQ(lines[0], "Exported");
  // Export writes fractions of the chord, so the stored 100 becomes 1.00000. Each line has two
  // fields of 10 characters with a tab between them, 21 in all.
  EXPECT_EQ(lines[1].substr(0, 11), "   1.00000\t");
  EXPECT_EQ(lines[1].size(), 21u);
  // The upper surface is written from the trailing edge to the nose, so its eleventh and last line
  // is the nose. The next line must already be the lower surface's second point.
  EXPECT_EQ(lines[11], "   0.00000\t   0.00000");
  EXPECT_NE(lines[12], lines[11]);

  // Read back, it is the same airfoil.
  CAirfoil back;
  ASSERT_EQ(back.ReadDat(path, true, true, false), 1);
  EXPECT_EQ(back.Nome, "Exported");
  EXPECT_EQ(back.XYSup.GetSize(), 11);
  EXPECT_EQ(back.XYInf.GetSize(), 11);

  // A lower surface of its own start is written whole; with re-panelling 260 nodes.
  a.XYInf[0].y = -0.5;
  // The lower surface now starts at a point different from the upper one, so leaving it out would
  // lose a point. Both surfaces are written in full: 1 + 11 + 11 lines.
  ASSERT_EQ(a.ExportDat(path, false), 1);
  const std::string whole = ReadBytes(path);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 1 + 11 + 11);
  CAirfoil r = FourDigitAirfoil(0.02, 0.4, 0.12, 61, "R");
  ASSERT_EQ(r.ExportDat(path, true), 1);
  const std::string repanelled = ReadBytes(path);
  EXPECT_EQ(std::count(repanelled.begin(), repanelled.end(), '\n'), 1 + 260) << "260 nodes, the leading edge one of them";

  RecordingUserInteraction ui;
  // The folders do not exist and are not created, so opening the file fails and one message is
  // expected.
  EXPECT_EQ(a.ExportDat(dir.File("no/such/folder/x.dat"), false), 0);
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
