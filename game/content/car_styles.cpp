/*
 * Holds the figures of the cars and answers how high or wide a car is at a given z. makeStyles
 * fills the table at the first carStyle call, and an id is an index into it. A hull or cabin is a
 * list of cross sections, the stations, and along reads between them in straight lines; the
 * CarStyle queries pick which figure it reads. Stations must be listed from rear to front, because
 * along stops at the first one at or past z.
 */
#include "game/content/car_styles.h"

#include <array>

namespace game::content {

using engine::Vec3;
using engine::Vec4;

namespace {

template <class T, class F>
float along(const std::vector<T>& st, float z, F value) {
  if (st.empty()) return 0;
  if (z <= st.front().z) return value(st.front());
  for (size_t i = 0; i + 1 < st.size(); ++i)
    if (z <= st[i + 1].z) {
      // z is greater than st[i].z here, or an earlier test would have returned, so t is above 0
      // and at most 1. The floor only matters for stations closer than 0.0001.
      float t = (z - st[i].z) / std::max(st[i + 1].z - st[i].z, 1e-4f);
      return value(st[i]) + (value(st[i + 1]) - value(st[i])) * t;
    }
  return value(st.back());
}

// The open flag is set on one station of each car with a cabin, and the station after it stands at
// the windscreen's foot.
HullStation hs(float z, float yb, float yt, float hw, float bevel, bool open = false) {
  return {z, yb, yt, hw, bevel, open};
}
CabinStation cs(float z, float yb, float yt, float hb, float ht) { return {z, yb, yt, hb, ht}; }

// The usual glasshouse: rear window, roof over side windows, windscreen.
const std::vector<CabinSpan> kSaloonSpans = {{true, false}, {false, true}, {true, true}};
// Mid-engined: a painted engine cover behind the cabin.
const std::vector<CabinSpan> kMidEngineSpans = {{false, false}, {false, true}, {true, true}};

// A field that a car does not set keeps its default from CarStyle. In each car with a cabin some
// figures go together: the last cabin station, dashZ and the hull station after the open one share
// the same z, and the screen's base height equals the hull top there (0.5 and 0.99 on the Comet).
// Move them together, or the windscreen no longer meets the hull.
std::array<CarStyle, kCarCount> makeStyles() {
  std::array<CarStyle, kCarCount> s;

  CarStyle& comet = s[0];
  comet.name = "Comet";
  comet.paint = Vec4(0.78f, 0.1f, 0.08f, 1);
  comet.accent = Vec4(0.15f, 0.15f, 0.16f, 1);
  comet.hull = {hs(-1.95f, 0.34f, 0.8f, 0.78f, 0.08f),      hs(-1.85f, 0.28f, 0.98f, 0.84f, 0.1f),
                hs(-1.55f, 0.26f, 1.0f, 0.85f, 0.1f, true), hs(0.5f, 0.26f, 0.99f, 0.85f, 0.1f),
                hs(1.55f, 0.28f, 0.84f, 0.83f, 0.1f),       hs(1.9f, 0.32f, 0.7f, 0.76f, 0.08f),
                hs(1.95f, 0.36f, 0.6f, 0.7f, 0.06f)};
  // The four stations are the rear window's foot, the roof's rear edge, the roof's front edge and
  // the windscreen's foot. build finds pillars and lips by these positions, so their order and
  // count matter. Four stations have three gaps, and span i covers the gap from station i to i +
  // 1.
  comet.cabin = {cs(-1.86f, 0.98f, 1.0f, 0.78f, 0.76f), cs(-1.72f, 0.99f, 1.42f, 0.79f, 0.64f),
                 cs(-0.15f, 1.0f, 1.46f, 0.8f, 0.66f), cs(0.5f, 0.99f, 1.0f, 0.8f, 0.78f)};
  comet.spans = kSaloonSpans;
  comet.wheelRadius = 0.3f;
  comet.wheelWidth = 0.2f;
  comet.rearAxle = -1.25f;
  comet.frontAxle = 1.25f;
  // Measured from the centre line to a wheel's middle, not from wheel to wheel. The tyres here
  // reach 0.72 + 0.1 = 0.82, just inside the hull's 0.836 at the front axle.
  comet.track = 0.72f;
  comet.eye = Vec3(-0.36f, 1.2f, -0.53f);
  comet.dashZ = 0.5f;
  comet.dashTop = 1.0f;
  comet.spoiler = Spoiler::Lip;
  comet.exhausts = 1;

  CarStyle& stallion = s[1];
  stallion.name = "Stallion";
  stallion.paint = Vec4(0.08f, 0.16f, 0.45f, 1);
  stallion.accent = Vec4(0.92f, 0.92f, 0.9f, 1);
  stallion.hull = {hs(-2.35f, 0.36f, 0.88f, 0.9f, 0.08f),  hs(-2.25f, 0.3f, 1.0f, 0.95f, 0.12f),
                   hs(-1.5f, 0.28f, 1.02f, 0.97f, 0.12f),  hs(-1.1f, 0.28f, 1.0f, 0.96f, 0.12f, true),
                   hs(0.38f, 0.28f, 0.98f, 0.94f, 0.12f),  hs(1.6f, 0.29f, 0.93f, 0.93f, 0.12f),
                   hs(2.25f, 0.32f, 0.86f, 0.9f, 0.1f),    hs(2.35f, 0.38f, 0.72f, 0.86f, 0.06f)};
  // The rear window is a long slope, rising 0.32 over a length of 1.15, where the Comet's rises
  // 0.42 over 0.14.
  stallion.cabin = {cs(-2.1f, 1.0f, 1.01f, 0.84f, 0.82f), cs(-0.95f, 1.0f, 1.33f, 0.85f, 0.64f),
                    cs(-0.3f, 1.0f, 1.35f, 0.85f, 0.65f), cs(0.38f, 0.98f, 0.99f, 0.86f, 0.84f)};
  stallion.spans = kSaloonSpans;
  stallion.wheelRadius = 0.34f;
  stallion.wheelWidth = 0.26f;
  stallion.rearAxle = -1.45f;
  stallion.frontAxle = 1.45f;
  stallion.track = 0.82f;
  stallion.eye = Vec3(-0.4f, 1.13f, -0.73f);
  stallion.dashZ = 0.38f;
  stallion.dashTop = 0.99f;
  stallion.stripes = true;
  stallion.hoodScoop = true;
  stallion.spoiler = Spoiler::Lip;

  CarStyle& bolt = s[2];
  bolt.name = "Bolt";
  bolt.paint = Vec4(0.38f, 0.75f, 0.08f, 1);
  bolt.accent = Vec4(0.08f, 0.08f, 0.09f, 1);
  bolt.hull = {hs(-2.15f, 0.32f, 0.84f, 0.84f, 0.08f),     hs(-2.05f, 0.26f, 0.96f, 0.88f, 0.1f),
               hs(-1.3f, 0.24f, 0.97f, 0.89f, 0.1f),       hs(-1.0f, 0.24f, 0.96f, 0.89f, 0.1f, true),
               hs(0.45f, 0.24f, 0.94f, 0.89f, 0.1f),       hs(1.7f, 0.25f, 0.82f, 0.87f, 0.1f),
               hs(2.1f, 0.28f, 0.66f, 0.82f, 0.08f),       hs(2.15f, 0.32f, 0.56f, 0.76f, 0.05f)};
  // The cabin begins 0.7 ahead of the tail, which leaves a boot for the wing: its posts stand at
  // rear + 0.22, or -1.93.
  bolt.cabin = {cs(-1.45f, 0.96f, 0.97f, 0.81f, 0.79f), cs(-0.9f, 0.96f, 1.3f, 0.82f, 0.64f),
                cs(-0.1f, 0.96f, 1.32f, 0.82f, 0.65f), cs(0.45f, 0.94f, 0.95f, 0.83f, 0.81f)};
  bolt.spans = kSaloonSpans;
  bolt.wheelRadius = 0.31f;
  bolt.wheelWidth = 0.23f;
  bolt.rearAxle = -1.32f;
  bolt.frontAxle = 1.32f;
  bolt.track = 0.77f;
  bolt.eye = Vec3(-0.37f, 1.09f, -0.63f);
  bolt.dashZ = 0.45f;
  bolt.dashTop = 0.95f;
  bolt.spoiler = Spoiler::Wing;
  bolt.centreExhaust = true;
  bolt.exhausts = 1;

  CarStyle& rally = s[3];
  rally.name = "Rally Fox";
  rally.paint = Vec4(0.93f, 0.93f, 0.91f, 1);
  rally.accent = Vec4(0.95f, 0.42f, 0.05f, 1);
  rally.hull = {hs(-2.0f, 0.4f, 0.86f, 0.84f, 0.08f),       hs(-1.9f, 0.34f, 1.02f, 0.9f, 0.1f),
                hs(-1.55f, 0.32f, 1.04f, 0.91f, 0.1f, true), hs(0.45f, 0.32f, 1.02f, 0.91f, 0.1f),
                hs(1.55f, 0.33f, 0.9f, 0.89f, 0.1f),         hs(1.95f, 0.38f, 0.76f, 0.82f, 0.08f),
                hs(2.0f, 0.42f, 0.66f, 0.76f, 0.05f)};
  rally.cabin = {cs(-1.9f, 1.02f, 1.03f, 0.84f, 0.8f), cs(-1.72f, 1.02f, 1.5f, 0.85f, 0.68f),
                 cs(-0.2f, 1.03f, 1.53f, 0.86f, 0.7f), cs(0.45f, 1.02f, 1.03f, 0.86f, 0.84f)};
  rally.spans = kSaloonSpans;
  rally.wheelRadius = 0.33f;
  rally.wheelWidth = 0.23f;
  rally.rearAxle = -1.27f;
  rally.frontAxle = 1.27f;
  rally.track = 0.79f;
  rally.eye = Vec3(-0.37f, 1.23f, -0.53f);
  rally.dashZ = 0.45f;
  rally.dashTop = 1.03f;
  // This flag brings more than lamps: build also adds two bands along the flanks, the lower one in
  // the accent colour.
  rally.roofLamps = true;
  rally.mudFlaps = true;
  rally.stripes = true;
  rally.spoiler = Spoiler::Lip;
  rally.exhausts = 1;

  // The Nomad: the motorcycle's figures, used for its wheels and rider.
  CarStyle& moto = s[kMotorcycleId];
  moto.name = "Nomad";
  moto.paint = Vec4(0.72f, 0.07f, 0.05f, 1);
  moto.accent = Vec4(0.1f, 0.1f, 0.11f, 1);
  // Two equal stations make a plain block, so width and height queries give the same answer at
  // every z. There is no cabin, so cabinTopAt gives -1 throughout.
  moto.hull = {hs(-1.05f, 0.45f, 0.8f, 0.2f, 0.05f), hs(1.05f, 0.45f, 0.8f, 0.2f, 0.05f)};
  moto.wheelRadius = 0.32f;
  moto.wheelWidth = 0.16f;
  moto.rearAxle = -0.72f;
  moto.frontAxle = 0.89f;
  // Zero puts both wheels on the centre line.
  moto.track = 0;
  moto.eye = Vec3(0, 1.42f, -0.3f);

  CarStyle& tempest = s[5];
  tempest.name = "Tempest";
  tempest.paint = Vec4(0.04f, 0.26f, 0.15f, 1);
  tempest.accent = Vec4(0.55f, 0.36f, 0.2f, 1);
  tempest.hull = {hs(-2.4f, 0.34f, 0.82f, 0.86f, 0.08f),     hs(-2.3f, 0.28f, 0.94f, 0.92f, 0.12f),
                  hs(-1.6f, 0.26f, 0.97f, 0.95f, 0.14f),     hs(-1.25f, 0.26f, 0.96f, 0.95f, 0.14f, true),
                  hs(0.2f, 0.26f, 0.93f, 0.94f, 0.14f),      hs(1.7f, 0.27f, 0.84f, 0.92f, 0.14f),
                  hs(2.3f, 0.3f, 0.7f, 0.86f, 0.1f),         hs(2.4f, 0.34f, 0.6f, 0.8f, 0.06f)};
  // The windscreen's foot at 0.2 leaves 2.2 of bonnet ahead of it, against 1.45 on the Comet, and
  // the eye and dash sit further back to match.
  tempest.cabin = {cs(-1.95f, 0.96f, 0.97f, 0.8f, 0.78f), cs(-0.95f, 0.96f, 1.28f, 0.82f, 0.6f),
                   cs(-0.4f, 0.95f, 1.3f, 0.82f, 0.6f), cs(0.2f, 0.93f, 0.94f, 0.83f, 0.81f)};
  tempest.spans = kSaloonSpans;
  tempest.wheelRadius = 0.34f;
  tempest.wheelWidth = 0.25f;
  tempest.rearAxle = -1.5f;
  tempest.frontAxle = 1.55f;
  tempest.track = 0.8f;
  tempest.eye = Vec3(-0.38f, 1.07f, -0.78f);
  tempest.dashZ = 0.2f;
  tempest.dashTop = 0.94f;
  tempest.spoiler = Spoiler::Lip;

  CarStyle& voriza = s[6];
  voriza.name = "Voriza";
  voriza.paint = Vec4(0.95f, 0.74f, 0.03f, 1);
  voriza.accent = Vec4(0.07f, 0.07f, 0.08f, 1);
  voriza.hull = {hs(-2.25f, 0.32f, 0.82f, 0.92f, 0.08f),     hs(-2.15f, 0.26f, 0.92f, 0.98f, 0.12f),
                 hs(-0.75f, 0.24f, 0.9f, 1.0f, 0.14f),       hs(-0.55f, 0.24f, 0.88f, 1.0f, 0.14f, true),
                 hs(0.75f, 0.24f, 0.8f, 0.98f, 0.14f),       hs(1.9f, 0.24f, 0.62f, 0.94f, 0.12f),
                 hs(2.2f, 0.26f, 0.44f, 0.86f, 0.08f),       hs(2.25f, 0.3f, 0.36f, 0.8f, 0.04f)};
  voriza.cabin = {cs(-1.7f, 0.9f, 0.91f, 0.8f, 0.78f), cs(-0.6f, 0.88f, 1.14f, 0.82f, 0.55f),
                  cs(-0.1f, 0.86f, 1.15f, 0.82f, 0.56f), cs(0.75f, 0.8f, 0.81f, 0.86f, 0.84f)};
  // The first of these spans has no glass on top, so cabinGlassAt is false from -1.7 to -0.6, over
  // the engine cover.
  voriza.spans = kMidEngineSpans;
  voriza.wheelRadius = 0.34f;
  voriza.wheelWidth = 0.28f;
  voriza.rearAxle = -1.35f;
  voriza.frontAxle = 1.35f;
  voriza.track = 0.84f;
  voriza.eye = Vec3(-0.38f, 0.99f, -0.43f);
  voriza.dashZ = 0.75f;
  voriza.dashTop = 0.86f;
  voriza.sideIntakes = true;
  voriza.spoiler = Spoiler::Lip;
  voriza.centreExhaust = true;

  CarStyle& raptor = s[7];
  raptor.name = "Raptor GT";
  raptor.paint = Vec4(0.95f, 0.36f, 0.04f, 1);
  raptor.accent = Vec4(0.06f, 0.06f, 0.07f, 1);
  raptor.hull = {hs(-2.3f, 0.3f, 0.9f, 0.95f, 0.08f),        hs(-2.2f, 0.24f, 1.0f, 1.0f, 0.12f),
                 hs(-1.4f, 0.22f, 1.0f, 1.02f, 0.14f),       hs(-1.1f, 0.22f, 0.98f, 1.02f, 0.14f, true),
                 hs(0.25f, 0.22f, 0.92f, 1.0f, 0.14f),       hs(1.7f, 0.22f, 0.78f, 0.99f, 0.14f),
                 hs(2.2f, 0.24f, 0.58f, 0.94f, 0.1f),        hs(2.3f, 0.27f, 0.46f, 0.9f, 0.05f)};
  raptor.cabin = {cs(-1.6f, 0.98f, 0.99f, 0.84f, 0.82f), cs(-0.85f, 0.98f, 1.24f, 0.85f, 0.6f),
                  cs(-0.35f, 0.96f, 1.25f, 0.85f, 0.6f), cs(0.25f, 0.92f, 0.93f, 0.86f, 0.84f)};
  raptor.spans = kSaloonSpans;
  raptor.wheelRadius = 0.35f;
  raptor.wheelWidth = 0.3f;
  raptor.rearAxle = -1.4f;
  raptor.frontAxle = 1.45f;
  raptor.track = 0.86f;
  raptor.eye = Vec3(-0.38f, 1.05f, -0.73f);
  raptor.dashZ = 0.25f;
  raptor.dashTop = 0.93f;
  raptor.spoiler = Spoiler::BigWing;
  // topStripe leaves gaps where the rear window and the windscreen rise above the hull, and
  // carries on over the roof between them.
  raptor.stripes = true;

  CarStyle& phantom = s[8];
  phantom.name = "Phantom";
  phantom.paint = Vec4(0.22f, 0.05f, 0.32f, 1);
  phantom.accent = Vec4(0.9f, 0.1f, 0.12f, 1);
  phantom.hull = {hs(-2.35f, 0.34f, 0.78f, 0.9f, 0.08f),     hs(-2.25f, 0.26f, 0.86f, 1.0f, 0.12f),
                  hs(-0.8f, 0.22f, 0.88f, 1.03f, 0.16f),     hs(-0.6f, 0.22f, 0.84f, 1.03f, 0.16f, true),
                  hs(0.8f, 0.22f, 0.74f, 1.0f, 0.16f),       hs(1.95f, 0.22f, 0.52f, 0.96f, 0.12f),
                  hs(2.3f, 0.24f, 0.36f, 0.86f, 0.06f),      hs(2.35f, 0.27f, 0.3f, 0.8f, 0.03f)};
  // The engine cover is 0.6 in half width at its rear end and 0.78 where it meets the roof, so it
  // tapers towards the tail.
  phantom.cabin = {cs(-2.1f, 0.86f, 0.87f, 0.6f, 0.58f), cs(-0.7f, 0.84f, 1.08f, 0.78f, 0.5f),
                   cs(-0.2f, 0.82f, 1.1f, 0.8f, 0.52f), cs(0.8f, 0.74f, 0.75f, 0.84f, 0.8f)};
  phantom.spans = kMidEngineSpans;
  phantom.wheelRadius = 0.35f;
  phantom.wheelWidth = 0.3f;
  phantom.rearAxle = -1.42f;
  phantom.frontAxle = 1.45f;
  phantom.track = 0.86f;
  phantom.eye = Vec3(-0.36f, 0.97f, -0.43f);
  phantom.dashZ = 0.8f;
  phantom.dashTop = 0.8f;
  phantom.spoiler = Spoiler::Fins;
  phantom.sideIntakes = true;
  phantom.centreExhaust = true;

  CarStyle& zenith = s[9];
  zenith.name = "Zenith";
  zenith.paint = Vec4(0.72f, 0.76f, 0.82f, 1);
  zenith.accent = Vec4(0.1f, 0.85f, 1.0f, 1);
  zenith.hull = {hs(-2.45f, 0.3f, 0.8f, 0.96f, 0.06f),       hs(-2.35f, 0.24f, 0.86f, 1.04f, 0.1f),
                 hs(-0.7f, 0.2f, 0.84f, 1.06f, 0.18f),       hs(-0.5f, 0.2f, 0.8f, 1.06f, 0.18f, true),
                 hs(0.9f, 0.2f, 0.68f, 1.02f, 0.18f),        hs(2.1f, 0.2f, 0.42f, 0.94f, 0.12f),
                 hs(2.45f, 0.22f, 0.24f, 0.8f, 0.04f)};
  zenith.cabin = {cs(-1.6f, 0.84f, 0.85f, 0.7f, 0.68f), cs(-0.6f, 0.8f, 1.04f, 0.8f, 0.5f),
                  cs(0.0f, 0.78f, 1.05f, 0.82f, 0.5f), cs(0.9f, 0.68f, 0.69f, 0.86f, 0.84f)};
  // With these spans the long slope behind the roof, from -1.6 to -0.6, is glass and not a painted
  // cover.
  zenith.spans = kSaloonSpans;
  zenith.wheelRadius = 0.36f;
  zenith.wheelWidth = 0.31f;
  zenith.rearAxle = -1.5f;
  zenith.frontAxle = 1.55f;
  zenith.track = 0.88f;
  zenith.eye = Vec3(-0.36f, 0.95f, -0.48f);
  zenith.dashZ = 0.9f;
  zenith.dashTop = 0.74f;
  // The strips on the flanks and nose take the accent colour, while the one at the tail is a fixed
  // red.
  zenith.glowStrips = true;
  zenith.spoiler = Spoiler::Lip;
  zenith.centreExhaust = true;
  // Zero still leaves two pipes, because carLamps looks at centreExhaust first.
  zenith.exhausts = 0;
  return s;
}

}  // namespace

float CarStyle::halfWidthAt(float z) const {
  return along(hull, z, [](const HullStation& s) { return s.halfWidth; });
}
float CarStyle::hullTopAt(float z) const {
  return along(hull, z, [](const HullStation& s) { return s.yTop; });
}
float CarStyle::hullBottomAt(float z) const {
  return along(hull, z, [](const HullStation& s) { return s.yBottom; });
}
float CarStyle::cabinTopAt(float z) const {
  // The -1 lies below every hull top in the table, so a caller can simply take the larger of the
  // two heights. Without this test along would hold the end station's height out over the bonnet
  // and boot.
  if (cabin.empty() || z < cabin.front().z || z > cabin.back().z) return -1;
  return along(cabin, z, [](const CabinStation& s) { return s.yTop; });
}
bool CarStyle::cabinGlassAt(float z) const {
  // At a z shared by two gaps the rear one answers: -1.72 on the Comet counts as rear window, not
  // roof. A gap without a span counts as not glass.
  for (size_t i = 0; i + 1 < cabin.size(); ++i)
    if (z >= cabin[i].z && z <= cabin[i + 1].z) return i < spans.size() && spans[i].topGlass;
  return false;
}

// The table is a local static, which C++ builds once even if several threads arrive together, and
// it is const, so the reference can be kept. The spans are copied from this file's globals, so the
// first call must come after those are constructed. An id below 0 gives the Comet, one past the
// end the last car.
const CarStyle& carStyle(int id) {
  static const std::array<CarStyle, kCarCount> styles = makeStyles();
  return styles[static_cast<size_t>(std::clamp(id, 0, kCarCount - 1))];
}

}  // namespace game::content
