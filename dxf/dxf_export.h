#pragma once
// A program entity collection written as a DXF file: its linetypes, text
// styles, dimension styles, layers and blocks, the arrowhead blocks, then
// the entities.

#include <string>
#include <string_view>

#include "drawing/qvx_curves.h"
#include "dxf/dxf_drawing.h"

namespace display {
class CDrawingContext;
}

namespace dxf {

struct ExportOptions {
  // The file whose blocks are copied into every export ("DimArrows.dxf" in
  // the program's data folder); empty or unreadable: none are copied.
  std::string arrowBlocksFile;
};

// A layer name the DXF file can hold: "*" and "|" become "-", blank, "<",
// ">", "/" and "\" become "_".
std::string CleanLayerName(std::string_view name);
// A block name the DXF file can hold: blank and < > / \ : ; ? | , + ' . become "_".
std::string CleanBlockName(std::string_view name);

}  // namespace dxf

// 1 when the file was written, 0 when the save failed (the writer reported
// why). Layers whose names the file cannot hold are renamed in the drawing.
int WriteDxf(CQvxCurves& drawing, const std::string& path, display::CDrawingContext& dc,
             const dxf::ExportOptions& options = {});
// The export as the program's windows write a drawing: its own drawing
// context, the arrowhead blocks copied from arrowBlocksFile. False when the
// save failed (the writer reported why).
bool ExportDxfFile(CQvxCurves& drawing, const std::string& path, const std::string& arrowBlocksFile);
// One entity into the current block or section of the DXF drawing.
void WriteDxfEntity(CQvxCurve& entity, CDxfDrawing& dxf, const CQvxCurves& drawing, display::CDrawingContext& dc);
