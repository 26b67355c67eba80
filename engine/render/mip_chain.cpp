/*
 * Shrinks a picture step by step on the CPU, each level computed from the one before. The sampling
 * positions are worked out once per axis and then applied to every texel in integer arithmetic.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace engine {

namespace {

// Where a texel of the smaller level samples the larger along one axis: the two texels either
// side of its centre and the second one's weight out of 256.
struct Tap {
  int first, second, weight;
};

std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // The centre (i + 0.5) * from / to in texels, less half a texel, in 1/256ths rounded.
    const long long twice = (2LL * i + 1) * from * 128 * 2;
    // Adding `to` before dividing by 2 * to rounds to nearest. Going from 5 texels to 2, i = 0
    // gives 192, texels 0 and 1 with weight 192; i = 1 gives 832, texels 3 and 4 with weight 64.
    const long long at = (twice + to) / (2LL * to) - 128;
    const int first = static_cast<int>(at >> 8);
    out[static_cast<size_t>(i)] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1),
                                   static_cast<int>(at & 255)};
  }
  return out;
}

// Adding 128 rounds halves up whichever way the values run: 10 to 13 and 13 to 10 at weight 128
// both give 12.
int lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

}  // namespace

MipLevel halveMipLevel(const uint8_t* texels, int width, int height, int channels) {
  MipLevel level;
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.texels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) *
                      static_cast<size_t>(channels));
  const std::vector<Tap> across = taps(width, level.width), down = taps(height, level.height);
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  uint8_t* out = level.texels.data();
  for (const Tap& row : down) {
    const uint8_t* lower = texels + static_cast<size_t>(row.first) * rowBytes;
    const uint8_t* upper = texels + static_cast<size_t>(row.second) * rowBytes;
    for (const Tap& column : across) {
      const size_t left = static_cast<size_t>(column.first) * static_cast<size_t>(channels);
      const size_t right = static_cast<size_t>(column.second) * static_cast<size_t>(channels);
      for (int c = 0; c < channels; ++c) {
        const int near = lerp(lower[left + c], lower[right + c], column.weight);
        const int far = lerp(upper[left + c], upper[right + c], column.weight);
        *out++ = static_cast<uint8_t>(lerp(near, far, row.weight));
      }
    }
  }
  return level;
}

std::vector<MipLevel> mipChainBelow(const uint8_t* texels, int width, int height, int channels) {
  std::vector<MipLevel> chain;
  // A side that reaches 1 stays there while the other keeps halving: 4 x 1 gives 2 x 1, then 1 x
  // 1.
  while (width > 1 || height > 1) {
    chain.push_back(halveMipLevel(texels, width, height, channels));
    // Points into the chain's last level, which is read to the end before the next push_back can
    // move the levels.
    texels = chain.back().texels.data();
    width = chain.back().width;
    height = chain.back().height;
  }
  return chain;
}

}  // namespace engine
