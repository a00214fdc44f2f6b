/*
 * Prints the view's print area to a printer, a PDF or a raster file, previews it, and runs the
 * dialog that edits its layout. These paths start from EnsurePrintArea, so that an area exists
 * before its data is read. Output then goes through a page drawer from ViewPageDrawer, which calls
 * DrawViewSheet for the whole sheet or once for each band that PlanBands laid out. Page drawers
 * refer to the view, which must outlive them.
 */
#include "drawing_window/cad_print.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "app/print_layout.h"
#include "app/program_globals.h"
#include "app/print_layout_sheet.h"
#include "app/print_preview.h"
#include "app/raster_print.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/edit_commands.h"
#include "drawing_view/interactive_view.h"
#include "drawing_view/view_document.h"
#include "drawing_view/drawing_commands.h"
#include "display/background_drawing.h"
#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/qt/qt_painter.h"
#include "drawing/cad_drawing.h"
#include "drawing/drawing_list.h"
#include "drawing/entity_payloads.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "drawing/undo_manager.h"
#include "platform/profile_store.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace drawing_window {
using namespace drawing_view;

namespace {
// Bands are drawn on surfaces of 4 bytes a pixel.
constexpr int kBandBitsPerPixel = 32;
}  // namespace

// Finds a band height whose surface can be allocated, doubling the number of bands after each
// failure. A sheet of 4000 by 6000 pixels at 32 bits comes to 96001 kilobytes; that over
// kBandKilobytes, rounded up, is the first count tried.
BandPlan PlanBands(int width, int height, int bitsPerPixel, const std::function<bool(int w, int h)>& canMake) {
  BandPlan plan;
  plan.height = height;
  if (width <= 0 || height <= 0) return plan;
  const double kilobytes = static_cast<double>(width) * height * bitsPerPixel / 8000.0 + 1.0;
  int count = static_cast<int>(std::ceil(kilobytes / kBandKilobytes));
  count = std::max(1, count);
  for (int failures = 0; failures <= kMostBandFailures; ++failures) {
    // The added row lets the bands cover the sheet despite the integer division: a height of 1000
    // in 3 bands gives 334, and 3 times 334 is 1002.
    const int bandHeight = height / count + 1;
    if (bandHeight < kLeastBandHeight) break;
    if (canMake(width, bandHeight)) {
      plan.banded = true;
      plan.count = count;
      plan.height = bandHeight;
      return plan;
    }
    count *= 2;
  }
  plan.count = 1;
  plan.height = height;
  return plan;
}

// A corner is marked once if a neighbouring sheet touches either of its two edges. Row 0 is the
// bottom row. With 2 columns and 1 row, the sheet in column 0 gets its two right corners.
std::vector<CPoint2D> TileMarkerCentres(const CRectD& sheet, int column, int row, int columns, int rows, double sx,
                                        double sy) {
  std::vector<CPoint2D> centres;
  const bool left = column > 0, right = column < columns - 1, below = row > 0, above = row < rows - 1;
  if (left || below) centres.emplace_back(sheet.left + sx, sheet.bottom + sy);
  if (right || below) centres.emplace_back(sheet.right - sx, sheet.bottom + sy);
  if (left || above) centres.emplace_back(sheet.left + sx, sheet.top - sy);
  if (right || above) centres.emplace_back(sheet.right - sx, sheet.top - sy);
  return centres;
}

printing::PageDrawer WithTileMarkers(printing::PageDrawer draw, const CPrintAreaData& area, int columns, int rows) {
  if (!area.markers || columns * rows <= 1) return draw;
  // Half the overlap puts a marker in the middle of the overlap strip. Both values are captured by
  // copy, so the returned drawer does not need area to stay alive.
  const double sx = area.ToDrawing(area.overlapX / 2), sy = area.ToDrawing(area.overlapY / 2);
  return [draw = std::move(draw), columns, rows, sx, sy](display::Painter& painter, const CViewMapping& mapping,
                                                         const printing::PrintPageInfo& page) {
    draw(painter, mapping, page);
    CRectD sheet;
    mapping.ToWorldRect(sheet, 0, 0, painter.Width(), painter.Height());
    const int half = std::max(std::abs(mapping.LengthToDeviceX(sx)), std::abs(mapping.LengthToDeviceY(sy)));
    painter.SetPen(display::PenStyle::Dotted, 0, 0);
    for (const CPoint2D& c : TileMarkerCentres(sheet, page.column, page.row, columns, rows, sx, sy)) {
      const int x = mapping.ToDeviceX(c.x), y = mapping.ToDeviceY(c.y);
      painter.MoveTo(x - half, y);
      painter.LineTo(x + half, y);
      painter.MoveTo(x, y - half);
      painter.LineTo(x, y + half);
    }
  };
}

// Returns the current print area as a changeable entity, making one if there is none. The result
// is null when the drawing has no collection, so callers must test it.
CQvxCurve* EnsurePrintArea(CDrawingView& view) {
  CCadDrawing& drawing = view.GetViewDrawing();
  CQvxCurves* c = drawing.GetCollection();
  if (!c) return nullptr;
  if (const CQvxCurve* area = view.CurrentPrintArea()) return c->FindById(area->GetId());
  // The new area is no part of what the user is editing: whatever the open
  // step holds is committed first, and the step starts after the area.
  CUndoStep* step = drawing.GetCurrentStep();
  if (step && c->GetIdCounter() > step->idMark) drawing.CommitEdit();
  CQvxCurve* area = c->GetAt(c->AddNew());
  area->MakePrintArea(c);
  // The step is fetched again because the commit may have replaced it. Without the new mark, the
  // area's own id would look like something the user added in the test above.
  if (CUndoStep* open = drawing.GetCurrentStep()) open->idMark = c->GetIdCounter();
  c->SetCurrentPrintArea(area->GetId());
  return area;
}

// Runs the layout dialog on the print area as one undo step and returns true only when the user
// accepted. Without a collection or area it returns before a step is opened.
bool RunPrintLayout(CDrawingView& view, drawing_view::CDrawingCommands& commands, QWidget* parent, QPrinter& printer,
                    const std::function<bool(QPrinter&)>& printSetup) {
  CCadDrawing& drawing = view.GetViewDrawing();
  CQvxCurves* c = drawing.GetCollection();
  CQvxCurve* area = EnsurePrintArea(view);
  if (!c || !area) return false;
  c->SelectAll(false, 0);
  bool changed = false;
  {
    const ScopedFeedbackOff off;
    view.RedrawDrawing(true);
    drawing.BeginUndoStep(CUndoStep::kModify);
    // Saved before the dialog opens because the sheet is handed the entity itself, so the state to
    // go back to must be taken first.
    drawing.GetCurrentStep()->SaveEntity(*area, c->FindIndexById(area->GetId()));
    StampaContext context;
    context.area = area;
    context.collection = c;
    context.documentExtents = view.DrawingContext().documentExtents;
    context.printer = [&printer]() -> QPrinter& { return printer; };
    context.printSetup = printSetup;
    CStampaSheet sheet(context, parent);
    changed = sheet.DoModal() == QDialog::Accepted;
    if (changed) {
      area->UpdatePrintArea(c, context.documentExtents);
      commands.CloseEdit(platform::LoadText(platform::text_id::kPrintLayoutModified),
                         platform::LoadText(platform::text_id::kPrintLayoutUndo), true);
      view.printAreaShown = true;
    } else {
      drawing.ResetUndo();
    }
  }
  commands.EndCommand(true, true, true, true);
  return changed;
}

namespace {

// Draws a whole sheet in a fixed order, later parts over earlier ones: background raster, attached
// drawings, the view's own content. The context points at locals of this function and must not be
// kept after the call.
void DrawViewSheet(CDrawingView& view, display::Painter& painter, const CViewMapping& sheet,
                   const printing::PrintPageInfo& page) {
  CCadDrawing& drawing = view.GetViewDrawing();
  CViewMapping mapping = sheet;
  CRectD visible;
  mapping.ToWorldRect(visible, 0, 0, painter.Width(), painter.Height());
  // A sheet turned upright may show more than its rectangle: 5 % around it.
  visible.InflatePercent(5.0);
  display::CDrawingContext dc;
  dc.painter = &painter;
  dc.mapping = &mapping;
  dc.visibleRect = &visible;
  dc.backgroundColour = 0xFFFFFF;
  dc.backgroundOrInverse = 0xFFFFFF;
  dc.contrastColour = 0;
  dc.printModeA = 1;
  dc.palette = &drawing.palette;
  dc.lineweights = view.ApplyLineweights() ? &drawing.lineweights : nullptr;
  dc.overridePenWidth = view.ApplyLineweights() ? -1 : 0;
  dc.symbolLibrary = &drawing.symbols;
  if (view.rasterShown && drawing.background.IsPresent()) display::DrawBackground(drawing, dc, 0);
  CQvxCurves* collection = drawing.GetCollection();
  if (!collection || !view.cadObjectsShown) return;
  CDrawingList& list = view.Document().Drawings();
  // Declared outside the if because documentExtents keeps its address until the last draw call;
  // with an empty list that pointer is null.
  CRectD joint;
  if (list.GetCount() > 0) joint = list.GetExtents();
  dc.documentExtents = list.GetCount() > 0 ? &joint : nullptr;
  for (int i = 0; i < list.GetCount(); ++i) {
    CCadDrawing* attached = list.GetAt(i);
    if (!attached || !attached->GetCollection()) continue;
    dc.overrideColour = page.blackLines ? 0 : -1;
    display::DrawDrawing(*attached->GetCollection(), dc);
  }
  // Set here too because the loop never reaches its own assignment when no drawing is attached. 0
  // draws in black, -1 leaves the colours alone.
  dc.overrideColour = page.blackLines ? 0 : -1;
  view.DrawContent(*collection, dc, painter, mapping);
}

}  // namespace

// Bands are used only when really printing through Qt to something other than a PDF, with both
// mayBand and the settings allowing it. In other cases the sheet is drawn straight onto the
// painter.
printing::PageDrawer ViewPageDrawer(CDrawingView& view, bool mayBand) {
  return [&view, mayBand](display::Painter& painter, const CViewMapping& mapping, const printing::PrintPageInfo& page) {
    auto* qt = dynamic_cast<display::qt::QtPainter*>(&painter);
    // A PDF takes the drawing as lines, as a plotter does: no bands.
    const auto* printer = qt ? dynamic_cast<const QPrinter*>(qt->Raw().device()) : nullptr;
    const bool vector = printer && printer->outputFormat() == QPrinter::PdfFormat;
    const bool band = mayBand && page.printing && qt && !vector && !TheCadCamSettings().bandingDisabled;
    if (!band) {
      DrawViewSheet(view, painter, mapping, page);
      return;
    }
    QPainter& device = qt->Raw();
    const int width = painter.Width(), height = painter.Height();
    const BandPlan plan = PlanBands(width, height, kBandBitsPerPixel, [](int w, int h) {
      return !QImage(w, h, QImage::Format_RGB32).isNull();
    });
    if (!plan.banded) {
      DrawViewSheet(view, painter, mapping, page);
      return;
    }
    // Each band is drawn on its own surface with the sheet's turn and clip,
    // then laid on the page where it belongs.
    const QTransform sheetTransform = device.combinedTransform();
    const bool clipped = device.hasClipping();
    const QPainterPath clip = clipped ? sheetTransform.map(device.clipPath()) : QPainterPath();
    // The last band is cut to what remains: a height of 1000 in bands of 334 gives tops at 0, 334
    // and 668, the last band being 332 high.
    for (int top = 0; top < height; top += plan.height) {
      QImage surface(width, std::min(plan.height, height - top), QImage::Format_RGB32);
      // The probe's success is no promise for the later bands. If one fails, the full sheet is
      // drawn over the bands already laid down.
      if (surface.isNull()) {
        DrawViewSheet(view, painter, mapping, page);
        return;
      }
      surface.fill(Qt::white);
      {
        QPainter bp(&surface);
        const QTransform shift = QTransform::fromTranslate(0, -top);
        // The clip is already in device pixels, so it is set while the transform is still the
        // identity; after setTransform it would be transformed a second time.
        if (clipped) bp.setClipPath(shift.map(clip));
        // Qt applies the left factor first, so the sheet's turn comes before the shift. Page row
        // 400 lands on row 66 of the band that starts at 334.
        bp.setTransform(sheetTransform * shift);
        display::qt::QtPainter bandPainter(bp, &surface, true);
        DrawViewSheet(view, bandPainter, mapping, page);
      }
      device.save();
      // The band's pixels already carry the turn and the clip, so both are taken off while it is
      // laid down and restored afterwards.
      device.resetTransform();
      device.setClipping(false);
      device.drawImage(0, top, surface);
      device.restore();
    }
  };
}

// Returns true when a printer is ready for the current print area. An area meant for a raster file
// gives false, as does an installed printer that cannot be selected, which also brings a warning
// and the LAYOUT command. Exceptions are logged and give false.
bool CadPrintCommands::ImpostaStampante() {
  try {
    const CQvxCurve* entity = view_.CurrentPrintArea();
    const CPrintAreaData* area = entity ? entity->GetPrintAreaData() : nullptr;
    if (!area || area->rasterFile) return false;
    const bool selected = selectPrinter ? selectPrinter(area->printerSettings)
                                        : printing::SelectPrinter(printer_, area->printerSettings, false);
    if (selected) return true;
    const std::string name = drawing::PrinterRecord::Decode(area->printerSettings).deviceName;
    // A drawing from another machine: its printer is not here, so the
    // default printer (or the PDF file) takes its place, said once a session.
    if (!printing::IsPrinterInstalled(area->printerSettings)) {
      const std::string used = printing::SelectFallbackPrinter(printer_, area->printerSettings);
      if (printing::FirstTellingOfMissingPrinter(name))
        platform::ShowWarning(
            platform::FormatText(platform::FormatText(platform::text_id::kPrinterFallback, name), used));
      return true;
    }
    platform::ShowWarning(platform::FormatText(platform::text_id::kPrinterNotActivated, name));
    if (runCommandText) runCommandText("LAYOUT");
  } catch (const std::exception& e) {
    LogTrace(std::string("CViewCad::ImpostaStampante: ") + e.what());
  }
  return false;
}

// Returns the number of pages printed, 0 when there is no area or printer or the user cancels, and
// -1 on failure. For a raster file the result is 1 when it was written, otherwise -1.
int CadPrintCommands::OnFilePrint() {
  try {
    CQvxCurve* area = EnsurePrintArea(view_);
    const CPrintAreaData* p = area ? area->GetPrintAreaData() : nullptr;
    if (!p) return 0;
    if (p->rasterFile) return PrintToRasterFile() ? 1 : -1;
    if (!ImpostaStampante()) return 0;
    {
      const CCadDrawing& drawing = view_.GetViewDrawing();
      printing::ProposePdfOutput(printer_, drawing.IsUntitled() ? drawing.GetProposedPath() : drawing.GetPath());
    }
    if (printDialog) {
      if (!printDialog(printer_)) return 0;
    } else {
      QPrintDialog dialog(&printer_);
      if (dialog.exec() != QDialog::Accepted) return 0;
    }
    if (printer_.outputFormat() == QPrinter::PdfFormat)
      platform::RememberFolderOf("pdf", printer_.outputFileName().toStdString());
    std::string error;
    double w = 0, h = 0;
    bool landscape = false;
    // Measured after the dialog, where the user may have changed the paper or its orientation, so
    // that the tiling fits the sheet about to be printed.
    printing::PrintableSize(printer_, w, h, landscape);
    const PrintTiling tiling = PaperTiling(*p, w, h, landscape);
    const int pages = printing::PrintArea(
        printer_, *area, WithTileMarkers(ViewPageDrawer(view_, true), *p, tiling.PagesAcross(), tiling.PagesDown()),
        &error);
    if (pages < 0) platform::ShowError(error);
    return pages;
  } catch (const std::exception& e) {
    LogTrace(std::string("CViewCad::OnFilePrint: ") + e.what());
    platform::ShowError(platform::LoadText(platform::text_id::kCommandFailed));
    return -1;
  }
}

// The callbacks can run after this call has returned, so they hold the view and printer by
// pointer, the area by id and the hooks by copy, never this object. The view and printer must
// outlive the preview.
CMultiPagePreviewView* CadPrintCommands::OnFilePrintPreview(QWidget* parent) {
  try {
    CQvxCurve* area = EnsurePrintArea(view_);
    const CPrintAreaData* p = area ? area->GetPrintAreaData() : nullptr;
    if (!p || p->rasterFile || !ImpostaStampante()) return nullptr;
    CDrawingView* view = &view_;
    QPrinter* printer = &printer_;
    const int32_t id = area->GetId();
    // The preview lives on its own: each page finds the area again.
    auto render = [view, printer, id](QImage& image, int page) {
      CQvxCurves* c = view->GetViewDrawing().GetCollection();
      const CQvxCurve* e = c ? c->FindById(id) : nullptr;
      if (!e || !e->GetPrintAreaData()) return;
      const CPrintAreaData& p = *e->GetPrintAreaData();
      double w = 0, h = 0;
      bool landscape = false;
      // Paper size and tiling are worked out anew for each page, so a page rendered later follows
      // changes to the printer or the area.
      printing::PrintableSize(*printer, w, h, landscape);
      const PrintTiling tiling = PaperTiling(p, w, h, landscape);
      printing::DrawPreviewPage(image, *printer, p, page,
                                WithTileMarkers(ViewPageDrawer(*view, false), p, tiling.PagesAcross(), tiling.PagesDown()));
    };
    // The bar's Print runs the view's own print, with this command's hooks.
    auto print = [view, printer, run = runCommandText, select = selectPrinter, dialog = printDialog] {
      CadPrintCommands commands(*view, *printer);
      commands.runCommandText = run;
      commands.selectPrinter = select;
      commands.printDialog = dialog;
      commands.OnFilePrint();
    };
    return OpenPrintPreview(printer_, *area, std::move(render), parent, std::move(print));
  } catch (const std::exception& e) {
    LogTrace(std::string("CViewCad::OnFilePrintPreview: ") + e.what());
    platform::ShowError(platform::LoadText(platform::text_id::kCommandFailed));
    return nullptr;
  }
}

// Returns true only when the file was written. An empty path, a file type missing from
// CRasterFileTypes, an existing file the user keeps and a picture too large to allocate all end in
// false.
bool CadPrintCommands::PrintToRasterFile() {
  CQvxCurve* entity = EnsurePrintArea(view_);
  const CPrintAreaData* area = entity ? entity->GetPrintAreaData() : nullptr;
  if (!area) return false;
  const std::string& path = area->rasterFileName;
  const std::string extension = QFileInfo(QString::fromStdString(path)).suffix().toStdString();
  const CRasterFileTypes types;
  bool known = false;
  for (int i = 0; i < types.GetCount(); ++i) known = known || platform::text::EqualsNoCase(types.Extension(i), extension);
  if (path.empty() || !known) return false;
  if (QFileInfo::exists(QString::fromStdString(path)) &&
      platform::Ask(platform::FormatText(platform::text_id::kRasterFileReplace, path), platform::Buttons::YesNo,
                    platform::Answer::No) != platform::Answer::Yes)
    return false;
  // The file's own type decides how it is written.
  CPrintAreaData written;
  // Works on a copy so that the extension taken from the file name does not alter the area stored
  // in the drawing.
  written.CopyFrom(*area);
  written.rasterExtension = extension;
  std::string error;
  const RasterEstimate estimate = EstimateRaster(written);
  // The size rules come first; only a size they accept is tried with a real allocation of the full
  // picture.
  if (!RasterSizeRefusal(estimate).empty() || QImage(estimate.width, estimate.height, QImage::Format_RGB32).isNull()) {
    std::string text = platform::LoadText(platform::text_id::kRasterTestKo);
    if (written.rasterColourMode == 1 || written.rasterColourMode == 2)
      text += platform::LoadText(platform::text_id::kRasterBlackWhite);
    if (written.rasterColourMode == 3) text += platform::LoadText(platform::text_id::kRasterFewerColours);
    platform::ShowWarning(text);
    if (runCommandText) runCommandText("LAYOUT");
    return false;
  }
  if (!printing::PrintAreaToRasterFile(written, ViewPageDrawer(view_, false), &error)) {
    platform::ShowError(platform::LoadText(platform::text_id::kDxfCannotWrite) + "\n" + path + "\n\n" + error);
    return false;
  }
  return true;
}

}  // namespace drawing_window
