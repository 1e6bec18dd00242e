// The sound half of the asset build: effects from recipes in assets/sounds/, the music from the
// score in assets/music/.
#include <cstdio>
#include <string>

#include "tools/make_assets/build.h"
#include "tools/make_assets/music_build.h"
#include "tools/make_assets/sound_file_io.h"
#include "tools/make_assets/sound_recipe.h"
#include "tools/make_assets/sound_synth.h"
#include "tools/make_assets/wave_writer.h"

namespace assets {
namespace {

struct SoundFile {
    int number;
    const char* recipe;
};

// The number becomes the output file's name. 30 is absent because buildSounds gives it to the
// music.
constexpr SoundFile kSoundFiles[] = {
    {27, "kill.txt"}, {28, "shot.txt"}, {29, "hit.txt"}, {31, "bounce.txt"}, {32, "start.txt"},
};

// Reads, parses, renders and writes one effect, stopping at the first step that fails. The parser
// only returns its message, so it is printed here with the recipe's path in front.
bool buildSound(const BuildPaths& paths, const SoundFile& sound) {
    const std::string source = paths.sourceDir + "/sounds/" + sound.recipe;
    std::string text;
    if (!readTextFile(source, text)) return false;
    SoundRecipe recipe;
    std::string error;
    if (!parseSoundRecipe(text, recipe, error)) {
        std::fprintf(stderr, "make_assets: %s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    const std::vector<float> samples = synthesiseSound(recipe);
    return writeFileBytes(paths.outDir + "/" + std::to_string(sound.number) + ".dat",
                          makeWaveFile(samples, recipe.sampleRate, recipe.encoding));
}

}  // namespace

bool buildSounds(const BuildPaths& paths) {
    bool ok = true;
    // buildSound stands left of && so that it runs even after an earlier failure; swapping the two
    // would skip the remaining recipes. The music below is built on the same principle.
    for (const SoundFile& sound : kSoundFiles) ok = buildSound(paths, sound) && ok;
    return buildMusic(paths, "quenloft.txt", 30) && ok;
}

}  // namespace assets
