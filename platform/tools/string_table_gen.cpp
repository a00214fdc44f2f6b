// Builds the C++ table of the built-in English texts and the header of their
// named ids from the folders' strings_en.tsv files (layout in
// string_sources.h). Writes each output only when it changed.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/tools/string_sources.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: string_table_gen TABLE_CPP IDS_HEADER [INPUT...]\n";
    return 2;
  }
  platform::tools::StringSources sources;
  for (int i = 3; i < argc; ++i) {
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
  if (!platform::tools::WriteIfChanged(argv[1], sources.TableCpp(), &error) ||
      !platform::tools::WriteIfChanged(argv[2], sources.IdsHeader(), &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
