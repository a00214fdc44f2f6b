/*
 * Keeps the settings of a print area and derives two things from them: the area's outline and the
 * grid of sheets that covers it. UpdatePrintArea rebuilds the outline, for a full-drawing area
 * from the drawing's extents, and empties the sheets, so BuildPrintSheets has to run after it. The
 * printer services are shared by the whole process; they are consulted when a payload is
 * constructed with printer defaults and when a paper size is needed.
 */
#include "drawing/print_area.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/entity_transforms.h"
#include "drawing/print_tiling.h"
#include "drawing/qvx_curve.h"
#include "drawing/qvx_curves.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

using drawing::kKindPrintArea;

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Sizes, angles and extents below this count as zero.
constexpr double kTiny = 1e-7;
// The side of the square a full-drawing area takes over an empty drawing.
constexpr double kEmptyDrawingSide = 10.0;
// Fields of the printer record, by byte offset.
constexpr size_t kOrientationAt = 44, kFormNameAt = 70, kLogPixelsAt = 102, kBitsPerPelAt = 104,
                 kPelsWidthAt = 108, kPelsHeightAt = 112, kSizeAt = 36, kSpecVersionAt = 32;
constexpr uint16_t kSpecVersion = 0x0401;

// Created on first use, so the services can be set or read during static initialisation whatever
// the order of the source files.
drawing::PrinterServices& Services() {
  static drawing::PrinterServices services;
  return services;
}

using Bytes = std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>;

// Reads low byte first, whatever the host's byte order or alignment: bytes 5A 02 give 602 and FF
// FF give -1. The offset is not checked here.
int16_t GetI16(const Bytes& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t GetU32(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Takes 32 bits so that signed and unsigned 16-bit fields can both be passed; only the low 16 bits
// are written.
void PutI16(Bytes& b, size_t at, int32_t v) {
  b[at] = static_cast<uint8_t>(v & 0xff);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
}
void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xff);
}
std::string GetName(const Bytes& b, size_t at) {
  const auto* begin = reinterpret_cast<const char*>(b.data() + at);
  // The length is bounded, because a name may fill its field without a closing zero.
  return std::string(begin, strnlen(begin, drawing::PrinterRecord::kNameBytes));
}
void PutName(Bytes& b, size_t at, const std::string& name) {
  // The whole field is cleared first, so nothing of a longer old name remains. The copy stops one
  // byte short of the field, which leaves a closing zero.
  std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at), drawing::PrinterRecord::kNameBytes, uint8_t{0});
  const size_t n = std::min(name.size(), drawing::PrinterRecord::kNameBytes - 1);
  std::memcpy(b.data() + at, name.data(), n);
}

GeoCurvePtr ClosedOutline(const CPoint2D (&corners)[4]) {
  GeoCurvePtr outline = drawing::NewPolylineFromXY(corners[0].x, corners[0].y);
  for (int i = 1; i < 4; ++i) drawing::PolylineAddXY(outline.get(), corners[i].x, corners[i].y);
  // The first corner is added again to close the outline: five vertices, four sides.
  drawing::PolylineAddXY(outline.get(), corners[0].x, corners[0].y);
  return outline;
}

}  // namespace

// --- printer record ---

drawing::PrinterRecord drawing::PrinterRecord::Decode(const Bytes& b) {
  PrinterRecord r;
  r.deviceName = GetName(b, 0);
  // The order of this list is the byte layout: thirteen 16-bit fields from offset 44 end at 70,
  // where the form name begins. EncodeInto must list them in the same order.
  int16_t* fields[] = {&r.orientation,   &r.paperSize,    &r.paperLength, &r.paperWidth, &r.scale,
                       &r.copies,        &r.defaultSource, &r.printQuality, &r.colour,     &r.duplex,
                       &r.yResolution,   &r.trueTypeOption, &r.collate};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = GetI16(b, kOrientationAt + 2 * i);
  r.formName = GetName(b, kFormNameAt);
  r.logPixels = static_cast<uint16_t>(GetI16(b, kLogPixelsAt));
  r.bitsPerPel = GetU32(b, kBitsPerPelAt);
  r.pelsWidth = GetU32(b, kPelsWidthAt);
  r.pelsHeight = GetU32(b, kPelsHeightAt);
  return r;
}

// Writes over an existing record: bytes that belong to none of these fields keep what b held
// before.
void drawing::PrinterRecord::EncodeInto(Bytes& b) const {
  PutName(b, 0, deviceName);
  PutI16(b, kSpecVersionAt, kSpecVersion);
  PutI16(b, kSizeAt, static_cast<int32_t>(CPrintAreaData::kPrinterSettingsSize));
  const int16_t fields[] = {orientation, paperSize, paperLength, paperWidth,  scale,          copies, defaultSource,
                            printQuality, colour,   duplex,      yResolution, trueTypeOption, collate};
  for (size_t i = 0; i < std::size(fields); ++i) PutI16(b, kOrientationAt + 2 * i, fields[i]);
  PutName(b, kFormNameAt, formName);
  PutI16(b, kLogPixelsAt, logPixels);
  PutU32(b, kBitsPerPelAt, bitsPerPel);
  PutU32(b, kPelsWidthAt, pelsWidth);
  PutU32(b, kPelsHeightAt, pelsHeight);
}

void drawing::PrinterRecord::CopySettingsFrom(const PrinterRecord& s) {
  const std::string name = deviceName;
  *this = s;
  deviceName = name;
}

void drawing::SetPrinterServices(PrinterServices services) { Services() = std::move(services); }

const drawing::PrinterServices& drawing::GetPrinterServices() { return Services(); }

// --- payload ---

CPrintAreaData::CPrintAreaData() : sheets(std::make_unique<CQvxCurves>()) {
  if (const auto& current = Services().currentSettings) {
    Bytes settings{};
    // The settings are taken only when the service reports success; otherwise the member keeps its
    // initial value.
    if (current(settings)) printerSettings = settings;
  }
}

CPrintAreaData::CPrintAreaData(NoPrinter) : sheets(std::make_unique<CQvxCurves>()) {}

CPrintAreaData::CPrintAreaData(const CPrintAreaData& o) : CEntityPayload(o) { CopyFrom(o); }

CPrintAreaData::~CPrintAreaData() = default;

std::unique_ptr<CEntityPayload> CPrintAreaData::Clone() const { return std::make_unique<CPrintAreaData>(*this); }

// Copies member by member, and both the copy constructor and Clone rely on it: a member added to
// the payload must be added here or copies lose it.
void CPrintAreaData::CopyFrom(const CPrintAreaData& o) {
  if (&o == this) return;
  name = o.name;
  description = o.description;
  reserved = o.reserved;
  fullDrawing = o.fullDrawing;
  active = o.active;
  paperFormat = o.paperFormat;
  rotated = o.rotated;
  width = o.width;
  height = o.height;
  centre = o.centre;
  angle = o.angle;
  clipping = o.clipping;
  centred = o.centred;
  leftMargin = o.leftMargin;
  bottomMargin = o.bottomMargin;
  scale = o.scale;
  unitFactor = o.unitFactor;
  overlapX = o.overlapX;
  overlapY = o.overlapY;
  fanfold = o.fanfold;
  markers = o.markers;
  firstCell = o.firstCell;
  printerSettings = o.printerSettings;
  rasterFile = o.rasterFile;
  rasterFileName = o.rasterFileName;
  rasterExtension = o.rasterExtension;
  rasterColourMode = o.rasterColourMode;
  rasterResolution = o.rasterResolution;
  rasterMarginX = o.rasterMarginX;
  rasterMarginY = o.rasterMarginY;
  blackLines = o.blackLines;
  // Each payload owns its collection, so the other's sheets are merged into a new one; without
  // sheets there it stays empty.
  sheets = std::make_unique<CQvxCurves>();
  if (o.sheets) sheets->Merge(*o.sheets, false, nullptr, false);
}

void CPrintAreaData::GetMarginsDots(int& widthDots, int& heightDots, int& marginX, int& marginY) const {
  const double k = rasterResolution / kMillimetresPerInch;
  // Adding 0.5 before the cut rounds sizes to the nearest dot: 210 mm at 300 dots per inch is
  // 2480.3, hence 2480.
  auto dots = [&](double millimetres) { return static_cast<int>(k * millimetres + 0.5); };
  widthDots = dots(width);
  heightDots = dots(height);
  marginX = dots(rasterMarginX);
  marginY = dots(rasterMarginY);
}

// False means a raster-file area: the outputs are untouched and the caller has to supply the size.
// When the service is missing or fails, the user sees an error, the fallback size is filled in and
// the result is still true.
bool CPrintAreaData::UpdatePaperSize(double& paperWidth, double& paperHeight, bool& landscape) const {
  if (rasterFile == 1) return false;
  const auto& paperSize = Services().paperSize;
  if (paperSize && paperSize(*this, paperWidth, paperHeight, landscape)) return true;
  paperWidth = drawing::kNoPrinterPaperSize;
  paperHeight = drawing::kNoPrinterPaperSize;
  landscape = true;
  platform::ShowError(platform::LoadText(platform::text_id::kPrintDriverProblem));
  return true;
}

// --- entity ---

bool CQvxCurve::IsPrintAreaActive() const {
  const CPrintAreaData* p = GetPrintAreaData();
  return p && p->active == 1;
}

void CQvxCurve::SetPrintAreaActive(int flag) {
  // Stored as exactly 0 or 1, because IsPrintAreaActive compares with 1.
  if (CPrintAreaData* p = GetPrintAreaData()) p->active = flag != 0 ? 1 : 0;
}

void CQvxCurve::MakePrintArea(CQvxCurves* collection) {
  ClearGeometry();
  // A payload that is already of this type is kept, so members not reset below, such as the
  // printer settings and overlaps, survive. Either way the cast that follows is valid.
  if (!dynamic_cast<CPrintAreaData*>(payload_.get())) payload_ = std::make_unique<CPrintAreaData>();
  layer_ = -1;
  auto* p = static_cast<CPrintAreaData*>(payload_.get());
  p->name = platform::LoadText(platform::text_id::kDefault);
  p->description = platform::LoadText(platform::text_id::kDefaultPrintingLayout);
  p->reserved = 1;
  p->fullDrawing = 1;
  p->active = 1;
  p->paperFormat.clear();
  p->rotated = 0;
  p->width = 0.0;
  p->height = 0.0;
  p->angle = 0.0;
  p->centred = 1;
  p->leftMargin = 0.0;
  p->bottomMargin = 0.0;
  p->scale = 1.0;
  if (collection) p->unitFactor = collection->unitFactor;
  kind_ = kKindPrintArea;
  // Since fullDrawing is 1, this call replaces the zero width and height with sizes taken from the
  // extents.
  UpdatePrintArea(collection, nullptr);
  SetChanged(true);
  InvalidateCaches();
}

void CQvxCurve::UpdatePrintArea(CQvxCurves* collection, const CRectD* documentExtents) {
  CPrintAreaData* p = GetPrintAreaData();
  if (!p) return;
  ClearGeometry();
  layer_ = -1;
  // The old sheets belong to the previous outline; the collection stays empty until
  // BuildPrintSheets runs.
  if (p->sheets) p->sheets->RemoveAll();
  if (collection) p->unitFactor = collection->unitFactor;
  if (p->fullDrawing == 1) {
    CRectD r = collection ? collection->GetExtents(false) : CRectD{};
    // A size in one direction is enough, so a drawing of a single horizontal line counts.
    if (documentExtents && (documentExtents->Width() > kTiny || documentExtents->Height() > kTiny)) {
      const CRectD& d = *documentExtents;
      // Only a box with some size is united with the document's. An empty one at the origin would
      // stretch the area: with the document at 100 to 200 it would reach from 0 to 200.
      if (r.Width() >= kTiny || r.Height() >= kTiny) {
        r.SetUnion(r.left, r.top, r.right, r.bottom, d.left, d.top, d.right, d.bottom);
      } else {
        r = d;
      }
    }
    if (r.Width() < kTiny && r.Height() < kTiny) r.Set(0, 0, kEmptyDrawingSide, kEmptyDrawingSide);
    p->centre.x = (r.left + r.right) / 2;
    p->centre.y = (r.top + r.bottom) / 2;
    if (collection) {
      // The extents are in drawing units, while width and height are stored as paper sizes; the
      // branch for fixed areas converts them back with ToDrawing.
      p->width = collection->ScaleFromUnits(r.Width(), p->scale);
      p->height = collection->ScaleFromUnits(r.Height(), p->scale);
    } else {
      p->width = p->ToPaper(r.Width());
      p->height = p->ToPaper(r.Height());
    }
    p->paperFormat.clear();
    const CPoint2D corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    curve_ = ClosedOutline(corners);
  } else {
    // Half sizes in drawing units. An area 200 by 100 in those units about (0, 0) has its first
    // corner at (-100, 50) and its third at (100, -50), before any rotation about the centre.
    const double s = p->ToDrawing(p->width) / 2, d = p->ToDrawing(p->height) / 2;
    const double cx = p->centre.x, cy = p->centre.y;
    CPoint2D corners[4] = {{cx - s, cy + d}, {cx + s, cy + d}, {cx + s, cy - d}, {cx - s, cy - d}};
    if (std::fabs(p->angle) > kTiny) {
      for (CPoint2D& c : corners) drawing::RotatePointAbout(p->centre, p->angle, c);
    }
    curve_ = ClosedOutline(corners);
  }
  GeometryChanged();
}

void CQvxCurve::RefreshPrintArea(CQvxCurves* collection, const CRectD* documentExtents) {
  const CPrintAreaData* p = GetPrintAreaData();
  // A full-drawing area follows the drawing and is rebuilt each time. A fixed one is built only
  // while it has no outline, so otherwise its sheets are kept.
  if (p && (p->fullDrawing == 1 || !curve_)) UpdatePrintArea(collection, documentExtents);
}

void CQvxCurve::BuildPrintSheets() {
  CPrintAreaData* p = GetPrintAreaData();
  if (!p) return;
  if (!p->sheets) p->sheets = std::make_unique<CQvxCurves>();
  p->sheets->RemoveAll();
  double paperWidth = 0.0, paperHeight = 0.0;
  bool landscape = false;
  // A raster-file area has no paper: its grid is the area itself, one sheet.
  if (!p->UpdatePaperSize(paperWidth, paperHeight, landscape)) {
    paperWidth = p->width;
    paperHeight = p->height;
  }
  // The area starts the margins inside the first sheet.
  const PrintTiling tiling(p->centre, p->ToDrawing(p->width), p->ToDrawing(p->height), p->ToDrawing(paperWidth),
                           p->ToDrawing(paperHeight), landscape ? 1 : 0, p->ToDrawing(p->overlapX),
                           p->ToDrawing(p->overlapY), p->fanfold, p->centred, -p->ToDrawing(p->leftMargin),
                           -p->ToDrawing(p->bottomMargin));
  const bool rotated = std::fabs(p->angle) > kTiny;
  // Sheets are added row by row; SheetCorner takes the column first.
  for (int i = 0; i < tiling.PagesDown(); ++i) {
    for (int j = 0; j < tiling.PagesAcross(); ++j) {
      CQvxCurve* sheet = p->sheets->AddNew(nullptr);
      if (!sheet) continue;
      if (!sheet->MakeRectangle(tiling.SheetCorner(j, i), tiling.PaperWidth(), tiling.PaperHeight(), 0.0, 0.0)) {
        continue;
      }
      sheet->SetColor(1);
      SelectEntity(*sheet, true, 0);
      // Each sheet is built upright and then turned about the area's centre, not its own, so the
      // grid turns as one with the outline.
      if (rotated) drawing::RotateEntity(*sheet, p->centre, p->angle);
    }
  }
  p->sheets->RecomputeExtents(false);
}
