// The sound build as a whole: the same sources give the same bytes, and a broken source fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/assets_audio/scratch_dir.h"
#include "tests/assets_audio/wave_reader.h"
#include "tools/make_assets/build.h"

namespace audiotest {
namespace {

// Each number becomes a name such as "/27.dat" under the output directory; 30 is compared here
// although kEffects in wave_files_test.cpp leaves it out.
constexpr int kSoundFiles[] = {27, 28, 29, 30, 31, 32};

TEST(SoundBuild, GivesTheSameBytesEveryTime) {
    ScratchDir first;
    ScratchDir second;
    ASSERT_TRUE(assets::buildSounds({AUDIO_ASSETS_DIR, first.path()})) << "first build";
    ASSERT_TRUE(assets::buildSounds({AUDIO_ASSETS_DIR, second.path()})) << "second build";
    for (int file : kSoundFiles) {
        const std::string name = "/" + std::to_string(file) + ".dat";
        const auto bytes = readBytes(first.path() + name);
        // readBytes gives an empty vector for a file it cannot open, so without this check two
        // missing files would compare as equal.
        EXPECT_FALSE(bytes.empty()) << name << " should be written";
        EXPECT_EQ(bytes, readBytes(second.path() + name))
            << name << " should not vary between builds";
    }
}

TEST(SoundBuild, FailsOnABrokenRecipeOrScore) {
    namespace fs = std::filesystem;
    for (const char* broken : {"sounds/shot.txt", "music/quenloft.txt"}) {
        // Fresh directories for each round keep the first round's bad line from failing the
        // second.
        ScratchDir sources;
        ScratchDir out;
        fs::copy(AUDIO_ASSETS_DIR "/sounds", sources.path() + "/sounds");
        fs::copy(AUDIO_ASSETS_DIR "/music", sources.path() + "/music");
        // Appending keeps the valid text, and the leading newline gives the bad words their own
        // line. The temporary stream closes at the end of this statement, so the build reads the
        // finished file.
        std::ofstream(sources.path() + "/" + broken, std::ios::app) << "\nnonsense here\n";
        EXPECT_FALSE(assets::buildSounds({sources.path(), out.path()}))
            << "a build with a bad line in " << broken << " should fail";
    }
    ScratchDir empty;
    ScratchDir out;
    EXPECT_FALSE(assets::buildSounds({empty.path(), out.path()}))
        << "a build without sources should fail";
}

}  // namespace
}  // namespace audiotest
