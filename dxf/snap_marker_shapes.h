#pragma once
// The symbols the views draw as object-snap markers, read from the DXF file
// "OSMarkers.dxf" of the program's data folder with the stream reader.

#include <string>

class CQvxCurves;

namespace dxf {
inline constexpr const char* kSnapMarkerFile = "OSMarkers.dxf";
}

// Replaces the collection's entities and layers by those of the file's
// ENTITIES section (lines, arcs, circles and outlines); reading stops at the
// first entity of a kind the stream reader does not know. 1 when the file was
// read; 0 (the error box "Impossible to open file " and the path shown, the
// collection unchanged) when it could not be opened.
int LoadSnapMarkerShapes(CQvxCurves& shapes, const std::string& path);
