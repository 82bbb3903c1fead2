/*
 * Vibration passes pulses to a motor given as two functions, one saying whether it is present and
 * one that buzzes.
 */
#include "platform/device/Vibration.h"

#include <gtest/gtest.h>

#include <vector>

// The layer over the device's motor, with the motor itself (the OS call) replaced.
TEST(Vibration, APulseReachesTheMotorOnlyWhereThereIsOneAndIsKeptShort) {
    const struct {
        bool present;
        int asked;
        // Empty means the motor was not called at all. Lengths are held to 1 to 1000 ms: -5
        // arrives as 1, 60000 as 1000.
        std::vector<int> reached;
    } cases[] = {
        {true, 120, {120}},    {true, 0, {1}},   {true, -5, {1}},
        {true, 60000, {1000}}, {false, 120, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        std::vector<int> reached;
        Vibration::SetMotor({[&c] { return c.present; },
                             [&reached](int milliseconds) {
                                 reached.push_back(milliseconds);
                                 return true;
                             }});
        EXPECT_EQ(Vibration::Available(), c.present);
        EXPECT_EQ(Vibration::Pulse(c.asked), c.present);
        EXPECT_EQ(reached, c.reached);
    }
    // The functions refer to locals of the loop that are gone by now, so they must not stay set.
    Vibration::SetMotor({});
}
