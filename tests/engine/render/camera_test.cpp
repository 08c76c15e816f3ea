/*
 * Checks where a camera puts world points in its viewport, for both projections. The tests read x
 * as running right and y as running up, both from 0 to 1 inside the picture, and z as the distance
 * in front of the eye, negative behind it.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace {

engine::Camera TopDown(engine::Camera::Projection projection = engine::Camera::Projection::Perspective) {
    engine::Camera c;
    c.projection = projection;
    c.aspect = 16.0f / 9.0f;
    // The view runs straight down the y axis, so up has to be another axis: with +z, north is at
    // the top.
    c.LookAt({0, 50, 0}, {0, 0, 0}, {0, 0, 1});
    return c;
}

TEST(CameraTest, SeenFromAboveXIsRightAndZIsUpSoHeadingsTurnClockwise) {
    for (auto projection : {engine::Camera::Projection::Perspective, engine::Camera::Projection::Orthographic}) {
        const engine::Camera c = TopDown(projection);
        const glm::vec3 centre = c.WorldToViewportPoint({0, 0, 0});
        EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
        EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
        EXPECT_NEAR(centre.z, 50.0f, 1e-3f);
        EXPECT_GT(c.WorldToViewportPoint({1, 0, 0}).x, 0.5f);
        EXPECT_NEAR(c.WorldToViewportPoint({1, 0, 0}).y, 0.5f, 1e-5f);
        EXPECT_GT(c.WorldToViewportPoint({0, 0, 1}).y, 0.5f);
    }
}

TEST(CameraTest, ProjectionEdgesAndWhatIsBehind) {
    engine::Camera c;
    c.fieldOfView = 90.0f;
    c.aspect = 1.0f;
    c.LookAt({0, 0, 0}, {0, 0, 10});
    EXPECT_NEAR(c.WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);  // 45 degrees up: the top edge
    EXPECT_NEAR(c.WorldToViewportPoint({-10, 0, 10}).x, 0.0f, 1e-4f);
    EXPECT_LT(c.WorldToViewportPoint({0, 0, -5}).z, 0.0f);

    engine::Camera o = TopDown(engine::Camera::Projection::Orthographic);
    o.orthographicSize = 10.0f;
    EXPECT_NEAR(o.WorldToViewportPoint({0, 0, 10}).y, 1.0f, 1e-4f);
    // orthographicSize is half the picture's height, so half its width is 10 * 16 / 9, about 17.8
    // units.
    EXPECT_NEAR(o.WorldToViewportPoint({10 * o.aspect, 0, 0}).x, 1.0f, 1e-4f);
}

}  // namespace
