// No window messages for devices here: hidraw's word comes through udev
// (platform/device_watch.h).
#include "platform/device_change_messages.h"

bool system_sends_device_change_messages()
{
    return false;
}

std::uintptr_t ask_for_device_change_messages(std::uintptr_t)
{
    return 0;
}

void stop_device_change_messages(std::uintptr_t) {}

bool is_device_change_message(std::string_view, const void*)
{
    return false;
}
