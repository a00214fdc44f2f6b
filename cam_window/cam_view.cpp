#include "cam_window/cam_view.h"

#include "cad_window/cad_shell.h"
#include "cam_window/cam_document.h"
#include "drawing/cam_drawing.h"

CViewCam::CViewCam(CDocCam& document, drawing_view::DrawingViewHost& host)
    : CDrawingView(document.Drawing(), document, host), camDocument_(document) {
  cad_window::InstallCadShell();
  // A CAM drawing always opens fitted to its window, whose size the first
  // tick knows.
  zoomExtentsOnFirstTick = true;
  ++camDocument_.viewCount;
}

CViewCam::~CViewCam() { --camDocument_.viewCount; }
