// The dongle's state from the listed HID interfaces and the trial open of
// the dongle's own: a table of lists, then the look itself on the simulated
// line, which opens the dongle's interface alone and closes it at once.
#include "hid/dongle_state.h"
#include "platform/win32_api.h"
#include "tests/support/test_support.h"

#include <string>
#include <vector>

using test_support::Sim_test;

namespace {

// The three listing IDs differ in vendor or product: only entries matching dongle_id count as the
// dongle, and identity_a_id opening still gives not_connected.
constexpr const char* dongle_id = "HID\\VID_ABCD&PID_BBBB&REV_0100";
constexpr const char* identity_a_id = "HID\\VID_ABCD&PID_AAAA&REV_0100";
constexpr const char* mouse_id = "HID\\VID_046D&PID_C52B&REV_1211";

// A listed interface whose trial open was made, with error 0 meaning it opened.
Listed_hid_device tried(const char* id, std::uint32_t error)
{
    return {id, "path", error, true};
}

// A listed interface that was never opened; its error value of 0 must not count as a successful
// open.
Listed_hid_device left_alone(const char* id)
{
    return {id, "path", 0, false};
}

struct State_case {
    const char* name;
    std::vector<Listed_hid_device> devices;
    Dongle_state state;
};

// The rows fix the precedence: any open of the dongle gives connected; a sharing violation
// outranks an access refusal; file-not-found and device-not-connected read as absent; errors on
// other devices are ignored.
const State_case cases[] = {
    {"NothingListed", {}, Dongle_state::not_connected},
    {"OnlyOtherDevicesEvenOpening", {tried(mouse_id, 0), tried(identity_a_id, 0)}, Dongle_state::not_connected},
    {"DongleOpens", {tried(mouse_id, win32::ERROR_ACCESS_DENIED), tried(dongle_id, 0)}, Dongle_state::connected},
    {"DongleRefused", {tried(dongle_id, win32::ERROR_ACCESS_DENIED)}, Dongle_state::no_permission},
    {"DongleHeld", {tried(dongle_id, win32::ERROR_SHARING_VIOLATION)}, Dongle_state::held_by_other_program},
    {"RefusedOtherDeviceSaysNothing", {tried(mouse_id, win32::ERROR_ACCESS_DENIED)}, Dongle_state::not_connected},
    {"GoneWhileListed", {tried(dongle_id, win32::ERROR_FILE_NOT_FOUND)}, Dongle_state::not_connected},
    {"DisconnectedWhileOpened", {tried(dongle_id, win32::ERROR_DEVICE_NOT_CONNECTED)}, Dongle_state::not_connected},
    {"NotTriedSaysNothing", {left_alone(dongle_id)}, Dongle_state::not_connected},
    // Two interfaces of the dongle: one usable is enough; a held one tells
    // more than a refused one, since closing a program is the nearer fix.
    {"OneOfTwoOpens", {tried(dongle_id, win32::ERROR_SHARING_VIOLATION), tried(dongle_id, 0)}, Dongle_state::connected},
    {"HeldBeforeRefused",
     {tried(dongle_id, win32::ERROR_ACCESS_DENIED), tried(dongle_id, win32::ERROR_SHARING_VIOLATION)},
     Dongle_state::held_by_other_program},
};

class Dongle_state_of : public ::testing::TestWithParam<State_case> {};

TEST_P(Dongle_state_of, TellsTheStateFromTheList)
{
    EXPECT_EQ(dongle_state_of(GetParam().devices), GetParam().state);
}

// Each row's name becomes the test's name, so the names must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Lists, Dongle_state_of, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<State_case>& listed) {
                             return std::string(listed.param.name);
                         });

class Dongle_look : public Sim_test {};

TEST_F(Dongle_look, OpensTheDongleAloneAndLeavesNothingOpen)
{
    // Three interfaces, only one of them another device, yet the look must open exactly one of
    // them.
    world.add_interface(sim::other_interface(0x046D, 0xC52B));
    world.add_interface(sim::dongle_a_interface());
    world.add_interface(sim::dongle_b_interface());
    EXPECT_EQ(current_dongle_state(), Dongle_state::connected);
    int opens = 0;
    for (const std::string& call : heard.calls)
        if (call.rfind("CreateFileA", 0) == 0) {
            ++opens;
            // Only the dongle's own interface, matched in lower case, may be opened.
            EXPECT_NE(call.find("pid_bbbb"), std::string::npos) << call;
        }
    EXPECT_EQ(opens, 1);
    // No handle stays open and no report is sent to the dongle.
    EXPECT_EQ(system.open_handles(), 0);
    EXPECT_TRUE(world.dongle.requests.empty());

    world.plugged_in = false;
    EXPECT_EQ(current_dongle_state(), Dongle_state::not_connected);
    world.plugged_in = true;
    // The last interface added now fails to open for reading, which reads as no permission.
    world.interfaces.back().read_open_fails = true;
    EXPECT_EQ(current_dongle_state(), Dongle_state::no_permission);
    system.class_list_fails = true;
    // A failed class listing gives not_connected rather than an error state.
    EXPECT_EQ(current_dongle_state(), Dongle_state::not_connected) << "no list, no dongle to tell of";
}

} // namespace
