// A child process for the multisampling tests: opens the game's window (SDL's offscreen driver
// when DISPLAY is empty) and its GL renderer with the samples asked for, draws FRAMES frames on
// black of a white quad with one sloped edge, a white quad clipped to a smaller rectangle and a
// half see-through box (its screen-door pattern a checkerboard), and writes the last one, as
// read back for a screenshot, to a PNG.
//   multisample_probe SAMPLES FRAMES OUT.png
#include "engine/core/Log.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <stb/stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const int samples = std::atoi(argv[1]);
    const int frames = std::atoi(argv[2]);
    const char* display = std::getenv("DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, display && *display ? "x11" : "offscreen");
    engine::WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.paced = false;
    settings.multisamples = samples;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "multisample_probe: no window (%s)\n", error.c_str());
        return 1;
    }
    auto renderer = engine::GlRenderer::Create(settings.multisamples, error);
    if (!renderer) {
        std::fprintf(stderr, "multisample_probe: no renderer (%s)\n", error.c_str());
        return 1;
    }
    // Window pixels, y up: the quad fills the lower part, its top edge rising from 20 to 37.
    engine::UiPainter painter;
    painter.Begin(window->DrawableSize());
    const engine::Vec2 corners[4] = {{8, 4}, {8, 20}, {56, 37}, {56, 4}};
    painter.DrawQuad(corners, engine::Vec4(1));
    painter.PushClipRect(engine::UiRect{{4, 44}, {20, 60}});
    const engine::Vec2 clipped[4] = {{0, 40}, {0, 64}, {24, 64}, {24, 40}};
    painter.DrawQuad(clipped, engine::Vec4(1));
    painter.PopClipRect();
    engine::FrameData frame;
    frame.screen = window->DrawableSize();
    frame.ui = &painter;
    // A box above the middle, half see-through.
    frame.hasCamera = true;
    frame.projection = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.3f, 100.f);
    frame.settings.fog = false;
    const engine::Mat4 model = glm::scale(glm::translate(engine::Mat4(1), {1.5f, 1.2f, 5}), engine::Vec3(1.5f));
    frame.batches.push_back(
        {engine::ProceduralMeshes::Get(engine::MeshKind::Box).get(), {{model, engine::Vec4(1, 1, 1, 0.5f)}}});
    frame.batchCount = 1;
    for (int i = 0; i < frames; ++i) {
        renderer->Draw(frame);
        if (i + 1 < frames)
            window->Present();
    }
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer->ReadPixels(rgba, width, height)) {
        std::fprintf(stderr, "multisample_probe: no read-back\n");
        return 1;
    }
    return stbi_write_png(argv[3], width, height, 4, rgba.data(), width * 4) ? 0 : 1;
}
