// Bitmap-like test content: 24-bit BMP files that look, and compress, like
// the pictures of a skin (flat key faces, gradients, small lettering,
// dithering), not like zeros or noise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// A picture of about `bytes` bytes (at least 8 x 8 pixels); the seed varies
// colours and details, so no two seeds give the same file.
std::vector<std::uint8_t> makeBitmap(std::size_t bytes, std::uint32_t seed);

}  // namespace bench
