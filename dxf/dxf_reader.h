#pragma once
// Reads a text DXF file into a drawing store: the header values $LTSCALE and
// $DIMASZ, the LAYER, LTYPE, STYLE and DIMSTYLE tables, the blocks and the
// entities of the kinds the store holds. Everything else is passed over.

#include <cstdint>
#include <string>
#include <vector>

#include "dxf/dxf_io.h"
#include "dxf/dxf_store.h"

namespace platform {
class Progress;
}

// Takes the entities of ENTITIES as they are read, in place of the store.
class DxfEntitySink {
 public:
  enum class Answer { Taken, Store, Stop };
  virtual ~DxfEntitySink() = default;
  // Before the first entity of each ENTITIES section.
  virtual void Begin(DxfStore* store) = 0;
  // One entity with its ids resolved: Taken, Store to leave it to the store
  // after all, or Stop to end the reading there (the file counts as read).
  virtual Answer Take(DxfStore* store, const DxfEntityHeader& header, const DxfPayload& payload) = 0;
  // After a file read to its end, before its summary is shown: what the
  // sink itself left out goes into notes, so that one summary tells all.
  virtual void End(DxfStore*, std::vector<std::string>&) {}
};

// Entities of ENTITIES go to the block of targetBlockId (model space for 0).
// 1 when the file was read to its end and closed; 0 when it could not be
// opened (error box), when the user stopped at a missing linetype, or on a
// read error. What was read before a stop stays in the store. Data that
// could not be taken over (texts cut, blocks or layers beyond the store's
// room) is listed in one warning at the end.
// With a sink, the entities of ENTITIES go to the sink first.
// A file without a single section is no DXF file: 0, and refusal (when
// given) says so for the caller to tell.
int DxfLoadDrawing(DxfStore* store, uint32_t targetBlockId, const std::string& path, platform::Progress* window,
                   DxfEntitySink* sink = nullptr, std::string* refusal = nullptr);

// Reads the entities of the current ENTITIES section or block into the store
// (or the sink); false when the sink stopped the reading.
bool DxfLoadEntities(DxfStore* store, DxfIoContext& c, uint32_t targetBlockId, bool inBlock,
                     DxfEntitySink* sink = nullptr);
