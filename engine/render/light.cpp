/*
 * Lists a light in its world's render registry when enabled, delists it when disabled.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/render_registry.h"

namespace engine {

void Light::onEnable() { RenderRegistry::of(world()).add(this); }
void Light::onDisable() { RenderRegistry::of(world()).remove(this); }

}  // namespace engine
