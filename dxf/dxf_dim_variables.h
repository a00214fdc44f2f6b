#pragma once
// The DXF dimension variables and the dimension style values that carry
// them: one table for the DSTYLE overrides of an imported DIMENSION and for
// the DIMSTYLE entries of an export.

#include "drawing/dimension_style.h"
#include "dxf/dxf_store.h"

namespace dxf {

// The overrides the dimension marks as given replace the style's values;
// colours above 255 become by layer, the switch codes take value > 0.
void ApplyDimOverrides(const DxfDimensionData& dim, drawing::CDimensionStyle& style);
// A DIMSTYLE entry's values over the style's, every one given but empty strings.
void ApplyDimStyleRecord(const DxfDimStyleRecord& record, drawing::CDimensionStyle& style);
// A style's values as the reals, integers, colour and strings of a record
// (name, id and text style id are left to the caller; group 5 stays empty).
void FillDimStyleValues(const drawing::CDimensionStyle& style, DxfDimStyleRecord& record);
// The same values into a DIMENSION's overrides, all marked as given.
void FillDimOverrides(const drawing::CDimensionStyle& style, DxfDimensionData& dim);

}  // namespace dxf
