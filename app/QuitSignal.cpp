/*
 * The signal handler only stores a flag, because little else is allowed inside one; Requested
 * reads it later.
 */
#include "app/QuitSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t requested = 0;

extern "C" void OnQuitSignal(int) { requested = 1; }
}  // namespace

void QuitSignal::Install() {
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);
}

bool QuitSignal::Requested() { return requested != 0; }

void QuitSignal::Set(bool value) { requested = value ? 1 : 0; }
