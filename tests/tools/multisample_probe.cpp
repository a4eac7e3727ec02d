// A child process for the multisampling tests: opens the game's window (SDL's offscreen driver
// when DISPLAY is empty) and its GL renderer with the samples asked for, draws FRAMES frames of a
// white quad with one sloped edge on black, and writes the last one, as read back for a
// screenshot, to a PNG.
//   multisample_probe SAMPLES FRAMES OUT.png
#include "engine/core/Log.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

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
    engine::FrameData frame;
    frame.screen = window->DrawableSize();
    frame.ui = &painter;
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
