/*
 * Checks pictures in a drawing in both their forms, the background picture and raster entities,
 * and the box outlines of raster and rich text entities. Plan makes a small palette image whose
 * pixels vary with position. Tests write it to disk or encode it, pass it through save and reopen
 * or a record round trip, and compare pixel by pixel. The fade tests look at palettes and check
 * that the stored picture stays as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "drawing/cad_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing/tests/drawing_test_support.h"
#include "geometry/kernel/geo_tolerance.h"
#include "imaging/image.h"

namespace {

using namespace drawing;
using namespace drawing::testing;
namespace fs = std::filesystem;

// A palette picture whose pixels tell their position.
imaging::Image Plan(int w, int h, uint8_t shade) {
  imaging::Image image(w, h, 8);
  image.Palette().resize(4);
  image.Palette()[0] = {0, 0, 0, 0};
  // Components are in the order blue, green, red, so shade is the blue of entry 1 and the green of
  // entry 2.
  image.Palette()[1] = {shade, 0, 0, 0};
  image.Palette()[2] = {0, shade, 100, 0};
  image.Palette()[3] = {255, 255, 255, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Row(y)[x] = static_cast<uint8_t>((x * 7 + y) % 4);
  image.dpiX = image.dpiY = 254;
  return image;
}

// Compares colours, not palette indexes, so a picture that comes back in another pixel format
// still passes. The sizes are asserted first, which keeps the loops inside both images.
void ExpectSamePicture(const imaging::Image& a, const imaging::Image& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.PixelColour(x, y), b.PixelColour(x, y)) << x << "," << y;
}

class RasterImageTest : public DrawingFilesTest {
 protected:
  std::string WritePicture(const std::string& name, const imaging::Image& image, imaging::ImageType type) {
    const std::string path = dir_.File(name);
    std::string error;
    // ASSERT cannot be used in a function that returns a value, so a failed save is recorded and
    // the path is still returned.
    EXPECT_TRUE(imaging::SaveFile(image, path, type, &error)) << error;
    return path;
  }
  ScopedGeoTolerance tolerance_;
};

// Each drawing keeps its own picture, in memory: two drawings saved and
// reopened side by side get their own pictures back, placement and fade
// colour included, and nothing is left in the temporary folder.
TEST_F(RasterImageTest, BackgroundPictureSurvivesSaveAndReopen) {
  const imaging::Image first = Plan(40, 30, 200), second = Plan(25, 60, 90);
  CCadDrawing a, b;
  a.Initialize({}, nullptr);
  b.Initialize({}, nullptr);
  a.background.path = WritePicture("first.png", first, imaging::ImageType::Png);
  b.background.path = WritePicture("second.bmp", second, imaging::ImageType::Bmp);
  ASSERT_EQ(a.LoadBackground(true), 1) << a.GetLastError();
  ASSERT_EQ(b.LoadBackground(true), 1) << b.GetLastError();
  // 254 dots per inch: a tenth of a millimetre per pixel.
  EXPECT_NEAR(a.background.placement.right, 4.0, 1e-9);
  EXPECT_NEAR(a.background.placement.top, 3.0, 1e-9);
  EXPECT_NEAR(a.GetCollection()->GetExtents(false).right, 4.0, 1e-9);
  // LoadBackground(true) set the placement from the picture; with false the rectangle given here
  // stays, in the order left, top, right, bottom. It is 100 wide for 25 pixels, hence 4 per pixel.
  b.background.placement = CRectD{10, 60, 110, 10};
  b.background.fadeColour = 0x00404040;
  ASSERT_EQ(b.LoadBackground(false), 1);
  EXPECT_NEAR(b.background.sizePerPixel, 4.0, 1e-12);

  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const std::string pa = dir_.File(compress ? "a.zip.kv1" : "a.kv1"), pb = dir_.File(compress ? "b.zip.kv1" : "b.kv1");
    // Saved at once from two threads, as two backups would be.
    std::thread other([&] { EXPECT_EQ(b.Save(pb, compress), 1); });
    // No ASSERT may stand between starting the thread and join: returning early would destroy a
    // joinable std::thread, which ends the program. The join also has to come before pb, which the
    // thread uses by reference, goes out of scope.
    EXPECT_EQ(a.Save(pa, compress), 1);
    other.join();
    CCadDrawing ra, rb;
    ASSERT_EQ(ra.Open(pa, true, false), 1);
    ASSERT_EQ(rb.Open(pb, true, false), 1);
    ASSERT_TRUE(ra.background.HasPicture());
    ASSERT_TRUE(rb.background.HasPicture());
    ExpectSamePicture(*ra.background.picture, first);
    ExpectSamePicture(*rb.background.picture, second);
    EXPECT_EQ(ra.background.placement.right, a.background.placement.right);
    EXPECT_EQ(rb.background.placement.left, 10);
    EXPECT_EQ(rb.background.placement.top, 60);
    EXPECT_EQ(rb.background.fadeColour, 0x00404040u);
    EXPECT_NEAR(rb.background.sizePerPixel, 4.0, 1e-12);
    EXPECT_EQ(rb.GetCollection()->backgroundRect.right, 110);
    CRectD zoom;
    ASSERT_TRUE(rb.GetZoomRect(zoom));
    EXPECT_EQ(zoom.right, 110);
  }
  // Two saves running together would overwrite each other's picture in a file with a fixed name,
  // so none may appear.
  EXPECT_FALSE(fs::exists(dir_.File("tmp/raster.tif")));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(RasterImageTest, ClearingTheBackgroundForgetsItsPlaceInTheExtents) {
  CCadDrawing d;
  d.Initialize({}, nullptr);
  d.background.path = WritePicture("p.tif", Plan(10, 10, 1), imaging::ImageType::Tiff);
  ASSERT_EQ(d.LoadBackgroundImage(2.0), 1);
  EXPECT_EQ(d.GetCollection()->backgroundRect.right, 20);
  d.ClearBackground();
  EXPECT_FALSE(d.background.IsPresent());
  EXPECT_TRUE(d.GetCollection()->backgroundRect.IsNull());
  EXPECT_TRUE(d.background.path.empty());

  d.background.path = dir_.File("missing.png");
  // A file that is not there gives 0 and an error naming it, and leaves no half-set background
  // behind.
  EXPECT_EQ(d.LoadBackground(true), 0);
  EXPECT_NE(d.GetLastError().find("missing.png"), std::string::npos);
  EXPECT_FALSE(d.background.IsPresent());
}

TEST(BackgroundFade, PaletteComponentsFadeTowardsTheGrey) {
  struct Case {
    int level;
    uint8_t in, out;
  };
  // The values follow in + (255 - in) * level / 255, rounded down: level 128 adds 77 to 100, and
  // adds 0 to 254.
  const Case cases[] = {{0, 100, 100}, {255, 0, 255}, {255, 200, 255}, {128, 0, 128}, {128, 100, 177}, {128, 254, 254}};
  for (const Case& c : cases) {
    std::vector<RgbQuad> palette{{c.in, c.in, c.in, 0}};
    CBackgroundImage::FadePalette(palette, static_cast<uint32_t>(c.level) * 0x010101u);
    EXPECT_EQ(palette[0].red, c.out) << c.level << " " << int(c.in);
    EXPECT_EQ(palette[0].blue, c.out);
  }
  // The faded copy leaves the picture (and so what is saved) alone.
  CBackgroundImage bg;
  bg.placement = CRectD{0, 10, 10, 0};
  bg.SetPicture(std::make_shared<const imaging::Image>(Plan(4, 4, 100)));
  const auto faded = bg.FadedPicture(255);
  ASSERT_TRUE(faded);
  for (const RgbQuad& q : faded->Palette()) EXPECT_EQ(q.red, 255);
  EXPECT_EQ(bg.picture->Palette()[1].blue, 100);
  // Asking again with the same fade returns the same object, so the faded copy is kept rather than
  // rebuilt.
  EXPECT_EQ(bg.FadedPicture(255), faded);
  EXPECT_EQ(bg.FadedPicture(0)->Palette()[1].blue, 100);
}

TEST(BackgroundFade, TheLineColourTintsTheDarkEntriesLeavesWhiteAndFadesWithTheGrey) {
  CBackgroundImage bg;
  bg.placement = CRectD{0, 10, 10, 0};
  bg.SetPicture(std::make_shared<const imaging::Image>(Plan(4, 4, 100)));
  EXPECT_EQ(bg.FadedPicture(0), bg.picture);
  // The low byte is red. Each component moves towards 255 by the line colour's share, so black
  // becomes the line colour itself, entry 1 keeps its blue of 100 and gains red 255, and white has
  // no room to change.
  bg.SetLineColour(0x0000FF);  // red
  const auto tinted = bg.FadedPicture(0);
  ASSERT_TRUE(tinted);
  const auto& p = tinted->Palette();
  EXPECT_EQ((std::vector<int>{p[0].red, p[0].green, p[0].blue}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{p[1].red, p[1].green, p[1].blue}), (std::vector<int>{255, 0, 100}));
  EXPECT_EQ((std::vector<int>{p[3].red, p[3].green, p[3].blue}), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(bg.picture->Palette()[0].red, 0);  // what is saved keeps its own colours
  const auto faded = bg.FadedPicture(128);
  // The fade comes on top of the tint: red is already 255, green goes from 0 to 128.
  EXPECT_EQ((std::vector<int>{faded->Palette()[0].red, faded->Palette()[0].green}), (std::vector<int>{255, 128}));
  // Setting -1 switches the tint off, and without tint or fade the stored picture itself is
  // returned, not a copy.
  bg.SetLineColour(-1);
  EXPECT_EQ(bg.FadedPicture(0), bg.picture);
}

std::unique_ptr<CQvxCurve> RasterEntity(std::vector<uint8_t> bytes, const std::string& path, int embedded) {
  auto entity = std::make_unique<CQvxCurve>();
  CQvxCurve& e = *entity;
  e.SetKind(kKindRaster);
  auto r = std::make_unique<CRasterData>();
  r->centre = CPoint2D(10, 20);
  r->width = 8;
  r->height = 6;
  r->path = path;
  r->embedded = embedded;
  r->pictureBytes = std::move(bytes);
  e.SetPayload(std::move(r));
  // The outline is computed from the centre, width and height, so the payload has to be in place
  // first.
  e.UpdateRasterOutline();
  return entity;
}

// An entity from RasterEntity holds just bytes and a path, so a picture found in the copy was
// obtained from those, not carried over.
std::unique_ptr<CQvxCurve> RoundTrip(const CQvxCurve& e) {
  platform::ByteWriter out;
  e.Write(out);
  platform::ByteReader in(out.Buffer());
  auto back = std::make_unique<CQvxCurve>();
  EXPECT_TRUE(back->Read(in, nullptr, {})) << "record did not read back";
  return back;
}

TEST_F(RasterImageTest, EntityPictureIsDecodedOrLoadedAndWrittenBackWhole) {
  const imaging::Image plan = Plan(30, 10, 50);
  std::vector<uint8_t> png;
  ASSERT_TRUE(imaging::Encode(plan, imaging::ImageType::Png, png));
  const std::string file = WritePicture("beside.png", plan, imaging::ImageType::Png);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string path;
    int embedded;
    bool picture;
  };
  // A picture that cannot be had does not fail the record: the last two cases read back without
  // one, but with their bytes and outline.
  const Case cases[] = {
      {"embedded", png, "plan.png", 1, true},
      {"beside the drawing", {}, file, 0, true},
      {"missing file", {}, dir_.File("gone.png"), 0, false},
      {"undecodable bytes", {1, 2, 3}, "plan.png", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto back = RoundTrip(*RasterEntity(c.bytes, c.path, c.embedded));
    const CRasterData* r = back->GetRaster();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->HasPicture(), c.picture);
    if (c.picture) {
      ExpectSamePicture(*r->picture, plan);
      // From 30 by 10 pixels, independent of the entity's 8 by 6 box.
      EXPECT_DOUBLE_EQ(r->aspect, 3.0);
    }
    // Embedded bytes go out again exactly as they came.
    EXPECT_EQ(r->pictureBytes, c.bytes);
    CPointArray corners;
    ASSERT_TRUE(back->GetVertexPoints(corners));
    EXPECT_EQ(corners.GetSize(), 5);
  }
}

TEST(BoxOutline, ZeroSizeGetsTenTolerancesAndTheCornersFollowTheAngle) {
  ScopedLinearTolerance tolerance(0.02);
  CQvxCurve e;
  e.SetKind(kKindRaster);
  auto r = std::make_unique<CRasterData>();
  r->centre = CPoint2D(5, 5);
  r->width = 0;
  r->height = 4;
  e.SetPayload(std::move(r));
  e.UpdateRasterOutline();
  const CRectD box = e.GetExtents();
  // Ten times the tolerance of 0.02; the height of 4 is not zero and stays.
  EXPECT_NEAR(box.Width(), 0.2, 1e-12);
  EXPECT_NEAR(box.top - box.bottom, 4, 1e-12);

  CQvxCurve text;
  CRichTextData values;
  values.centre = CPoint2D(1, 1);
  values.width = 4;
  values.height = 2;
  values.angle = std::acos(-1.0) / 2;
  values.textScale = 2;
  // MakeRichText must not take over this transform: the entity starts with the identity, while
  // centre, size and angle are used.
  values.transform.SetCoefficient(0, 1, 0.5);
  const std::vector<uint8_t> rtf = {'{', '\\', 'r', 't', 'f', '1', ' ', 'x', '}'};
  text.MakeRichText(rtf, values);
  EXPECT_EQ(text.GetKind(), kKindRichText);
  ASSERT_TRUE(text.GetRichText());
  EXPECT_EQ(text.GetRichText()->rtf, rtf);
  EXPECT_TRUE(text.GetRichText()->transform.IsIdentity());
  EXPECT_TRUE(text.IsChanged());
  // A quarter turn: the box stands 2 wide and 4 high about its centre.
  const CRectD turned = text.GetExtents();
  EXPECT_NEAR(turned.left, 0, 1e-9);
  EXPECT_NEAR(turned.right, 2, 1e-9);
  EXPECT_NEAR(turned.bottom, -1, 1e-9);
  EXPECT_NEAR(turned.top, 3, 1e-9);
}

}  // namespace
