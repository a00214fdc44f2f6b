#pragma once
// The copy and paste scratch file: the copied entities with their base point
// in one file of the shared data folder, so that a copy reaches every CAD and
// CAM window of every running program, and survives a restart. The system
// clipboard is not used.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/point2d.h"

class CQvxCurves;

namespace drawing_view {

inline constexpr std::string_view kScratchFileName = "CKVV3";
// "KVV3" read as a little-endian word: the file's kind and layout version.
inline constexpr uint32_t kScratchCheckValue = 0x3356564Bu;
// Larger files are refused before they are loaded.
inline constexpr uintmax_t kScratchFileLimit = 1024u * 1024u * 1024u;

// The copy base point shared by the CAD and CAM views: the offset of the base
// point from the lower-left corner of the copied objects' extents.
CPoint2D& CopyBasePoint();

// The scratch file in the shared data folder sharedFolder; an empty one is
// where start-up will put it.
std::string ScratchFilePathIn(const std::string& sharedFolder);

struct ScratchContent {
  // A top-level collection with the copied tables, so that a paste can map
  // layers, linetypes and hatch styles by name.
  std::unique_ptr<CQvxCurves> entities;
  CPoint2D base;
  // The reader removes the CAM data of the entities (a copy from a CAM window).
  bool stripCam = false;
};

// Writes the selected live entities through a temporary file renamed over the
// old one, so that a reader never meets a half-written file. False (and the
// reason in error) when the file could not be written; the old one then stays.
bool WriteScratchFile(const std::string& path, CQvxCurves& collection, const CPoint2D& base, bool stripCam,
                      std::string* error = nullptr);
// Nothing when the file is missing, foreign, cut short or damaged; the
// reason in error.
std::optional<ScratchContent> ReadScratchFile(const std::string& path, std::string* error = nullptr);

// A quick look for the menus: the file is there with this program's check
// value and more after it. A damaged copy still fails its paste with the reason.
bool ScratchFileHoldsCopy(const std::string& path);

// The factor that brings lengths of a drawing with unit factor source into a
// drawing with unit factor target; false when either factor is unusable.
bool PasteUnitFactor(double source, double target, double& factor);

}  // namespace drawing_view
