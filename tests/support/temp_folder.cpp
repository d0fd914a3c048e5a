/*
 * Makes a uniquely named folder on construction and, on destruction, either keeps it or removes it
 * depending on whether the current test has failed. Removal first walks the tree to restore the
 * owner's rights, since entries in a read-only folder cannot be deleted.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qs_test {

namespace fs = std::filesystem;

namespace {

// Gives the owner full rights on everything below `p` so it can be removed.
void makeWritable(const fs::path& p) {
    std::error_code ec;
    // Comes before the listing, which needs read and search rights on the folder.
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
    if (!fs::is_directory(fs::symlink_status(p, ec))) return;
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
        // Links are skipped because changing permissions through one would alter its target,
        // possibly outside the temp folder.
        if (!it->is_symlink(ec)) makeWritable(it->path());
    }
}

}  // namespace

#ifdef _WIN32
// Windows has no mkdtemp; a name is ours when making it succeeds.
TempFolder::TempFolder(std::string_view stem) {
    const fs::path base = fs::temp_directory_path();
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / (std::string(stem) + "-" + std::to_string(seed() % 1000000u));
        std::error_code ec;
        if (fs::create_directory(path_, ec)) return;
    }
    throw std::runtime_error("cannot make a temp folder in " + base.string());
}
#else
TempFolder::TempFolder(std::string_view stem) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" +
                          std::string(stem) + "-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + pattern);
    path_ = pattern;
}
#endif

TempFolder::~TempFolder() {
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "kept for inspection: %s\n", path_.string().c_str());
        return;
    }
    std::error_code ec;
    makeWritable(path_);
    // The error code keeps remove_all from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

}  // namespace qs_test
