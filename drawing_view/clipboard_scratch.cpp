#include "drawing_view/clipboard_scratch.h"

#include <array>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <system_error>
#include <vector>

#include "drawing/qvx_curves.h"
#include "platform/string_table.h"
#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace drawing_view {

namespace {
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}
}  // namespace

CPoint2D& CopyBasePoint() {
  static CPoint2D point;
  return point;
}

std::string ScratchFilePathIn(const std::string& sharedFolder) {
  std::string folder = sharedFolder;
  if (folder.empty()) {
    // Before start-up has set the folders: where start-up puts it.
    folder = platform::paths::Join(platform::paths::DataFolder(), "OrmaltShared");
    platform::paths::EnsureFolder(folder);
  }
  return platform::paths::Join(folder, kScratchFileName);
}

bool WriteScratchFile(const std::string& path, CQvxCurves& collection, const CPoint2D& base, bool stripCam,
                      std::string* error) {
  platform::ByteWriter out;
  out.WriteU32(kScratchCheckValue);
  if (!collection.Write(out, true)) return Fail(error, platform::LoadText(platform::text_id::kScratchNotWritten));
  out.WriteF64(base.x);
  out.WriteF64(base.y);
  out.WriteI32(stripCam ? 1 : 0);
  return platform::WriteFileAtomically(path, out.Buffer(), error);
}

std::optional<ScratchContent> ReadScratchFile(const std::string& path, std::string* error) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    Fail(error, path + ": " + ec.message());
    return std::nullopt;
  }
  if (size > kScratchFileLimit) {
    Fail(error, platform::text::StrFormat(platform::LoadText(platform::text_id::kScratchTooLarge).c_str(), path.c_str(), size));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes, error)) return std::nullopt;
  platform::ByteReader in(std::move(bytes));
  uint32_t check = 0;
  if (!in.ReadU32(check) || check != kScratchCheckValue) {
    Fail(error, platform::FormatText(platform::text_id::kScratchNotACopy, path));
    return std::nullopt;
  }
  ScratchContent content;
  content.entities = std::make_unique<CQvxCurves>();
  CQvxCurves::ReadOptions options;
  options.sourcePath = path;
  int32_t strip = 0;
  const bool read = content.entities->Read(in, options) && in.ReadF64(content.base.x) &&
                    in.ReadF64(content.base.y) && in.ReadI32(strip);
  if (!read || in.Failed()) {
    Fail(error, platform::text::StrFormat(platform::LoadText(platform::text_id::kScratchDamaged).c_str(), path.c_str(), in.Position()));
    return std::nullopt;
  }
  const double unit = content.entities->unitFactor;
  if (!std::isfinite(content.base.x) || !std::isfinite(content.base.y) || (strip != 0 && strip != 1) ||
      !std::isfinite(unit) || unit <= 0.0) {
    Fail(error, platform::FormatText(platform::text_id::kScratchValuesInvalid, path));
    return std::nullopt;
  }
  content.stripCam = strip == 1;
  return content;
}

bool ScratchFileHoldsCopy(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<uint8_t, sizeof(uint32_t) + 1> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) return false;
  platform::ByteReader reader(std::vector<uint8_t>(head.begin(), head.end()));
  uint32_t check = 0;
  return reader.ReadU32(check) && check == kScratchCheckValue;
}

bool PasteUnitFactor(double source, double target, double& factor) {
  if (!std::isfinite(source) || !std::isfinite(target) || source <= 0.0 || target <= 0.0) return false;
  const double f = source / target;
  if (!std::isfinite(f) || f <= 0.0) return false;
  factor = f;
  return true;
}

}  // namespace drawing_view
