// The mipmap chain made on the CPU: each level's size, the filter (the one a software GL's
// generated mipmaps use, so pictures drawn with the levels do not change) and the chain's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/mip_chain.h"

namespace {

using engine::halveMipLevel;
using engine::mipChainBelow;

TEST(MipChainTest, LevelsHalveEachSideDownToOne) {
  struct Case {
    int w, h, nextW, nextH;
    size_t below;  // levels below the picture
  };
  const Case cases[] = {{64, 64, 32, 32, 6}, {64, 16, 32, 8, 6}, {5, 3, 2, 1, 2},
                        {1, 8, 1, 4, 3},     {3, 3, 1, 1, 1},    {1, 1, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::vector<uint8_t> texels(static_cast<size_t>(c.w * c.h) * 4, 7);
    const auto chain = mipChainBelow(texels.data(), c.w, c.h, 4);
    ASSERT_EQ(chain.size(), c.below);
    if (chain.empty()) continue;
    EXPECT_EQ(chain.front().width, c.nextW);
    EXPECT_EQ(chain.front().height, c.nextH);
    EXPECT_EQ(chain.front().texels.size(), static_cast<size_t>(c.nextW * c.nextH) * 4);
    EXPECT_EQ(chain.back().width, 1);
    EXPECT_EQ(chain.back().height, 1);
    // Rounding never drifts a flat colour.
    for (const auto& level : chain)
      for (uint8_t v : level.texels) ASSERT_EQ(v, 7);
  }
}

// Two by two to one: the pairs across are averaged first, each rounding half up, then the two
// rows. Truncating gives less on the first; a plain average of the four rounds differently on
// the second and third, the rows first on the last.
TEST(MipChainTest, HalvesAcrossFirstRoundingHalvesUp) {
  struct Case {
    uint8_t lowerLeft, lowerRight, upperLeft, upperRight, expected;
  };
  const Case cases[] = {{37, 255, 144, 195, 158}, {72, 133, 45, 206, 115}, {0, 1, 0, 0, 1}, {235, 137, 156, 116, 161}};
  for (const Case& c : cases) {
    const uint8_t texels[4] = {c.lowerLeft, c.lowerRight, c.upperLeft, c.upperRight};
    const auto level = halveMipLevel(texels, 2, 2, 1);
    EXPECT_EQ(level.texels.at(0), c.expected) << int(c.lowerLeft) << " " << int(c.lowerRight) << " "
                                              << int(c.upperLeft) << " " << int(c.upperRight);
  }
}

// Odd sides sample between texels at uneven weights, clamped to the edge; the levels are the
// ones llvmpipe's glGenerateMipmap made from this picture (read back from the driver).
TEST(MipChainTest, OddSidesMatchTheSoftwareDriversLevels) {
  const uint8_t texels[15] = {0, 40, 200, 255, 17, 90, 3, 250, 128, 60, 255, 0, 77, 9, 180};
  const auto chain = mipChainBelow(texels, 5, 3, 1);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].texels, (std::vector<uint8_t>{25, 111}));
  EXPECT_EQ(chain[1].texels, (std::vector<uint8_t>{68}));
}

// Each channel of a texel is filtered on its own: RGBA's four channels give what four
// one-channel pictures give.
TEST(MipChainTest, ChannelsAreFilteredApart) {
  const int w = 7, h = 5;
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h) * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 % 251);
  const auto mixed = halveMipLevel(rgba.data(), w, h, 4);
  for (int c = 0; c < 4; ++c) {
    std::vector<uint8_t> one;
    for (size_t i = static_cast<size_t>(c); i < rgba.size(); i += 4) one.push_back(rgba[i]);
    const auto alone = halveMipLevel(one.data(), w, h, 1);
    for (size_t i = 0; i < alone.texels.size(); ++i)
      ASSERT_EQ(mixed.texels[i * 4 + static_cast<size_t>(c)], alone.texels[i]) << c;
  }
}

}  // namespace
