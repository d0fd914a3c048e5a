// Crafted bitmaps, each a form Windows loads or one way a file is broken,
// shared by the tests of the check and the preview and by the fuzzer's seeds.
#pragma once

#include <string>
#include <vector>

#include "tests/support/bmp_builder.h"

namespace qs_test {

struct BmpCase {
    std::string name;  // also its file name, without ".bmp"
    Bytes bytes;
    // Valid: the size and depth it has. Broken: 0 x 0 x 0 and part of the
    // reason given.
    int width = 0, height = 0, bits = 0;
    std::string broken;
    bool valid() const { return broken.empty(); }
};

std::vector<BmpCase> bmpCases();

}  // namespace qs_test
