// The one temp folder of the tests: made fresh under TMPDIR (on Windows,
// TEMP), and removed with all it holds (write permission given back first)
// when the test that made it passed. When the test failed it is kept, and
// its path said, so that what the code under test left there can be looked
// at.
#pragma once

#include <filesystem>
#include <string_view>

namespace qs_test {

class TempFolder {
  public:
    // "<TMPDIR or /tmp>/<stem>-XXXXXX"; on Windows "<TEMP>\<stem>-<n>".
    explicit TempFolder(std::string_view stem = "qs-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace qs_test
