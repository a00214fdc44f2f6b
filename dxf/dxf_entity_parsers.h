#pragma once
// Reading one entity at a time from the ENTITIES section, or from the block
// being read in the BLOCKS section, into a parse record shaped like the
// store's entity but with names in place of ids.

#include <string>

#include "dxf/dxf_io.h"
#include "dxf/dxf_store.h"

namespace dxf {
// A negative extrusion below this is a mirrored entity; smaller values are
// noise of a normal that points up.
inline constexpr double kExtrusionFlipLimit = -1e-7;
}  // namespace dxf

struct DxfEntityParse {
  DxfStoreKind kind = DxfStoreKind::None;
  std::string layer;
  std::string linetype;
  int16_t colour = 256;
  double thickness = 0;
  double linetypeScale = 1.0;
  DxfPoint3 extrusion{0, 0, 1};
  int16_t lineweight = -1;
  double constantWidth = 0;
  uint32_t paperSpace = 0;
  std::string textStyleName;  // TEXT and MTEXT
  // A MINSERT's grid: one reference per cell, columns along the rotated x axis.
  int columns = 1, rows = 1;
  double columnSpacing = 0, rowSpacing = 0;
  // Drawn on a plane that is not parallel to the drawing: not taken.
  bool offPlane = false;
  // A kind the program has no entity for, told by a flag of a known one (a
  // POLYLINE that is a polyface mesh): counted with the kinds passed over.
  std::string leftOutAs;
  DxfPayload payload;
};

// A LINE, ARC or CIRCLE of the plain kind drawings are mostly made of: its
// pairs whole in the read buffer, no common group but the layer, linetype and
// colour, names that need no decoding, and an entity after it. The names are
// views into the buffer, valid until the next read.
struct DxfPlainEntity {
  DxfStoreKind kind = DxfStoreKind::None;
  std::string_view layer, linetype;
  int16_t colour = 256;
  DxfPayload payload;
};
// Reads such an entity at the read position, as DxfParseNextEntity would
// read it; false, with nothing read, for any other.
bool DxfParsePlainEntity(DxfIoContext& c, DxfPlainEntity& entity);

void DxfResetEntityParse(DxfEntityParse& parse);
// 1 with the next entity of a known kind, 0 at the end of the section or
// block (or at once outside ENTITIES and outside a block).
int DxfParseNextEntity(DxfIoContext& c, DxfEntityParse& parse);
// Applies one override of a DIMENSION's DSTYLE extended data.
void DxfApplyDimOverride(int code, std::string_view value, DxfDimensionData& dim);

// Numbers of a value line; text that is no number reads as 0.
double DxfParseReal(std::string_view value);
int DxfParseInt(std::string_view value);
// A name or text of the file in UTF-8: the file's code page decoded and the
// escapes "\U+XXXX" made the characters they stand for.
std::string DxfDecodeText(const DxfIoContext& c, std::string_view value);
// Copies a value into a field, decoded, noting a cut in the context.
void DxfTakeField(DxfIoContext& c, std::string& field, std::string_view value, size_t room = dxf::kNameChars);
