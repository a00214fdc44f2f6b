#pragma once
// Kind-specific data of entities. The entity owns its payload and copies it
// through Clone. Fields are those the entity record stores, in record order.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/dimension_style.h"
#include "geometry/matrix2d.h"
#include "geometry/point2d.h"
#include "geometry/point_array.h"
#include "imaging/image.h"
#include "platform/byte_stream.h"
#include "styles/layer_table.h"
#include "styles/text_style.h"

class CCadDrawing;
class CEntityDisplayCache;
class CQvxCurve;
class CQvxCurves;

class CEntityPayload {
 public:
  virtual ~CEntityPayload() = default;
  virtual std::unique_ptr<CEntityPayload> Clone() const = 0;
};

template <class T>
class CPayloadBase : public CEntityPayload {
 public:
  std::unique_ptr<CEntityPayload> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// Kind 7.
class CSplineData : public CPayloadBase<CSplineData> {
 public:
  CPointArray points;
  int32_t endTangents = 0;
  int32_t closed = 0;
  double startTx = 0.0, startTy = 0.0, endTx = 0.0, endTy = 0.0;
};

// Kind 9: ellipse parameters of the ends. They are the angles of the points
// on the ellipse's circle of the first radius, from the first axis (P(p) =
// centre + a cos p along the first axis + b sin p across it); the raw curve
// is the kernel's ellipse, whose own parameter runs from 0 to 2.
class CEllipticalArcData : public CPayloadBase<CEllipticalArcData> {
 public:
  double start = 0.0;
  double end = 0.0;
};

namespace drawing {
// The kernel ellipse parameter (0 up to 2) of an elliptical arc parameter
// (any angle, taken modulo a full turn).
double EllipseCurveParam(double angle);
}  // namespace drawing

// Kind 10.
class CPointData : public CPayloadBase<CPointData> {
 public:
  int32_t style = 0;
  int32_t style2 = 0;
  double size = 1.0;
  std::string symbol;
  double further = 0.0;
  int32_t work1 = 0;  // not stored
  int32_t work2 = 0;  // not stored
};

// Kind 11: four corners, each with two corner values.
class CSmartShapeData : public CPayloadBase<CSmartShapeData> {
 public:
  int32_t style = 0;
  std::array<CPoint2D, 4> corners{};
  std::array<double, 8> cornerValues{};
  uint8_t internal = 0;
};

// Kind 12: the inner loops are entities of kind 6.
class CRegionData : public CEntityPayload {
 public:
  CRegionData() = default;
  CRegionData(const CRegionData& other);
  ~CRegionData() override;
  std::unique_ptr<CEntityPayload> Clone() const override;

  double seedX = 0.0, seedY = 0.0;
  uint8_t seedFlag = 0;
  int16_t fillColour = -1;
  uint8_t transparency = 0;
  int16_t hatchStyle = -1;  // -1 solid
  uint8_t outlineFlag = 1;
  double hatchScale = 1.0;
  double hatchAngle = 0.0;
  std::vector<std::unique_ptr<CQvxCurve>> loops;
  // The generated hatch lines; never stored nor copied, dropped with the
  // entity's other caches.
  std::unique_ptr<CEntityDisplayCache> hatchCache;
};

// Kinds 13 and 14.
class CTextData : public CPayloadBase<CTextData> {
 public:
  std::string text;
  CPoint2D insertion;
  CPoint2D alignment;
  double rotation = 0.0;
  double width = 0.0;
  int32_t alignCode = 0;
  TextStyle style;
  // Made from a DXF MTEXT, whose height rule differs from a TEXT's: the DXF
  // export writes it back at its file height. Not kept in drawing files.
  uint8_t fromDxfMText = 0;
};

// A box's text as the display laid it out, replayed on every paint; made by
// the display, never stored.
class CRichTextRendering {
 public:
  virtual ~CRichTextRendering() = default;
};

// A cache slot that copies of its owner start without.
template <class T>
struct UncopiedCache {
  std::shared_ptr<T> value;
  UncopiedCache() = default;
  UncopiedCache(const UncopiedCache&) {}
  UncopiedCache& operator=(const UncopiedCache&) {
    value.reset();
    return *this;
  }
};

// Kind 15. The text is laid out in a box of size / text scale and stretched
// to the box, so a text scale of 2 draws it twice as large.
class CRichTextData : public CPayloadBase<CRichTextData> {
 public:
  std::vector<uint8_t> rtf;
  CPoint2D centre;
  double width = 100.0, height = 100.0, angle = 0.0, textScale = 1.0;
  double margin = 1.0;  // percent of the width (left and right) and height (top and bottom)
  int32_t opaque = 1;
  CMatrix2D transform;
  // The laid-out text and the size in whole millimetres it was made for.
  UncopiedCache<CRichTextRendering> metafile;
  int32_t metafileWidth = 0, metafileHeight = 0;
  void DropMetafile() {
    metafile.value.reset();
    metafileWidth = metafileHeight = 0;
  }
};

// Kind 16.
class CRasterData : public CPayloadBase<CRasterData> {
 public:
  CPoint2D centre;
  double width = 100.0, height = 100.0, angle = 0.0;
  std::string path;
  int32_t embedded = 0;
  int32_t reserved = 0;
  // The decoded picture, shared by copies (nothing changes it once loaded).
  std::shared_ptr<const imaging::Image> picture;
  // The embedded bytes as read: written back unchanged, so that a picture
  // that cannot be decoded or encoded again loses nothing.
  std::vector<uint8_t> pictureBytes;
  CMatrix2D transform;
  double aspect = 1.0;  // picture width / height in pixels

  bool HasPicture() const { return picture && picture->IsValid(); }
  // Decodes the embedded bytes, else loads the file at the path when there
  // is one; a picture that cannot be had leaves none (the reason in error).
  void LoadPicture(std::string* error = nullptr);
  // What the record stores after the embedded flag: the bytes as read, or
  // the picture encoded with the type of the path's extension.
  std::vector<uint8_t> EncodedPicture() const;
};

// Kinds 17 to 23: what every dimension payload holds. Each kind's payload
// (dimensions/) derives from this and adds its definition fields.
class CDimensionData : public CPayloadBase<CDimensionData> {
 public:
  std::string textOverride;  // kinds 17 to 21
  drawing::CDimensionStyle style;
};

namespace drawing {
// The dimension kinds' records, geometry and layout live above the drawing
// model; the dimensions library fills the handlers of each kind into the
// drawing services (drawing/drawing_services.h).
struct DimensionKindHandlers {
  using WriteFunction = std::function<bool(platform::ByteWriter& out, const CDimensionData& data)>;
  using ReadFunction = std::function<std::unique_ptr<CDimensionData>(platform::ByteReader& in,
                                                                     std::string_view sourcePath, std::string* error)>;
  // The kind's payload record, after the vertex list.
  WriteFunction write;
  // Null (the stream failed, the reason in error) for a damaged record.
  ReadFunction read;
  // Maps the definition points and directions and lays the dimension out
  // again (or runs its update); the entity's curve is mapped already.
  std::function<void(CQvxCurve& entity, const CMatrix2D& map)> transform;
  // Frees what the build made, so that the next draw builds again.
  std::function<void(CDimensionData& data)> dropBuilt;
};
// The installed handlers; null for a kind without them.
const DimensionKindHandlers* GetDimensionKindHandlers(int kind);
}  // namespace drawing

// Kind 25.
class CBlockRefData : public CEntityPayload {
 public:
  explicit CBlockRefData(CQvxCurves* owner);
  CBlockRefData(const CBlockRefData& other);
  ~CBlockRefData() override;
  std::unique_ptr<CEntityPayload> Clone() const override;
  // Makes both lists new empty children of the collection.
  void BindTo(CQvxCurves* collection);

  std::string blockName;
  double offsetX = 0.0, offsetY = 0.0, unitScale = 1.0;
  CMatrix2D transform;
  std::unique_ptr<CQvxCurves> attributes;
  std::unique_ptr<CQvxCurves> expansion;  // not stored
};

// Kind 26.
class CAttributeData : public CPayloadBase<CAttributeData> {
 public:
  std::string tag, prompt, value;
  uint8_t instance = 0, hidden = 0, fixed = 0, reserved = 0, option = 0;
  int16_t valueType = 0;
  int16_t optionWord = 0;
  CPoint2D insertion;
  CPoint2D alignment;
  double rotation = 0.0, width = 0.0;
  int32_t alignCode = 0;
  TextStyle style;
};

// Kind 27. The referenced drawing is opened into a drawing of its own (see
// drawing/xref.h); its entities are held there already placed.
class CXrefData : public CEntityPayload {
 public:
  CXrefData();
  CXrefData(const CXrefData& other);
  ~CXrefData() override;
  std::unique_ptr<CEntityPayload> Clone() const override;

  std::string fileName;
  int16_t pathMode = 0;
  int16_t overlay = 0;
  double offsetX = 0.0, offsetY = 0.0, unitScale = 1.0;
  CMatrix2D transform;
  LayerTable layerStates;
  std::unique_ptr<CCadDrawing> drawing;  // not stored
  uint8_t loaded = 0;                     // not stored
  std::string resolvedPath;               // not stored
  int64_t timeStamp = 0;                  // not stored: the opened file's modification time
};

// Kind 28: the page set-up of a print area. Lengths are millimetres on
// paper unless said otherwise.
class CPrintAreaData : public CEntityPayload {
 public:
  static constexpr size_t kPrinterSettingsSize = 148;

  // Takes the program's current printer settings (see drawing/print_area.h).
  CPrintAreaData();
  // Without printer settings: for code that must not reach the printer (a
  // writer on a worker thread).
  struct NoPrinter {};
  explicit CPrintAreaData(NoPrinter);
  CPrintAreaData(const CPrintAreaData& other);
  CPrintAreaData& operator=(const CPrintAreaData&) = delete;
  ~CPrintAreaData() override;
  std::unique_ptr<CEntityPayload> Clone() const override;
  // Every field; the sheets are copied into a new collection.
  void CopyFrom(const CPrintAreaData& other);

  double ToPaper(double length) const { return length * unitFactor / scale; }
  double ToDrawing(double length) const { return length / unitFactor * scale; }
  // The area's width and height and the raster margins in dots of the raster resolution.
  void GetMarginsDots(int& widthDots, int& heightDots, int& marginX, int& marginY) const;
  // Printable paper size of the area's printer in millimetres; false and no
  // output for a raster-file area. Without a printer 100 x 100, landscape,
  // and the driver message.
  bool UpdatePaperSize(double& paperWidth, double& paperHeight, bool& landscape) const;

  std::string name, description;
  uint8_t reserved = 0, fullDrawing = 0, active = 0;
  std::string paperFormat;
  uint8_t rotated = 0;
  double width = 0.0, height = 0.0;
  CPoint2D centre;
  double angle = 0.0;
  uint8_t clipping = 1, centred = 0;
  double leftMargin = 0.0, bottomMargin = 0.0, scale = 1.0, unitFactor = 1.0, overlapX = 10.0, overlapY = 10.0;
  uint8_t fanfold = 0, markers = 1, firstCell = 1;
  std::array<uint8_t, kPrinterSettingsSize> printerSettings{};
  uint8_t rasterFile = 0;
  std::string rasterFileName, rasterExtension = "tif";
  int16_t rasterColourMode = 3, rasterResolution = 150;
  double rasterMarginX = 10.0, rasterMarginY = 10.0;
  uint8_t blackLines = 0;
  // The sheet grid shown on screen; rebuilt from the settings, never stored.
  std::unique_ptr<CQvxCurves> sheets;
};
