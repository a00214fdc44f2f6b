// The camera-raw decoder on its own: the system library runs here, apart
// from the program, so that a file that crashes or hangs it costs the
// program one picture, not its documents. Reads the file's bytes from
// standard input and writes "VRW1", width, height and the 32-bit rows, or
// "VERR", a length and the reason.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/codecs.h"

namespace {

bool WriteAllRaw(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(1, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteU32Raw(uint32_t v) { return WriteAllRaw(&v, sizeof v); }

}  // namespace

int main(int argc, char** argv) {
  imaging::DecodeOptions options;
  if (argc > 1) options.maxPixels = std::strtoull(argv[1], nullptr, 10);
  options.cameraRaw = true;
  std::vector<uint8_t> bytes;
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n < 0) return 3;
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  std::string error;
  const auto image = imaging::detail::DecodeRaw(bytes, &error, options);
  if (!image) {
    return WriteAllRaw("VERR", 4) && WriteU32Raw(static_cast<uint32_t>(error.size())) &&
                   WriteAllRaw(error.data(), error.size())
               ? 0
               : 3;
  }
  if (!WriteAllRaw("VRW1", 4) || !WriteU32Raw(static_cast<uint32_t>(image->Width())) ||
      !WriteU32Raw(static_cast<uint32_t>(image->Height())))
    return 3;
  for (int y = 0; y < image->Height(); ++y)
    if (!WriteAllRaw(image->Row(y), static_cast<size_t>(image->Width()) * 4)) return 3;
  return 0;
}
