/*
 * Reads a score, parses it into a MidiSong and writes that as a numbered .dat file, returning
 * false at the first step that fails. A score fault is printed with the source path in front of
 * parseScore's message.
 */
#include "tools/make_assets/music_build.h"

#include <cstdio>

#include "tools/make_assets/midi_writer.h"
#include "tools/make_assets/music_score.h"
#include "tools/make_assets/sound_file_io.h"

namespace assets {

bool buildMusic(const BuildPaths& paths, const std::string& scoreName, int fileNumber) {
    const std::string source = paths.sourceDir + "/music/" + scoreName;
    std::string text;
    if (!readTextFile(source, text)) return false;
    MidiSong song;
    std::string error;
    if (!parseScore(text, song, error)) {
        std::fprintf(stderr, "make_assets: %s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    return writeFileBytes(paths.outDir + "/" + std::to_string(fileNumber) + ".dat",
                          makeMidiFile(song));
}

}  // namespace assets
