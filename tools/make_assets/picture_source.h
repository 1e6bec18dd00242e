// Reading the picture sources: text files of lines, with errors that name file and line.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct SourceFile {
    std::string path;
    std::vector<std::string> lines;  // without line ends; line n is lines[n - 1]
};

SourceFile readSource(const std::string& path);  // throws when it cannot be read

// Throws std::runtime_error "path:line: message".
[[noreturn]] void failAt(const SourceFile& file, std::size_t lineIndex, const std::string& message);

// Splits on blanks; a '#' starts a comment that runs to the end of the line.
std::vector<std::string> words(const std::string& line);

int parseInt(const SourceFile& file, std::size_t lineIndex, const std::string& text);

}  // namespace assets
