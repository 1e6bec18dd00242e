/*
 * Picks soundfont files by opening each candidate and reading its first bytes, so that a name
 * alone is not enough. The user's list and the fixed names in the folder are separate ways: a list
 * without a good entry ends the search instead of falling back to the folder. On failure the
 * reason goes into `problem`, which success leaves untouched.
 */
#include "kit/soundfont.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace kit {
namespace {

// A soundfont is a RIFF file of form "sfbk"; checking that spares FluidSynth a silent failure.
bool isSoundFont(const std::string& path) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                            &std::fclose);
    if (!file) return false;
    std::array<char, 12> header{};
    if (std::fread(header.data(), 1, header.size(), file.get()) != header.size()) return false;
    // Bytes 4 to 7 hold the RIFF chunk size and are not compared.
    return std::memcmp(header.data(), "RIFF", 4) == 0 &&
           std::memcmp(header.data() + 8, "sfbk", 4) == 0;
}

}  // namespace

std::optional<std::string> findSoundFont(const char* userList, const std::string& folder,
                                         std::string& problem) {
    // A list that is set but empty counts as unset.
    if (userList != nullptr && *userList != '\0') {
        std::string found;
        std::string_view rest = userList;
        while (!rest.empty()) {
            const std::size_t cut = rest.find_first_of(":;");
            const std::string path(rest.substr(0, cut));
            rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
            // Doubled separators give empty paths, skipped here: "a.sf2::b.sf2" yields
            // "a.sf2;b.sf2" if both pass.
            if (path.empty() || !isSoundFont(path)) continue;
            if (!found.empty()) found += ';';
            found += path;
        }
        if (found.empty()) {
            problem = std::string("SDL_SOUNDFONTS names no readable soundfont: ") + userList;
            return std::nullopt;
        }
        return found;
    }
    for (const char* name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
        const std::string path = folder + "/" + name;
        if (isSoundFont(path)) return path;
    }
    problem = "no General MIDI soundfont in " + folder;
    return std::nullopt;
}

}  // namespace kit
