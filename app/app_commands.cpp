#include "app/app_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>

#include "app/program_globals.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace {

const std::map<int, const char*>& HelpTable() {
  static const std::map<int, const char*> table = {
      {104, "AUG.70.010.01"}, {108, "AUG.70.030.01"}, {109, "AUG.70.030.02"}, {110, "AUG.70.030.03"},
      {113, "AUG.70.100.01"}, {114, "AUG.70.100.02"}, {115, "AUG.70.100.03"}, {116, "AUG.70.100.04"},
      {130, "AUG.70.001"},    {131, "AUG.70.011"},    {140, "AUG.70.068"},    {143, "AUG.70.069"},
      {154, "AUG.70.042"},    {164, "AUG.70.111"},    {168, "AUG.70.106"},    {171, "AUG.70.060"},
      {173, "AUG.70.063"},    {176, "AUG.70.064"},    {186, "AUG.70.071"},    {192, "AUG.70.073"},
      {195, "AUG.70.091"},    {197, "AUG.70.070"},    {199, "AUG.70.067"},    {200, "AUG.70.072"},
      {204, "AUG.70.072"},    {202, "AUG.70.066"},    {206, "AUG.70.066"},    {203, "AUG.70.061"},
      {208, "AUG.70.114"},    {212, "AUG.70.103"},    {215, "AUG.70.093"},    {216, "AUG.70.107"},
      {217, "AUG.70.108"},    {218, "AUG.70.101"},    {220, "AUG.70.109"},    {221, "AUG.70.099"},
      {229, "AUG.70.110"},    {236, "AUG.25.074"},    {286, "AUG.70.105"},    {312, "AUG.51.007"},
      {315, "AUG.17.089"},    {316, "AUG.17.092"},    {319, "AUG.20.007"},    {320, "AUG.18.180"},
      {326, "AUG.17.067"},    {329, "AUG.17.134"},    {330, "AUG.17.019"},    {349, "AUG.51.005"},
      {362, "AUG.20.025"},    {364, "AUG.22.099"},    {462, "AUG.19a.236"},   {463, "AUG.19a.236"},
      {472, "AUG.17.004"},    {488, "AUG.17.004"},    {475, "AUG.17.053"},    {479, "AUG.25.068"},
      {480, "AUG.25.068"},    {481, "AUG.25.068"},    {482, "AUG.25.068"},    {483, "AUG.25.068"},
      {489, "AUG.70.010.14"}, {493, "AUG.70.010.06"}, {497, "AUG.70.010.09"}, {498, "AUG.70.074"},
      {504, "AUG.60.011"},    {505, "AUG.60.142a"},   {507, "AUG.60.142e"},   {508, "AUG.60.162g"},
      {509, "AUG.60.162g"},   {510, "AUG.60.162g"},   {511, "AUG.60.162g"},   {512, "AUG.60.162g"},
      {519, "AUG.60.162g"},   {513, "AUG.60.151"},    {514, "AUG.60.152a"},   {515, "AUG.60.152"},
      {518, "AUG.60.072"},    {521, "AUG.60.092"},    {533, "AUG.60.132"},    {534, "AUG.60.112"},
      {535, "AUG.60.052"},    {537, "AUG.51.004"},    {538, "AUG.51.004"},    {539, "AUG.51.004"},
      {540, "AUG.51.004"},    {541, "AUG.70.040.01"}, {542, "AUG.70.040.02"}, {543, "AUG.70.040.03"},
      {544, "AUG.70.040.04"}, {545, "AUG.70.041"},    {546, "AUG.70.043"},    {551, "AUG.70.062"},
      {552, "hidd_info_cam"}, {553, "hidd_info_cad"}, {559, "AUG.70.052"},    {561, "AUG.70.054"},
      {562, "AUG.70.010.02"}, {563, "AUG.70.010.03"}, {564, "AUG.70.010.04"}, {565, "AUG.70.010.05"},
      {566, "AUG.70.010.07"}, {567, "AUG.70.010.08"}, {568, "AUG.70.075"},    {569, "AUG.70.076"},
      {570, "AUG.70.077"},    {571, "AUG.70.078"},    {572, "AUG.70.079"},    {573, "AUG.70.080"},
      {575, "AUG.70.090"},    {576, "AUG.70.010.10"}, {577, "AUG.70.082"},    {578, "AUG.70.083"},
      {579, "AUG.70.084"},    {580, "AUG.70.085"},    {581, "AUG.70.086"},    {582, "AUG.70.087"},
      {583, "AUG.70.088"},    {584, "AUG.70.089"},    {586, "AUG.70.010.11"}, {589, "AUG.70.010.13"},
      {590, "AUG.70.053"},    {592, "AUG.70.092"},    {593, "AUG.70.010.12"}, {594, "AUG.70.096"},
      {595, "AUG.70.097"},    {596, "AUG.70.095"},    {597, "AUG.70.094"},    {598, "AUG.70.098"},
      {599, "AUG.70.100.05"}, {600, "AUG.70.100.06"}, {603, "AUG.70.112"},
  };
  return table;
}

}  // namespace

std::string HelpPageForDialog(int dialogId) {
  if (dialogId < 100 || dialogId > 603) return {};
  const auto it = HelpTable().find(dialogId);
  if (it == HelpTable().end()) return {};
  return std::string("::/") + it->second + ".htm";
}

BackupRestore PlanBackupRestore(const std::string& backupPath) {
  BackupRestore plan;
  const std::string extension = platform::paths::Extension(backupPath);
  if (platform::text::EqualsNoCase(extension, ".bck1")) {
    plan.templateNumber = 1;
    plan.target = MakeUniqueFileName(backupPath + ".kv1");
  } else if (platform::text::EqualsNoCase(extension, ".bck2")) {
    plan.templateNumber = 2;
    plan.target = MakeUniqueFileName(backupPath + ".kv2");
  }
  return plan;
}

bool CopyBackup(const std::string& backupPath, const std::string& target) {
  const int in = ::open(backupPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_EXCL: a file that appeared meanwhile is never overwritten.
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) ::unlink(target.c_str());
  return ok;
}

std::string CRasterCalibration::FileName() { return AppDataFolder + "Calibrazioni.ini"; }

double CRasterCalibration::GetPixelDimension(const std::string& imagePath, double defaultValue) {
  CSettingsFile file(FileName());
  return file.GetDouble(imagePath, "PixelDimension", defaultValue);
}
