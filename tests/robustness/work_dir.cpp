/*
 * Gives a test a current directory of its own, so relative paths such as data/ land in a throwaway
 * folder. The current directory belongs to the whole process, so WorkDir objects that overlap must
 * end in reverse order of their creation. ReadBytes and WriteBytes use binary mode, which keeps
 * damaged or partial contents exact.
 */
#include "tests/robustness/work_dir.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stdlib.h>

namespace fs = std::filesystem;

WorkDir::WorkDir(bool inMemory) : previous_(fs::current_path()) {
    std::error_code error;
    fs::path base = inMemory && fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                                    : fs::temp_directory_path();
    std::string pattern = (base / "quenloft-robust-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern needs its own writable string.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    // Tests leave folders without permissions behind; give them back before removing.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Runs before the iterator steps into this entry, so a locked folder can be opened by the
        // next increment.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}
