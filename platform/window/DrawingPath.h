#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the window's frames are drawn: by the GPU through SDL's accelerated renderer, or on the
// CPU by SDL's software renderer into a plain framebuffer. Where OpenGL itself runs on the CPU
// (Mesa's llvmpipe, softpipe or swrast on a machine without a GPU) the accelerated renderer
// only adds a costly GL present to every frame, so the automatic choice asks the GL driver
// what it is before the window is made.
class DrawingPath {
  public:
    enum class Kind { Automatic, Gpu, Software };

    // "auto", "gpu" or "software": the command line's and the environment's words.
    static std::optional<Kind> Parse(std::string_view word);
    // The command line's choice when it made one, else the NEBULA_RENDERER variable's, else
    // Automatic (a word it does not know is logged and ignored).
    static Kind Asked(std::optional<Kind> commandLine);
    // A forced kind as it is; Automatic becomes Software when the GL driver is a software one
    // or there is no GL at all, else Gpu. Needs SDL's video started.
    static Kind Resolve(Kind asked);
    // The GL_RENDERER string of a hidden probe window's context; empty without GL.
    static std::string ProbeGlRenderer();
    // Whether a GL_RENDERER string names a driver that rasterises on the CPU.
    static bool IsSoftwareGl(std::string_view glRenderer);
};
