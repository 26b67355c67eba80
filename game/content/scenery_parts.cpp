/*
 * Stamps roadside props and ground into a MeshBuilder that the caller owns, as coloured and placed
 * copies of simple shapes. No scene objects or colliders are made here, so the props are purely
 * visual. Plants reuse small unit meshes from the art cache, while buildings, rocks and poles make
 * their shapes on each call. A prop's position is its foot on the ground. Functions taking an Rng
 * advance the caller's generator, so a change in how often they draw shifts whatever the caller
 * places afterwards.
 */
#include "game/content/scenery_parts.h"

#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/core/art_cache.h"

namespace game::content::parts {

using engine::Mat4;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

namespace {
const Vec4 kBark(0.32f, 0.22f, 0.14f, 1);
const Vec4 kSnow(0.93f, 0.95f, 0.98f, 1);

// The unit shapes the roadside is stamped from.
using Shape = std::shared_ptr<const engine::Mesh>;
Shape blob() {
  return ArtCache::shared().get<const engine::Mesh>("scenery/blob", [] { return std::make_shared<engine::Mesh>(shapes::sphere(1, 4, 7)); });
}
Shape unitCone() {
  return ArtCache::shared().get<const engine::Mesh>("scenery/cone", [] { return std::make_shared<engine::Mesh>(cone(1, 1, 7)); });
}
// One unit in radius and height and centred on its middle, so callers scale it by (radius, length,
// radius) and lift it by half the length.
Shape trunk() {
  return ArtCache::shared().get<const engine::Mesh>("scenery/trunk",
                                                    [] { return std::make_shared<engine::Mesh>(shapes::cylinder(1, 1, 6, false)); });
}
}  // namespace

// For h = 10 the trunk is 6 tall and the crown lumps are centred between 5.8 and 7.8 with radii of
// 2.2 to 3.2. Even the highest, smallest lump reaches down to about 5.9, below the trunk's top, so
// the crown never floats.
void tree(MeshBuilder& b, const Vec3& p, float h, const Vec4& leaf, Rng& rng) {
  float tw = h * 0.045f;
  b.add(*trunk(), at(p + Vec3(0, h * 0.3f, 0), Vec3(0), Vec3(tw, h * 0.6f, tw)), kBark);
  int lumps = 2 + rng.range(0, 2);
  for (int i = 0; i < lumps; ++i) {
    float r = h * rng.range(0.22f, 0.32f);
    Vec3 off(rng.range(-0.18f, 0.18f) * h, h * rng.range(0.58f, 0.78f), rng.range(-0.18f, 0.18f) * h);
    b.add(*blob(), at(p + off, Vec3(0, rng.range(0.0f, 90.0f), 0), Vec3(r, r * 0.85f, r)), rng.vary(leaf, 0.15f));
  }
}

void pine(MeshBuilder& b, const Vec3& p, float h, const Vec4& needle, bool snow, Rng& rng) {
  float tw = h * 0.035f;
  b.add(*trunk(), at(p + Vec3(0, h * 0.12f, 0), Vec3(0), Vec3(tw, h * 0.25f, tw)), kBark);
  const int tiers = 3;
  float yaw = rng.range(0.0f, 60.0f);
  for (int i = 0; i < tiers; ++i) {
    float t = static_cast<float>(i) / tiers;
    float r = h * (0.3f - 0.08f * static_cast<float>(i));
    // Each tier starts higher and is narrower and shorter than the last. For h = 10 the bases are
    // at 1.5, 2.37 and 3.23, the radii 3, 2.2 and 1.4, and the lengths 5, 4.4 and 3.8, so the
    // tiers overlap deeply.
    float base = h * (0.15f + 0.26f * t), tall = h * (0.5f - 0.06f * static_cast<float>(i));
    b.add(*unitCone(), at(p + Vec3(0, base, 0), Vec3(0, yaw + 20.0f * static_cast<float>(i), 0), Vec3(r, tall, r)),
          rng.vary(needle, 0.1f));
    // At 0.42 of its height a tier has narrowed to 0.58 of its radius. The snow cone starts there
    // at 0.62 and ends at 1.02 of the height, so it just encloses the green tip.
    if (snow)
      b.add(*unitCone(), at(p + Vec3(0, base + tall * 0.42f, 0), Vec3(0, yaw + 20.0f * static_cast<float>(i), 0),
                           Vec3(r * 0.62f, tall * 0.6f, r * 0.62f)),
            kSnow);
  }
}

void bush(MeshBuilder& b, const Vec3& p, float r, const Vec4& c, Rng& rng) {
  // The centre is at 0.4 r and the half height is 0.7 r, so the lowest 0.3 r is buried and the
  // bush meets the ground in a broad ring.
  b.add(*blob(), at(p + Vec3(0, r * 0.4f, 0), Vec3(0, rng.range(0.0f, 90.0f), 0), Vec3(r, r * 0.7f, r)), rng.vary(c, 0.15f));
}

// A null cap means bare rock; otherwise each lump gets a slab in that colour on top.
void rock(MeshBuilder& b, const Vec3& p, float s, const Vec4& c, Rng& rng, const Vec4* cap) {
  int n = 1 + rng.range(0, 3);
  for (int i = 0; i < n; ++i) {
    Vec3 size(s * rng.range(0.6f, 1.2f), s * rng.range(0.4f, 0.9f), s * rng.range(0.6f, 1.2f));
    // A centre at 0.35 of the height buries the bottom 0.15, so the tilt below does not lift the
    // whole underside off the ground.
    Vec3 off(rng.range(-0.5f, 0.5f) * s, size.y * 0.35f, rng.range(-0.5f, 0.5f) * s);
    Vec3 ang(rng.range(-12.0f, 12.0f), rng.range(0.0f, 90.0f), rng.range(-12.0f, 12.0f));
    b.add(shapes::bevelBox(size, s * 0.12f), at(p + off, ang), rng.vary(c, 0.12f));
    if (cap) b.add(shapes::bevelBox(size * Vec3(0.9f, 0.2f, 0.9f), s * 0.05f), at(p + off + Vec3(0, size.y * 0.48f, 0), ang), *cap);
  }
}

void cactus(MeshBuilder& b, const Vec3& p, float h, Rng& rng) {
  const Vec4 green(0.22f, 0.42f, 0.2f, 1);
  float r = h * 0.07f;
  Vec4 c = rng.vary(green, 0.12f);
  b.add(shapes::cylinder(r, h, 8), at(p + Vec3(0, h * 0.5f, 0)), c);
  b.add(*blob(), at(p + Vec3(0, h, 0), Vec3(0), Vec3(r, r * 0.8f, r)), c);
  int arms = rng.range(0, 3);
  for (int i = 0; i < arms; ++i) {
    // The first arm points within 30 degrees of one side and later ones within 30 degrees of the
    // opposite side, so the first two cannot grow into each other.
    float side = i == 0 ? 1.0f : -1.0f, y = h * rng.range(0.35f, 0.6f), reach = h * 0.22f, up = h * rng.range(0.2f, 0.35f);
    float yaw = rng.range(-30.0f, 30.0f) + (side > 0 ? 0.0f : 180.0f);
    Mat4 turn = at(p, Vec3(0, yaw, 0));
    // The quarter turn lays the cylinder along x, and half the reach as offset makes it start at
    // the trunk's axis. The upright piece then rises from its outer end, and the blob closes the
    // top.
    b.add(shapes::cylinder(r * 0.7f, reach, 6), turn * at(Vec3(reach * 0.5f, y, 0), Vec3(0, 0, 90)), c);
    b.add(shapes::cylinder(r * 0.7f, up, 6), turn * at(Vec3(reach, y + up * 0.5f, 0)), c);
    b.add(*blob(), turn * at(Vec3(reach, y + up, 0), Vec3(0), Vec3(r * 0.7f)), c);
  }
}

void barn(MeshBuilder& b, const Vec3& p, float yaw, Rng& rng) {
  // The parts below are placed in the barn's own space, with the origin at the middle of the floor
  // and the door on the -z side, then carried out by m.
  Mat4 m = at(p, Vec3(0, yaw, 0));
  const Vec4 red = rng.vary(Vec4(0.62f, 0.14f, 0.1f, 1), 0.1f), white(0.9f, 0.88f, 0.84f, 1), roof(0.3f, 0.3f, 0.32f, 1);
  b.add(shapes::box({10, 6, 14}), m * at({0, 3, 0}), red);
  b.add(prism({{-5.4f, 0}, {5.4f, 0}, {0, 3.6f}}, 14.6f), m * at({0, 6, 0}), roof);
  b.add(shapes::box({3.2f, 3.6f, 0.1f}), m * at({0, 1.8f, -7.02f}), white);
  // The door's front is at -7.10 against -7.07 for the white panel, so it covers the middle and
  // leaves a white frame 0.2 m wide.
  b.add(shapes::box({2.8f, 3.2f, 0.12f}), m * at({0, 1.8f, -7.04f}), red * 0.8f);
  b.add(shapes::box({10.1f, 0.3f, 0.2f}), m * at({0, 6, -7}), white);
}

void farmhouse(MeshBuilder& b, const Vec3& p, float yaw, Rng& rng) {
  Mat4 m = at(p, Vec3(0, yaw, 0));
  const Vec4 wall = rng.vary(Vec4(0.92f, 0.88f, 0.78f, 1), 0.05f), roof(0.45f, 0.2f, 0.14f, 1), win(0.2f, 0.25f, 0.3f, 1);
  b.add(shapes::box({8, 5, 7}), m * at({0, 2.5f, 0}), wall);
  // The prism's ridge runs along z, so a quarter turn makes it run along the house's long side.
  b.add(prism({{-4.4f, 0}, {4.4f, 0}, {0, 2.8f}}, 7.6f), m * at({0, 5, 0}, {0, 90, 0}), roof);
  for (float x : {-2.5f, 2.5f})
    for (float y : {1.5f, 3.6f}) b.add(shapes::box({1.2f, 1.1f, 0.1f}), m * at({x, y, -3.52f}), win);
  b.add(shapes::box({0.8f, 1.2f, 1.0f}), m * at({2.5f, 7.0f, 1.2f}), Vec4(0.5f, 0.25f, 0.2f, 1));  // chimney
}

void silo(MeshBuilder& b, const Vec3& p, float h) {
  const Vec4 metal(0.72f, 0.74f, 0.76f, 1);
  b.add(shapes::cylinder(2.2f, h, 12), at(p + Vec3(0, h * 0.5f, 0)), metal);
  // Slightly wider than the cylinder (2.25 against 2.2), so the dome covers the rim; its lower
  // half is hidden inside.
  b.add(shapes::sphere(2.25f, 4, 12), at(p + Vec3(0, h, 0), Vec3(0), Vec3(1, 0.6f, 1)), Vec4(0.6f, 0.62f, 0.64f, 1));
}

void cabin(MeshBuilder& b, const Vec3& p, float yaw, bool snowRoof) {
  Mat4 m = at(p, Vec3(0, yaw, 0));
  const Vec4 wood(0.42f, 0.27f, 0.16f, 1), roof = snowRoof ? kSnow : Vec4(0.25f, 0.2f, 0.18f, 1), win(0.95f, 0.75f, 0.4f, 1);
  b.add(shapes::box({7, 3.6f, 6}), m * at({0, 1.8f, 0}), wood);
  b.add(prism({{-4.2f, 0}, {4.2f, 0}, {0, 2.6f}}, 6.8f), m * at({0, 3.6f, 0}), roof);
  for (float x : {-1.8f, 1.8f}) b.add(shapes::box({1.0f, 1.0f, 0.1f}), m * at({x, 1.9f, -3.02f}), win);
}

void fence(MeshBuilder& b, float x, float z0, float z1, const Vec4& c) {
  // The small tolerance keeps the last post when rounding puts z just past z1. If the length is no
  // multiple of 3, the posts stop short of the rails' end: from 1 to 47 the last is at 46.
  for (float z = z0; z <= z1 + 1e-3f; z += 3) b.add(shapes::box({0.1f, 1.1f, 0.1f}), at({x, 0.55f, z}), c);
  for (float y : {0.5f, 0.9f}) b.add(shapes::box({0.05f, 0.09f, z1 - z0}), at({x, y, (z0 + z1) * 0.5f}), c);
}

void pole(MeshBuilder& b, const Vec3& p, float h, const Vec4& c) {
  b.add(shapes::cylinder(0.12f, h, 6), at(p + Vec3(0, h * 0.5f, 0)), c);
  b.add(shapes::box({1.6f, 0.1f, 0.1f}), at(p + Vec3(0, h - 0.5f, 0)), c);
}

// Makes four walls and a roof but no underside, around the middle of the foot. tile is the number
// of metres one texture repeat covers, and off shifts the pattern so that equal blocks can look
// different.
void block(MeshBuilder& b, const Vec3& p, const Vec3& size, float tile, const Vec2& off, const Vec4& c) {
  FlatMesh m;
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
  const float vTop = h / tile;
  // Walls: u runs round the block, so windows continue round the corners.
  struct Wall {
    Vec3 a, b2;
    Vec3 out;
    float u0;
  };
  float u = off.x;
  // The walls must follow one another round the block, each starting where the last ended, because
  // u is carried from wall to wall.
  const Wall walls[4] = {{{-hx, 0, -hz}, {hx, 0, -hz}, {0, 0, -1}, 0}, {{hx, 0, -hz}, {hx, 0, hz}, {1, 0, 0}, 0},
                         {{hx, 0, hz}, {-hx, 0, hz}, {0, 0, 1}, 0}, {{-hx, 0, hz}, {-hx, 0, -hz}, {-1, 0, 0}, 0}};
  for (const Wall& w : walls) {
    // With tile = 10.5, a wall 21 m long advances u by 2 and the next wall continues from there.
    float len = glm::length(w.b2 - w.a) / tile;
    m.polygon({w.a, w.b2, w.b2 + Vec3(0, h, 0), w.a + Vec3(0, h, 0)},
              {{u, off.y}, {u + len, off.y}, {u + len, off.y + vTop}, {u, off.y + vTop}}, w.out);
    u += len;
  }
  // The roof takes a dark corner of the facade.
  m.polygon({{-hx, h, -hz}, {hx, h, -hz}, {hx, h, hz}, {-hx, h, hz}}, {{0.02f, 0.02f}, {0.03f, 0.02f}, {0.03f, 0.03f}, {0.02f, 0.03f}},
            Vec3(0, 1, 0));
  b.add(m.mesh(), at(p), c);
}

void ground(MeshBuilder& b, float x0, float x1, float length, int cellsX, int cellsZ, float uvMetres,
            const std::function<Vec4(int, int)>& tint, float y) {
  for (int i = 0; i < cellsX; ++i)
    for (int j = 0; j < cellsZ; ++j) {
      // Each edge is computed from its index, not by adding up widths, so a cell's far edge equals
      // the next cell's near edge exactly and no cracks open.
      float xa = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(cellsX);
      float xb = x0 + (x1 - x0) * static_cast<float>(i + 1) / static_cast<float>(cellsX);
      float za = length * static_cast<float>(j) / static_cast<float>(cellsZ);
      float zb = length * static_cast<float>(j + 1) / static_cast<float>(cellsZ);
      FlatMesh cell;
      // Texture coordinates come from the position, so the pattern runs on across cells. It also
      // meets at the next segment when uvMetres divides the length: 48 / 8 gives 6 whole repeats.
      cell.polygon({{xa, y, za}, {xb, y, za}, {xb, y, zb}, {xa, y, zb}},
                   {{xa / uvMetres, za / uvMetres}, {xb / uvMetres, za / uvMetres}, {xb / uvMetres, zb / uvMetres}, {xa / uvMetres, zb / uvMetres}},
                   Vec3(0, 1, 0));
      // tint is called once for each cell, with i outermost; a tint that draws random numbers
      // depends on this order.
      b.add(cell.mesh(), Mat4(1), tint(i, j));
    }
}

}  // namespace game::content::parts
