// What a DXF file written by another program holds, drawn as the drawing's
// DXF open brings it in: pixels read back where the outside library places
// an attribute value and where an MTEXT's wrapped lines fall.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "display/display_services.h"
#include "display/qt/qt_text.h"
#include "display/qt/tests/display_test_support.h"
#include "display/text_entity.h"
#include "drawing/cad_drawing.h"
#include "dxf/dxf_drawing.h"
#include "dxf/tests/outside_python.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using display::testing::ImageFixture;
using display::testing::kPixelsPerUnit;

const std::string kOtherScript = std::string(VELKOR_TEST_DATA_DIR) + "/../other_programs.py";

class DxfContentDrawn : public ImageFixture {
 protected:
  DxfContentDrawn() {
    display::Services measured = previous_;
    measured.textMeasurer = &measurer_;
    display::InstallServices(measured);
  }
  ~DxfContentDrawn() override { display::InstallServices(previous_); }

  void SetUp() override {
    if (!dxf::testing::HaveEzdxf(dir_.File("probe.log"))) GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(dxf::testing::RunPython({kOtherScript, "make", dir_.Path()}, dir_.File("make.log")), 0)
        << dir_.Read("make.log");
  }

  // Opens a case through the drawing's DXF open and paints it with the
  // world point (left, bottom) at the image's lower-left corner.
  void OpenAndPaint(const std::string& name, double left, double bottom) {
    const CCadDrawing::DxfImporter importer = [](const std::string& path, CQvxCurves& into, std::string& why) {
      return dxf::ImportDxfFile(path, into, nullptr, &why);
    };
    ASSERT_EQ(drawing_.OpenDxf(dir_.File(name + ".dxf"), importer), 1);
    PaintAt(left, bottom);
  }
  void PaintAt(double left, double bottom) {
    image.fill(Qt::white);
    mapping.originX = left;
    mapping.originY = bottom + display::testing::kImageSide / kPixelsPerUnit;
    Paint(*drawing_.GetCollection());
  }
  // Lines of the outside library's reading that begin with what.
  std::vector<std::vector<std::string>> Truth(const std::string& name, const std::string& what) {
    std::ifstream in(dir_.File(name + ".truth"));
    std::vector<std::vector<std::string>> out;
    for (std::string line; std::getline(in, line);) {
      std::istringstream s(line);
      std::vector<std::string> fields;
      for (std::string f; s >> f;) fields.push_back(f);
      if (!fields.empty() && fields[0] == what) out.push_back(fields);
    }
    return out;
  }
  // Inked pixels in a world rectangle.
  int InkIn(double x0, double y0, double x1, double y1) const {
    int n = 0;
    for (int y = DeviceY(y1); y <= DeviceY(y0); ++y)
      for (int x = DeviceX(x0); x <= DeviceX(x1); ++x)
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && Pixel(x, y) != display::testing::kWhite)
          ++n;
    return n;
  }

  platform::testing::TempDir dir_;
  platform::testing::RecordingUserInteraction ui_;
  CCadDrawing drawing_;
  display::qt::QtTextMeasurer measurer_;
  const display::Services previous_ = display::CurrentServices();
};

// The title block's date is drawn at the ATTRIB's place, inside the frame
// and above its insertion point; so is the label of each cell of a MINSERT.
TEST_F(DxfContentDrawn, AttributeValueIsDrawnWhereTheFilePlacesIt) {
  const auto places = Truth("attributes_drawn", "AT");
  ASSERT_EQ(places.size(), 5u);
  OpenAndPaint("attributes_drawn", 100, 50);
  for (const auto& place : places) {
    SCOPED_TRACE(place[1] + " " + place[2] + " " + place[3]);
    const double x = std::stod(place[2]), y = std::stod(place[3]), h = std::stod(place[4]);
    if (place[1] == "LABEL") PaintAt(195, 45);
    // The value's band: from just right of its insertion point, its height up.
    EXPECT_GT(InkIn(x + 0.1, y + 0.1, x + 2 * h, y + h - 0.1), 10);
    // Nothing of it below the baseline's descent.
    EXPECT_EQ(InkIn(x + 0.1, y - 0.6 * h, x + 2 * h, y - 0.4 * h), 0);
  }
}

// An MTEXT 30 wide: no ink right of its width, and its third line inked
// where the wrapping puts it, two line spacings below the first.
TEST_F(DxfContentDrawn, MTextLinesAreWrappedAtItsWidth) {
  const auto texts = Truth("mtext_wrapped", "T");
  ASSERT_EQ(texts.size(), 1u);
  const double x = std::stod(texts[0][1]), y = std::stod(texts[0][2]), h = std::stod(texts[0][3]);
  OpenAndPaint("mtext_wrapped", 0, 0);
  EXPECT_GT(InkIn(x, y - 1.5 * h, x + 30, y), 30);
  EXPECT_EQ(InkIn(x + 31, 0, x + 50, y + 1), 0);
  // Lines 5/3 of the height apart, going down from the top-left insertion point.
  const double third = y - 2 * 5.0 / 3.0 * h;
  EXPECT_GT(InkIn(x, third - 1.5 * h + 0.3, x + 30, third - 0.3), 30);
}

}  // namespace
