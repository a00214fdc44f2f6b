// Builds the header of the named command ids from the table of command ids
// (layout in command_id_sources.h). Writes it only when it changed.
#include <iostream>
#include <string>
#include <vector>

#include "platform/tools/command_id_sources.h"
#include "platform/tools/string_sources.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: command_ids_gen IDS_HEADER [INPUT...]\n";
    return 2;
  }
  platform::tools::CommandIdSources sources;
  std::string error;
  const std::vector<std::string> inputs(argv + 2, argv + argc);
  if (!platform::tools::AddInputFiles(
          inputs,
          [&](const std::string& content, const std::string& path, std::string* why) {
            return sources.Add(content, path, why);
          },
          &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!platform::tools::WriteIfChanged(argv[1], sources.IdsHeader(), &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
