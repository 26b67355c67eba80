/*
 * Builds the meshes of a car's body and wheel from its CarStyle and shares them through the art
 * cache. carBodyArt limits the id and hands the cache a builder; build lofts the hull and cabin,
 * then places the details by asking the style for widths and heights at a given z, so they follow
 * the shape. Positions of lamps and pipes come from carLamps, which build uses as well. In the
 * car's frame x runs across, y up from the bottom of the wheels, and z from rear to front.
 */
#include "game/content/car_body.h"

#include <algorithm>
#include <string>

#include "engine/render/mesh_builder.h"
#include "game/content/materials.h"
#include "game/content/mesh_kit.h"
#include "game/core/art_cache.h"

namespace game::content {

using engine::Mat4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;
namespace shapes = engine::shapes;

// Works out positions only, no meshes. Widths are sampled 0.12 inside the ends of the car, and the
// lamps are then set in from those widths.
CarLamps carLamps(const CarStyle& s) {
  CarLamps l;
  const float front = s.front(), rear = s.rear();
  const float hf = s.halfWidthAt(front - 0.12f), hr = s.halfWidthAt(rear + 0.12f);
  // Lamps hang 0.1 below the bonnet line but stay at least 0.12 above the hull's bottom. With a
  // bottom of 0.3 and a top of 0.45 that is max(0.42, 0.35), so 0.42.
  const float yHead = std::max(s.hullBottomAt(front) + 0.12f, s.hullTopAt(front - 0.15f) - 0.1f);
  const float yTail = s.hullTopAt(rear + 0.1f) - 0.12f;
  for (float side : {-1.0f, 1.0f}) {
    // The two lamps differ only in the sign of x, which is why build can take the height from
    // head[0] alone.
    l.head.push_back(Vec3(side * (hf - 0.22f), yHead, front - 0.06f));
    l.tail.push_back(Vec3(side * (hr - 0.2f), yTail, rear + 0.02f));
  }
  float yPipe = s.hullBottomAt(rear) + 0.06f;
  if (s.centreExhaust) {
    l.exhaust = {Vec3(-0.09f, yPipe + 0.05f, rear - 0.04f), Vec3(0.09f, yPipe + 0.05f, rear - 0.04f)};
  } else {
    // The first pipe goes to the positive x side and the second mirrors it, so a count of one
    // gives a single off-centre pipe and zero gives none.
    for (int i = 0; i < s.exhausts; ++i) l.exhaust.push_back(Vec3((i == 0 ? 1 : -1) * (hr - 0.35f), yPipe, rear - 0.05f));
  }
  if (s.roofLamps && s.cabin.size() >= 3) {
    // Stations run from rear to front and the last is the windscreen's foot, so the one before it
    // is the screen's top edge. The height is sampled 0.05 behind that edge, on the roof: for an
    // edge at z 0.4 it is read at 0.35 and the lamps stand at 0.44.
    float z = s.cabin[s.cabin.size() - 2].z - 0.05f, y = s.cabinTopAt(z) + 0.08f;
    for (float x : {-0.39f, -0.13f, 0.13f, 0.39f}) l.extra.push_back(Vec3(x, y, z + 0.09f));
  }
  return l;
}

namespace {

// A strip lying on the car's top surface from z0 to z1 across x0..x1, lifted a little,
// leaving out the stretches over glass.
void topStripe(MeshBuilder& out, const CarStyle& s, float x0, float x1, const Vec4& color) {
  FlatMesh m;
  const float step = 0.1f, lift = 0.006f;
  // Takes the higher of hull and cabin, so the strip climbs over the roof. The lift keeps it from
  // sharing a plane with the paint, where the two would flicker.
  auto topAt = [&](float z) {
    float cab = s.cabinTopAt(z);
    return std::max(s.hullTopAt(z), cab) + lift;
  };
  for (float z = s.rear() + 0.02f; z < s.front() - 0.03f; z += step) {
    // The last piece is cut short so the strip ends 0.03 before the nose.
    float z1 = std::min(z + step, s.front() - 0.03f);
    float mid = (z + z1) * 0.5f;
    // Glass counts only where the cabin rises above the hull. The test is made at the middle and
    // drops the whole piece, so a gap can miss the glass edge by up to half a step.
    if (s.cabinTopAt(mid) > s.hullTopAt(mid) && s.cabinGlassAt(mid)) continue;
    float y0 = topAt(z), y1 = topAt(z1);
    m.quad(Vec3(x0, y0, z), Vec3(x1, y0, z), Vec3(x1, y1, z1), Vec3(x0, y1, z1), Vec3(0, 1, 0));
  }
  // Nothing is added if no piece was left.
  if (!m.empty()) out.add(m.mesh(), Mat4(1), color);
}

// A band along each flank at height y.
void sideBand(MeshBuilder& out, const CarStyle& s, float y, float h, const Vec4& color) {
  FlatMesh m;
  const float step = 0.15f;
  for (float side : {-1.0f, 1.0f})
    for (float z = s.rear() + 0.12f; z < s.front() - 0.15f; z += step) {
      float z1 = std::min(z + step, s.front() - 0.15f);
      // The width is read at both ends of a piece, so the band bends with the flank, 0.004 outside
      // it. The corners come in the same order on both sides, so the side is passed as the outward
      // direction.
      float x0 = side * (s.halfWidthAt(z) + 0.004f), x1 = side * (s.halfWidthAt(z1) + 0.004f);
      m.quad(Vec3(x0, y, z), Vec3(x1, y, z1), Vec3(x1, y + h, z1), Vec3(x0, y + h, z), Vec3(side, 0, 0));
    }
  out.add(m.mesh(), Mat4(1), color);
}

CarBodyArt build(int id) {
  const CarStyle& s = carStyle(id);
  CarBodyArt art;
  // Parts put into paint, glass and mirrorGlass pass no colour, while those in trim, chrome and
  // lamps bring their own.
  MeshBuilder paint, trim, chrome, lamps, glass, mirrorGlass;

  HullMeshes hull = loftHull(s.hull);
  paint.add(hull.paint);
  art.tub = hull.tub;
  if (!s.cabin.empty()) {
    CabinMeshes cab = loftCabin(s.cabin, s.spans);
    paint.add(cab.paint);
    glass.add(cab.glass);
    MeshBuilder inside;
    inside.add(cab.interior);
    // The windscreen pillars: slim bars along the screen's sides, trimmed dark inside.
    if (s.cabin.size() >= 2) {
      const CabinStation& foot = s.cabin.back();
      const CabinStation& top = s.cabin[s.cabin.size() - 2];
      for (float side : {-1.0f, 1.0f}) {
        Vec3 a(side * (foot.halfBase - 0.02f), foot.yBase, foot.z), b(side * (top.halfTop + 0.01f), top.yTop - 0.01f, top.z);
        Vec3 d = b - a;
        // The box is one unit long in z, so the z scale sets the bar's length. The extra 0.04
        // pushes each end 0.02 into the roof and the base: a span of 0.8 gives a bar of 0.84.
        Mat4 bar = engine::trs((a + b) * 0.5f, engine::lookRotation(glm::normalize(d), Vec3(side, 0, 0)),
                               Vec3(1, 1, glm::length(d) + 0.04f));
        // (The bar's own y points outward, across the car.) Slim, as a modern pillar is, so
        // the driver's view past it to the left stays open.
        paint.add(shapes::box({0.02f, 0.03f, 1}), bar);
        // Shifted 0.008 inward, its inner face lies at 0.018 from the bar's centre against 0.015
        // for the painted one, so the dark side covers the paint when seen from the seat.
        inside.add(shapes::box({0.026f, 0.02f, 1}), bar * at({0, -0.008f, 0}), Vec4(0.26f, 0.26f, 0.28f, 1));
      }
    }
    // The middle pillars, between the side windows.
    if (s.cabin.size() >= 4) {
      // Four stations are needed so that 1 and 2 both lie between the cabin's two end stations.
      const CabinStation& r = s.cabin[1];
      const CabinStation& f = s.cabin[2];
      // The pillar stands 55 percent of the way forward: between -0.6 and 0.2 that is -0.16. The
      // fraction is written twice, for z and as t for the widths and heights, and both must change
      // together.
      float z = r.z + (f.z - r.z) * 0.55f, t = 0.55f;
      float hb = r.halfBase + (f.halfBase - r.halfBase) * t, ht = r.halfTop + (f.halfTop - r.halfTop) * t;
      float yb = r.yBase + (f.yBase - r.yBase) * t, yt = r.yTop + (f.yTop - r.yTop) * t;
      for (float side : {-1.0f, 1.0f}) {
        Vec3 a(side * (hb + 0.005f), yb, z), b(side * (ht + 0.005f), yt - 0.01f, z);
        Vec3 d = b - a;
        Mat4 bar = engine::trs((a + b) * 0.5f, engine::lookRotation(glm::normalize(d), Vec3(0, 0, 1)), Vec3(1, 1, glm::length(d)));
        paint.add(shapes::box({0.03f, 0.12f, 1}), bar);
      }
    }
    // Without a cabin this field keeps its default.
    art.cabinInside = inside.mesh();
  }

  const float front = s.front(), rear = s.rear();
  const float hwF = s.halfWidthAt(front - 0.1f), hwR = s.halfWidthAt(rear + 0.1f);
  const float ybF = s.hullBottomAt(front), ybR = s.hullBottomAt(rear);
  const CarLamps lampsAt = carLamps(s);

  // Front: lower valance, grille, lamp lenses.
  trim.add(shapes::bevelBox({hwF * 2 - 0.12f, 0.13f, 0.12f}, 0.03f), at({0, ybF + 0.06f, front - 0.03f}), col::plastic);
  // The grille narrows with the nose but not below 0.3: a half width of 0.8 gives 0.35, while 0.7
  // would give 0.25 and is raised.
  trim.add(shapes::bevelBox({std::max(0.3f, hwF - 0.45f), 0.12f, 0.06f}, 0.02f),
           at({0, lampsAt.head[0].y - 0.04f, front - 0.01f}), col::black);
  for (const Vec3& h : lampsAt.head) {
    lamps.add(shapes::bevelBox({0.3f, 0.11f, 0.1f}, 0.03f), at(h), Vec4(0.82f, 0.84f, 0.86f, 1));
    // The dark surround is larger than the lens but set back, so the lens stands 0.03 in front of
    // it.
    trim.add(shapes::bevelBox({0.34f, 0.14f, 0.08f}, 0.02f), at(h - Vec3(0, 0, 0.02f)), col::black);
  }
  // Rear: bumper, plate, lamps, pipes.
  trim.add(shapes::bevelBox({hwR * 2 - 0.1f, 0.14f, 0.12f}, 0.03f), at({0, ybR + 0.07f, rear + 0.03f}), col::plastic);
  trim.add(shapes::box({0.44f, 0.11f, 0.02f}), at({0, ybR + 0.26f, rear - 0.005f}), col::white);
  for (const Vec3& t : lampsAt.tail) {
    lamps.add(shapes::bevelBox({0.36f, 0.1f, 0.06f}, 0.02f), at(t), Vec4(0.42f, 0.02f, 0.02f, 1));
    // The sign test moves the small lamp towards the middle on either side, and the rearward shift
    // lets it stand 0.01 out of the red lens.
    lamps.add(shapes::box({0.08f, 0.08f, 0.02f}), at(t + Vec3(t.x > 0 ? -0.12f : 0.12f, 0, -0.03f)), Vec4(0.55f, 0.3f, 0.02f, 1));
  }
  for (const Vec3& e : lampsAt.exhaust)
    chrome.add(shapes::cylinder(0.045f, 0.16f, 10), at(e + Vec3(0, 0, 0.06f), {90, 0, 0}), col::chrome);
  // Flanks: sills, arches, door mirrors.
  for (float side : {-1.0f, 1.0f}) {
    // The sill fills the gap between the wheels, with 0.05 spare at each end: axles 2.6 apart and
    // a radius of 0.33 give 1.84.
    float zMid = (s.rearAxle + s.frontAxle) * 0.5f, span = s.frontAxle - s.rearAxle - s.wheelRadius * 2 - 0.1f;
    trim.add(shapes::box({0.05f, 0.08f, span}), at({side * (s.halfWidthAt(zMid) - 0.03f), s.hullBottomAt(zMid) + 0.03f, zMid}),
             col::plastic);
    for (float axle : {s.rearAxle, s.frontAxle}) {
      // Half a ring, centred on the axle, leaving 0.015 between it and the tyre.
      Mesh arch = shapes::ring(s.wheelRadius + 0.015f, s.wheelRadius + 0.08f, 14, 0, 180);
      trim.add(arch, at({side * (s.halfWidthAt(axle) + 0.006f), s.wheelRadius, axle}, {0, side < 0 ? 90.0f : -90.0f, 0}),
               col::black);
      // The dark wheel well behind the wheel.
      trim.add(shapes::box({0.02f, s.wheelRadius * 1.1f, s.wheelRadius * 2.1f}),
               at({side * (s.track - s.wheelWidth * 0.5f - 0.02f), s.wheelRadius * 1.05f, axle}), col::black);
      // Comparing floats for equality works here because axle is a plain copy of one of the two
      // fields.
      if (s.mudFlaps && axle == s.rearAxle)
        trim.add(shapes::box({0.24f, 0.22f, 0.02f}), at({side * s.track, 0.2f, axle - s.wheelRadius - 0.08f}), col::black);
      if (s.mudFlaps && axle == s.frontAxle)
        trim.add(shapes::box({0.24f, 0.18f, 0.02f}), at({side * s.track, 0.22f, axle - s.wheelRadius - 0.06f}), col::black);
    }
    if (s.cabin.size() >= 2) {
      // The door mirrors: a slim housing on a short arm, its glass turned to the driver and
      // showing the road behind; seen from the seat it sits low, below the line to the road.
      const CabinStation& ws = s.cabin.back();
      Vec3 m(side * (ws.halfBase + 0.13f), ws.yBase + 0.03f, ws.z - 0.12f);
      const Vec3 turn(0, side * 12, 0);
      paint.add(shapes::bevelBox({0.15f, 0.085f, 0.05f}, 0.022f), at(m + Vec3(0, 0, 0.012f), turn));
      trim.add(shapes::box({0.07f, 0.025f, 0.035f}), at(m + Vec3(-side * 0.1f, -0.025f, 0.02f)), col::black);
      // The glass centre lies 0.027 behind the housing's, whose half depth is 0.025, so the glass
      // just clears the rear face. Both take the same turn to stay parallel.
      mirrorGlass.add(shapes::quad(0.13f, 0.068f), at(m + Vec3(0, 0, -0.015f), turn));
    }
    if (s.sideIntakes) {
      // With a length of 0.55 the intake begins 0.125 ahead of the rear tyre.
      float z = s.rearAxle + s.wheelRadius + 0.4f;
      trim.add(shapes::bevelBox({0.06f, 0.24f, 0.55f}, 0.02f), at({side * (s.halfWidthAt(z) - 0.01f), 0.56f, z}), col::black);
    }
    if (s.glowStrips) {
      float zMid2 = (s.rearAxle + s.frontAxle) * 0.5f;
      lamps.add(shapes::box({0.02f, 0.025f, span + 0.2f}),
                at({side * (s.halfWidthAt(zMid2) + 0.005f), s.hullBottomAt(zMid2) + 0.1f, zMid2}), s.accent);
    }
  }
  if (s.glowStrips) {
    lamps.add(shapes::box({hwR * 2 - 0.3f, 0.03f, 0.02f}), at({0, s.hullTopAt(rear + 0.1f) - 0.05f, rear - 0.005f}),
              Vec4(0.9f, 0.05f, 0.1f, 1));
    lamps.add(shapes::box({hwF * 2 - 0.5f, 0.02f, 0.02f}), at({0, lampsAt.head[0].y + 0.08f, front - 0.02f}), s.accent);
  }

  // Spoilers and fins.
  const float trunkZ = rear + 0.22f, trunkTop = s.hullTopAt(trunkZ);
  // A cabin reaching to within 0.25 of the tail leaves no boot lid, so the lip goes on the rear
  // edge of the roof instead.
  const bool hatch = !s.cabin.empty() && s.cabin.front().z < rear + 0.25f;
  switch (s.spoiler) {
    case Spoiler::Lip:
      if (hatch) {
        const CabinStation& top = s.cabin[1];
        paint.add(shapes::bevelBox({top.halfTop * 2 + 0.05f, 0.04f, 0.22f}, 0.015f),
                  at({0, top.yTop + 0.015f, top.z - 0.04f}, {-8, 0, 0}));
      } else {
        paint.add(shapes::bevelBox({hwR * 2 - 0.3f, 0.035f, 0.14f}, 0.012f), at({0, trunkTop + 0.02f, rear + 0.1f}, {-12, 0, 0}));
      }
      break;
    case Spoiler::Wing:
      paint.add(shapes::bevelBox({hwR * 2 - 0.25f, 0.035f, 0.26f}, 0.012f), at({0, trunkTop + 0.2f, rear + 0.2f}, {-6, 0, 0}));
      // The posts are 0.2 tall and centred at 0.1, so they reach from the boot lid to the wing's
      // middle; changing the wing's height means changing both.
      for (float x : {-0.5f, 0.5f}) trim.add(shapes::box({0.035f, 0.2f, 0.1f}), at({x, trunkTop + 0.1f, rear + 0.22f}), col::black);
      break;
    case Spoiler::BigWing:
      trim.add(shapes::bevelBox({hwR * 2 + 0.02f, 0.045f, 0.38f}, 0.015f), at({0, trunkTop + 0.38f, rear + 0.25f}, {-8, 0, 0}),
               s.accent);
      for (float x : {-1.0f, 1.0f}) {
        trim.add(shapes::box({0.02f, 0.22f, 0.44f}), at({x * (hwR + 0.02f), trunkTop + 0.36f, rear + 0.25f}), s.accent);
        // Same rule as for the smaller wing: 0.36 tall and centred at 0.18, the posts end just
        // inside the blade's underside.
        trim.add(shapes::box({0.04f, 0.36f, 0.12f}), at({x * 0.45f, trunkTop + 0.18f, rear + 0.3f}, {12, 0, 0}), col::black);
      }
      // A splitter under the nose to match.
      trim.add(shapes::box({hwF * 2 + 0.04f, 0.025f, 0.22f}), at({0, ybF - 0.01f, front - 0.05f}), s.accent);
      break;
    case Spoiler::Fins:
      for (float x : {-0.48f, 0.48f}) {
        // After the turn by 90 degrees the outline's x runs towards the tail. Starting at rear +
        // 1.6 and 1.55 long, the fin ends 0.05 before the tail, with its tall end at the back.
        Mesh fin = prism({{0, 0}, {1.4f, 0}, {1.55f, 0.26f}, {1.3f, 0.28f}}, 0.03f);
        paint.add(fin, at({x, s.hullTopAt(rear + 0.8f) - 0.02f, rear + 1.6f}, {0, 90, 0}));
      }
      trim.add(shapes::box({hwR * 2 - 0.1f, 0.025f, 0.2f}), at({0, s.hullTopAt(rear + 0.1f) + 0.2f, rear + 0.12f}), col::black);
      break;
    case Spoiler::None: break;
  }
  if (s.hoodScoop) {
    float z = (s.dashZ + front) * 0.5f;
    paint.add(shapes::bevelBox({0.55f, 0.1f, 0.8f}, 0.04f), at({0, s.hullTopAt(z) + 0.02f, z}, {-3, 0, 0}));
    // The mouth sits at the scoop's front end, half its 0.8 length ahead, with the hull's height
    // read again there because the bonnet slopes.
    trim.add(shapes::box({0.42f, 0.06f, 0.02f}), at({0, s.hullTopAt(z + 0.4f) + 0.05f, z + 0.4f}), col::black);
  }
  if (s.stripes) topStripe(trim, s, -0.28f, -0.1f, s.accent), topStripe(trim, s, 0.1f, 0.28f, s.accent);
  if (s.roofLamps) {
    sideBand(trim, s, 0.5f, 0.12f, s.accent);
    sideBand(trim, s, 0.64f, 0.04f, Vec4(0.1f, 0.3f, 0.8f, 1));
    const CarLamps l = carLamps(s);
    // The list is empty for a cabin of fewer than three stations, and front() and back() need an
    // element. Their mean is the middle of the row, as the lamps are laid out evenly about x = 0.
    if (!l.extra.empty()) {
      Vec3 c = (l.extra.front() + l.extra.back()) * 0.5f;
      trim.add(shapes::bevelBox({1.0f, 0.14f, 0.14f}, 0.03f), at(c - Vec3(0, 0, 0.04f)), col::black);
      for (const Vec3& p : l.extra) lamps.add(shapes::cylinder(0.085f, 0.03f, 12), at(p, {90, 0, 0}), Vec4(0.85f, 0.85f, 0.8f, 1));
    }
  }

  // The wheel: tyre, rim, spokes and hub.
  MeshBuilder wheel;
  const float R = s.wheelRadius, W = s.wheelWidth;
  wheel.add(shapes::wheel(R, W, 20), Mat4(1), col::rubber);
  // Each smaller disc is a little wider than the tyre, so its face shows instead of lying in the
  // same plane: 0.006 per side for the rim, 0.02 for the hub.
  wheel.add(shapes::wheel(R * 0.66f, W + 0.012f, 16), Mat4(1), Vec4(0.55f, 0.56f, 0.58f, 1));
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 5; ++k) {
      // Each bar runs through the axle and makes two arms, so five bars 72 degrees apart show ten
      // arms, reaching 0.55 R inside a rim of 0.66 R.
      float a = static_cast<float>(k) * 72.0f;
      wheel.add(shapes::box({0.01f, R * 1.1f, 0.05f}), at({side * (W * 0.5f + 0.008f), 0, 0}, {a, 0, 0}), col::chrome);
    }
  wheel.add(shapes::wheel(R * 0.16f, W + 0.04f, 8), Mat4(1), col::chrome);

  art.paint = paint.build();
  art.trim = trim.build();
  art.chrome = chrome.build();
  art.lamps = lamps.build();
  art.glass = glass.build();
  art.mirrorGlass = mirrorGlass.build();
  art.wheel = wheel.build();
  return art;
}

}  // namespace

std::shared_ptr<const CarBodyArt> carBodyArt(int id) {
  // Clamped before the key is made, so an id out of range shares the entry of the nearest car: -1
  // gets car 0. The result is shared and const, and the lambda holds its own copy of the id.
  id = std::clamp(id, 0, kCarCount - 1);
  return ArtCache::shared().get<const CarBodyArt>("car/body/" + std::to_string(id),
                                                  [id] { return std::make_shared<CarBodyArt>(build(id)); });
}

}  // namespace game::content
