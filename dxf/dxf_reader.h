#pragma once
// Reads a text DXF file into a drawing store: the header values $LTSCALE and
// $DIMASZ, the LAYER, LTYPE, STYLE and DIMSTYLE tables, the blocks and the
// entities of the kinds the store holds. Everything else is passed over.

#include <cstdint>
#include <string>

#include "dxf/dxf_io.h"
#include "dxf/dxf_store.h"

namespace platform {
class Progress;
}

// Entities of ENTITIES go to the block of targetBlockId (model space for 0).
// 1 when the file was read to its end and closed; 0 when it could not be
// opened (error box), when the user stopped at a missing linetype, or on a
// read error. What was read before a stop stays in the store. Data that
// could not be taken over (texts cut, blocks or layers beyond the store's
// room) is listed in one warning at the end.
int DxfLoadDrawing(DxfStore* store, uint32_t targetBlockId, const std::string& path, platform::Progress* window);

// Reads the entities of the current ENTITIES section or block into the store.
void DxfLoadEntities(DxfStore* store, DxfIoContext& c, uint32_t targetBlockId, bool inBlock);
