/*
 * Settles whether frames are drawn by the GPU or the CPU. The request comes from the command line
 * first and the environment second; if it is automatic, a throwaway GL context is opened and its
 * driver's name matched against known CPU rasterisers. No result is kept, so each automatic
 * Resolve that probes opens a new window.
 */
#include "platform/window/DrawingPath.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/device/Log.h"

// Matches the exact lower-case word: "GPU" or an empty word gives none.
std::optional<DrawingPath::Kind> DrawingPath::Parse(std::string_view word) {
    if (word == "auto") return Kind::Automatic;
    if (word == "gpu") return Kind::Gpu;
    if (word == "software") return Kind::Software;
    return std::nullopt;
}

DrawingPath::Kind DrawingPath::Asked(std::optional<Kind> commandLine) {
    if (commandLine) return *commandLine;
    const char* word = std::getenv("NEBULA_RENDERER");
    // A variable set to nothing counts as unset, so it is not logged as an unknown word.
    if (!word || !*word) return Kind::Automatic;
    if (auto kind = Parse(word)) return *kind;
    Log::Write(std::string("NEBULA_RENDERER=") + word +
               " is not auto, gpu or software; choosing by the GL driver");
    return Kind::Automatic;
}

DrawingPath::Kind DrawingPath::Resolve(Kind asked) {
    if (asked != Kind::Automatic) return asked;
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    // One canvas or surface, no room for a probe window, and a phone's GLES is its GPU.
    return Kind::Gpu;
#else
    const std::string renderer = ProbeGlRenderer();
    // The empty test must stay: IsSoftwareGl("") is false, so a machine without GL would otherwise
    // get Gpu.
    return renderer.empty() || IsSoftwareGl(renderer) ? Kind::Software : Kind::Gpu;
#endif
}

std::string DrawingPath::ProbeGlRenderer() {
    std::string name;
    SDL_Window* probe =
        SDL_CreateWindow("GL probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        // Looked up at run time, with the new context current, so this code needs no link to a GL
        // library.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        // The text belongs to GL, so it is copied into `name` before the context goes.
        if (const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr)
            name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

bool DrawingPath::IsSoftwareGl(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The names below are lower case, so "SwiftShader" matches only once lowered. The unsigned
    // char keeps tolower defined for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view cpu :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}
