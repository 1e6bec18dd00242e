// The sound half of the asset build: effects from recipes in assets/sounds/, the music from the
// score in assets/music/.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/make_assets/build.h"
#include "tools/make_assets/music_build.h"
#include "tools/make_assets/sound_recipe.h"
#include "tools/make_assets/sound_synth.h"
#include "tools/make_assets/wave_writer.h"

namespace assets {
namespace {

struct SoundFile {
    int number;
    const char* recipe;
};

constexpr SoundFile kSoundFiles[] = {
    {27, "kill.txt"}, {28, "shot.txt"}, {29, "hit.txt"}, {31, "bounce.txt"}, {32, "start.txt"},
};

bool readText(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

bool buildSound(const BuildPaths& paths, const SoundFile& sound) {
    const std::string source = paths.sourceDir + "/sounds/" + sound.recipe;
    std::string text;
    if (!readText(source, text)) {
        std::fprintf(stderr, "make_assets: cannot read %s\n", source.c_str());
        return false;
    }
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
    for (const SoundFile& sound : kSoundFiles) ok = buildSound(paths, sound) && ok;
    return buildMusic(paths, "quenloft.txt", 30) && ok;
}

}  // namespace assets
