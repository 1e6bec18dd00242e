/*
 * Reads a text file into lines and gives the loaders their word splitting, number parsing and
 * error reports, which carry the path and line.
 */
#include "tools/make_assets/picture_source.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assets {

SourceFile readSource(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    SourceFile file{path, {}};
    std::string line;
    while (std::getline(in, line)) {
        // Files with Windows line ends would otherwise keep a '\r' on each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        file.lines.push_back(line);
    }
    return file;
}

void failAt(const SourceFile& file, std::size_t lineIndex, const std::string& message) {
    throw std::runtime_error(file.path + ":" + std::to_string(lineIndex + 1) + ": " + message);
}

std::vector<std::string> words(const std::string& line) {
    // Without a '#', find gives npos and substr takes the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

int parseInt(const SourceFile& file, std::size_t lineIndex, const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12px" stops at 'p' and fails, as do an empty text, a leading '+' and a number too large for
    // int.
    if (error != std::errc() || end != text.data() + text.size()) {
        failAt(file, lineIndex, "'" + text + "' is not a whole number");
    }
    return value;
}

}  // namespace assets
