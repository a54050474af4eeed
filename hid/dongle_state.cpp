/*
 * Tells the dongle's state from listed HID interfaces: current_dongle_state lists the system's
 * interfaces, trying the dongle's, and hands them to dongle_state_of.
 */
#include "hid/dongle_state.h"

#include "platform/win32_api.h"

Dongle_state dongle_state_of(const std::vector<Listed_hid_device>& devices)
{
    bool refused = false;
    bool held = false;
    for (const Listed_hid_device& device : devices) {
        // Interfaces of other devices, and any not tried, say nothing about the dongle.
        if (vendor_product_of(device.hardware_id) != dongle_vendor_product || !device.open_tried)
            continue;
        if (device.open_error == 0)
            return Dongle_state::connected;
        held = held || device.open_error == win32::ERROR_SHARING_VIOLATION;
        refused = refused || device.open_error == win32::ERROR_ACCESS_DENIED;
    }
    // A sharing violation outranks access denied when both were seen on different interfaces.
    if (held)
        return Dongle_state::held_by_other_program;
    if (refused)
        return Dongle_state::no_permission;
    return Dongle_state::not_connected;
}

Dongle_state current_dongle_state()
{
    const auto devices = list_hid_devices(dongle_vendor_product);
    return devices ? dongle_state_of(*devices) : Dongle_state::not_connected;
}
