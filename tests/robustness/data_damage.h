// Ways a data file can be broken on disk, applied to a copy of the game's own file.
#pragma once

#include <filesystem>
#include <string>

enum class Damage {
    Missing,
    Empty,
    CutInHeader,  // only the first 10 bytes
    CutInHalf,
    CutLastByte,
    RandomBytes,  // as many bytes as the file had, none of them its own
};

inline constexpr Damage kAllDamages[] = {Damage::Missing,     Damage::Empty,
                                         Damage::CutInHeader, Damage::CutInHalf,
                                         Damage::CutLastByte, Damage::RandomBytes};

const char* NameOf(Damage damage);

// Writes `to` as the file `from` broken by `damage` (nothing at all for Missing).
void WriteDamaged(const std::filesystem::path& from, const std::filesystem::path& to, Damage damage,
                  unsigned seed);

// The folder of the built data files (32 of them).
std::filesystem::path BuiltDataFolder();

// Sets up the environment for the real kit without a display or sound card: SDL's dummy
// drivers and a fresh folder of its own for the single-instance lock, which it returns (for
// the caller to remove when the kit is shut down).
std::filesystem::path UseHeadlessKit();
