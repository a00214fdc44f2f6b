#pragma once
// The airfoil of the whole system: name, notes, four shape figures and the
// upper and lower surfaces in percent of the chord, both from the leading
// edge to the trailing edge. Reads and writes its files and its keys in a
// settings file, and drives the geometry engine for measuring, reshaping
// and re-panelling.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/point_array.h"

class CAirfoilGeometryEngine;
struct AirfoilContour;
class CSettingsFile;
class CAirfoilDatabase;
class CTableAmperla;
struct AirfoilListItem;
struct AirfoilFilterRecord;

class CAirfoil {
 public:
  CAirfoil();
  ~CAirfoil();
  CAirfoil(const CAirfoil&) = default;
  CAirfoil& operator=(const CAirfoil&) = default;

  // Keys of a settings file, all in one section.
  bool ReadFromSettings(CSettingsFile& file, std::string_view section);
  bool WriteToSettings(CSettingsFile& file, std::string_view section) const;

  // Files; 1 on success, 0 on failure. A failed read leaves the airfoil as
  // it was, except that the text readers start by clearing both surfaces.
  int ReadProV1(const std::string& path, bool headerOnly, bool normalise);
  int ReadProV2(const std::string& path, bool headerOnly, bool normalise);
  int WritePro(const std::string& path);
  int ReadDat(const std::string& path, bool interactive, bool normalise, bool storeInLibrary);
  int ReadKoo(const std::string& path, bool interactive, bool normalise, bool storeInLibrary);
  int ReadCor(const std::string& path, bool normalise, bool interactive = true, bool storeInLibrary = true);
  int ExportDat(const std::string& path, bool repanel);

  int Validate(bool& hardError, bool checkEnds) const;
  bool IsNormalised() const;
  void Normalise();
  void ComputeMaxima();
  double TrailingEdgeGap() const;
  double RelativeTrailingEdgeGap() const;
  double LeadingEdgeRadius() const;
  static bool IsTitleLine(std::string_view text);

  // Engine drive. Repanel keeps the airfoil as it was (false) when the
  // re-panelling cannot be done.
  bool Repanel(int nodes, float attraction, float teRatio, float refineRatio, float upperFrom, float upperTo,
               float lowerFrom, float lowerTo);
  void Resample(int n, bool viaEngine);
  void MeasureShape(double& thickness, double& thicknessPosition, double& camber, double& camberPosition,
                    double& leRadius, double& relativeTeGap);
  void ApplyShape(double thickness, double thicknessPosition, double camber, double camberPosition,
                  double leRadius, double teGap);
  void PrepareEngine(CAirfoilGeometryEngine& engine);
  bool LoadIntoEngine(CAirfoilGeometryEngine& engine, bool toBuffer);
  void ReadFromEngine(const CAirfoilGeometryEngine& engine, bool fromBuffer);

  // Library operations (the airfoil library database).
  bool LoadFromLibrary(std::string_view name, bool headerOnly, CAirfoilDatabase* database);
  bool LoadFromRecord(const CTableAmperla& record, bool headerOnly, CAirfoilDatabase* database);
  bool SaveToLibrary(CAirfoilDatabase* database);
  bool UpdateInLibrary(CAirfoilDatabase* database);
  bool InsertIntoLibrary(CAirfoilDatabase* database);
  void MakeUniqueName(int32_t ownId, CAirfoilDatabase* database);
  static bool DeleteFromLibrary(std::string_view name, CAirfoilDatabase* database);
  // Fill a list with the names (and notes) found; the number of rows.
  static int FillListByName(std::vector<AirfoilListItem>& list, std::string_view text, CAirfoilDatabase* database,
                            bool chronological);
  static int FillListAdvanced(std::vector<AirfoilListItem>& list, const AirfoilFilterRecord& filter,
                              CAirfoilDatabase* database, bool chronological);

  int32_t Id = -1;
  std::string Nome;
  std::string Note;
  double MaxSpessore = 0.0;
  double MaxSpessoreSuCorda = 0.0;
  double MaxCamber = 0.0;
  double MaxCamberSuCorda = 0.0;
  CPointArray XYSup;
  CPointArray XYInf;
  std::string FileHeader;

 private:
  // Both surfaces from a contour in chord units, split at the given leading
  // edge (a node there, or the point inserted between its two neighbours).
  void SplitContour(const AirfoilContour& contour, const CPoint2D& leadingEdge);
  int ReadPro(const std::string& path, bool headerOnly, bool normalise, int version);
  int ImportOutcome(bool interactive, bool storeInLibrary);
};

// The longest name the program stores for an airfoil, in characters.
constexpr int kAirfoilNameLength = 50;
// Cuts UTF-8 text to at most n characters.
std::string CutToCharacters(std::string_view text, int n);
