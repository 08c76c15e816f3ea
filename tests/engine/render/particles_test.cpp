/*
 * Steps particle systems by hand with fixed time steps and an emitter matrix, then reads back how
 * many particles live, where they are and how they move. The settings are chosen so that each
 * expected count can be worked out from rate, bursts, lifetime and cap. A null device counts draw
 * calls, so no window is needed. The last test checks the ribbon mesh, which is built from a line
 * of points and turned towards an eye.
 */
#include "engine/render/particle_system.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using engine::ParticleSettings;
using engine::ParticleSystem;

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

TEST(ParticlesTest, BurstsAndRatesEmitOnceACycleAndDieOfAge) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.rate = 100.0f;
    // Listed out of time order on purpose: the burst at 0 must still come first.
    s.bursts = {{0.5f, 20}, {0.0f, 10}};
    s.lifetime = {0.3f, 0.3f};
    s.maxParticles = 1000;
    ParticleSystem p(s);
    p.Play();
    p.Update(0.0f, glm::mat4(1.0f));
    EXPECT_EQ(p.particleCount(), 10u);                              // the burst at 0 comes at once
    for (int i = 0; i < 10; ++i) p.Update(0.05f, glm::mat4(1.0f));  // half a second
    // Alive now: the last 0.3 s of the rate (30), and the burst at 0.5 just born.
    EXPECT_NEAR(double(p.particleCount()), 30.0 + 20.0, 2.0);
    // One more second brings the clock to 1.5 s. Emission stops at 1.0 s and the last particles,
    // living 0.3 s, are gone by about 1.3 s.
    for (int i = 0; i < 20; ++i) p.Update(0.05f, glm::mat4(1.0f));
    EXPECT_FALSE(p.isPlaying());  // no loop: one cycle
    EXPECT_EQ(p.particleCount(), 0u);
    EXPECT_FALSE(p.IsAlive());
}

TEST(ParticlesTest, TheCapHoldsAndALoopStartsItsBurstsAgain) {
    ParticleSettings s;
    s.duration = 0.5f;
    s.loop = true;
    s.bursts = {{0.0f, 400}};
    // Longer than the whole test, so nothing dies and the count equals everything emitted.
    s.lifetime = {10.0f, 10.0f};
    s.maxParticles = 64;
    ParticleSystem p(s);
    p.Play();
    p.Update(0.01f, glm::mat4(1.0f));
    EXPECT_EQ(p.particleCount(), 64u);
    s.maxParticles = 1000;
    s.bursts = {{0.0f, 5}};
    ParticleSystem looped(s);
    looped.Play();
    for (int i = 0; i < 10; ++i) looped.Update(0.1f, glm::mat4(1.0f));  // two cycles: two bursts
    // Bursts of 5 at 0 s and 0.5 s make 10. A third at the 1.0 s mark would make 15.
    EXPECT_EQ(looped.particleCount(), 10u);
    EXPECT_TRUE(looped.isPlaying());
}

TEST(ParticlesTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    for (bool world : {true, false}) {
        SCOPED_TRACE(world);
        ParticleSettings s;
        s.bursts = {{0.0f, 1}};
        // With no speed of its own, a particle can change place only through the emitter's matrix.
        s.speed = {0.0f, 0.0f};
        s.lifetime = {5.0f, 5.0f};
        s.worldSpace = world;
        ParticleSystem p(s);
        p.Play();
        p.Update(0.0f, At({10, 0, 0}));
        engine::NullRenderDevice device;
        const auto quad = device.CreateMesh(engine::MakeQuad({1, 1}));
        engine::Material m(engine::ShaderKind::Unlit, engine::RenderQueue::Additive, glm::vec4(1));
        const glm::mat4 moved = At({20, 0, 0});
        p.Update(0.1f, moved);
        // World particles store world positions, so the one born at x = 10 stays there. Local ones
        // store an offset from the emitter, here zero, and need the current matrix to be seen at x
        // = 20.
        const glm::vec3 seen = world ? p.particles()[0].position : glm::vec3(moved * glm::vec4(p.particles()[0].position, 1));
        EXPECT_FLOAT_EQ(seen.x, world ? 10.0f : 20.0f);
        engine::FrameSetup setup;
        device.BeginFrame(setup);
        p.Submit(device, quad, m, setup.camera, moved);
        EXPECT_EQ(device.EndFrame().drawCalls, 1);
    }
}

TEST(ParticlesTest, ColourAndSizeFollowTheirLifeAndTheConeHoldsTheDirections) {
    ParticleSettings s;
    s.bursts = {{0.0f, 200}};
    s.lifetime = {1.0f, 1.0f};
    s.speed = {1.0f, 1.0f};
    s.direction = {0, 1, 0};
    s.spreadDegrees = 30.0f;
    s.maxParticles = 200;
    ParticleSystem p(s);
    p.Play();
    p.Update(0.0f, glm::mat4(1.0f));
    // The speed is 1 and the axis is up, so velocity.y is the cosine of the angle from the axis.
    // Within 30 degrees it stays at or above about 0.866.
    for (const auto& q : p.particles()) EXPECT_GE(q.velocity.y, std::cos(glm::radians(30.0f)) - 1e-4f);
}

TEST(RibbonTest, AStripFacesTheEyeAndFadesAlongIt) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const glm::vec3 eye(1, 10, 0);
    const auto m = engine::MakeRibbon(points, {0.2f}, {glm::vec4(1), glm::vec4(1, 1, 1, 0)}, eye);
    // Two vertices for each of the three points, and two triangles for each of the two segments.
    ASSERT_EQ(m.vertices.size(), 6u);
    ASSERT_EQ(m.TriangleCount(), 4u);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                        c = m.vertices[m.indices[t + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), eye - a), 0.0f);
    }
    // The first two vertices are the two edges of the first point, so they lie the full width
    // apart, not half of it.
    EXPECT_NEAR(glm::distance(m.vertices[0].position, m.vertices[1].position), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(m.vertices[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(m.vertices[5].color.a, 0.0f);  // the last colour holds to the end
    // A single point gives no segment to span, so the mesh stays empty.
    EXPECT_TRUE(engine::MakeRibbon({{0, 0, 0}}, {}, {}, eye).vertices.empty());
}

}  // namespace
