/*
 * Writes broken copies of data files and prepares the environment for a kit without display or
 * sound. A damaged copy is made from the source's whole content in memory, so the source itself is
 * only read. The environment must be set before the kit starts, as SDL looks up its drivers when
 * it initialises.
 */
#include "tests/robustness/data_damage.h"

#include "tests/robustness/work_dir.h"

#include <random>
#include <stdexcept>

#include <stdlib.h>

namespace fs = std::filesystem;

const char* NameOf(Damage damage) {
    switch (damage) {
        case Damage::Missing:
            return "Missing";
        case Damage::Empty:
            return "Empty";
        case Damage::CutInHeader:
            return "CutInHeader";
        case Damage::CutInHalf:
            return "CutInHalf";
        case Damage::CutLastByte:
            return "CutLastByte";
        case Damage::RandomBytes:
            return "RandomBytes";
    }
    return "?";
}

void WriteDamaged(const fs::path& from, const fs::path& to, Damage damage, unsigned seed) {
    const std::string bytes = ReadBytes(from);
    // From 20 bytes on, half a file is at least the 10 bytes of the header cut, and both are real
    // cuts.
    if (bytes.size() < 20) throw std::runtime_error("data file too small: " + from.string());
    fs::create_directories(to.parent_path());
    switch (damage) {
        case Damage::Missing:
            // A copy left at `to` by an earlier call must go too.
            fs::remove(to);
            return;
        case Damage::Empty:
            WriteBytes(to, "");
            return;
        case Damage::CutInHeader:
            WriteBytes(to, bytes.substr(0, 10));
            return;
        case Damage::CutInHalf:
            WriteBytes(to, bytes.substr(0, bytes.size() / 2));
            return;
        case Damage::CutLastByte:
            WriteBytes(to, bytes.substr(0, bytes.size() - 1));
            return;
        case Damage::RandomBytes: {
            // The same seed and size give the same noise, so a failing case can be repeated.
            std::mt19937 random(seed);
            std::string noise(bytes.size(), '\0');
            for (char& c : noise) c = static_cast<char>(random() & 0xFF);
            WriteBytes(to, noise);
            return;
        }
    }
}

fs::path BuiltDataFolder() {
    return QUENLOFT_DATA_DIR;
}

fs::path UseHeadlessKit() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the real folder name.
    std::string lockDir = (fs::temp_directory_path() / "quenloft-robust-run-XXXXXX").string();
    if (mkdtemp(lockDir.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    setenv("XDG_RUNTIME_DIR", lockDir.c_str(), 1);
    return lockDir;
}
