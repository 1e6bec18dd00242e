/*
 * Makes a uniquely named directory under the system's temporary folder, links data files 1 to 32
 * into it, and deletes the tree on destruction.
 */
#include "bench/work_dir.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace bench {

WorkDir::WorkDir(const std::string& dataParent) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quenloft-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::filesystem::create_directory(path_ / "data");
    std::filesystem::create_directory(runtimeDir());
    std::filesystem::permissions(runtimeDir(), std::filesystem::perms::owner_all);
    for (int file = 1; file <= 32; ++file) {
        const std::string name = std::to_string(file) + ".dat";
        std::error_code error;
        // The target is absolute because a relative one would be resolved from the link's own
        // folder.
        std::filesystem::create_symlink(
            std::filesystem::absolute(std::filesystem::path(dataParent) / "data" / name),
            path_ / "data" / name, error);
    }
}

WorkDir::~WorkDir() {
    std::error_code error;
    // remove_all deletes the links themselves, not the files they point to.
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

}  // namespace bench
