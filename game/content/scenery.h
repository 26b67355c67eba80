#pragma once
// What makes each map look like itself: its light, sky and fog, its road surface and barriers,
// the roadside of a road segment (a few variants, so the loop does not repeat every segment)
// and the far backdrop that travels with the car and closes the horizon.
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace game::content {

// One mesh with the material it is drawn with.
struct Piece {
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
};

enum class Barrier { Guardrail, SnowyGuardrail, Concrete };

struct Theme {
  // Light and air.
  engine::Vec3 ambient{0.35f};
  engine::Vec3 zenith{0.3f, 0.5f, 0.8f};
  engine::Vec3 horizon{0.7f, 0.8f, 0.9f};
  engine::Vec3 fog{0.7f, 0.8f, 0.9f};
  engine::FogMode fogMode = engine::FogMode::Linear;
  float fogStart = 60, fogEnd = 500, fogDensity = 0.004f;
  struct Sun {
    engine::Vec3 angles{50, 30, 0};  // the light's heading (Euler degrees)
    engine::Vec3 color{1};
    float intensity = 1;
  };
  std::vector<Sun> lights;
  bool carLights = false;  // traffic drives with its lights on (GamePlay::openAiCarLight)
  bool police = false;     // a police car patrols the road

  // The road.
  engine::Vec3 asphalt{0.3f};
  engine::Vec3 linePaint{0.9f};
  Barrier barrier = Barrier::Guardrail;
  bool streetLights = false;
  engine::Vec4 groundFar{0.3f, 0.5f, 0.2f, 1};  // the plain ground beyond the roadside

  // The roadside of one segment (both sides, the segment's length), in a few variants, and the
  // far backdrop centred on the car.
  std::vector<std::vector<Piece>> variants;
  std::vector<Piece> backdrop;
};

// The four maps: 0 Green Valley (countryside by day), 1 Desert Run, 2 Neon City (night),
// 3 Frost Pass (snow). Built when first needed and kept in the art cache.
std::shared_ptr<const Theme> theme(int map);
// Each map's scenery, built afresh.
Theme buildCountrysideTheme();
Theme buildDesertTheme();
Theme buildCityTheme();
Theme buildSnowTheme();

}  // namespace game::content
