/*
 * Follows a picture from its pixel size to the textured tiles that show it in 3D.
 * LayoutPictureTiles decides the crops, LoadImage writes a bitmap file for each crop and places
 * the tiles side by side over the target rectangle, and a tile removes its file when it is
 * destroyed. Files that cannot be read end in a message and an empty tile list.
 */
#include <gtest/gtest.h>

#include "imaging/image.h"
#include "platform/paths.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/user_interaction.h"
#include "preview3d/picture_tiles.h"
#include "preview3d/preview_model.h"

namespace {

TEST(PictureTiles, LayoutCutsThePictureIntoEqualCropsOfAtMostATexture) {
  struct Case {
    int width, height, columns, rows, firstCropWidth, firstCropHeight;
  };
  // The count is the size divided by 1024, rounded up, and a crop is the size divided by that
  // count, rounded down. 2500 gives 3 columns of 833 and 1025 gives 2 of 512; the last crop takes
  // the remainder, 834 for 2500.
  for (const Case& c : {Case{2500, 900, 3, 1, 833, 900}, Case{1024, 1024, 1, 1, 1024, 1024},
                        Case{1025, 1024, 2, 1, 512, 1024}, Case{300, 3000, 1, 3, 300, 1000}}) {
    const auto layout = preview3d::LayoutPictureTiles(c.width, c.height);
    EXPECT_EQ(layout.columns, c.columns) << c.width << "x" << c.height;
    EXPECT_EQ(layout.rows, c.rows) << c.width << "x" << c.height;
    ASSERT_EQ(layout.tiles.size(), static_cast<size_t>(c.columns * c.rows));
    EXPECT_EQ(layout.tiles[0].right - layout.tiles[0].left, c.firstCropWidth);
    // Top is the larger value here: crop rows are measured upwards.
    EXPECT_EQ(layout.tiles[0].top - layout.tiles[0].bottom, c.firstCropHeight);
    EXPECT_EQ(layout.tiles.back().right, c.width) << "the crops cover the picture";
    EXPECT_EQ(layout.tiles.back().top, c.height);
  }
}

// 2500 x 900: black, white and black thirds at the crop boundaries 833 and 1666.
std::string ThirdsPicture(const platform::testing::TempDir& dir) {
  imaging::Image image(2500, 900, 24);
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 2500; ++x) {
      const uint8_t v = (x >= 833 && x < 1666) ? 255 : 0;
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = v, p[1] = v / 2, p[2] = v;  // magenta: shown grey
    }
  const std::string path = dir.File("plan.png");
  EXPECT_TRUE(imaging::SaveFile(image, path, imaging::ImageType::Png));
  return path;
}

TEST(PictureTiles, EachTileIsATextureBitmapOfItsCropPlacedOverItsShare) {
  platform::testing::TempDir dir;
  const std::string raster = dir.File("Raster");
  ASSERT_TRUE(platform::paths::EnsureFolder(raster));
  const std::string picturePath = ThirdsPicture(dir);
  Picture3D picture;
  // The y values come out with their sign turned, so -100 to -400 becomes 100 to 400. The width of
  // 300 is shared equally, 100 to a tile, although the last crop is one pixel wider.
  ASSERT_EQ(picture.LoadImage(picturePath, {0, -100}, {300, -400}, 0.0, raster), 1);
  ASSERT_EQ(picture.tiles.size(), 3u);
  const double left[3] = {0, 100, 200};
  for (int i = 0; i < 3; ++i) {
    const PictureTile3D& tile = *picture.tiles[i];
    // Two triangles of three vertices make up the rectangle.
    EXPECT_EQ(tile.vertexCount, 6);
    // The texture name is the same on the three tiles; bitmapPath is what tells their files apart.
    EXPECT_EQ(tile.textureName, "Piano.bmp");
    EXPECT_DOUBLE_EQ(tile.Corner(0).x, left[i]);
    EXPECT_DOUBLE_EQ(tile.Corner(2).x, left[i] + 100);
    EXPECT_DOUBLE_EQ(tile.Corner(0).y, 100);
    EXPECT_DOUBLE_EQ(tile.Corner(2).y, 400);
    const auto bitmap = imaging::LoadFile(tile.bitmapPath);
    ASSERT_TRUE(bitmap) << tile.bitmapPath;
    // A crop of 833 x 900 is stretched to the full 1024 x 1024 texture.
    EXPECT_EQ(bitmap->Width(), 1024);
    EXPECT_EQ(bitmap->Height(), 1024);
    // The usual weights 0.299, 0.587 and 0.114 give 179.9, rounded to 180 or 0xB4. The sampled
    // columns include both edges, where a neighbouring third would show if scaling read past the
    // crop.
    const uint32_t expected = i == 1 ? 0xB4B4B4 : 0;  // grey of (255, 127, 255); nothing bleeds over the crop
    for (int x : {0, 511, 1023})
      for (int y : {0, 1023}) EXPECT_EQ(bitmap->PixelColour(x, y), expected) << "tile " << i << " at " << x << "," << y;
  }
  EXPECT_EQ(platform::paths::FileName(picture.tiles[0]->bitmapPath), "Piano.bmp");
  EXPECT_EQ(platform::paths::FileName(picture.tiles[1]->bitmapPath), "Piano1.bmp");

  // A second picture finds the first one's files taken; a tile deletes its own file.
  Picture3D second;
  ASSERT_EQ(second.LoadImage(picturePath, {0, 0}, {1, 1}, 0.0, raster), 1);
  // The first picture still holds three files, so the next free number is 3. It must stay alive up
  // to here, as its tiles take their files with them.
  EXPECT_EQ(platform::paths::FileName(second.tiles[0]->bitmapPath), "Piano3.bmp");
  const std::string gone = second.tiles[0]->bitmapPath;
  second.tiles.clear();
  EXPECT_FALSE(platform::paths::FileExists(gone));
}

TEST(PictureTiles, UnreadablePicturesAreReportedAndLeaveNoTiles) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  platform::ScopedUserInteraction scoped(ui);
  Picture3D picture;
  // A tile from before the failed builds, to show that failure also clears what the picture
  // already held.
  picture.AddTile()->SetCorners({}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  const std::string missing = dir.File("none.png"), broken = dir.Write("broken.png", "not a picture");
  EXPECT_EQ(picture.BuildTiles(missing, {}, {1, 1, 0}, dir.Path()), 0);
  EXPECT_EQ(picture.BuildTiles(broken, {}, {1, 1, 0}, dir.Path()), 0);
  EXPECT_TRUE(picture.tiles.empty());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, missing + " - File not found");
  EXPECT_EQ(ui.messages[1].text, broken + " - Invalid file");
}

}  // namespace
