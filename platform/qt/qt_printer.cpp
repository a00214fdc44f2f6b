/*
 * Leaves a native, valid printer with a name as it is and turns any other into PDF output at
 * kPdfResolution.
 */
#include "platform/qt/qt_printer.h"

#include <QPrinter>

namespace printing {

void UsePdfOutput(QPrinter& printer) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(kPdfResolution);
}

void UseSystemPrinterOrPdf(QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.isValid() && !printer.printerName().isEmpty())
    return;
  UsePdfOutput(printer);
}

}  // namespace printing
