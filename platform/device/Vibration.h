#pragma once

#include <functional>

// The device's vibration: a phone's motor in the browser, a game pad's rumble or a haptic
// device through SDL on the desktop, nothing where there is none.
class Vibration {
  public:
    // Whether the device has something to vibrate with.
    static bool Available();
    // A buzz of `milliseconds` (clamped to 1 to 1000); nothing where there is no motor. True
    // when the motor was asked.
    static bool Pulse(int milliseconds);

    // What really reaches the device. Each platform has its own (VibrationMotorSdl.cpp,
    // VibrationMotorWeb.cpp); headless runs and tests put a stand-in here, and an empty one
    // puts the device's own back.
    struct Motor {
        std::function<bool()> present;
        std::function<bool(int milliseconds)> run;
    };
    static void SetMotor(Motor motor);
    static Motor DeviceMotor();
};
