// Builds the C++ table of the built-in English texts and the header of their
// named ids from the folders' strings_en.tsv files (layout in
// string_sources.h). Writes each output only when it changed.
#include <iostream>
#include <string>
#include <vector>

#include "platform/tools/string_sources.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: string_table_gen TABLE_CPP IDS_HEADER [INPUT...]\n";
    return 2;
  }
  platform::tools::StringSources sources;
  std::string error;
  const std::vector<std::string> inputs(argv + 3, argv + argc);
  if (!platform::tools::AddInputFiles(
          inputs,
          [&](const std::string& content, const std::string& path, std::string* why) {
            return sources.Add(content, path, why);
          },
          &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!platform::tools::WriteIfChanged(argv[1], sources.TableCpp(), &error) ||
      !platform::tools::WriteIfChanged(argv[2], sources.IdsHeader(), &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
