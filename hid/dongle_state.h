// The dongle's state as the window shows it at all times: present and
// ready, absent, or present but refused to this user or held by another
// program. Told from the HID interfaces the system lists and a trial open
// of the dongle's own interface, never from anything sent to it.
#pragma once

#include "hid/hid_device_list.h"

#include <vector>

enum class Dongle_state {
    connected,
    not_connected,
    no_permission,         // present, the system refuses this user (EACCES, access denied)
    held_by_other_program, // present, another program holds it for itself (EBUSY, sharing violation)
};

// The dongle's vendor:product as `vendor_product_of` renders it.
inline constexpr const char* dongle_vendor_product = "abcd:bbbb";

// The state from a list taken with the dongle's interfaces tried: one that
// opens makes it connected, whatever the others say; a refusal tells why a
// present dongle is not usable; any other failure (gone while listed) is
// taken for absent.
Dongle_state dongle_state_of(const std::vector<Listed_hid_device>& devices);

// Lists the system's HID interfaces, opens the dongle's and closes it at
// once, and tells the state; nothing is opened but the dongle's interface.
// A list the system will not give counts as no dongle.
Dongle_state current_dongle_state();
