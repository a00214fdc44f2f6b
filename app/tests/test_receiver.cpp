// Stand-in for the programs the shell starts. Without arguments it plays the
// simulator: it reads the shared block named by VELKOR_RECEIVER_BLOCK and
// writes what it found to VELKOR_RECEIVER_OUT. With "record-args <file>
// <lock folder> ..." it plays the restarted program: it writes its arguments
// and whether it could take the single-instance lock.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/simulator_handover.h"
#include "app/single_instance.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "record-args") {
    // Written aside and renamed, so a test that sees the file sees all of it.
    const std::string part = args[1] + ".part";
    std::ofstream out(part);
    SingleInstanceLock lock(args.size() >= 3 ? args[2] : std::string());
    out << "lock=" << (lock.Acquire() ? 1 : 0) << "\n";
    for (size_t i = 3; i < args.size(); ++i) out << args[i] << "\n";
    out.close();
    if (!out) return 3;
    return std::rename(part.c_str(), args[1].c_str()) == 0 ? 0 : 3;
  }
  const char* block = std::getenv("VELKOR_RECEIVER_BLOCK");
  const char* outPath = std::getenv("VELKOR_RECEIVER_OUT");
  if (!block || !outPath) return 2;
  std::vector<uint8_t> data;
  std::string error;
  const bool ok = ReadSharedMemoryBlock(block, data, &error);
  std::ofstream out(std::string(outPath) + ".part", std::ios::binary);
  if (ok) {
    out << "ok " << data.size() << "\n";
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  } else {
    out << "error " << error << "\n";
  }
  out.close();
  std::rename((std::string(outPath) + ".part").c_str(), outPath);
  return ok ? 0 : 1;
}
