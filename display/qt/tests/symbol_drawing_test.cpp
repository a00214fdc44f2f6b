/*
 * Checks how shape symbols are drawn: along linetypes, as thumbnails, stamps and point symbols,
 * and how their fingerprints decide what a sync with the program's library asks about. The
 * linetype tests go through BuildFor, which draws one entity and hands back the display list
 * cached on it; others read pixels of the fixture's image or count primitives in a list. Tests
 * that draw by hand put the calls between Start and Finish and read pixels after Finish. The
 * SymbolSync tests run without the fixture and set up the services themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "display/display_services.h"
#include "display/display_list.h"
#include "display/entity_drawing.h"
#include "display/linetype_drawing.h"
#include "display/symbol_drawing.h"
#include "display/qt/tests/display_test_support.h"
#include "drawing/shape_symbol.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace display {
namespace {

using namespace drawing;
using testing::DashedLinetype;
using testing::kWhite;

// A symbol of straight lines given as (x0, y0, x1, y1).
ShapeSymbol LineSymbol(std::string name, std::initializer_list<std::array<double, 4>> lines) {
  // The figure is built entity by entity from a single reused shape of call, so the order of the
  // lines in the list is the order of the entities in the symbol.
  ShapeSymbol symbol;
  symbol.name = std::move(name);
  for (const auto& l : lines) {
    CQvxCurve e;
    e.SetKind(kKindLine);
    e.SetAsLine(CPoint2D(l[0], l[1]), CPoint2D(l[2], l[3]));
    // Colour -1 leaves the line without a colour of its own: the point symbol tests below see the
    // tick in the colour of the point that carries it.
    e.SetColor(-1);
    symbol.AddEntity(e);
  }
  return symbol;
}

// A unit tick pointing up from the origin.
const ShapeSymbol& Tick() {
  // Built on the first call and kept for the rest of the run, so callers may hold the reference or
  // pass its address.
  static const ShapeSymbol tick = LineSymbol("Tick", {{0, 0, 0, 1}});
  return tick;
}

// Ticks stand at offset, offset + spacing and so on along the line, over a pattern of a dash of 5
// and a gap of 2. The solid flag switches the line to unbroken while pattern and symbols stay in
// the linetype.
Linetype TickLinetype(double offset, double spacing, bool solid) {
  Linetype lt = DashedLinetype("Ticks", {{0, false}, {5, true}, {2, false}});
  lt.solid = solid ? 1 : 0;
  LinetypeSymbol sym;
  sym.symbol = std::make_unique<ShapeSymbol>(Tick());
  sym.offset = offset;
  sym.spacing = spacing;
  sym.align = 0;
  // The entry owns its figure through a unique_ptr, so it is moved into the list; the pattern
  // length is updated after that, with the symbols in place.
  lt.symbols.push_back(std::move(sym));
  lt.UpdatePatternLength();
  return lt;
}

// Where the ticks stand: the start of every vertical unit line in the list.
std::vector<std::pair<double, double>> TickPositions(const CDisplayList& list) {
  // Primitives are stored relative to the list's origin, so it is added back. The test wants x
  // unchanged and y rising by exactly 1, which keeps the dashes out: on the path of 5 and 6 the
  // dash on the vertical segment runs from 7 to 11 and is 4 long.
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    const DisplayPrimitive& p = list.GetAt(i);
    if (p.Type() == PrimitiveType::Line && std::fabs(p.x2 - p.x1) < 1e-6 && std::fabs(p.y2 - p.y1 - 1) < 1e-6) {
      out.emplace_back(list.OriginX() + p.x1, list.OriginY() + p.y1);
    }
  }
  return out;
}

class SymbolDrawing : public testing::ImageFixture {
 protected:
  // The display list an entity gets with a linetype of the fixture's table.
  const CDisplayList* BuildFor(CQvxCurve& entity, const Linetype& lt) {
    // The table is emptied first so that lt lands at index 0, the index the entity is given. The
    // result is null when drawing cached no display list, and it points into the entity's cache,
    // so the entity has to outlive its use.
    linetypes.Clear();
    linetypes.Add(lt);
    entity.SetLinetype(0);
    Start();
    DrawEntity(entity, dc);
    Finish();
    return dynamic_cast<const CDisplayList*>(entity.GetDisplayCache());
  }
};

// Distance is counted along the whole path, not per segment. With offset 3 and spacing 4 the ticks
// fall at 3, 7 and 11: the second is 2 into the vertical segment, at (15, 12), and the third is
// exactly the end. Counting afresh at the vertex would put a tick at (15, 13). The ticks stay
// upright on the vertical segment too, or TickPositions would miss them.
TEST_F(SymbolDrawing, LinetypeSymbolsRunOnAcrossVertices) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> path;
    double offset, spacing;
    bool solid;
    std::vector<std::pair<double, double>> ticks;
  };
  const Case cases[] = {
      {"line of 12, offset 2, spacing 5: the end gets one", {{10, 10}, {22, 10}}, 2, 5, false,
       {{12, 10}, {17, 10}, {22, 10}}},
      {"segments of 5 and 6, offset 3, spacing 4", {{10, 10}, {15, 10}, {15, 16}}, 3, 4, false,
       {{13, 10}, {15, 12}, {15, 16}}},
      {"a solid linetype places its symbols too", {{10, 10}, {22, 10}}, 2, 5, true,
       {{12, 10}, {17, 10}, {22, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQvxCurves one;
    CQvxCurve& e = *one.GetAt(one.AddNew());
    for (auto [x, y] : c.path) e.AddVertex(CPoint2D(x, y));
    e.SetKind(c.path.size() == 2 ? kKindPolyline : kKindPolyline);
    // Paths of two points are drawn as line entities, the longer one as a polyline, so the table
    // covers both kinds.
    if (c.path.size() == 2) {
      e.SetKind(kKindLine);
      e.SetAsLine(CPoint2D(c.path[0].first, c.path[0].second), CPoint2D(c.path[1].first, c.path[1].second));
    }
    const CDisplayList* list = BuildFor(e, TickLinetype(c.offset, c.spacing, c.solid));
    ASSERT_NE(list, nullptr);
    const auto ticks = TickPositions(*list);
    // The sizes have to agree before the loop indexes both lists.
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i].first, c.ticks[i].first, 1e-5) << i;
      EXPECT_NEAR(ticks[i].second, c.ticks[i].second, 1e-5) << i;
    }
  }
}

TEST_F(SymbolDrawing, SymbolsScaleWithTheEntityScale) {
  CQvxCurves one;
  CQvxCurve& line = *one.GetAt(one.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(0, 10), CPoint2D(40, 10));
  line.SetLinetypeScale(2.0f);
  const CDisplayList* list = BuildFor(line, TickLinetype(2, 5, false));
  ASSERT_NE(list, nullptr);
  // Offset, spacing and the tick itself all double.
  int tall = 0;
  // A doubled tick is 2 tall, which the y test looks for; the dashes of this horizontal line have
  // no height and drop out.
  for (int i = 0; i < list->GetCount(); ++i) {
    const DisplayPrimitive& p = list->GetAt(i);
    if (std::fabs(p.x2 - p.x1) < 1e-6 && std::fabs(p.y2 - p.y1 - 2) < 1e-6) {
      EXPECT_NEAR(std::fmod(list->OriginX() + p.x1 - 4, 10), 0, 1e-5);
      ++tall;
    }
  }
  // The next tick would stand at 44, past the end at 40. Were the spacing left at 5, there would
  // be eight ticks.
  EXPECT_EQ(tall, 4);  // at 4, 14, 24 and 34
}

TEST_F(SymbolDrawing, MissingFigureDrawsPlainlyAndCachesNothing) {
  Linetype lt = TickLinetype(2, 5, false);
  // The entry stays in the linetype with a null figure, so the symbol list is not empty and
  // drawing has to look at the figure itself.
  lt.symbols.front().symbol.reset();
  CQvxCurves one;
  CQvxCurve& line = *one.GetAt(one.AddNew());
  line.SetKind(kKindLine);
  line.SetAsLine(CPoint2D(2, 10), CPoint2D(30, 10));
  line.SetColor(1);
  EXPECT_EQ(BuildFor(line, lt), nullptr);
  // Plain: the first gap of the pattern (7 to 9) is drawn.
  EXPECT_EQ(Pixel(DeviceX(8), DeviceY(10)), palette.GetPaletteColor(1));
}

// Symbols of many parts at a fine spacing, or many symbol entries, end in
// bounded time: placing stops at a bound instead of filling the list.
TEST_F(SymbolDrawing, FineSymbolSpacingsStayBounded) {
  // Unbounded, the line of 48 would take 48,000 places of 200 lines in the first case, 9.6 million
  // primitives, and 4,800 places of 500 entries in the second, 2.4 million.
  const struct {
    const char* what;
    int lines;    // of the figure
    int entries;  // of the linetype
    double spacing;
  } cases[] = {{"a figure of 200 lines every 0.001", 200, 1, 0.001}, {"500 entries every 0.01", 1, 500, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShapeSymbol figure;
    for (int i = 0; i < c.lines; ++i) {
      CQvxCurve e;
      e.SetKind(kKindLine);
      e.SetAsLine(CPoint2D(0, 0), CPoint2D(0.001 * i, 1));
      e.SetColor(-1);
      figure.AddEntity(e);
    }
    Linetype lt = TickLinetype(0, 5, true);
    lt.symbols.clear();
    for (int i = 0; i < c.entries; ++i) {
      LinetypeSymbol sym;
      sym.symbol = std::make_unique<ShapeSymbol>(figure);
      sym.spacing = c.spacing;
      lt.symbols.push_back(std::move(sym));
    }
    lt.UpdatePatternLength();
    CQvxCurves one;
    CQvxCurve& line = *one.GetAt(one.AddNew());
    line.SetKind(kKindLine);
    line.SetAsLine(CPoint2D(2, 10), CPoint2D(50, 10));
    // The clock covers all of BuildFor, so a slow step anywhere between Start and Finish counts as
    // well.
    const auto start = std::chrono::steady_clock::now();
    const CDisplayList* list = BuildFor(line, lt);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_NE(list, nullptr);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    EXPECT_LE(list->GetCount(), 101'000);
    // The lower limit makes sure that placing stops part of the way, rather than leaving the
    // symbols out altogether.
    EXPECT_GT(list->GetCount(), 1000);
  }
}

TEST_F(SymbolDrawing, ThumbnailCentresTheOriginWithItsCross) {
  // Entirely right of the origin: the left half holds only the cross.
  const ShapeSymbol right = LineSymbol("Right", {{2, -1, 6, 1}});
  // The cross has arms of 4 pixels around pixel (16, 16). Centring the figure's extents instead of
  // its origin would put ink into the left half.
  std::unique_ptr<Bitmap> thumbnail = DrawThumbnail(right, 32, 32, 4);
  ASSERT_NE(thumbnail, nullptr);
  const std::vector<uint8_t> bytes = thumbnail->PixelBytes();
  auto colour = [&](int x, int y) {
    // A row of 32 pixels takes 96 bytes, already a multiple of 4, so there is no padding. The
    // bytes run blue, green, red.
    const uint8_t* p = bytes.data() + static_cast<size_t>(y) * 96 + static_cast<size_t>(x) * 3;
    return MakeRgb(p[2], p[1], p[0]);
  };
  int rightInk = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool cross = (x == 16 && std::abs(y - 16) <= 4) || (y == 16 && std::abs(x - 16) <= 4);
      if (cross) {
        EXPECT_EQ(colour(x, y), MakeRgb(255, 0, 0)) << x << "," << y;
      } else if (x < 16) {
        EXPECT_EQ(colour(x, y), kWhite) << x << "," << y;
      } else if (colour(x, y) != kWhite) {
        ++rightInk;
      }
    }
  }
  EXPECT_GE(rightInk, 8);
}

// The fingerprint follows the look and not the name: a renamed copy matches, while a mirrored line
// under the same name does not.
TEST_F(SymbolDrawing, FingerprintTellsSymbolsApart) {
  const ShapeSymbol a = LineSymbol("A", {{0, 0, 4, 4}});
  ShapeSymbol copy(a);
  copy.name = "Other name";
  const ShapeSymbol b = LineSymbol("A", {{0, 0, 4, -4}});
  // Two empty optionals compare equal, so without this check the comparison with the copy could
  // pass with no fingerprint at all.
  ASSERT_TRUE(GetFingerprint(a).has_value());
  EXPECT_EQ(GetFingerprint(a), GetFingerprint(copy));
  EXPECT_NE(GetFingerprint(a), GetFingerprint(b));
}

TEST_F(SymbolDrawing, EmptySymbolDrawsNothing) {
  const ShapeSymbol empty;
  Start();
  DrawInDC(empty, dc.GetPainter(), 100, 100, 50, 0, false);
  DrawScaled(empty, dc, 100, 100, 50, 0.5);
  Finish();
  EXPECT_EQ(InkCount(), 0);
  CDisplayList list;
  AddToDisplayListRotated(empty, list, 0, 0, 10, 0.5, 0, 0);
  AddToDisplayList(Tick(), list, 0, 0, 0.0, 1, 0, 0, 0);  // a zero scale adds nothing either
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(SymbolDrawing, DrawScaledPutsTheOriginAtThePointAndTurns) {
  Start();
  // No entity is drawn here that would choose pen and colour, so the test sets them itself; 0 is
  // the black the pixel check expects.
  dc.SelectPen(PenStyle::Solid, 0, 0);
  dc.displayListColour = 0;
  // Device y grows downwards, so the unturned tick would run from (100, 100) to (100, 80). Turned,
  // it runs to (80, 100), which is why (90, 100) has ink and (100, 90) has none.
  DrawScaled(Tick(), dc, 100, 100, 20, std::numbers::pi / 2);  // the tick now points left
  Finish();
  EXPECT_EQ(Pixel(90, 100), testing::kBlack);
  EXPECT_EQ(Pixel(100, 90), kWhite);
}

TEST_F(SymbolDrawing, LargeStampsAreRenderedSmaller) {
  struct Case {
    int asked, size, factor;
  };
  // The sizes fit halving until at most 500 is left: 1200 goes to 600 and 300, factor 4, though a
  // third, 400, would fit as well. 500 stays as it is, and 501 becomes 250 in whole numbers.
  for (const Case& c : {Case{1200, 300, 4}, Case{500, 500, 1}, Case{501, 250, 2}}) {
    Start();
    StampBitmap stamp;
    ASSERT_TRUE(RenderStampBitmap(Tick(), dc, c.asked, 0.0, stamp));
    Finish();
    EXPECT_EQ(stamp.size, c.size) << c.asked;
    EXPECT_EQ(stamp.factor, c.factor) << c.asked;
    // The bitmap reaches one size out from the centre to either side, leaving room for a figure
    // turned in other directions.
    EXPECT_EQ(stamp.bitmap->Width(), 2 * c.size);
    // The key marks the pixels left out when the stamp is drawn; if it were a palette colour, ink
    // of that colour would vanish.
    EXPECT_FALSE(palette.IsPaletteColor(stamp.key));
  }
}

TEST_F(SymbolDrawing, StampLeavesItsKeyColourOut) {
  // A blue ground tells pixels that were left out from pixels painted white.
  image.fill(QColor(0, 0, 255));
  Start();
  dc.SelectPen(PenStyle::Solid, 0, 0);
  dc.displayListColour = 0;
  StampBitmap stamp;
  ASSERT_TRUE(RenderStampBitmap(Tick(), dc, 20, 0.0, stamp));
  // Subtracting the centre puts the symbol's origin on the wanted pixel. The same stamp is drawn
  // twice to show that one rendering serves several places.
  dc.GetPainter().DrawBitmap(*stamp.bitmap, 100 - stamp.centre, 100 - stamp.centre, stamp.key);
  dc.GetPainter().DrawBitmap(*stamp.bitmap, 200 - stamp.centre, 100 - stamp.centre, stamp.key);
  Finish();
  for (int x : {100, 200}) {
    EXPECT_EQ(Pixel(x, 90), testing::kBlack) << x;      // the tick, 20 pixels up from the origin
    EXPECT_EQ(Pixel(x + 5, 90), MakeRgb(0, 0, 255)) << x;  // the key let the image show through
  }
}

TEST_F(SymbolDrawing, AbsoluteSizePointSymbolIsCachedInWorldUnits) {
  ShapeLibrary symbols;
  symbols.AddCopy(&Tick());
  dc.symbolLibrary = &symbols;
  CQvxCurves one;
  CQvxCurve& point = *one.GetAt(one.AddNew());
  // The 1 before the size makes it a size in world units; the relative test below passes 0 there.
  // The tick reaches from y = 20 to 23, so 22.5 has ink and 23.5 has none.
  point.MakePoint(CPoint2D(20, 20), 1, 1, 3.0, "Tick", 0.0);  // 3 units tall
  point.SetColor(2);
  Paint(one);
  EXPECT_EQ(Pixel(DeviceX(20), DeviceY(22.5)), palette.GetPaletteColor(2));
  EXPECT_EQ(Pixel(DeviceX(20), DeviceY(23.5)), kWhite);
  // A missing symbol falls back to a cross.
  point.InvalidateCaches();
  point.SetPointData(1, 1, 3.0, "Nowhere");
  image.fill(Qt::white);
  Paint(one);
  // Three pixels right of the point is ink of the cross, as the tick never left the point's
  // column.
  EXPECT_EQ(Pixel(DeviceX(20) + 3, DeviceY(20)), palette.GetPaletteColor(2));
  // The fallback stays in the entity: after painting, its style reads 0.
  EXPECT_EQ(point.GetPointStyle(), 0);
}

TEST_F(SymbolDrawing, RelativeSizePointSymbolFollowsTheScreenSize) {
  ShapeLibrary symbols;
  symbols.AddCopy(&Tick());
  dc.symbolLibrary = &symbols;
  CRectD visible;
  visible.Set(0, 0, 51.2, 51.2);
  dc.visibleRect = &visible;
  CQvxCurves one;
  CQvxCurve& point = *one.GetAt(one.AddNew());
  point.MakePoint(CPoint2D(20, 10), 1, 0, 10.0, "Tick", 0.0);
  point.SetColor(2);
  Paint(one);
  // (512 + 512) x 10 x 0.005 + 0.5, truncated: the tick is 51 pixels tall.
  const int x = DeviceX(20), y = DeviceY(10);
  // The probes keep clear of the tick's end at 51 pixels, so a rounding difference of a pixel at
  // the tip does not matter.
  EXPECT_EQ(Pixel(x, y - 50), palette.GetPaletteColor(2));
  EXPECT_EQ(Pixel(x, y - 53), kWhite);
}

// A fingerprint needs a bitmap to render into. Without one the same symbol in both libraries still
// counts as different, so the sync asks and returns 1. The answer is No, so the folder is not
// needed.
TEST(SymbolSync, WithoutBitmapsNoSymbolCountsAsEqual) {
  Services services = CurrentServices();
  services.bitmaps = nullptr;
  const ScopedServices noBitmaps(services);
  const ShapeSymbol a = LineSymbol("A", {{0, 0, 4, 4}});
  EXPECT_FALSE(GetFingerprint(a).has_value());
  ShapeLibrary program, drawingSymbols;
  program.AddCopy(&a);
  drawingSymbols.AddCopy(&a);
  platform::testing::RecordingUserInteraction ui;
  ui.answers.push_back(platform::Answer::No);
  EXPECT_EQ(SyncWithFolder(drawingSymbols, program, "/nonexistent", ui), 1);
}

// The blocks build on each other through the shared folder and program library: the first fills
// both, the second relies on that, and the third compares a changed symbol with what was saved.
TEST(SymbolSync, AsksOnceAndSavesWhatTheLibraryLacks) {
  Services services = CurrentServices();
  services.bitmaps = qt::QtBitmaps();
  InstallServices(services);
  platform::testing::TempDir folder;
  ShapeLibrary program;
  ShapeLibrary drawingSymbols;
  for (const char* name : {"Cross", "Slash"}) {
    // The first letter decides the slope, so the two symbols differ in look as well as in name.
    const ShapeSymbol s = LineSymbol(name, {{0, 0, 3, name[0] == 'C' ? 3.0 : -3.0}});
    drawingSymbols.AddCopy(&s);
  }
  {
    platform::testing::RecordingUserInteraction ui;
    ui.answers.push_back(platform::Answer::Yes);
    EXPECT_EQ(SyncWithFolder(drawingSymbols, program, folder.Path(), ui), 2);
    // One question covers both missing symbols, and the return value still counts 2.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(program.GetCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(folder.File("Cross.dcs")));
  }
  {
    // Now the library has them all: nothing is asked.
    platform::testing::RecordingUserInteraction ui;
    EXPECT_EQ(SyncWithFolder(drawingSymbols, program, folder.Path(), ui), 0);
    EXPECT_TRUE(ui.messages.empty());
  }
  {
    // A symbol that looks different is asked about; No stops at once.
    ShapeLibrary changed;
    // The name is already in the library, but the figure now has two lines instead of one, so the
    // fingerprints differ.
    const ShapeSymbol s = LineSymbol("Cross", {{0, 0, 3, 3}, {0, 3, 3, 0}});
    changed.AddCopy(&s);
    platform::testing::RecordingUserInteraction ui;
    ui.answers.push_back(platform::Answer::No);
    EXPECT_EQ(SyncWithFolder(changed, program, folder.Path(), ui), 1);
    // A default directory iterator marks the end, so this counts the files: still the two saved in
    // the first block.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
  }
}

}  // namespace
}  // namespace display
