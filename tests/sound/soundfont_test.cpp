// Where the music's soundfont comes from: the user's SDL_SOUNDFONTS, else the system's.
#include "kit/soundfont.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

// Just a 12-byte RIFF header. It differs from kNotASoundFont only in the form type, so a search
// that goes by file name or by "RIFF" alone cannot tell the two apart.
const Bytes kSoundFont = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};
const Bytes kNotASoundFont = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};

struct SoundFontCase {
    const char* name;
    std::vector<std::pair<const char*, Bytes>> files;  // in the folder
    const char* userList;  // SDL_SOUNDFONTS with {} for the folder, or null
    const char* expected;  // with {} for the folder, or null for none
};

// Searches from the start after each replacement, so it ends only because the folder's path does
// not itself contain "{}". "{}/a.sf2;{}/b.sf2" takes two rounds.
std::string inFolder(const char* text, const std::string& folder) {
    std::string out = text;
    for (std::size_t at; (at = out.find("{}")) != std::string::npos;) out.replace(at, 2, folder);
    return out;
}

TEST(SoundFontSearch, FollowsTheUserThenTheSystemOrder) {
    // File names are given in the expected order of preference, but that is not what decides: the
    // rows remove or spoil the preferred file to make the next one win.
    const SoundFontCase cases[] = {
        {"default-GM first",
         {{"default-GM.sf2", kSoundFont},
          {"FluidR3_GM.sf2", kSoundFont},
          {"TimGM6mb.sf2", kSoundFont}},
         nullptr,
         "{}/default-GM.sf2"},
        {"FluidR3 before TimGM6mb",
         {{"FluidR3_GM.sf2", kSoundFont}, {"TimGM6mb.sf2", kSoundFont}},
         nullptr,
         "{}/FluidR3_GM.sf2"},
        {"TimGM6mb alone", {{"TimGM6mb.sf2", kSoundFont}}, nullptr, "{}/TimGM6mb.sf2"},
        {"a default-GM that is no soundfont is passed over",
         {{"default-GM.sf2", kNotASoundFont}, {"TimGM6mb.sf2", kSoundFont}},
         nullptr,
         "{}/TimGM6mb.sf2"},
        {"empty folder", {}, nullptr, nullptr},
        {"SDL_SOUNDFONTS wins over the folder",
         {{"mine.sf2", kSoundFont}, {"default-GM.sf2", kSoundFont}},
         "{}/mine.sf2",
         "{}/mine.sf2"},
        {"SDL_SOUNDFONTS list keeps its readable entries",
         {{"a.sf2", kSoundFont}, {"b.sf2", kSoundFont}},
         "{}/a.sf2:{}/missing.sf2;{}/b.sf2",
         "{}/a.sf2;{}/b.sf2"},
        {"SDL_SOUNDFONTS naming nothing readable gives none",
         {{"default-GM.sf2", kSoundFont}},
         "{}/missing.sf2",
         nullptr},
        {"empty SDL_SOUNDFONTS counts as unset",
         {{"TimGM6mb.sf2", kSoundFont}},
         "",
         "{}/TimGM6mb.sf2"},
    };
    for (const SoundFontCase& c : cases) {
        // A new folder for each row, so that files from an earlier row cannot be found.
        TempFolder folder;
        for (const auto& [name, bytes] : c.files) writeFile(folder.file(name), bytes);
        // `list` is empty both for an unset and for an empty variable. The call below therefore
        // tests c.userList again, and passes null only when it is unset.
        const std::string list = c.userList ? inFolder(c.userList, folder.path()) : "";
        std::string problem;
        const auto found =
            kit::findSoundFont(c.userList ? list.c_str() : nullptr, folder.path(), problem);
        if (c.expected == nullptr) {
            // value_or keeps the message valid when nothing was found, as streaming reads it only
            // on failure.
            EXPECT_FALSE(found.has_value()) << c.name << ": found " << found.value_or("");
            EXPECT_FALSE(problem.empty()) << c.name << ": a reason for the log";
        } else {
            // When nothing is found the reason takes the place of the path, so the failed
            // comparison itself shows why.
            EXPECT_EQ(found.value_or("(none: " + problem + ")"),
                      inFolder(c.expected, folder.path()))
                << c.name;
        }
    }
}

}  // namespace
}  // namespace soundtest
