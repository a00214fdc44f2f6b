/*
 * Develops a camera raw file in a child process joined by a socket pair. DecodeRawApart looks up
 * the program, starts it, sends the file, shuts its sending half and reads a picture or a reason
 * against one deadline. It then closes the socket, waits for the child and picks the error from
 * what was seen. The program's path is a setting shared by all threads under one lock.
 */
#include "imaging/raw_apart.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "imaging/codecs.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"

extern char** environ;

namespace imaging {
namespace {

std::mutex& RawProgramLock() {
  static std::mutex lock;
  return lock;
}
// Touch this only with RawProgramLock held.
std::string& RawProgramSetting() {
  static std::string program;
  return program;
}

std::string DefaultRawDecoderProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = self.parent_path() / "velkor_raw_decoder";
    if (std::filesystem::exists(beside, ec)) return beside.string();
  }
#ifdef VELKOR_RAW_DECODER_BUILT
  return VELKOR_RAW_DECODER_BUILT;
#else
  return "velkor_raw_decoder";
#endif
}

std::string RawText(int id, const std::string& a = {}, const std::string& b = {}) {
  return platform::text::StrFormat(platform::LoadText(id).c_str(), a.c_str(), b.c_str());
}

// One socket end is the helper's standard input and output; sends never raise SIGPIPE.
bool SendAllToHelper(int fd, std::span<const uint8_t> bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads exactly size bytes before the deadline; false on the end, an error or the deadline.
bool ReceiveFromHelper(int fd, void* out, size_t size, std::chrono::steady_clock::time_point deadline, bool& late) {
  auto* p = static_cast<uint8_t*>(out);
  while (size > 0) {
    // Worked out anew on each pass, so an answer that trickles in cannot stretch the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      return false;
    }
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::min<int64_t>(left.count(), 1 << 30)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // 0 means the helper closed its end; late stays false, which lets the caller tell this from a
    // timeout.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void SetRawDecoderProgram(std::string path) {
  std::lock_guard guard(RawProgramLock());
  RawProgramSetting() = std::move(path);
}

std::string RawDecoderProgram() {
  std::lock_guard guard(RawProgramLock());
  return RawProgramSetting().empty() ? DefaultRawDecoderProgram() : RawProgramSetting();
}

namespace detail {

std::optional<Image> DecodeRawApart(std::span<const uint8_t> bytes, std::string* error, const DecodeOptions& options,
                                    int secondsAllowed) {
  const std::string program = RawDecoderProgram();
  int ends[2];
  // Close-on-exec keeps both descriptors out of started programs; the helper gets only the copies
  // that dup2 makes on 0 and 1, which lose the flag.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    SetError(error, RawText(platform::text_id::kRawDecoderNotStarted, program, std::strerror(errno)));
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  std::string limit = std::to_string(options.maxPixels);
  std::string name = program;
  char* argv[] = {name.data(), limit.data(), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  // After this the parent's copy of the helper's end is closed too; left open, it would keep recv
  // from seeing the end when the helper exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  const int fd = ends[0];
  if (spawned != 0) {
    ::close(fd);
    // posix_spawn returns its error number instead of setting errno.
    SetError(error, RawText(platform::text_id::kRawDecoderNotStarted, program, std::strerror(spawned)));
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(secondsAllowed);
  bool late = false;
  std::optional<Image> image;
  std::string reason;
  char magic[4] = {};
  uint32_t a = 0, b = 0;
  // The helper reads until the end of its input, so it starts decoding only once the sending half
  // is shut; the other half stays open for the answer.
  if (SendAllToHelper(fd, bytes) && ::shutdown(fd, SHUT_WR) == 0 &&
      ReceiveFromHelper(fd, magic, 4, deadline, late)) {
    if (std::memcmp(magic, "VERR", 4) == 0 && ReceiveFromHelper(fd, &a, 4, deadline, late) && a < 4096) {
      reason.resize(a);
      // a is the width and b the height. The product is taken in 64 bits: 65536 x 65536 would wrap
      // to 0 in 32 and pass the cap. The last test keeps a row, a * 4 bytes, within 2^30.
      if (!ReceiveFromHelper(fd, reason.data(), a, deadline, late)) reason.clear();
    } else if (std::memcmp(magic, "VRW1", 4) == 0 && ReceiveFromHelper(fd, &a, 4, deadline, late) &&
               ReceiveFromHelper(fd, &b, 4, deadline, late) && a > 0 && b > 0 &&
               static_cast<uint64_t>(a) * b <= options.maxPixels && a <= (1u << 30) / 4) {
      Image picture(static_cast<int>(a), static_cast<int>(b), 32);
      bool whole = picture.IsValid();
      for (int y = 0; whole && y < picture.Height(); ++y)
        whole = ReceiveFromHelper(fd, picture.Row(y), static_cast<size_t>(a) * 4, deadline, late);
      if (whole) image = std::move(picture);
    }
  }
  ::close(fd);
  // A late helper may never end by itself, and waitpid would then block.
  if (late) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A whole picture counts even if the helper ended badly after sending it.
  if (image) return image;
  // Tested before the signal, since the SIGKILL sent above would otherwise be reported as the
  // helper stopping on signal 9.
  if (late) {
    SetError(error, RawText(platform::text_id::kRawDecoderTooSlow, std::to_string(secondsAllowed)));
  } else if (WIFSIGNALED(status)) {
    SetError(error, RawText(platform::text_id::kRawDecoderStopped, std::to_string(WTERMSIG(status))));
  } else if (!reason.empty()) {
    SetError(error, reason);
  } else {
    SetError(error, RawText(platform::text_id::kRawDecoderBadAnswer));
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace imaging
