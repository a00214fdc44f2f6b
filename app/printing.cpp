/*
 * Carries settings between a QPrinter and stored printer records, chooses the output device, and
 * draws a print area onto paper, a preview image or a raster file. The three outputs share
 * DrawSheet, which sets clipping and rotation and then calls the PageDrawer. Paper and preview
 * take their sheets from a tiling of the printer's printable size, so the printer must be selected
 * and set up before pages are counted or drawn. A raster file holds the whole area as one sheet
 * with a mapping of its own.
 */
#include "app/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "app/print_layout.h"
#include "app/program_globals.h"
#include "app/raster_print.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/qt/qt_painter.h"
#include "drawing/print_tiling.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/profile_store.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace printing {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// Stored paper sizes count tenths of a millimetre, so 2100 stands for 210 mm.
constexpr double kTenthsPerMillimetre = 10.0;
constexpr double kTiny = 1e-7;

// The standard paper codes a stored record may carry.
struct PaperCode {
  int16_t code;
  QPageSize::PageSizeId id;
};
// Read in both directions, by code in PageSizeOf and by id in RecordOfPrinter, so each code and
// each id may stand here once.
constexpr PaperCode kPaperCodes[] = {{1, QPageSize::Letter}, {3, QPageSize::Tabloid}, {5, QPageSize::Legal},
                                     {8, QPageSize::A3},     {9, QPageSize::A4},      {11, QPageSize::A5},
                                     {12, QPageSize::JisB4}, {13, QPageSize::JisB5}};

// A code from the table wins over the stored dimensions, which serve the other formats: 2100 x
// 2970 becomes 210 x 297 mm. With neither, the result is an invalid size, which ApplySettings
// takes as leaving the printer's paper alone.
QPageSize PageSizeOf(const drawing::PrinterRecord& r) {
  for (const PaperCode& c : kPaperCodes) {
    if (c.code == r.paperSize) return QPageSize(c.id);
  }
  if (r.paperWidth > 0 && r.paperLength > 0) {
    return QPageSize(QSizeF(r.paperWidth / kTenthsPerMillimetre, r.paperLength / kTenthsPerMillimetre),
                     QPageSize::Millimeter, QString::fromStdString(r.formName));
  }
  return QPageSize();
}

QString Format(int id, const std::string& name) {
  return QString::fromStdString(platform::FormatText(id, name));
}

}  // namespace

std::vector<PrinterEntry> EnumerateDesktopPrinters() {
  std::vector<PrinterEntry> printers;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    printers.push_back({info.printerName().toStdString(), info.location().toStdString(), {}, {}});
  }
  return printers;
}

// The counterpart of ApplySettings. PDF output is stored under kPdfPrinterName, the name
// SelectPrinter looks for, and other names are cut to the length that FindByName expects of a
// shortened name.
drawing::PrinterRecord RecordOfPrinter(const QPrinter& printer) {
  drawing::PrinterRecord r;
  r.deviceName = printer.outputFormat() == QPrinter::PdfFormat
                     ? std::string(kPdfPrinterName)
                     : printer.printerName().toStdString().substr(0, kStoredDeviceNameLength);
  const QPageLayout layout = printer.pageLayout();
  r.orientation = layout.orientation() == QPageLayout::Landscape ? drawing::PrinterRecord::kLandscape
                                                                  : drawing::PrinterRecord::kPortrait;
  const QPageSize size = layout.pageSize();
  // Stays 0 for a paper outside the table, so that PageSizeOf goes by width and length when the
  // record is read back.
  r.paperSize = 0;
  for (const PaperCode& c : kPaperCodes) {
    if (c.id == size.id()) r.paperSize = c.code;
  }
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // Rounding matters because 215.9 mm times 10 may fall just short of 2159, and a plain cast would
  // then store 2158.
  r.paperWidth = static_cast<int16_t>(std::lround(mm.width() * kTenthsPerMillimetre));
  r.paperLength = static_cast<int16_t>(std::lround(mm.height() * kTenthsPerMillimetre));
  r.copies = static_cast<int16_t>(std::max(1, printer.copyCount()));
  r.printQuality = static_cast<int16_t>(printer.resolution());
  r.yResolution = r.printQuality;
  r.colour = printer.colorMode() == QPrinter::GrayScale ? drawing::PrinterRecord::kMonochrome
                                                        : drawing::PrinterRecord::kColour;
  // 2 is the long side, 3 the short side and 1 everything else; ApplySettings reads the same
  // numbers.
  r.duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 2
             : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                             : 1;
  r.collate = printer.collateCopies() ? 1 : 0;
  r.formName = size.name().toStdString().substr(0, kStoredDeviceNameLength);
  return r;
}

// A copy count or quality of 0 or less counts as not stored and keeps the printer's own value.
// Orientation, colour, duplex and collation are set in any case.
void ApplySettings(QPrinter& printer, const drawing::PrinterRecord& r) {
  const QPageSize size = PageSizeOf(r);
  if (size.isValid()) printer.setPageSize(size);
  printer.setPageOrientation(r.orientation == drawing::PrinterRecord::kLandscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
  if (r.copies > 0) printer.setCopyCount(r.copies);
  if (r.printQuality > 0) printer.setResolution(r.printQuality);
  printer.setColorMode(r.colour == drawing::PrinterRecord::kMonochrome ? QPrinter::GrayScale : QPrinter::Color);
  printer.setDuplex(r.duplex == 2 ? QPrinter::DuplexLongSide
                    : r.duplex == 3 ? QPrinter::DuplexShortSide
                                    : QPrinter::DuplexNone);
  printer.setCollateCopies(r.collate != 0);
}

// Tries the PDF name first, then the printer already selected, and enumerates the installed
// printers only if neither fits. On true the printer carries the stored settings; with report
// false, failures stay silent.
bool SelectPrinter(QPrinter& printer, const PrinterSettings& stored, bool report) {
  platform::WaitCursor wait;
  const drawing::PrinterRecord wanted = drawing::PrinterRecord::Decode(stored);
  if (platform::text::EqualsNoCase(wanted.deviceName, kPdfPrinterName)) {
    UsePdfOutput(printer);
    ApplySettings(printer, wanted);
    // Comes after ApplySettings, which may have set the stored quality as the resolution.
    printer.setResolution(kPdfResolution);
    return true;
  }
  const std::string current = printer.printerName().toStdString();
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  // In PDF output the printer's name says nothing about the device in use, so it is not compared.
  if (!pdf && !current.empty() && platform::text::EqualsNoCase(current, wanted.deviceName)) {
    ApplySettings(printer, wanted);
    return true;
  }
  const CPrinterList list;
  const int index = list.FindByName(wanted.deviceName);
  if (index < 0) {
    // The order of the test matters: a silent call must not mark the printer as told, or the later
    // call that may report would say nothing.
    if (report && FirstTellingOfMissingPrinter(wanted.deviceName))
      platform::ShowWarning(platform::FormatText(platform::text_id::kPrinterNotFound, wanted.deviceName));
    return false;
  }
  const QString name = QString::fromStdString(list.GetName(index));
  printer.setPrinterName(name);
  // setPrinterName returns no result, so reading the name back shows whether the printer was
  // taken.
  if (printer.printerName() != name || !printer.isValid()) {
    if (report) platform::ShowWarning(Format(platform::text_id::kPrinterNotSelectable, wanted.deviceName).toStdString());
    return false;
  }
  ApplySettings(printer, wanted);
  return true;
}

namespace {
std::set<std::string>& MissingPrintersTold() {
  static std::set<std::string> told;
  return told;
}
}  // namespace

// The insertion succeeds once for each name, so a missing printer is reported once until
// ForgetMissingPrintersTold empties the set. Upper case makes names that differ only in case count
// as one, as they do in FindByName.
bool FirstTellingOfMissingPrinter(const std::string& deviceName) {
  return MissingPrintersTold().insert(platform::text::ToUpper(deviceName)).second;
}

void ForgetMissingPrintersTold() { MissingPrintersTold().clear(); }

// Builds a new list on each call, so it sees printers added or removed meanwhile at the cost of an
// enumeration. The PDF name is answered without one.
bool IsPrinterInstalled(const PrinterSettings& stored) {
  const std::string name = drawing::PrinterRecord::Decode(stored).deviceName;
  return platform::text::EqualsNoCase(name, kPdfPrinterName) || CPrinterList().FindByName(name) >= 0;
}

// Applies the stored settings to the desktop's default printer or, if there is none or it cannot
// be selected, to PDF output. The name returned tells the caller which one was used.
std::string SelectFallbackPrinter(QPrinter& printer, const PrinterSettings& stored) {
  const drawing::PrinterRecord wanted = drawing::PrinterRecord::Decode(stored);
  const QPrinterInfo desktop = QPrinterInfo::defaultPrinter();
  if (!desktop.isNull()) {
    // The printer may still be set to PDF output from an earlier choice.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(desktop.printerName());
    if (printer.isValid() && printer.printerName() == desktop.printerName()) {
      ApplySettings(printer, wanted);
      return desktop.printerName().toStdString();
    }
  }
  UsePdfOutput(printer);
  ApplySettings(printer, wanted);
  printer.setResolution(kPdfResolution);
  return std::string(kPdfPrinterName);
}

// Leaves a file name alone once one is set. The folder is the last one used for PDF files, else
// that of the source, else DocumentsFolder. Only the last suffix is replaced, so "house.v2.kv1"
// gives "house.v2.pdf", and an empty source gives "Drawing.pdf".
void ProposePdfOutput(QPrinter& printer, const std::string& source) {
  if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) return;
  const QFileInfo file(QString::fromStdString(source.empty() ? DocumentsFolder + "Drawing.kv1" : source));
  std::string folder = platform::LastFolderFor("pdf");
  if (folder.empty()) folder = file.isAbsolute() ? file.absolutePath().toStdString() : DocumentsFolder;
  printer.setOutputFileName(QDir(QString::fromStdString(folder)).filePath(file.completeBaseName() + QStringLiteral(".pdf")));
}

void PrintableSize(const QPrinter& printer, double& width, double& height, bool& landscape) {
  const QPageLayout layout = printer.pageLayout();
  // The paint rectangle leaves out the margins and is already turned with the orientation.
  const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
  width = paint.width();
  height = paint.height();
  landscape = layout.orientation() == QPageLayout::Landscape;
}

// Both callbacks keep a copy of applicationPrinter and call it on each use, so they reach the
// printer in force at that time.
void InstallPrinterServices(std::function<QPrinter&()> applicationPrinter) {
  CPrinterList::SetEnumerator(EnumerateDesktopPrinters);
  drawing::PrinterServices services;
  services.currentSettings = [applicationPrinter](PrinterSettings& settings) {
    RecordOfPrinter(applicationPrinter()).EncodeInto(settings);
    return true;
  };
  services.paperSize = [applicationPrinter](const CPrintAreaData& area, double& w, double& h, bool& landscape) {
    QPrinter& printer = applicationPrinter();
    // Asking for an area's paper size also switches the application's printer to the one stored
    // with the area. If that one is missing, the size is that of the printer still selected.
    SelectPrinter(printer, area.printerSettings, true);
    if (!printer.isValid()) return false;
    PrintableSize(printer, w, h, landscape);
    return w > 0 && h > 0;
  };
  drawing::SetPrinterServices(std::move(services));
}

// The drawer keeps a reference, so the collection must outlive it. The mapping is copied because
// the drawing context takes a pointer to one it may change, while the caller's is const.
PageDrawer CollectionPageDrawer(CQvxCurves& collection) {
  return [&collection](display::Painter& painter, const CViewMapping& mapping, const PrintPageInfo& page) {
    display::CDrawingContext dc;
    CViewMapping m = mapping;
    dc.painter = &painter;
    dc.mapping = &m;
    dc.printModeA = 1;
    if (page.blackLines) dc.overrideColour = 0;
    display::DrawDrawing(collection, dc);
  };
}

namespace {

// Draws one sheet: clipped to the area when asked, the area turned upright.
void DrawSheet(QPainter& qp, const CPrintAreaData& area, const CViewMapping& mapping, const PrintPageInfo& info,
               const PageDrawer& draw, bool printer) {
  // The painter goes on to the next sheet, so clip and rotation must be undone at the end.
  qp.save();
  // The area's centre in device dots: a centre at 100 with origin 40 and scale 2 lies at 120. Clip
  // and rotation are both built around it.
  const double cx = (area.centre.x - mapping.originX) * mapping.scaleX;
  const double cy = (area.centre.y - mapping.originY) * mapping.scaleY;
  if (area.clipping == 1) {
    // The absolute value keeps the rectangle's size positive where an axis has a negative scale.
    // The clip is set before the rotation, so it stays upright on the sheet while the drawing
    // turns beneath it.
    const double halfW = std::fabs(area.ToDrawing(area.width) / 2 * mapping.scaleX);
    const double halfH = std::fabs(area.ToDrawing(area.height) / 2 * mapping.scaleY);
    qp.setClipRect(QRectF(cx - halfW, cy - halfH, 2 * halfW, 2 * halfH));
  }
  if (std::fabs(area.angle) > kTiny) {
    QTransform turn;
    // Qt applies the last step first: the centre moves to the origin, the turn is made there, and
    // the centre moves back. The stored angle is in radians and rotate() takes degrees, so pi / 2
    // becomes 90.
    turn.translate(cx, cy);
    turn.rotate(area.angle * 180.0 / std::numbers::pi);
    turn.translate(-cx, -cy);
    qp.setWorldTransform(turn, true);
  }
  display::qt::QtPainter painter(qp, nullptr, printer);
  draw(painter, mapping, info);
  qp.restore();
}

// Page count, printing and preview each compute the tiling here from the printer's present page
// set-up, and they agree as long as it does not change in between.
PrintTiling TilingOn(const QPrinter& printer, const CPrintAreaData& area) {
  double w = 0, h = 0;
  bool landscape = false;
  PrintableSize(printer, w, h, landscape);
  return PaperTiling(area, w, h, landscape);
}

// Turns a page number from 1 into a column and row of the tiling. Print and preview both use it,
// so a number means the same sheet in both.
PrintPageInfo PageInfo(const CPrintAreaData& area, const PrintTiling& tiling, int page, double dotsPerMm) {
  PrintPageInfo info;
  info.page = page;
  drawing::PrintPageCell(page, tiling.PagesAcross(), tiling.PagesDown(), area.firstCell == 1, info.column, info.row);
  info.dotsPerMm = dotsPerMm;
  info.blackLines = area.blackLines == 1;
  return info;
}

}  // namespace

int PageCount(const QPrinter& printer, const CPrintAreaData& area) {
  const PrintTiling t = TilingOn(printer, area);
  return drawing::PrintPageCount(t.PagesAcross(), t.PagesDown());
}

int PrintArea(QPrinter& printer, const CQvxCurve& entity, const PageDrawer& draw, std::string* error) {
  const CPrintAreaData* area = entity.GetPrintAreaData();
  // Written as a negated comparison so that a scale or factor that is not a number is refused
  // along with zero and negative ones.
  if (!area || !(area->scale > 0) || !(area->unitFactor > 0)) {
    if (error) *error = platform::LoadText(platform::text_id::kPrintNoArea);
    return -1;
  }
  const PrintTiling tiling = TilingOn(printer, *area);
  const int pages = drawing::PrintPageCount(tiling.PagesAcross(), tiling.PagesDown());
  QPainter qp;
  if (!qp.begin(&printer)) {
    if (error) *error = platform::FormatText(platform::text_id::kPrintCannotStart, printer.printerName().toStdString());
    return -1;
  }
  // The scale follows the printer's resolution: 600 dpi gives about 23.62 dots per millimetre.
  const double dotsPerMm = printer.resolution() / kMillimetresPerInch;
  for (int p = 1; p <= pages; ++p) {
    // begin() has already opened the first page, and a newPage() before it would put out an empty
    // sheet.
    if (p > 1 && !printer.newPage()) {
      qp.end();
      if (error) *error = platform::FormatText(platform::text_id::kPrintPageRefused, std::to_string(p));
      return -1;
    }
    const PrintPageInfo info = PageInfo(*area, tiling, p, dotsPerMm);
    DrawSheet(qp, *area, PrintSheetMapping(*area, tiling, info.column, info.row, dotsPerMm), info, draw, true);
  }
  // The end of the job can still fail after the last sheet is drawn, so the page count is returned
  // only once it succeeds.
  if (!qp.end()) {
    if (error) *error = platform::LoadText(platform::text_id::kPrintNotFinished);
    return -1;
  }
  return pages;
}

void DrawPreviewPage(QImage& image, const QPrinter& printer, const CPrintAreaData& area, int page,
                     const PageDrawer& draw) {
  const PrintTiling tiling = TilingOn(printer, area);
  image.fill(Qt::white);
  if (image.isNull() || tiling.PaperWidth() <= 0) return;
  // The scale comes from the width alone: 840 dots for 210 mm of paper give 4 dots per millimetre.
  // The image must therefore have the shape of the printable area. The check before it keeps a
  // paper width of 0 out of the division.
  const double dotsPerMm = image.width() / tiling.PaperWidth();
  PrintPageInfo info = PageInfo(area, tiling, page, dotsPerMm);
  info.printing = false;
  QPainter qp(&image);
  DrawSheet(qp, area, PrintSheetMapping(area, tiling, info.column, info.row, dotsPerMm), info, draw, false);
}

namespace {

bool RasterImage(const CPrintAreaData& area, const PageDrawer& draw, QImage& image, std::string* error) {
  const RasterEstimate e = EstimateRaster(area);
  // The size is judged before any memory is asked for; the null test further on catches an
  // allocation that fails all the same.
  if (const std::string refusal = RasterSizeRefusal(e); !refusal.empty()) {
    if (error) *error = refusal;
    return false;
  }
  image = QImage(e.width, e.height, QImage::Format_RGB32);
  if (image.isNull()) {
    if (error) *error = FormatRasterEstimate(e);
    return false;
  }
  // QImage leaves new pixels uninitialised, so the background has to be written.
  image.fill(Qt::white);
  const double dotsPerInch = area.rasterResolution;
  // Qt stores dots per metre: 300 dpi divided by 0.0254 rounds to 11811.
  image.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerInch / 0.0254)));
  image.setDotsPerMeterY(image.dotsPerMeterX());
  PrintPageInfo info;
  info.dotsPerMm = dotsPerInch / kMillimetresPerInch;
  info.blackLines = area.blackLines == 1;
  info.printing = false;
  QPainter qp(&image);
  DrawSheet(qp, area, RasterImageMapping(area), info, draw, false);
  return true;
}

}  // namespace

// Draws in 32 bit colour and reduces the result to the area's colour mode afterwards. "tif" goes
// to WriteTiffFile in four layouts, other extensions go to Qt's image writer. False comes with a
// text in error, if the caller passed one.
bool PrintAreaToRasterFile(const CPrintAreaData& area, const PageDrawer& draw, std::string* error) {
  QImage image;
  if (!RasterImage(area, draw, image, error)) return false;
  const std::string& path = area.rasterFileName;
  const int dpi = area.rasterResolution;
  const int w = image.width(), h = image.height();
  if (platform::text::EqualsNoCase(area.rasterExtension, "tif")) {
    switch (area.rasterColourMode) {
      case 0: {
        // 1 bit a pixel, set for white.
        const size_t rowBytes = (static_cast<size_t>(w) + 7) / 8;
        std::vector<uint8_t> bits(rowBytes * static_cast<size_t>(h), 0);
        for (int y = 0; y < h; ++y) {
          // The cast holds because Format_RGB32 keeps one QRgb for each pixel.
          const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
          for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with mask 0x80 >> 2 =
            // 0x20. Greys from 128 up count as white.
            if (qGray(line[x]) >= 128) bits[rowBytes * static_cast<size_t>(y) + static_cast<size_t>(x) / 8] |=
                static_cast<uint8_t>(0x80 >> (x % 8));
          }
        }
        return WriteTiffFile(path, w, h, 1, bits, rowBytes, dpi, error);
      }
      case 1: {
        // QImage pads rows to 4 bytes, so the row length passed on is bytesPerLine() and not the
        // width: 10 grey pixels take 12 bytes.
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        return WriteTiffFile(path, w, h, 8, {grey.constBits(), static_cast<size_t>(grey.sizeInBytes())},
                             static_cast<size_t>(grey.bytesPerLine()), dpi, error);
      }
      case 2: {
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
        std::vector<uint32_t> palette;
        // Drops the alpha byte, so 0xFF102030 becomes 0x102030.
        for (QRgb c : indexed.colorTable()) palette.push_back(c & 0xFFFFFFu);
        return WriteTiffFile(path, w, h, 8, {indexed.constBits(), static_cast<size_t>(indexed.sizeInBytes())},
                             static_cast<size_t>(indexed.bytesPerLine()), dpi, error, palette);
      }
      default: {
        // Three bytes a pixel with the same padding: 10 pixels take 30 bytes in a row of 32.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        return WriteTiffFile(path, w, h, 24, {rgb.constBits(), static_cast<size_t>(rgb.sizeInBytes())},
                             static_cast<size_t>(rgb.bytesPerLine()), dpi, error);
      }
    }
  }
  // The other types until the program's image layer writes them.
  const QByteArray format = QByteArray::fromStdString(area.rasterExtension);
  // Qt lists its formats in lower case. Asking first gives the user the program's own message and
  // leaves the file untouched.
  if (!QImageWriter::supportedImageFormats().contains(format.toLower())) {
    if (error) *error = platform::FormatText(platform::text_id::kRasterTypeNotWritten, area.rasterExtension);
    return false;
  }
  // The mode numbers mean the same as in the switch above, with 24 bit colour for any value other
  // than 0, 1 and 2.
  QImage out = area.rasterColourMode == 0   ? image.convertToFormat(QImage::Format_Mono)
               : area.rasterColourMode == 1 ? image.convertToFormat(QImage::Format_Grayscale8)
               : area.rasterColourMode == 2 ? image.convertToFormat(QImage::Format_Indexed8)
                                            : image.convertToFormat(QImage::Format_RGB888);
  QImageWriter writer(QString::fromStdString(path), format);
  if (!writer.write(out)) {
    if (error) *error = path + ": " + writer.errorString().toStdString();
    return false;
  }
  return true;
}

// Finds out whether the raster fits in memory by allocating an image of the estimated size and
// depth and releasing it at once. Nothing is drawn or written.
bool TestRasterCreation(const CPrintAreaData& area) {
  const RasterEstimate e = EstimateRaster(area);
  bool made = false;
  {
    // The inner block ends the wait cursor before a message box opens.
    platform::WaitCursor wait;
    if (RasterSizeRefusal(e).empty()) {
      QImage image(e.width, e.height, e.bits == 1 ? QImage::Format_Mono
                                      : e.bits == 8 ? QImage::Format_Indexed8
                                                    : QImage::Format_RGB888);
      made = !image.isNull();
    }
  }
  if (made) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kRasterTestOk));
    return true;
  }
  std::string text = platform::LoadText(platform::text_id::kRasterTestKo);
  // The advice names the next smaller depth: fewer colours at 24 bits, black and white at 8, and
  // nothing at 1 bit.
  if (e.bits == 24) text += platform::LoadText(platform::text_id::kRasterFewerColours);
  if (e.bits == 8) text += platform::LoadText(platform::text_id::kRasterBlackWhite);
  if (const std::string refusal = RasterSizeRefusal(e); !refusal.empty()) text = refusal + "\n\n" + text;
  platform::ShowWarning(text);
  return false;
}

}  // namespace printing
