#pragma once
// The printer every program falls back to when the desktop has none: a PDF
// file, written by Qt itself.

class QPrinter;

namespace printing {

// The resolution pages are built at for a PDF file.
inline constexpr int kPdfResolution = 600;
// The printer writes a PDF file (Qt's own output) at that resolution.
void UsePdfOutput(QPrinter& printer);
// The desktop's default printer when there is one, else a PDF file.
void UseSystemPrinterOrPdf(QPrinter& printer);

}  // namespace printing
