#pragma once

#include <vector>

#include "platform/device/Vibration.h"

// The device's vibration motor, replaced at the call into the OS: it says whether the device
// has one and notes each buzz it is asked for. Everything of ours on the way runs as on a phone.
class MotorStandIn {
  public:
    explicit MotorStandIn(bool present) {
        Vibration::SetMotor({[present] { return present; },
                             [this](int milliseconds) {
                                 pulses.push_back(milliseconds);
                                 return true;
                             }});
    }
    ~MotorStandIn() { Vibration::SetMotor({}); }
    MotorStandIn(const MotorStandIn&) = delete;
    MotorStandIn& operator=(const MotorStandIn&) = delete;

    std::vector<int> pulses;  // milliseconds, in the order asked
};
