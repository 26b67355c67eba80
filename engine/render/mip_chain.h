#pragma once
// The smaller levels of a texture's mipmap chain, made on the CPU before upload. A software GL
// driver makes generated mipmaps by drawing each level with a blit shader, and its first such
// blit costs the process a JIT compile of about 0.1 s; halving the pixels here costs
// microseconds for the game's small textures. The filter is the one those drivers use: each
// texel of the smaller level is the bilinear sample of the larger one at its centre (clamped
// to the edge), interpolated in 8.8 fixed point, across first, rounding halves up. So the
// levels, and every picture drawn with them, are the same as with glGenerateMipmap on
// llvmpipe, and the same on every driver.
#include <cstdint>
#include <vector>

namespace engine {

// One level of a chain: `channels` bytes a texel, rows in the order given.
struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> texels;
};

// The level below a width x height picture of `channels` bytes a texel: max(1, width / 2) by
// max(1, height / 2).
MipLevel halveMipLevel(const uint8_t* texels, int width, int height, int channels);

// Every level below the picture, down to 1 x 1 (none for a 1 x 1 picture).
std::vector<MipLevel> mipChainBelow(const uint8_t* texels, int width, int height, int channels);

}  // namespace engine
