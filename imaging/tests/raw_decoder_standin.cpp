// Stands in for the camera raw helper: "crash" dies on a signal, "hang"
// never answers, "lie" answers with a size past its limit.
#include <csignal>
#include <cstdint>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
  char mode[16] = {};
  ssize_t n = ::read(0, mode, sizeof mode - 1);
  (void)argc;
  (void)argv;
  if (n > 0 && std::strncmp(mode, "crash", 5) == 0) {
    // A sanitizer's own handler would turn the crash into an exit.
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
  }
  if (n > 0 && std::strncmp(mode, "hang", 4) == 0)
    for (;;) ::pause();
  const uint32_t huge = 1u << 20;
  (void)!::write(1, "VRW1", 4);
  (void)!::write(1, &huge, 4);
  (void)!::write(1, &huge, 4);
  return 0;
}
