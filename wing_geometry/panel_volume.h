#pragma once
// Volumes of a wing panel in cubic millimetres: the sections lofted as
// frustums between consecutive stations.

class CPannello;
class CQvxCurve;

// A body panel: frustums between its stations' outlines. A wing tip: slices
// of its plan outline every 10 mm, each section similar to the last body
// rib; planOutline is the wing tip's plan outline (ignored for a body panel).
double GetPanelVolume(const CPannello& panel, const CQvxCurve* planOutline);
// The finished rib material between the ribs: frustums between the rib
// pieces of facing sides; 0 for a wing tip.
double GetPanelCoreVolume(const CPannello& panel);
