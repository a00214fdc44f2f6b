#pragma once
// One CAM project: the drawing data of a CAD drawing with the CAM settings
// record in place of the file history and the settings, and the toolpath
// list after the saved view. Reads and writes the ".kv2" file.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/cad_drawing.h"

// The toolpath list section of a CAM drawing. The machining model supplies
// the list (SetToolpathSectionFactory); without it the section's bytes are
// kept and written back unchanged.
class CToolpathSection {
 public:
  virtual ~CToolpathSection() = default;
  virtual void Write(platform::ByteWriter& out) const = 0;
  virtual bool Read(platform::ByteReader& in, std::string_view sourcePath) = 0;
  // Forgets the entity ids the collection no longer holds.
  virtual void PurgeEntities(const CQvxCurves& collection) = 0;
  virtual void Clear() = 0;
  virtual bool IsEmpty() const = 0;
};

class CCamDrawing : public CCadDrawing {
 public:
  using ToolpathSectionFactory = std::function<std::unique_ptr<CToolpathSection>()>;
  static void SetToolpathSectionFactory(ToolpathSectionFactory factory);

  CCamDrawing();
  ~CCamDrawing() override;

  static constexpr std::string_view kHeader = "kv2V0.03";

  std::string_view FileTag() const override { return "kv2"; }

  // Value times the unit factor over scale (the collection's unit scale when
  // scale is negative); 1.0 without a collection.
  double ToMillimetres(double value, double scale) const;
  // Minus the left and minus the bottom of the extents of the entity with id
  // 1, the origin of the machine's coordinates; (0, 0) without it.
  CPoint2D GetMachiningOrigin() const;

  CCamDrawingSettings camSettings;
  // The toolpath list; null when no machining model is installed.
  std::unique_ptr<CToolpathSection> toolpaths;
  // The section as it was read when no list could take it (no model, or a
  // list it refused): written back byte for byte, so nothing is lost; an
  // empty list is written when there is neither.
  std::vector<uint8_t> toolpathSection;

 protected:
  bool ReadSettingsSections(platform::ByteReader& in, const std::string& version,
                            std::string_view sourcePath) override;
  void WriteSettingsSections(platform::ByteWriter& out) const override;
  void ReadTrailingSections(platform::ByteReader& in, std::string_view sourcePath) override;
  void WriteTrailingSections(platform::ByteWriter& out) const override;
};
