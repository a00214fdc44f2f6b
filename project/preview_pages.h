#pragma once
// The wing project's 3D preview pages: each page's blocks, cuts, sections and
// elements put into the project's scene, then the preview window.

#include <cstdint>
#include <string>
#include <vector>

class CBlocco;
class CDati3DView;
class CProgetto;
struct PreviewOptionFlags;

void Build3DPreviewPanels(CProgetto& project, const PreviewOptionFlags& options, int highlight);
void Build3DPreviewSheetings(CProgetto& project, const PreviewOptionFlags& options, int highlight);
void Build3DPreviewLE(CProgetto& project, const PreviewOptionFlags& options, int highlight);
void Build3DPreviewTE(CProgetto& project, const PreviewOptionFlags& options, int highlight);
void Build3DPreviewSpars(CProgetto& project, const PreviewOptionFlags& options, int spar, int wizard,
                         const std::vector<int32_t>* wizardSparIds);
void Build3DPreviewSlots(CProgetto& project, const PreviewOptionFlags& options, int slot);
void Build3DPreviewHoles(CProgetto& project, const PreviewOptionFlags& options, int block, int hole);
void Build3DPreviewWingTip(CProgetto& project, const PreviewOptionFlags& options);
// The whole model in a scene of its own, saved as "3Dv3.d3v" of the
// project folder (0) or the working folder; false when the save failed.
bool Build3DModel(CProgetto& project, int folderFlag);
// The same written to the given path (a folder the project is being saved into).
bool Build3DModelAt(CProgetto& project, const std::string& path);
// The whole model in the project's scene, one rib part hidden (mode 0 the
// ribs with building tabs, 1 the ribs), then the preview; false when the
// pages do not validate.
bool Load3DPreviewCache(CProgetto& project, int mode);

// The block's two side outlines of one element kind (1 sheetings, 2 leading
// edges, 3 trailing edges, 4 spars, 5 slots, 6 holes) as "Left Side" and
// "Right Side" of its part, each placed by its station in 3D.
void AddBlockSectionOutlines(const CBlocco& block, CDati3DView& scene, int elementKind, int blockIndex);

// The 3D pieces of every leading edge, trailing edge and spar that starts at
// the first station of the first panel and goes on past it, in the parts
// "LE Ext.", "TE Ext." and "Spar Ext.".
void AddRootElements(CProgetto& project, CDati3DView& scene);
