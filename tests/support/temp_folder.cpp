#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qs_test {

namespace fs = std::filesystem;

namespace {

// Gives the owner full rights on everything below `p` so it can be removed.
void makeWritable(const fs::path& p) {
    std::error_code ec;
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
    if (!fs::is_directory(fs::symlink_status(p, ec))) return;
    for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_symlink(ec)) makeWritable(it->path());
    }
}

}  // namespace

TempFolder::TempFolder(std::string_view stem) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" +
                          std::string(stem) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "kept for inspection: %s\n", path_.c_str());
        return;
    }
    std::error_code ec;
    makeWritable(path_);
    fs::remove_all(path_, ec);
}

}  // namespace qs_test
