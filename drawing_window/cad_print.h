#pragma once
// Printing a CAD or CAM view through its drawing's current print area: the area
// made when there is none (outside the user's open undo step), the printer
// check, the tiled job, the preview and the raster file, all through the
// program's print job; the page is drawn in bands where the device allows.
// Printouts never show the selection, and printing never changes it.

#include <functional>
#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "geometry/rect_d.h"

#include "app/printing.h"

class CDrawingView;
class CViewCad;
class CQvxCurve;
class CMultiPagePreviewView;
class QPrinter;
class QWidget;
namespace drawing_view {
class CDrawingCommands;
}

namespace drawing_window {

// How a page is drawn: in bands of at most kBandKilobytes, or in one pass.
struct BandPlan {
  bool banded = false;
  int count = 1;
  int height = 0;  // device pixels of each band
};
inline constexpr int kBandKilobytes = 50000;
// Past this many failed band surfaces, or bands lower than this, the page is drawn in one pass.
inline constexpr int kMostBandFailures = 50;
inline constexpr int kLeastBandHeight = 10;
// canMake tells whether a band surface of that size can be made now.
BandPlan PlanBands(int width, int height, int bitsPerPixel, const std::function<bool(int w, int h)>& canMake);

// Where the patchwork markers of a sheet go: its corners moved in by half
// the overlaps (sx, sy), wherever a neighbouring sheet joins.
std::vector<CPoint2D> TileMarkerCentres(const CRectD& sheet, int column, int row, int columns, int rows, double sx,
                                        double sy);
// The drawer with the markers added when the area asks for them and has
// more than one sheet; a cross of dotted strokes of the larger half overlap.
printing::PageDrawer WithTileMarkers(printing::PageDrawer draw, const CPrintAreaData& area, int columns, int rows);

// The view's print area; one is made and made current when the drawing has
// none. Null without an entity collection.
CQvxCurve* EnsurePrintArea(CDrawingView& view);

// The LAYOUT word: the print layout sheet on the print area (made when
// there is none) as one undo step; Cancel leaves no step. printSetup runs
// the program's printer set-up. True when OK changed the layout.
bool RunPrintLayout(CDrawingView& view, drawing_view::CDrawingCommands& commands, QWidget* parent, QPrinter& printer,
                    const std::function<bool(QPrinter&)>& printSetup);

// Draws the view's drawing onto a sheet: its raster background when shown,
// the attached drawings, then the drawing's content as the view draws it
// (a CAM view adds its marks and toolpaths), in the print context (no
// selection, no grips); banded unless told otherwise.
printing::PageDrawer ViewPageDrawer(CDrawingView& view, bool mayBand);

// The "Print" and "Print Preview" commands of a CAD or CAM view.
class CadPrintCommands {
 public:
  CadPrintCommands(CDrawingView& view, QPrinter& printer) : view_(view), printer_(printer) {}

  // Selects the area's printer; false after telling the user and opening the layout.
  bool ImpostaStampante();
  // The pages printed (0 when nothing was printed, -1 on a failure reported).
  int OnFilePrint();
  // Null when nothing could be previewed.
  CMultiPagePreviewView* OnFilePrintPreview(QWidget* parent);
  bool PrintToRasterFile();

  // Runs a command word in the view ("LAYOUT" after a printer or raster failure).
  std::function<void(const std::string& text)> runCommandText;
  // Makes the stored printer the job's printer. Unset: the program's printer selection.
  std::function<bool(const printing::PrinterSettings& stored)> selectPrinter;
  // The print dialog before a job; false cancels it. Unset: Qt's print dialog.
  std::function<bool(QPrinter& printer)> printDialog;

 private:
  CDrawingView& view_;
  QPrinter& printer_;
};

}  // namespace drawing_window
