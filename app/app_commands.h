#pragma once
// The parts of the program-wide commands that need no window: help pages by
// dialog, where a restored backup goes, and the
// raster calibration store.

#include <string>
#include <string_view>

// "::/<page>.htm" of the dialog's help page; empty when the dialog has none.
std::string HelpPageForDialog(int dialogId);

// Context-help requests carry a dialog number with this flag added.
inline constexpr int kHelpResourceFlag = 0x20000;

// Restoring a backup: ".bck1" gives a free name of path + ".kv1" and template
// 1 (CAD), ".bck2" path + ".kv2" and template 2 (CAM); any other extension
// template 0 and no name.
struct BackupRestore {
  int templateNumber = 0;
  std::string target;
};
BackupRestore PlanBackupRestore(const std::string& backupPath);
// Copies the backup to the planned name (never over an existing file).
bool CopyBackup(const std::string& backupPath, const std::string& target);

// Pixel sizes of raster images: AppDataFolder + "Calibrazioni.ini", one
// section per image path with "PixelDimension" in millimetres.
class CRasterCalibration {
 public:
  static std::string FileName();
  static double GetPixelDimension(const std::string& imagePath, double defaultValue);
};
