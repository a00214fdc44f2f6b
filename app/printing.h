#pragma once
// Printing print areas through Qt's printer support: the printers of the
// desktop, the stored printer record mapped onto a QPrinter and back, the
// selection of an area's printer, the tiled print job at 1 : 1 and the
// rendering of an area into a raster file. What is drawn on each sheet
// comes from a page drawer, so any view (or a plain collection) can print.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/printer_list.h"
#include "drawing/entity_payloads.h"
#include "drawing/print_area.h"
#include "geometry/rect_d.h"
#include "platform/qt/qt_printer.h"

class QPrinter;
class QImage;
class CQvxCurve;
class CQvxCurves;

namespace display {
class Painter;
}

namespace printing {

using PrinterSettings = std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>;

std::vector<PrinterEntry> EnumerateDesktopPrinters();

// A PDF output is stored under the PDF file's name.
drawing::PrinterRecord RecordOfPrinter(const QPrinter& printer);
// Paper, orientation, copies, resolution, colour, duplex and collation.
void ApplySettings(QPrinter& printer, const drawing::PrinterRecord& settings);

// Makes the stored device the printer with the stored settings; false when
// that device is not installed or cannot be selected (with the message
// when report is set): the printer stays as it was.
bool SelectPrinter(QPrinter& printer, const PrinterSettings& stored, bool report);
// True the first time in the session that a stored device this machine
// lacks is to be told about: the user hears of each missing printer once.
bool FirstTellingOfMissingPrinter(const std::string& deviceName);
// Forgets who was told (tests only).
void ForgetMissingPrintersTold();
// Whether this machine has the stored device (the PDF file it always has).
bool IsPrinterInstalled(const PrinterSettings& stored);
// For a stored device this machine lacks: the desktop's default printer,
// else the PDF file, with the stored paper, orientation and other settings.
// The name of the printer taken.
std::string SelectFallbackPrinter(QPrinter& printer, const PrinterSettings& stored);
// A PDF printer without an output file gets one named after the source
// (a drawing's path), in the folder a PDF went to last, else beside an
// absolute source, else in the documents folder; never in the process's
// working folder. Other printers and a chosen file are left alone.
void ProposePdfOutput(QPrinter& printer, const std::string& source);
// Printable size in millimetres and the landscape flag.
void PrintableSize(const QPrinter& printer, double& width, double& height, bool& landscape);

// Lets print areas reach the application's printer: new areas copy its
// settings, the sheet grid and the sheet ask its paper size.
void InstallPrinterServices(std::function<QPrinter&()> applicationPrinter);

struct PrintPageInfo {
  int page = 1, column = 0, row = 0;
  double dotsPerMm = 1.0;
  bool blackLines = false;
  bool printing = true;  // false while a preview or a raster image is drawn
};
using PageDrawer = std::function<void(display::Painter& painter, const CViewMapping& mapping,
                                      const PrintPageInfo& page)>;
// Draws the collection through a printing drawing context.
PageDrawer CollectionPageDrawer(CQvxCurves& collection);

// The number of pages of the area on that printer.
int PageCount(const QPrinter& printer, const CPrintAreaData& area);
// Prints every sheet of the area, one page each, at the area's scale; the
// number of pages printed, or -1 with the reason.
int PrintArea(QPrinter& printer, const CQvxCurve& area, const PageDrawer& draw, std::string* error);
// Draws page p of the job into an image of the sheet's printable part.
void DrawPreviewPage(QImage& image, const QPrinter& printer, const CPrintAreaData& area, int page,
                     const PageDrawer& draw);

// Renders the area into its raster file; refuses up front, with the size
// named, an image larger than a raster print may take.
bool PrintAreaToRasterFile(const CPrintAreaData& area, const PageDrawer& draw, std::string* error);
// Whether an image of the estimated size can be made now ("Test Raster file
// creation"); shows "Test OK!" or the advice.
bool TestRasterCreation(const CPrintAreaData& area);

}  // namespace printing
