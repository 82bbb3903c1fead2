#include "platform/device/Vibration.h"

#include <algorithm>
#include <optional>

namespace {
std::optional<Vibration::Motor> standIn;

const Vibration::Motor& Current() {
    if (standIn) return *standIn;
    static const Vibration::Motor device = Vibration::DeviceMotor();
    return device;
}
}  // namespace

void Vibration::SetMotor(Motor motor) {
    if (motor.present || motor.run)
        standIn = std::move(motor);
    else
        standIn.reset();
}

bool Vibration::Available() {
    const Motor& motor = Current();
    return motor.present && motor.present();
}

bool Vibration::Pulse(int milliseconds) {
    if (!Available()) return false;
    const Motor& motor = Current();
    return motor.run && motor.run(std::clamp(milliseconds, 1, 1000));
}
