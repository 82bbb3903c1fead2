/*
 * Checks how the drawing path is chosen: by recognising software GL renderers from their name, by
 * ranking the command line above the environment, and by taking a forced choice as it is. The
 * tests call static functions of DrawingPath and need no window.
 */
#include "platform/window/DrawingPath.h"

#include <gtest/gtest.h>

#include <cstdlib>

using Kind = DrawingPath::Kind;

TEST(DrawingPath, GlDriversThatRasteriseOnTheCpuAreTold) {
    // Shared words must not decide the answer: "LLVM" and "Mesa" each occur in both a software and
    // a hardware name.
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 SWRAST", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"Mali-G78", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawingPath::IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

TEST(DrawingPath, TheCommandLineWinsOverTheEnvironmentWhichWinsOverTheDriver) {
    const struct {
        std::optional<Kind> commandLine;
        const char* environment;  // null: unset
        Kind asked;
    } cases[] = {
        {std::nullopt, nullptr, Kind::Automatic},
        {std::nullopt, "software", Kind::Software},
        {std::nullopt, "gpu", Kind::Gpu},
        {std::nullopt, "auto", Kind::Automatic},
        {std::nullopt, "", Kind::Automatic},
        {std::nullopt, "vulkan", Kind::Automatic},  // not a way the game knows
        {Kind::Gpu, "software", Kind::Gpu},
        {Kind::Software, nullptr, Kind::Software},
    };
    for (const auto& c : cases) {
        // A null pointer cannot be handed to setenv, so the unset case goes its own way. An empty
        // value is a separate row and also means Automatic.
        if (c.environment)
            setenv("NEBULA_RENDERER", c.environment, 1);
        else
            unsetenv("NEBULA_RENDERER");
        EXPECT_EQ(DrawingPath::Asked(c.commandLine), c.asked)
            << (c.environment ? c.environment : "(unset)");
    }
    // The environment belongs to the whole process, so the variable is removed for tests that run
    // later.
    unsetenv("NEBULA_RENDERER");
}

TEST(DrawingPath, AForcedWayIsTakenWithoutAskingTheDriver) {
    // No video system is started here: a probe would find no GL at all.
    EXPECT_EQ(DrawingPath::Resolve(Kind::Gpu), Kind::Gpu);
    EXPECT_EQ(DrawingPath::Resolve(Kind::Software), Kind::Software);
}
