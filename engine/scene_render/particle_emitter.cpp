/*
 * Steps the particle system by the frame's delta time at its object's current world matrix.
 */
#include "engine/scene_render/particle_emitter.h"

#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace engine {

void ParticleEmitter::Update() { system.Update(time().deltaTime, transform().localToWorldMatrix()); }

}  // namespace engine
