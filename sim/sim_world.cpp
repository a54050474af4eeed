/*
 * Builds the simulated bus and the one world the demo and the tests share. `interface_for` turns a
 * vendor and product number into an interface's hardware IDs and device path, and a file-local
 * counter gives each interface made its own instance number, so paths differ even for equal IDs.
 * The dongle makers only set `is_dongle` on top of that. `World` holds the interfaces, dongle,
 * clock and fault switches; `dongle_gone` and `plug` read and change whether the dongle is
 * reachable, and `set_up_demo_line` fills a world with a fixed line.
 */
#include "sim/sim_world.h"

#include <cstdio>

namespace sim {

namespace {

// Zero-padded four hex digits, upper or lower case as asked: 0x46D gives "046D" or "046d".
std::string hex4(std::uint16_t value, bool upper)
{
    char text[8];
    std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", value);
    return text;
}

// The hardware IDs run from the most specific, which carries the revision, to the most general.
// Discovery compares the first entry. The path takes lower-case digits plus the instance number.
Hid_interface interface_for(std::uint16_t vendor, std::uint16_t product, int instance)
{
    const std::string vid = "VID_" + hex4(vendor, true) + "&PID_" + hex4(product, true);
    Hid_interface hid;
    hid.hardware_ids = {"HID\\" + vid + "&REV_0100", "HID\\" + vid, "HID_DEVICE_SYSTEM_VENDOR", "HID_DEVICE"};
    hid.path = "\\\\?\\hid#vid_" + hex4(vendor, false) + "&pid_" + hex4(product, false) + "#7&2f1c3a" +
               std::to_string(instance) + "&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    return hid;
}

// Counts every interface made in this process; the first gets 1. Nothing shown here resets it, so
// a fresh world still gets new instance numbers.
int instances = 0;

} // namespace

Hid_interface dongle_b_interface()
{
    Hid_interface hid = interface_for(0xABCD, 0xBBBB, ++instances);
    hid.is_dongle = true;
    return hid;
}

Hid_interface dongle_a_interface()
{
    Hid_interface hid = interface_for(0xABCD, 0xAAAA, ++instances);
    hid.is_dongle = true;
    return hid;
}

Hid_interface other_interface(std::uint16_t vendor, std::uint16_t product)
{
    return interface_for(vendor, product, ++instances);
}

// The returned reference lasts only until the next `push_back` reallocates the vector.
Hid_interface& World::add_interface(Hid_interface hid)
{
    interfaces.push_back(std::move(hid));
    return interfaces.back();
}

// With `unplugged_from_exchange` at 2, exchanges 0 and 1 see `exchanges` at 1 and 2, which is not
// above 2, so they work. Exchange 2 sees 3 and fails.
bool World::dongle_gone() const
{
    // `exchanges` already counts the exchange in progress.
    return !plugged_in || (unplugged_from_exchange >= 0 && exchanges > unplugged_from_exchange);
}

// Returns early when nothing changes, so `on_plugging` fires only for a real insertion or removal.
void World::plug(bool in)
{
    if (plugged_in == in)
        return;
    plugged_in = in;
    if (on_plugging)
        on_plugging();
}

void World::keep_no_records()
{
    dongle.keep_records = false;
}

// A function-local static: built on the first call and the same object on every later one.
World& world()
{
    static World the_world;
    return the_world;
}

// Lists a non-dongle interface ahead of both dongle interfaces, then fills the dongle with one
// detector of each kind the comments name.
void set_up_demo_line(World& world)
{
    world.add_interface(other_interface(0x046D, 0xC52B));
    world.add_interface(dongle_a_interface());
    world.add_interface(dongle_b_interface());
    Dongle& dongle = world.dongle;
    dongle.add_detector(1).words(100, 500, 1000, 150, 21, 22);         // clean: 12%
    dongle.add_detector(2).words(120, 520, 1000, 300, 21, 23);         // medium: 45%
    dongle.add_detector(4).words(90, 490, 1000, 400, 22, 22);          // needs cleaning: 77%
    dongle.add_detector(7).words(110, 510, 1000, 950, 20, 21);         // saturated
    dongle.add_detector(9).words(0xFFFF, 0xFFFF, 0xFFFF, 140, 22, 23); // calibration memory erased: no level
    dongle.add_detector(12).words(100, 600, 450, 160, 23, 24);         // recalibrated: URc used, 17%
    dongle.current_in_mode = {0, 40, 120};
}

} // namespace sim
