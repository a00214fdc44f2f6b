// The style sections of a drawing file, written one after another into one
// stream and read back in the same order, as the drawing reader does.
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "styles/color_palette.h"
#include "styles/layer_category.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"
#include "styles/text_style.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

struct StyleSections {
  LayerTable layers;
  TextStyleTable textStyles;
  CDialColor palette;
  LineweightTable lineweights;
  LayerCategoryList categories;

  void Write(ByteWriter& w) const {
    layers.Write(w);
    textStyles.Write(w);
    palette.WritePalette(w);
    lineweights.Write(w);
    categories.Write(w);
  }
  bool Read(ByteReader& r) {
    return layers.Read(r) && textStyles.Read(r) && palette.ReadPalette(r) && lineweights.Read(r) &&
           categories.Read(r);
  }
};

template <typename T>
std::vector<uint8_t> BytesOf(const T& section) {
  ByteWriter w;
  section.Write(w);
  return w.Buffer();
}

void Fill(StyleSections& s) {
  s.layers.Add(Layer("Walls"));
  s.layers.Add(Layer("Scrap"));
  s.layers.Add(Layer("Doors"));
  s.layers.GetAt(3)->color = 42;
  s.layers.GetAt(3)->linetypeName = "Dashed";
  s.layers.Delete(2);
  s.layers.SetCurrent(3);

  s.textStyles.Clear();  // as stored by a program that lacked "Standard"
  TextStyle title;
  title.name = "Title";
  title.font = "Engr#Script";
  title.height = 7.5f;
  s.textStyles.Add(title);
  title.name = "Notes";
  title.obliqueAngle = 0.25f;
  s.textStyles.Add(title);

  s.palette.SetPaletteColor(200, MakeRgb(9, 8, 7));
  s.lineweights.NewLineweight(0.42);
  s.lineweights.colorWeights[1] = 100;

  auto& a = s.categories.AddNew();
  a.rows.AddNew().layerName = "W*";
  a.rows.AddNew().color = 1;
  s.categories.AddNew().autoSelect = 1;
}

TEST(DrawingSections, RoundTripByteForByte) {
  StyleSections original;
  Fill(original);
  ByteWriter first;
  original.Write(first);

  StyleSections read;
  ByteReader r{std::span<const uint8_t>(first.Buffer())};
  ASSERT_TRUE(read.Read(r));
  EXPECT_TRUE(r.AtEnd());

  EXPECT_EQ(BytesOf(read.layers), BytesOf(original.layers));
  EXPECT_EQ(BytesOf(read.lineweights), BytesOf(original.lineweights));
  EXPECT_EQ(BytesOf(read.categories), BytesOf(original.categories));
  EXPECT_EQ(read.palette.Palette(), original.palette.Palette());
  EXPECT_EQ(read.layers.GetCurrentIndex(), 3);
  EXPECT_FALSE(read.layers.IsValid(2));

  // The text style table gained "Standard" at its end and is otherwise the same.
  ASSERT_EQ(read.textStyles.GetCount(), 3);
  EXPECT_EQ(read.textStyles.GetAt(2)->name, "Standard");
  EXPECT_TRUE(read.textStyles.GetAt(1)->IsEqual(*original.textStyles.GetAt(1)));

  // From then on the sections are stable: a second save equals the first read.
  ByteWriter second;
  read.Write(second);
  EXPECT_EQ(second.Size(), first.Size() + BytesOf(TextStyleTable()).size() - 9 - 4);
  StyleSections again;
  ByteReader r2{std::span<const uint8_t>(second.Buffer())};
  ASSERT_TRUE(again.Read(r2));
  ByteWriter third;
  again.Write(third);
  EXPECT_EQ(third.Buffer(), second.Buffer());
}

TEST(DrawingSections, PaletteSectionIs1024Bytes) {
  CDialColor p;
  ByteWriter w;
  p.WritePalette(w);
  EXPECT_EQ(w.Size(), 1024u);
  EXPECT_EQ(w.Buffer()[101 * 4 + 0], 127);
  EXPECT_EQ(w.Buffer()[101 * 4 + 1], 255);
  EXPECT_EQ(w.Buffer()[101 * 4 + 2], 129);
  EXPECT_EQ(w.Buffer()[101 * 4 + 3], 0);
}

// A section cut anywhere never reads as a success and never crashes.
TEST(DrawingSections, TruncatedStreamsFail) {
  StyleSections original;
  Fill(original);
  ByteWriter w;
  original.Write(w);
  const auto& all = w.Buffer();
  for (size_t cut = 0; cut < all.size(); cut += 7) {
    std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(cut));
    platform::testing::RecordingUserInteraction ui;
    StyleSections s;
    ByteReader r{std::span<const uint8_t>(part)};
    EXPECT_FALSE(s.Read(r)) << cut;
  }
}

}  // namespace
