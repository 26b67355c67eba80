#pragma once
// Pictures to and from files: PNG (and the other formats stb_image reads) into a Texture,
// and a Texture out to a PNG file. Row 0 of a Texture is the bottom row; files start at the top.
#include <filesystem>
#include <memory>

#include "engine/render/texture.h"

namespace engine {

// Null when the file is missing or not a picture.
std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file);
// The same picture, read from the file only when first drawn or read (its size now, from the
// file's header): a screen may hold pictures it does not show yet. Null as loadTexture.
std::shared_ptr<Texture> loadTextureOnUse(const std::filesystem::path& file);
// False (and a logged message naming the file) when it cannot be written.
bool writePng(const Texture& picture, const std::filesystem::path& file);
// Lets Assets::load find pictures: "textures/road" loads textures/road.png (or .jpg, .tga).
void registerTextureLoader();

}  // namespace engine
