// Windows tells a window of HID interfaces arriving and leaving once the
// window asks for it: RegisterDeviceNotification for the HID interface
// class, then WM_DEVICECHANGE to the window's procedure, where the
// application's native event filter sees it before anything else. Other
// systems send no such message; there every function below does nothing.
// This lives beside the system, not the back end: the simulated line on
// Windows is shown in a window that hears the real devices too.
#pragma once

#include <cstdint>
#include <string_view>

// Whether this system sends the messages at all: a window asks for them
// only then, so that elsewhere no native window is made for the asking.
bool system_sends_device_change_messages();

// Asks for the messages to `window` (an HWND); the registration to give
// back, 0 when the system refused or sends none.
std::uintptr_t ask_for_device_change_messages(std::uintptr_t window);
void stop_device_change_messages(std::uintptr_t registration);

// Whether a native message, as Qt hands it to a native event filter (its
// event type and message), tells that a HID interface arrived or left.
bool is_device_change_message(std::string_view event_type, const void* message);
