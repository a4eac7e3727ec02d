// Camera projection in a headless run (540 × 960 from the options): points in front, behind
// and on the edges of the view, round trips, rays, and which camera is the main one.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vec3;
using testing_support::EngineFixture;

// Checks the mapping between world points and screen pixels, both ways, for a camera that the
// fixture puts into a new scene before each test. A screen point holds pixels counted from the
// lower left corner in x and y, and the depth along the view in z. The expected pixels are worked
// out from the field of view and the 540 × 960 screen, for a camera at the origin looking along
// +z. Later tests move that camera or add a second one.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // The tests use the pointer without stepping a frame, so the scene must be built by the time
    // Load returns.
    void SetUp() override {
        engine.Load("View", [this](engine::Scene&) {
            GameObject& object = GameObject::Create("Main Camera");
            object.tag = "MainCamera";
            camera = &object.AddComponent<Camera>();
        });
    }
    EngineFixture engine;
    Camera* camera = nullptr;
    // Half the view's height at distance 1: about 0.577, so at depth 10 the top edge lies at y =
    // 5.77.
    const float tanHalf = std::tan(glm::radians(30.f));  // fieldOfView 60
    // The field of view is vertical; the half width is the half height times 0.5625, about 3.25 at
    // depth 10.
    const float aspect = 540.f / 960.f;
};

TEST_F(CameraTest, ScreenSizeComesFromTheOptionsWhenHeadless) {
    EXPECT_EQ(camera->pixelWidth(), 540);
    EXPECT_EQ(camera->pixelHeight(), 960);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(CameraTest, WorldToScreenPointInFrontAndOnTheEdges) {
    struct Case {
        const char* name;
        Vec3 world;
        Vec3 screen;
    };
    const float d = 10;
    // Pixels are not clamped to the screen: twice the half width gives 270 + 2 * 270 = 810.
    const Case cases[] = {
        {"centre", {0, 0, d}, {270, 480, d}},
        {"top edge", {0, d * tanHalf, d}, {270, 960, d}},
        {"bottom edge", {0, -d * tanHalf, d}, {270, 0, d}},
        {"right edge", {d * tanHalf * aspect, 0, d}, {540, 480, d}},
        {"left edge", {-d * tanHalf * aspect, 0, d}, {0, 480, d}},
        {"top-right corner far away", {100 * tanHalf * aspect, 100 * tanHalf, 100}, {540, 960, 100}},
        {"beyond the right edge", {2 * d * tanHalf * aspect, 0, d}, {810, 480, d}},
    };
    for (const Case& c : cases)
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 0.05f, c.name);
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthAndMirroredPixels) {
    const Vec3 ahead = camera->WorldToScreenPoint({1, 2, 10});
    // A depth of -10 instead of 10 flips both offsets from the centre: about (353, 646) ahead
    // becomes (187, 314) behind.
    const Vec3 behind = camera->WorldToScreenPoint({1, 2, -10});
    EXPECT_NEAR(behind.z, -10, 1e-4f);
    // Mirrored through the screen centre: up-right in front lands down-left from behind.
    EXPECT_NEAR(behind.x - 270, -(ahead.x - 270), 0.05f);
    EXPECT_NEAR(behind.y - 480, -(ahead.y - 480), 0.05f);
    // Exactly in the camera's plane the result stays finite.
    const Vec3 beside = camera->WorldToScreenPoint({1, 0, 0});
    // At depth 0 the perspective division has no answer, so the pixel's value is left open and
    // just has to be finite.
    EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
    EXPECT_EQ(beside.z, 0);
}

TEST_F(CameraTest, ProjectionFollowsTheCameraTransformButNotItsScale) {
    camera->transform().position({0, 5, -10});
    camera->transform().LookAt({0, 0, 0});
    // If the scale leaked into the view, the depth below would no longer be the plain distance,
    // sqrt(5² + 10²) = 11.18.
    camera->transform().localScale({3, 3, 3});
    const Vec3 origin = camera->WorldToScreenPoint({0, 0, 0});
    ExpectNear(origin, {270, 480, std::sqrt(125.f)}, 1e-3f, "looked-at point");
    // A point to the world's right is on the right of the screen for a camera facing +z.
    EXPECT_GT(camera->WorldToScreenPoint({3, 0, 0}).x, 270);
}

TEST_F(CameraTest, ScreenToWorldPointInvertsTheProjectionAndRaysGoThroughThePixel) {
    camera->transform().position({4, 3, -2});
    camera->transform().rotation(engine::Euler({20, 35, 0}));
    for (const Vec3 world : {Vec3(4, 3, 10), Vec3(-3, 1, 20), Vec3(10, -2, 6)}) {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        // The way back needs the depth in z as well as the pixel.
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f, "round trip");
        const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        const Vec3 toWorld = glm::normalize(world - ray.origin);
        // The ray gets no depth, so just its direction can be compared; the limit allows about a
        // quarter of a degree.
        EXPECT_GT(glm::dot(toWorld, ray.direction), 0.99999f);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    }
}

TEST_F(CameraTest, MainCameraPrefersTheTagAndSkipsInactiveOnes) {
    GameObject& first = GameObject::Create("Other camera");
    Camera& other = first.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera) << "tagged beats first";
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &other) << "no active tagged camera: the first enabled one";
    other.enabled(false);
    // With no usable camera the result is null, so callers have to check it. The answers here
    // change at once, with no frame in between.
    EXPECT_EQ(Camera::main(), nullptr);
    camera->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), camera);
}

}  // namespace
