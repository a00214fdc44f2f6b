/*
 * Works out how a print area meets paper and pixels, reading and writing only the print area it is
 * given. One group decides which sheet pages apply and writes a paper format or a full-page scale
 * into the area. The other lays the area over sheets and builds the mappings from drawing
 * coordinates to a printed sheet or a raster image. The mappings use the scale and size stored in
 * the area, so those must be settled first.
 */
#include "app/print_layout.h"

#include <algorithm>
#include <cstdio>

#include "app/paper_formats.h"
#include "drawing/entity_payloads.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

std::vector<StampaPage> StampaPageList(const CPrintAreaData& area) {
  std::vector<StampaPage> pages{StampaPage::General};
  if (area.fullDrawing == 0) pages.push_back(StampaPage::PrintingArea);
  if (area.rasterFile == 1) {
    pages.push_back(StampaPage::RasterFile);
  } else {
    pages.push_back(StampaPage::Printer);
    pages.push_back(StampaPage::Tiling);
  }
  return pages;
}

void ApplyPaperFormat(CPrintAreaData& area, std::string_view name, double paperWidth, double paperHeight,
                      int rotated) {
  area.paperFormat = std::string(name);
  area.rotated = rotated ? 1 : 0;
  PrintingAreaOfPaper(paperWidth, paperHeight, area.width, area.height);
}

bool ScaleToFullPage(CPrintAreaData& area, double printableWidth, double printableHeight) {
  // Written as negated comparisons so that a NaN size, scale or factor is refused along with zero
  // and negative ones.
  if (!(printableWidth > 0) || !(printableHeight > 0) || !(area.scale > 0) || !(area.unitFactor > 0)) return false;
  const double fitX = area.ToDrawing(area.width) / printableWidth * area.unitFactor;
  const double fitY = area.ToDrawing(area.height) / printableHeight * area.unitFactor;
  // The larger ratio wins so that both sides fit: ratios of 150 and 200 give scale 200, and the
  // first side then leaves some paper empty.
  const double scale = std::max(fitX, fitY);
  if (!(scale > 0)) return false;
  // Taken before the old scale is overwritten. Going from scale 100 to 200 gives 0.5, so a width
  // of 400 becomes 200 and width times scale is unchanged.
  const double factor = area.scale / scale;
  area.scale = scale;
  area.width *= factor;
  area.height *= factor;
  return true;
}

std::string PrintQualityText(int quality) {
  using namespace platform::text_id;
  if (quality > 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%i dpi", quality);
    return buffer;
  }
  switch (quality) {
    case -4: return platform::LoadText(kQualityHigh);
    case -3: return platform::LoadText(kQualityMedium);
    case -2: return platform::LoadText(kQualityLow);
    case -1: return platform::LoadText(kQualityDraft);
    // Zero and values below -4 have no text and give an empty string.
    default: return {};
  }
}

std::string PrinterFormatText(std::string_view formName, int width, int height) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " - %i x %i mm", width, height);
  return std::string(formName) + buffer;
}

PrintTiling PaperTiling(const CPrintAreaData& area, double paperWidth, double paperHeight, bool landscape) {
  return PrintTiling(CPoint2D(0, 0), area.width, area.height, paperWidth, paperHeight, landscape ? 1 : 0,
                     area.overlapX, area.overlapY, area.fanfold, area.centred, -area.leftMargin, -area.bottomMargin);
}

CViewMapping PrintSheetMapping(const CPrintAreaData& area, const PrintTiling& t, int column, int row,
                               double dotsPerMm) {
  const CPoint2D corner = t.SheetCorner(column, row);
  const double s = dotsPerMm * area.unitFactor / area.scale;
  CViewMapping m;
  m.scaleX = s;
  // Device y runs down while drawing y runs up, hence the sign.
  m.scaleY = -s;
  m.originX = area.centre.x + area.ToDrawing(corner.x);
  // Adding the paper height moves the origin from the sheet's lower edge to its upper one, where
  // pixel row 0 lies.
  m.originY = area.centre.y + area.ToDrawing(corner.y + t.PaperHeight());
  return m;
}

CViewMapping RasterImageMapping(const CPrintAreaData& area) {
  int w = 0, h = 0, mx = 0, my = 0;
  area.GetMarginsDots(w, h, mx, my);
  const double dotsPerMm = area.rasterResolution / 25.4;
  const double s = dotsPerMm * area.unitFactor / area.scale;
  CViewMapping m;
  m.scaleX = s;
  m.scaleY = -s;
  // The margins are in pixels, so dividing by the pixels per drawing unit converts them: 20 pixels
  // at 0.5 move the origin 40 units to the left.
  m.originX = area.centre.x - area.ToDrawing(area.width) / 2 - mx / s;
  m.originY = area.centre.y + area.ToDrawing(area.height) / 2 + my / s;
  return m;
}
