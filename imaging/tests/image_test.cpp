#include "imaging/image.h"
#include "imaging/raw_apart.h"
#include "platform/string_table.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using imaging::Image;
using imaging::ImageType;

Image Palette8(int w, int h, int colours) {
  Image image(w, h, 8);
  image.Palette().resize(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i)
    image.Palette()[static_cast<size_t>(i)] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                               static_cast<uint8_t>(i * 3), 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Row(y)[x] = static_cast<uint8_t>((x + 3 * y) % colours);
  image.dpiX = image.dpiY = 300;
  return image;
}

Image Colour(int w, int h, int bits) {
  Image image(w, h, bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.Row(y) + static_cast<size_t>(x) * (bits / 8);
      p[0] = static_cast<uint8_t>(x * 16);
      p[1] = static_cast<uint8_t>(y * 16);
      p[2] = static_cast<uint8_t>(128 + x - y);
      if (bits == 32) p[3] = 255;
    }
  return image;
}

void ExpectSamePixels(const Image& a, const Image& b, int tolerance) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const uint32_t ca = a.PixelColour(x, y), cb = b.PixelColour(x, y);
      for (int shift : {0, 8, 16})
        ASSERT_NEAR(static_cast<int>((ca >> shift) & 0xff), static_cast<int>((cb >> shift) & 0xff), tolerance)
            << "at " << x << "," << y;
    }
}

TEST(Image, RoundTripThroughEveryWriter) {
  struct Case {
    const char* name;
    ImageType type;
    Image image;
    int tolerance;
    int paletteSize;  // of the picture read back; 0 for full colour
  };
  const Case cases[] = {
      {"png palette", ImageType::Png, Palette8(17, 9, 200), 0, 200},
      {"png colour", ImageType::Png, Colour(17, 9, 32), 0, 0},
      {"png bgr", ImageType::Png, Colour(5, 4, 24), 0, 0},
      {"tiff two colours", ImageType::Tiff, Palette8(33, 7, 2), 0, 2},
      {"tiff sixteen colours", ImageType::Tiff, Palette8(9, 7, 16), 0, 16},
      {"tiff palette", ImageType::Tiff, Palette8(9, 7, 100), 0, 256},
      {"tiff colour", ImageType::Tiff, Colour(12, 8, 32), 0, 0},
      {"bmp palette", ImageType::Bmp, Palette8(13, 5, 30), 0, 30},
      {"bmp colour", ImageType::Bmp, Colour(13, 5, 24), 0, 0},
      {"jpeg colour", ImageType::Jpeg, Colour(16, 16, 24), 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.image.IsValid());
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(imaging::Encode(c.image, c.type, bytes, &error)) << error;
    EXPECT_EQ(imaging::SniffType(bytes), c.type);
    auto back = imaging::Decode(bytes, &error);
    ASSERT_TRUE(back) << error;
    ExpectSamePixels(c.image, *back, c.tolerance);
    EXPECT_EQ(back->PaletteSize(), c.paletteSize);
    if (c.image.dpiX > 0) {
      EXPECT_NEAR(back->dpiX, c.image.dpiX, 0.5);
    }
  }
}

// A PNG whose header claims a huge size, with a valid checksum so that the
// reader gets as far as the size.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(imaging::Encode(Colour(2, 2, 32), ImageType::Png, bytes));
  auto be = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  // Signature (8), chunk length (4), "IHDR" (4), then width and height.
  be(16, width);
  be(20, height);
  be(29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
  return bytes;
}

TEST(Image, DeclaredSizeIsCheckedAgainstTheCapBeforeDecoding) {
  std::string error;
  EXPECT_FALSE(imaging::Decode(PngClaiming(200000, 200000), &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;

  // Every reader refuses a picture one pixel over its cap.
  imaging::DecodeOptions small;
  small.maxPixels = 8 * 8 - 1;
  for (ImageType type : {ImageType::Png, ImageType::Jpeg, ImageType::Tiff, ImageType::Bmp}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(imaging::Encode(Colour(8, 8, 24), type, bytes));
    error.clear();
    EXPECT_FALSE(imaging::Decode(bytes, &error, small));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    small.maxPixels = 64;
    EXPECT_TRUE(imaging::Decode(bytes, &error, small)) << error;
    small.maxPixels = 63;
  }
}

// A TIFF over the size cap, opened as a camera raw file, stays refused for
// its size and is not handed to the raw developer, whatever the language.
TEST(Image, ASizeRefusalIsKnownInEveryLanguage) {
  std::vector<uint8_t> tiff;
  ASSERT_TRUE(imaging::Encode(Colour(8, 8, 24), ImageType::Tiff, tiff));
  imaging::DecodeOptions small;
  small.maxPixels = 63;
  small.cameraRaw = true;
  const std::string catalogue = (std::filesystem::temp_directory_path() / "velkor_imaging_it.tsv").string();
  {
    std::ofstream out(catalogue);
    out << platform::text_id::kPictureTooLarge
        << "\tPictureTooLarge\tl'immagine è troppo grande (%lld x %lld pixel, al massimo %llu)\n";
  }
  ASSERT_TRUE(platform::LoadCatalogue(catalogue));
  std::string error;
  EXPECT_FALSE(imaging::Decode(tiff, &error, small));
  platform::ClearCatalogue();
  std::filesystem::remove(catalogue);
  EXPECT_EQ(error, "l'immagine è troppo grande (8 x 8 pixel, al massimo 63)");
}

TEST(Image, DamagedDataFailsWithAReason) {
  for (ImageType type : {ImageType::Png, ImageType::Jpeg, ImageType::Tiff, ImageType::Bmp}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(imaging::Encode(Colour(40, 30, 24), type, bytes));
    // Cut inside the header and inside the pixels.
    for (size_t keep : {size_t{20}, bytes.size() / 2}) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
      std::string error;
      const auto image = imaging::Decode(cut, &error);
      // JPEG pads missing data with grey (a warning only); the others fail.
      if (!image) {
        EXPECT_FALSE(error.empty());
      }
      if (type != ImageType::Jpeg || keep == 20) {
        EXPECT_FALSE(image);
      }
    }
  }
  // Signatures of the decode-only formats with nothing behind them.
  const std::vector<std::vector<uint8_t>> stubs = {
      {0xff, 0x4f, 0xff, 0x51, 0, 0},  // JPEG 2000 code stream
      {0x8a, 'M', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0},
      {0x8a, 'M', 'N', 'G'},  // shorter than the signature: once read past its end
      {0x8a, 'M', 'N', 'G', 0x0d, 0x0a, 0x1a},
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}};
  for (const auto& stub : stubs) {
    std::string error;
    EXPECT_FALSE(imaging::Decode(stub, &error));
    EXPECT_FALSE(error.empty());
  }
}

// An MNG or JNG stream of chunks with valid checksums.
std::vector<uint8_t> Chunked(bool jng, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(jng ? 0x8b : 0x8a), static_cast<uint8_t>(jng ? 'J' : 'M'), 'N', 'G',
                                0x0d, 0x0a, 0x1a, 0x0a};
  auto be = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (24 - 8 * i)));
  };
  for (const auto& [type, data] : chunks) {
    be(static_cast<uint32_t>(data.size()));
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    be(static_cast<uint32_t>(crc32(0, bytes.data() + start, static_cast<uInt>(bytes.size() - start))));
  }
  return bytes;
}

std::vector<uint8_t> SizeData(uint32_t width, uint32_t height, std::vector<uint8_t> rest) {
  std::vector<uint8_t> d;
  for (uint32_t v : {width, height})
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (24 - 8 * i)));
  d.insert(d.end(), rest.begin(), rest.end());
  return d;
}

// The stream's own header may be small while a picture inside it is huge:
// every declared size is refused before the library allocates for it.
TEST(Image, EveryEmbeddedPictureSizeIsCheckedAgainstTheCap) {
  const std::vector<uint8_t> mhdrRest(20, 0);
  const std::vector<uint8_t> ihdrRest = {8, 6, 0, 0, 0};
  const std::vector<uint8_t> jhdrRest = {10, 8, 8, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> huge[] = {
      Chunked(false, {{"MHDR", SizeData(1, 1, mhdrRest)}, {"IHDR", SizeData(60000, 60000, ihdrRest)},
                      {"IEND", {}}, {"MEND", {}}}),
      Chunked(false, {{"MHDR", SizeData(1, 1, mhdrRest)}, {"JHDR", SizeData(60000, 60000, jhdrRest)},
                      {"IEND", {}}, {"MEND", {}}}),
      Chunked(true, {{"JHDR", SizeData(60000, 60000, jhdrRest)}, {"IEND", {}}})};
  for (const auto& bytes : huge) {
    std::string error;
    EXPECT_FALSE(imaging::Decode(bytes, &error));
    EXPECT_NE(error.find("too large (60000 x 60000"), std::string::npos) << error;
  }
}

// A JNG whose picture data is no JPEG fails with a reason and, under the
// leak checker, leaves nothing behind.
TEST(Image, FailedJngFailsCleanly) {
  const std::vector<uint8_t> jhdrRest = {10, 8, 8, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> bytes =
      Chunked(true, {{"JHDR", SizeData(4, 4, jhdrRest)}, {"JDAT", {1, 2, 3, 4, 5, 6, 7, 8}},
                     {"IEND", {}}});
  std::string error;
  EXPECT_FALSE(imaging::Decode(bytes, &error));
  EXPECT_FALSE(error.empty());
}

// A resolution outside 1..100 000 dpi is dropped as the file is read, so
// that no writer meets it.
TEST(Image, ResolutionsOutOfRangeAreDropped) {
  const struct {
    double dpi;
    double kept;
  } cases[] = {{1e12, 0}, {200000, 0}, {0.5, 0}, {99000, 99000}, {300, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    Image image = Colour(4, 4, 24);
    image.dpiX = image.dpiY = c.dpi;
    std::vector<uint8_t> tiff;
    // TIFF stores the value as it is, as a damaged file would hold it.
    ASSERT_TRUE(imaging::Encode(image, ImageType::Tiff, tiff));
    std::string error;
    auto back = imaging::Decode(tiff, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_NEAR(back->dpiX, c.kept, 0.01);
    EXPECT_NEAR(back->dpiY, c.kept, 0.01);
    for (ImageType type : {ImageType::Png, ImageType::Jpeg, ImageType::Bmp}) {
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(imaging::Encode(image, type, bytes));
      auto again = imaging::Decode(bytes, &error);
      ASSERT_TRUE(again) << error;
      EXPECT_NEAR(again->dpiX, c.kept, c.kept * 1e-3 + 0.01) << static_cast<int>(type);
    }
  }
}

// The camera-raw decoder reads only files named as camera raw: a TIFF frame
// with nothing a TIFF reader accepts fails with the TIFF reader's reason.
TEST(Image, OnlyCameraRawNamesReachTheRawDecoder) {
  std::vector<uint8_t> frame = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x0f, 0x01, 2, 0, 4, 0, 0, 0};
  frame.resize(64, 0);
  std::string error;
  EXPECT_FALSE(imaging::Decode(frame, &error));
  EXPECT_NE(error.find("TIFF"), std::string::npos) << error;
  const std::vector<uint8_t> unknown(64, 'x');
  EXPECT_FALSE(imaging::Decode(unknown, &error));
  EXPECT_EQ(error, "the picture's format is not known");
  imaging::DecodeOptions raw;
  raw.cameraRaw = true;
  EXPECT_FALSE(imaging::Decode(unknown, &error, raw));
  EXPECT_FALSE(error.empty());
}

// Camera raw files are developed in a helper program: whatever happens to
// it, the program gets a picture or a reason, and goes on.
TEST(Image, CameraRawIsDevelopedApartAndWhatStopsTheHelperIsAReason) {
  imaging::DecodeOptions raw;
  raw.cameraRaw = true;
  auto bytesOf = [](const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); };
  struct Case {
    const char* input;
    int seconds;
    std::string expected;
  };
  const Case cases[] = {
      {"crash", 60, "(signal 11)"},
      {"hang", 1, "more than 1 seconds"},
      {"lie", 60, "answer is not a picture"},
  };
  imaging::SetRawDecoderProgram(VELKOR_RAW_STANDIN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string error;
    EXPECT_FALSE(imaging::detail::DecodeRawApart(bytesOf(c.input), &error, raw, c.seconds));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  imaging::SetRawDecoderProgram("/nonexistent/velkor_raw_decoder");
  std::string error;
  EXPECT_FALSE(imaging::Decode(bytesOf("x"), &error, raw));
  EXPECT_NE(error.find("could not be started"), std::string::npos) << error;
  // The shipped helper gives the system decoder's own reason.
  imaging::SetRawDecoderProgram("");
  EXPECT_FALSE(imaging::Decode(std::vector<uint8_t>(64, 'x'), &error, raw));
  EXPECT_EQ(error, "the picture's format is not known");
}

TEST(Image, BlackAndWhiteKeepsTheMeanBrightness) {
  Image grey(64, 16, 8);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) grey.Row(y)[x] = static_cast<uint8_t>(x * 4);
  ASSERT_TRUE(grey.ConvertToBlackAndWhite());
  EXPECT_EQ(grey.BitCount(), 1);
  ASSERT_EQ(grey.PaletteSize(), 2);
  int white = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) white += grey.PixelColour(x, y) == 0xffffff;
  // The ramp's mean is about 126 of 255.
  EXPECT_NEAR(white / (64.0 * 16.0), 126.0 / 255.0, 0.05);
}

TEST(Image, TypesOfNames) {
  EXPECT_EQ(imaging::TypeFromPath("a/b.TIF"), ImageType::Tiff);
  EXPECT_EQ(imaging::TypeFromPath("scan.jp2"), ImageType::Jpeg2000);
  EXPECT_EQ(imaging::TypeFromPath("photo.NEF"), ImageType::Raw);
  EXPECT_EQ(imaging::TypeFromPath("x.mng"), ImageType::Mng);
  EXPECT_EQ(imaging::TypeFromPath("x.txt"), ImageType::Unknown);
  EXPECT_FALSE(imaging::CanEncode(ImageType::Mng));
}

}  // namespace
