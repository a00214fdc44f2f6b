/*
 * Pins down the byte layout of the CAD and CAM settings records and what a read does with old,
 * newer and damaged ones. The tests put settings or hand-written fields into a memory file, then
 * read them back through ReadFrom or compare the raw bytes. Where the tolerance matters, a scoped
 * program tolerance is set before the settings are built, because new settings start from it.
 */
#include "drawing/drawing_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "drawing/linear_tolerance.h"
#include "drawing/memory_file.h"
#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"

namespace {

template <typename Record>
bool ReadFrom(Record& record, const CRuvMemFile& file, std::string_view path = {}) {
  platform::ByteReader in = file.Reader();
  return record.Read(in, path);
}

std::vector<uint8_t> Bytes(const CRuvMemFile& file) { return {file.Data().begin(), file.Data().end()}; }

TEST(DrawingSettingsTest, CadRecordLayoutAndRoundTrip) {
  drawing::ScopedLinearTolerance current(0.05);
  CDrawingSettings settings;
  EXPECT_EQ(settings.tolerance, 0.05);
  settings.basePoint = CPoint2D(12.5, -3.0);
  settings.tolerance = 0.001;

  CRuvMemFile file;
  settings.Write(file);
  CRuvMemFile expected;
  // The version is spelled out as a 32-bit length and five characters without a terminator, so
  // this one layout check does not lean on WriteString.
  expected.WriteI32(5);
  expected.Write("v1.01", 5);
  expected.WriteF64(12.5);
  expected.WriteF64(-3.0);
  expected.WriteF64(0.001);
  EXPECT_EQ(Bytes(file), Bytes(expected));

    CDrawingSettings back;
  ASSERT_TRUE(ReadFrom(back, file));
  EXPECT_EQ(back.basePoint.x, 12.5);
  EXPECT_EQ(back.basePoint.y, -3.0);
  EXPECT_EQ(back.tolerance, 0.001);
}

TEST(DrawingSettingsTest, OldCadRecordKeepsTheProgramTolerance) {
  drawing::ScopedLinearTolerance current(0.3);
  CRuvMemFile file;
  file.WriteString("v1.00");
  file.WriteF64(1.0);
  file.WriteF64(2.0);
    CDrawingSettings settings;
  // A value that is neither stored nor the program's, so the check for 0.3 proves that the read
  // sets the field instead of leaving it alone.
  settings.tolerance = 9.0;
  ASSERT_TRUE(ReadFrom(settings, file));
  EXPECT_EQ(settings.basePoint.x, 1.0);
  EXPECT_EQ(settings.basePoint.y, 2.0);
  EXPECT_EQ(settings.tolerance, 0.3);
}

TEST(DrawingSettingsTest, CamRecordLayoutAndRoundTrip) {
  drawing::ScopedLinearTolerance current(0.02);
  CCamDrawingSettings defaults;
  EXPECT_EQ(defaults.stockX, 300.0);
  EXPECT_EQ(defaults.stockY, 200.0);
  EXPECT_EQ(defaults.stockThickness, 20.0);
  EXPECT_EQ(defaults.stockOption, 0);
  EXPECT_EQ(defaults.tolerance, 0.02);

  CCamDrawingSettings settings;
  settings.basePoint = CPoint2D(1.0, 2.0);
  settings.stockX = 500.0;
  settings.stockY = 120.0;
  settings.stockThickness = 40.0;
  settings.stockOption = 3;
  settings.tolerance = 0.01;
  CRuvMemFile file;
  settings.Write(file);
  CRuvMemFile expected;
  expected.WriteString("v1.00");
  // In order: base point x and y, stock x, stock y and thickness. With the 32-bit option and the
  // tolerance after them, 52 bytes follow the version.
  for (double v : {1.0, 2.0, 500.0, 120.0, 40.0}) expected.WriteF64(v);
  expected.WriteI32(3);
  expected.WriteF64(0.01);
  EXPECT_EQ(Bytes(file), Bytes(expected));

    CCamDrawingSettings back;
  ASSERT_TRUE(ReadFrom(back, file));
  EXPECT_EQ(back.stockX, 500.0);
  EXPECT_EQ(back.stockY, 120.0);
  EXPECT_EQ(back.stockThickness, 40.0);
  EXPECT_EQ(back.stockOption, 3);
  EXPECT_EQ(back.tolerance, 0.01);
  EXPECT_EQ(back.basePoint.y, 2.0);
}

TEST(DrawingSettingsTest, NewerVersionsAreRefusedNamingTheFile) {
  // The newest version accepted differs by record: v1.01 for CAD but v1.00 for CAM, so v1.01
  // appears with both outcomes. Older ones such as v0.99 are still read.
  struct Case {
    bool cam;
    const char* version;
    bool ok;
  } cases[] = {
      {false, "v1.00", true},  {false, "v1.01", true},  {false, "v1.02", false}, {false, "v2.00", false},
      {true, "v1.00", true},   {true, "v0.99", true},   {true, "v1.01", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cam ? "CAM " : "CAD ") + c.version);
    platform::testing::RecordingUserInteraction ui;
    CRuvMemFile file;
    file.WriteString(c.version);
    // Seven doubles are 56 bytes, more than the 52 a CAM record has after its version, so a
    // refusal here comes from the version and not from missing data.
    for (int i = 0; i < 7; ++i) file.WriteF64(1.0);
        CDrawingSettings cad;
    CCamDrawingSettings cam;
    // Marks both records with 42; a refused read must leave the mark in place.
    cam.stockX = 42.0;
    cad.basePoint.x = 42.0;
    const bool ok = c.cam ? ReadFrom(cam, file, "/p/a.kv2") : ReadFrom(cad, file, "/p/a.kv2");
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Error);
      EXPECT_EQ(ui.messages[0].text, platform::FormatText(platform::text_id::kNewerVersion, "/p/a.kv2"));
      EXPECT_EQ(c.cam ? cam.stockX : cad.basePoint.x, 42.0);
    }
  }
}

TEST(DrawingSettingsTest, DamagedRecordsChangeNothing) {
  drawing::ScopedLinearTolerance current(0.04);
  // A tolerance that cannot serve as one keeps the program's.
  for (double stored : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(stored);
    CRuvMemFile file;
    file.WriteString("v1.01");
    file.WriteF64(1.0);
    file.WriteF64(2.0);
    file.WriteF64(stored);
        CDrawingSettings settings;
    ASSERT_TRUE(ReadFrom(settings, file));
    EXPECT_EQ(settings.tolerance, 0.04);
  }

  // Ends after the third double, so 5, 6 and 7 can be read before the data runs out. None of them
  // may reach the settings, which keep their defaults of 0 and 300.
  CRuvMemFile cut;
  cut.WriteString("v1.00");
  cut.WriteF64(5.0);
  cut.WriteF64(6.0);
  cut.WriteF64(7.0);
  CCamDrawingSettings cam;
  EXPECT_FALSE(ReadFrom(cam, cut));
  EXPECT_EQ(cam.basePoint.x, 0.0);
  EXPECT_EQ(cam.stockX, 300.0);

  // Only the tolerance is missing. The same two doubles under v1.00 would be a complete record, as
  // OldCadRecordKeepsTheProgramTolerance shows.
  CRuvMemFile cutCad;
  cutCad.WriteString("v1.01");
  cutCad.WriteF64(5.0);
  cutCad.WriteF64(6.0);
  CDrawingSettings cad;
  EXPECT_FALSE(ReadFrom(cad, cutCad));
  EXPECT_EQ(cad.basePoint.x, 0.0);
}

}  // namespace
