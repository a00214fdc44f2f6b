#pragma once
// What the new-project dialog of a CAM project asks and keeps: the unit, the
// stock size, the tolerance and the job origin, read from and written to the
// "NewCamDoc" section of the program INI file, and the rules of its unit
// change and its origin picture. The widget stands on these.

#include <optional>
#include <string>
#include <vector>

class CSettingsFile;

// What the dialog hands over (lengths in the chosen unit).
struct NewCamProjectValues {
  std::string unitName = "millimeter", unitAbbreviation = "mm";
  double unitFactor = 1.0;  // millimetres per unit
  double width = 300.0, height = 200.0, thickness = 20.0;
  double tolerance = 0.01;
  // Column 0..2 (left, centre, right), row 0..2 (front, middle, back),
  // level 0..1 (bottom face, top face: Z 0 on the top of the stock).
  int originX = 0, originY = 0, originZ = 0;
  // Opened on an existing stock: the unit, width and height stay.
  bool locked = false;

  bool IsInch() const;
};

namespace cam {

inline constexpr const char* kNewCamDocSection = "NewCamDoc";

// One unit of the units table as the dialog offers it.
struct CamUnit {
  std::string name, abbreviation;
  double factor = 1.0;  // millimetres per unit
};

// The section's values; missing keys give the defaults.
NewCamProjectValues ReadNewCamProject(CSettingsFile& file);
// Every key of the section; false when a write failed.
bool WriteNewCamProject(CSettingsFile& file, const NewCamProjectValues& values);

// The unit of units named name (without regard to case), else the first of
// that factor, else none.
std::optional<size_t> FindCamUnit(const std::vector<CamUnit>& units, const std::string& name, double factor);
// A change of the unit combo converts only when the name really changed.
bool CamUnitNameChanged(const std::string& last, const std::string& chosen);

// The four values as the edits show them: width, height, thickness, tolerance.
struct NewCamProjectShown {
  double values[4] = {};
  int decimals[4] = {3, 3, 3, 5};
};
// The values shown in their own unit.
NewCamProjectShown ShowNewCamProject(const NewCamProjectValues& values);
// The values read from the edits, converted into the unit of factor
// toFactor: into an inch-sized unit (factor above 1.5) converted to inches
// with 3 decimals (tolerance 5); into any other converted to millimetres and
// rounded up by half the last shown place, 1 decimal (tolerance 3).
NewCamProjectShown ConvertForUnit(const double typed[4], double toFactor);

// Origin index 0..17 of the picture: X + 3 Y + 9 Z.
int OriginIndex(const NewCamProjectValues& values);
void SetOriginIndex(NewCamProjectValues& values, int index);

// The spots of the origin picture in its own pixels; index as above.
struct OriginSpot {
  int x = 0, y = 0;
};
OriginSpot OriginSpotAt(int index);
// The spot nearest to (x, y) when it lies closer than 6 pixels, else -1.
int OriginSpotHit(int x, int y);
inline constexpr int kOriginPictureWidth = 340, kOriginPictureHeight = 190;

}  // namespace cam
