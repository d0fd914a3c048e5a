// What the tests of adding skins from archives share: archives built as
// named entries, and a chooser on a real temp prefix.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "setup/chooser.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/zip_builder.h"

namespace qs_test {

using Entries = std::vector<std::pair<std::string, std::string>>;  // name -> contents

inline std::string face() {
    const Bytes bmp = TempPrefix::bmpBytes(4, 8, 0x3060C0);
    return {bmp.begin(), bmp.end()};
}

inline void writeZip(const fs::path& zip, const Entries& entries) {
    testzip::ZipBuilder builder(zip);
    for (const auto& [name, data] : entries) {
        if (name.ends_with('/')) {
            builder.folder(name);
        } else {
            builder.file(name, data);
        }
    }
    builder.close();
}

// The skins folder D:\quvex\skins (with settings beside the program in
// D:\quvex\app) and the archives in D:\downloads.
class SkinArchive : public ::testing::Test {
  protected:
    SkinArchive()
        : skins_(TempPrefix::makeFolder(prefix_.root('d') / "quvex/skins")),
          downloads_(TempPrefix::makeFolder(prefix_.root('d') / "downloads")),
          program_(TempPrefix::makeFolder(prefix_.root('d') / "quvex/app")),
          system_(prefix_.system(prefix_.root('c'), program_ / "quvex-skins")),
          chooser_(system_) {
        TempPrefix::writeFile(program_ / "skins.ini", std::string_view("[Directories]\n"));
        chooser_.start();
    }

    TempPrefix prefix_;
    fs::path skins_, downloads_, program_;
    platform::System system_;
    setup::Chooser chooser_;
};

}  // namespace qs_test
