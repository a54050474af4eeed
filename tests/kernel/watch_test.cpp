// The dongle's state as the window keeps it, on a real kernel: the watch of
// the hidraw back end hears the virtual dongle destroyed and created, and
// the look that follows tells the new state, each within 2 s of the real
// clock. Linked dynamically (Debian has no static libudev); the guest gets
// its libraries beside it. Prints on standard error:
//   KVR27-WATCH-RESULT: pass | fail <reason>[; <reason>...]
//   KVR27-FIGURE watch ...
//
// Usage: watch_test VIRTUAL_DONGLE
#include "hid/dongle_state.h"
#include "platform/device_watch.h"
#include "tests/kernel/dongle_process.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
constexpr double at_most_ms = 2000;
constexpr int rounds = 5;

std::vector<std::string> failures;

double ms_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

const char* name_of(Dongle_state state)
{
    switch (state) {
    case Dongle_state::connected:
        return "connected";
    case Dongle_state::not_connected:
        return "not connected";
    case Dongle_state::no_permission:
        return "no permission";
    case Dongle_state::held_by_other_program:
        break;
    }
    return "held by another program";
}

// As the window does it: wait for the watch's descriptor, take the news,
// look once per news. Returns the milliseconds from `start` until the look
// told `wanted`, or -1 when 2 s went by first.
double ms_until_state(Device_watch& watch, Dongle_state wanted, clock_type::time_point start, int& looks)
{
    for (;;) {
        const double left = at_most_ms - ms_since(start);
        if (left <= 0)
            return -1;
        pollfd readable{watch.descriptor(), POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left) + 1) <= 0)
            continue;
        if (!watch.take_news())
            continue;
        ++looks;
        if (current_dongle_state() == wanted)
            return ms_since(start);
    }
}

void plug_rounds(kernel_test::Dongle_process& dongle, const char* who)
{
    Device_watch watch;
    if (watch.descriptor() < 0) {
        failures.push_back(std::string(who) + ": the watch has no descriptor (no netlink socket for udev)");
        return;
    }
    const Dongle_state present =
        ::geteuid() == 0 ? Dongle_state::connected : Dongle_state::no_permission; // no udev rule in the guest
    std::vector<double> unplugged, plugged;
    int looks = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const bool plugging : {false, true}) {
            const char* line = plugging ? "add B" : "remove B";
            const Dongle_state wanted = plugging ? present : Dongle_state::not_connected;
            const auto start = clock_type::now();
            const std::string answer = dongle.command(line);
            if (answer != "ok") {
                failures.push_back(std::string(line) + ": " + answer);
                return;
            }
            const double ms = ms_until_state(watch, wanted, start, looks);
            if (ms < 0) {
                failures.push_back(std::string(who) + ", round " + std::to_string(round) + ", '" + line +
                                   "': the state is not " + name_of(wanted) + " within 2 s but " +
                                   name_of(current_dongle_state()));
                return;
            }
            (plugging ? plugged : unplugged).push_back(ms);
        }
    }
    std::sort(unplugged.begin(), unplugged.end());
    std::sort(plugged.begin(), plugged.end());
    std::fprintf(stderr,
                 "KVR27-FIGURE watch (%s) %d rounds: unplug shown after %.1f ms median, %.1f ms at most; plug shown "
                 "after %.1f ms median, %.1f ms at most; %d looks\n",
                 who, rounds, unplugged[rounds / 2], unplugged.back(), plugged[rounds / 2], plugged.back(), looks);
}

// A user the node refuses (no udev rule in the guest: root's alone) sees
// the dongle present but not permitted, the same way.
void plug_rounds_as_nobody(kernel_test::Dongle_process& dongle)
{
    constexpr uid_t nobody = 65534;
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        failures.clear();
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        plug_rounds(dongle, "nobody");
        for (const std::string& failure : failures)
            std::fprintf(stderr, "%s\n", failure.c_str());
        std::fflush(stderr);
        ::_exit(failures.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failures.push_back("a user without access: the rounds failed (see above), code " +
                           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s VIRTUAL_DONGLE\n", argv[0]);
        return 2;
    }
    {
        kernel_test::Dongle_process dongle(argv[1]);
        const std::string answer = dongle.command("add B");
        if (answer != "ok")
            failures.push_back("add B: " + answer);
        else {
            ::usleep(200000); // the first node settles before the watch starts
            if (current_dongle_state() != Dongle_state::connected)
                failures.push_back(std::string("before the watch: ") + name_of(current_dongle_state()));
            plug_rounds(dongle, "root");
            plug_rounds_as_nobody(dongle);
        }
    }
    if (failures.empty()) {
        std::fprintf(stderr, "KVR27-WATCH-RESULT: pass\n");
        return 0;
    }
    std::string reasons;
    for (const std::string& failure : failures)
        reasons += (reasons.empty() ? "" : "; ") + failure;
    std::fprintf(stderr, "KVR27-WATCH-RESULT: fail %s\n", reasons.c_str());
    return 1;
}
