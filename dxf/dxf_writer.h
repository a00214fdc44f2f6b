#pragma once
// Writes a drawing store as a text DXF file: an empty HEADER, the LTYPE,
// LAYER, STYLE and DIMSTYLE tables, the blocks and the model-space entities.
// Each entity and table writer puts a fixed sequence of group codes.

#include <string>

#include "dxf/dxf_io.h"
#include "dxf/dxf_store.h"

namespace platform {
class Progress;
}

// 0 without a store or a path, or when the file cannot be written (error box);
// otherwise 1 once the file is complete.
// writtenAhead: a memory writer holding model-space entities written before
// the save, put at the start of ENTITIES ahead of those of the store.
int DxfSaveDrawing(DxfStore* store, const std::string& path, platform::Progress* window,
                   const DxfIoContext* writtenAhead = nullptr);
// The same save in two steps: the header, tables and blocks the store holds
// now, ENTITIES left open for entities written straight on (null after the
// error box when the file cannot be written); then the store's model space,
// the end and the close, whose result DxfSaveDrawing gives.
DxfIoPtr DxfSaveBegin(DxfStore* store, const std::string& path, platform::Progress* window);
int DxfSaveFinish(DxfStore* store, DxfIoPtr& c);

int DxfWriteEntity(DxfStore* store, DxfIoContext& c, const DxfStoredEntity& entity);
int DxfWriteEntity(DxfStore* store, DxfIoContext& c, const DxfEntityHeader& header, const DxfPayload& payload);

int DxfWriteLine(DxfIoContext& c, const DxfPoint3& start, const DxfPoint3& end);
int DxfWriteCircle(DxfIoContext& c, double x, double y, double radius);
int DxfWriteArc(DxfIoContext& c, double x, double y, double radius, double startAngle, double endAngle,
                double thickness);
int DxfWritePoint(DxfIoContext& c, double x, double y, double thickness);
int DxfWriteSolid(DxfIoContext& c, const std::array<DxfPoint3, 4>& corners);
int DxfWriteText(DxfIoContext& c, std::string_view text, double x, double y, double alignX, double alignY,
                 double height, double rotation, uint16_t alignment, double widthFactor, const char* style);
// An INSERT's ATTRIBs and their SEQEND, on the INSERT's layer.
int DxfWriteAttributes(DxfIoContext& c, const std::vector<DxfAttribValue>& attributes);
int DxfWriteInsert(DxfIoContext& c, std::string_view block, double x, double y, double scaleX, double scaleY,
                   double rotation);
// POLYLINE flag of a 3D polyline, and the flag its vertices carry.
inline constexpr int kDxfPolyline3d = 8, kDxfVertex3d = 32;
// reversed: the list is held in reverse file order and is written last to first.
int DxfWritePolyline(DxfIoContext& c, const std::vector<DxfVertex>& vertices, bool reversed, int flags,
                     double elevation);
int DxfWriteSpline(DxfIoContext& c, const DxfSplineData& spline, bool reversed);
int DxfWriteDimension(DxfIoContext& c, const DxfDimensionData& dim, const DxfDimStyleRecord& style);

int DxfWriteLinetypeEntry(DxfIoContext& c, const DxfLinetypeRecord& r);
int DxfWriteLayerEntry(DxfIoContext& c, std::string_view name, int colour, std::string_view linetype,
                       int lineweight = 0);
int DxfWriteTextStyleEntry(DxfIoContext& c, const DxfTextStyleRecord& r);
int DxfWriteDimStyleEntry(DxfIoContext& c, const DxfDimStyleRecord& r);
