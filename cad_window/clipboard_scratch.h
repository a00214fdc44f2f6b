#pragma once
// The copy and paste scratch file as the CAD and CAM windows see it: the
// core's reader and writer, in the program's shared data folder.

#include <string>

#include "drawing_view/clipboard_scratch.h"

namespace cad_window {

using drawing_view::CopyBasePoint;
using drawing_view::PasteUnitFactor;
using drawing_view::ReadScratchFile;
using drawing_view::ScratchContent;
using drawing_view::ScratchFileHoldsCopy;
using drawing_view::WriteScratchFile;
using drawing_view::kScratchCheckValue;
using drawing_view::kScratchFileLimit;
using drawing_view::kScratchFileName;

// The scratch file in the program's shared data folder.
std::string ScratchFilePath();

}  // namespace cad_window
