/*
 * Draws preview pictures of linetypes, hatch styles and symbols and fills pick lists with them.
 * The three Fill functions work alike: they build a list of images and a list of items that point
 * into it by index, then hand both to FillPictureCombo. The linetype and hatch lists read the text
 * to reselect from the combo first, before the refill replaces its rows.
 */
#include "styles/ui/managers/style_combos.h"

#include <memory>
#include <string>
#include <vector>

#include "display/qt/qt_painter.h"
#include "display/style_previews.h"
#include "display/symbol_drawing.h"
#include "drawing/shape_symbol.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "platform/string_table.h"
#include "styles/ui/combo_fillers.h"
#include "styles/ui/style_pictures.h"

namespace styles::ui {

namespace {

constexpr int kLinetypeImageHeight = 20;
constexpr int kHatchImageSize = 40;

// image is an index into the images vector passed along with the items, or -1 for a row without a
// picture.
struct PictureItem {
  std::string text;
  int value;
  int image;
};

// The copy is needed because the bitmap, and the image inside it, end with the caller's temporary
// pointer. A null bitmap or one of another kind fails the cast and gives a white picture, at least
// 1 x 1.
QImage ToImage(const std::unique_ptr<display::Bitmap>& bitmap, int width, int height) {
  if (auto* qtBitmap = dynamic_cast<display::qt::QtBitmap*>(bitmap.get())) return qtBitmap->Image().copy();
  QImage blank(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  blank.fill(Qt::white);
  return blank;
}

}  // namespace

QImage DrawLinetypePicture(const drawing::Linetype* linetype, int width, int height, unsigned int background) {
  const drawing::Linetype solid;
  return ToImage(display::DrawPreview(linetype ? *linetype : solid, width, height, background), width, height);
}

QImage DrawHatchStylePicture(const drawing::HatchStyle& style, const CDialColor& palette, int size) {
  return ToImage(display::DrawPreview(style, size, size, 0, palette, true, 0xFFFFFF), size, size);
}

void FillLinetypeCombo(QComboBox& combo, const drawing::LinetypeTable& table, int layerLinetypeIndex,
                       int imageWidth) {
  const QString remembered = RememberedComboText(combo);
  const unsigned int background = FromQColor(WindowBackground());
  const auto picture = [&](const drawing::Linetype* lt) {
    return DrawLinetypePicture(lt, imageWidth, kLinetypeImageHeight, background);
  };
  // Images 0, 1 and 2 belong to the fixed rows -1, -2 and -3 in that order. An invalid layer index
  // shows the solid line.
  std::vector<QImage> images = {picture(table.IsValid(layerLinetypeIndex) ? table.GetAt(layerLinetypeIndex) : nullptr),
                                picture(nullptr), picture(nullptr)};
  std::vector<PictureItem> items;
  for (int v : {-1, -2, -3}) items.push_back({"  " + table.GetDisplayName(v), v, static_cast<int>(items.size())});
  for (int i = 0; i < table.GetCount(); ++i)
    if (table.IsValid(i)) {
      // The image number is taken before the picture is added, so both pushes must stay in this
      // order. With only entries 0 and 2 valid, their rows carry values 0 and 2 but images 3 and
      // 4.
      items.push_back({"  " + table.GetAt(i)->name, i, static_cast<int>(images.size())});
      images.push_back(picture(table.GetAt(i)));
    }
  FillPictureCombo(combo, items, images, QSize(imageWidth, kLinetypeImageHeight), remembered);
}

void FillHatchCombo(QComboBox& combo, const drawing::HatchStyleTable& table, const CDialColor& palette) {
  const QString remembered = RememberedComboText(combo);
  std::vector<QImage> images;
  std::vector<PictureItem> items = {{"  " + platform::LoadText(platform::text_id::kNoStyle), -1, -1}};
  for (int i = 0; i < table.GetCount(); ++i)
    if (table.IsValid(i)) {
      items.push_back({"  " + table.GetAt(i)->name, i, static_cast<int>(images.size())});
      images.push_back(DrawHatchStylePicture(*table.GetAt(i), palette, kHatchImageSize));
    }
  FillPictureCombo(combo, items, images, QSize(kHatchImageSize, kHatchImageSize), remembered);
}

QImage DrawSymbolPicture(const drawing::ShapeSymbol& symbol, int side) {
  return ToImage(display::DrawThumbnail(symbol, side, side, 1), side, side);
}

void FillSymbolCombo(QComboBox& combo, const drawing::ShapeLibrary* symbols, const std::string& defaultText, int side) {
  std::vector<QImage> images;
  // Symbol rows all carry the value 1, so the value only tells a symbol from the default row;
  // which symbol it is must come from the text. A null library leaves just the default row.
  std::vector<PictureItem> items = {{defaultText, 0, -1}};
  for (int i = 0; symbols && i < symbols->GetCount(); ++i)
    if (const drawing::ShapeSymbol* s = symbols->GetAt(i)) {
      items.push_back({s->name, 1, static_cast<int>(images.size())});
      images.push_back(DrawSymbolPicture(*s, side));
    }
  FillPictureCombo(combo, items, images, QSize(side, side), QString());
}

}  // namespace styles::ui
