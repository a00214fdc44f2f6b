#pragma once
// A loaded DXF drawing store into the program's entities. Layers, linetypes,
// text styles and dimension styles are looked up by name in the tables of
// the collection, which the caller filled first; none is created here.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/qvx_curves.h"
#include "dxf/dxf_store.h"

namespace platform {
class Progress;
}

// The model space of the store into the collection (also the top level).
// Progress goes to window (may be null) as a percentage; a window that is
// cancelled stops the import after the entity being imported. 0 without a store.
int ImportDxfEntities(DxfStore* store, CQvxCurves& collection, platform::Progress* window);
// One store entity into target. top is the drawing's collection: its block
// table receives the blocks that INSERTs convert on the way.
void ImportDxfDrawing(DxfStore* store, CQvxCurves& target, CQvxCurves& top, const DxfEntityHeader& header,
                      const DxfPayload& payload);
void ImportDxfText(DxfStore* store, CQvxCurves& target, const DxfEntityHeader& header, const DxfTextData& text);
void ImportDxfMText(DxfStore* store, CQvxCurves& target, const DxfEntityHeader& header, const DxfTextData& text);

namespace dxf {

struct LookupCache;
// While one lives, the program layer and linetype of each store layer and
// linetype are looked up once for all entities: the program tables may
// grow meanwhile, never lose or rename a record.
class ImportLookupScope {
 public:
  ImportLookupScope();
  ~ImportLookupScope();
  ImportLookupScope(const ImportLookupScope&) = delete;
  ImportLookupScope& operator=(const ImportLookupScope&) = delete;

 private:
  std::unique_ptr<LookupCache> cache_;
  LookupCache* outer_;
};

// The program's text alignment code of a TEXT's alignment word (72 in the
// low byte, 73 in the high byte); -1 for a word outside the table.
int TextAlignmentCode(uint16_t word);
// The alignment word of a program alignment code (the export's table).
uint16_t TextAlignmentWord(int code);

// Program value of a DXF colour, and the reverse.
int16_t ImportColour(int dxfColour);
int ExportColour(int colour);

// Font name of a style's font file: the name up to its first ".".
std::string FontNameOfFile(std::string_view fontFile);

// What the imports into a top-level collection left out since the last
// reset, by cause, and the attribute values they took over.
struct ImportLeftOut {
  int zeroLines = 0;    // LINEs without length
  int hiddenLayer = 0;  // on layers that are off or frozen
  int emptyTexts = 0;   // TEXT and MTEXT without characters
  int noBlock = 0;      // INSERTs and DIMENSIONs whose block is missing or empty
  std::vector<std::pair<std::string, int>> notMade;  // by DXF kind: no geometry could be made
  int attributes = 0;   // ATTRIB values taken over
};
ImportLeftOut& ImportLeftOutCount();
void ResetImportLeftOut();
// The summary lines of the counts (none when nothing was left out).
std::vector<std::string> ImportLeftOutSummary(const ImportLeftOut& count);

}  // namespace dxf
