#pragma once
// Print areas (entity kind 28): the printer record each one stores and the
// printer services the program installs for them at start-up. The entity's
// own operations (MakePrintArea, UpdatePrintArea, BuildPrintSheets...) are
// members of CQvxCurve.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "drawing/entity_payloads.h"

namespace drawing {

// The printer settings of a print area, kept in the 148 bytes the record
// stores, at the places the drawing files have always held them: the name
// in the first 32 bytes, then the 16-bit settings from byte 44, the form
// name from byte 70 and the raster fields from byte 102. Other bytes are
// carried along unread.
struct PrinterRecord {
  static constexpr size_t kNameBytes = 32;  // with the terminating zero
  static constexpr int16_t kPortrait = 1, kLandscape = 2;
  static constexpr int16_t kMonochrome = 1, kColour = 2;

  std::string deviceName;  // at most 31 characters
  int16_t orientation = kPortrait;
  int16_t paperSize = 0;    // the standard paper code; 0 when the size is given
  int16_t paperLength = 0;  // tenths of a millimetre
  int16_t paperWidth = 0;   // tenths of a millimetre
  int16_t scale = 100;      // percent
  int16_t copies = 1;
  int16_t defaultSource = 0;
  int16_t printQuality = 0;  // dots per inch when positive; -1 draft to -4 high
  int16_t colour = kColour;
  int16_t duplex = 1;  // 1 simplex, 2 long edge, 3 short edge
  int16_t yResolution = 0;
  int16_t trueTypeOption = 0;
  int16_t collate = 0;
  std::string formName;  // at most 31 characters
  uint16_t logPixels = 0;
  uint32_t bitsPerPel = 0, pelsWidth = 0, pelsHeight = 0;

  static PrinterRecord Decode(const std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>& bytes);
  // Writes the fields into bytes, leaving the bytes it does not know as they are.
  void EncodeInto(std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>& bytes) const;
  // The settings a selected printer takes from a stored record: everything
  // but the device name.
  void CopySettingsFrom(const PrinterRecord& stored);
};

// What print areas need of the program's printer: the settings of the
// current printer (new areas copy them) and the printable paper size of an
// area's printer in millimetres (false: no device). Without them a new area
// has empty settings and every area sees no printer.
struct PrinterServices {
  std::function<bool(std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>& settings)> currentSettings;
  std::function<bool(const CPrintAreaData& area, double& width, double& height, bool& landscape)> paperSize;
};
void SetPrinterServices(PrinterServices services);
const PrinterServices& GetPrinterServices();

// The paper size of an area without a printer device.
inline constexpr double kNoPrinterPaperSize = 100.0;

}  // namespace drawing
