#pragma once
// The rules of the print layout sheet that need no window: which pages it
// shows, what choosing a paper format or "Scale to full page" writes into
// the print area, and the printer texts of the printer page.

#include <string>
#include <string_view>
#include <vector>

#include "drawing/print_tiling.h"
#include "geometry/rect_d.h"

class CPrintAreaData;

// The pages of the sheet by dialog number.
enum class StampaPage : int { General = 479, PrintingArea = 480, Printer = 481, Tiling = 482, RasterFile = 483 };

// "General", then "Printing area" unless the whole drawing is printed, then
// "Print on Raster file" or "Printer and Paper format" and "Tiling".
std::vector<StampaPage> StampaPageList(const CPrintAreaData& area);

// A chosen paper format: its name, the paper size of the chosen orientation
// less the printer margins, and the rotated flag.
void ApplyPaperFormat(CPrintAreaData& area, std::string_view name, double paperWidth, double paperHeight,
                      int rotated);

// The scale at which the area fills one printable page (millimetres); the
// area keeps its part of the drawing, so its size on paper shrinks or grows
// by the old scale over the new. False (nothing changes) without a page size.
bool ScaleToFullPage(CPrintAreaData& area, double printableWidth, double printableHeight);

// "%i dpi", "High", "Medium", "Low", "Draft" or empty.
std::string PrintQualityText(int quality);
// "%s - %i x %i mm"
std::string PrinterFormatText(std::string_view formName, int width, int height);

// The area laid over sheets of the printable paper size, in paper
// millimetres about the area's centre; the area starts the margins inside
// the first sheet when the grid is not centred.
PrintTiling PaperTiling(const CPrintAreaData& area, double paperWidth, double paperHeight, bool landscape);
// Drawing coordinates onto the printable part of one sheet (device pixels,
// y down, dotsPerMm pixels a millimetre), the area turned back upright.
CViewMapping PrintSheetMapping(const CPrintAreaData& area, const PrintTiling& paperTiling, int column, int row,
                               double dotsPerMm);
// Drawing coordinates onto a raster image of the area with its margins.
CViewMapping RasterImageMapping(const CPrintAreaData& area);
