// Builds the C++ table of the built-in English texts from the folders'
// strings_en.tsv files: "number<TAB>text" per line, "#" starts a comment line,
// the text keeps C escapes (\n, \t, \\, \"). Writes the output only when it changed.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: string_table_gen OUTPUT [INPUT...]\n";
    return 2;
  }
  std::map<long, std::pair<std::string, std::string>> texts;  // id -> (text, where)
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << argv[i] << ": cannot open\n";
      return 1;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const auto tab = line.find('\t');
      const std::string where = std::string(argv[i]) + ":" + std::to_string(lineNo);
      if (tab == std::string::npos || tab == 0 ||
          line.find_first_not_of("0123456789") != tab) {
        std::cerr << where << ": expected number<TAB>text\n";
        return 1;
      }
      const long id = std::stol(line.substr(0, tab));
      std::string text = line.substr(tab + 1);
      // Quote bare double quotes; keep the escapes the file already has.
      std::string quoted;
      for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '\\' && k + 1 < text.size()) {
          quoted += c;
          quoted += text[++k];
        } else if (c == '\\') {
          quoted += "\\\\";
        } else if (c == '"') {
          quoted += "\\\"";
        } else {
          quoted += c;
        }
      }
      auto [it, inserted] = texts.emplace(id, std::make_pair(quoted, where));
      if (!inserted && it->second.first != quoted) {
        std::cerr << where << ": text " << id << " already defined at " << it->second.second << "\n";
        return 1;
      }
    }
  }
  std::ostringstream out;
  out << "// Generated from the folders' strings_en.tsv files; do not edit.\n"
         "#include \"platform/string_table.h\"\n\nnamespace platform::detail {\n"
         "const BuiltinString kBuiltinStrings[] = {\n";
  for (const auto& [id, t] : texts) out << "    {" << id << ", \"" << t.first << "\"},\n";
  out << "    {-1, \"\"},\n};\n}  // namespace platform::detail\n";
  const std::string content = out.str();
  {
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream buf;
    buf << old.rdbuf();
    if (old && buf.str() == content) return 0;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << content;
  file.close();
  if (!file) {
    std::cerr << argv[1] << ": cannot write\n";
    return 1;
  }
  return 0;
}
