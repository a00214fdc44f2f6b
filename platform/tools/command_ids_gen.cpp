// Builds the header of the named command ids from the table of command ids
// (layout in command_id_sources.h). Writes it only when it changed.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/tools/command_id_sources.h"
#include "platform/tools/string_sources.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: command_ids_gen IDS_HEADER [INPUT...]\n";
    return 2;
  }
  platform::tools::CommandIdSources sources;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << argv[i] << ": cannot open: " << std::strerror(errno) << "\n";
      return 1;
    }
    std::stringstream content;
    content << in.rdbuf();
    std::string error;
    if (!sources.Add(content.str(), argv[i], &error)) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  std::string error;
  if (!platform::tools::WriteIfChanged(argv[1], sources.IdsHeader(), &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
