// Runs the product's transport and protocol code through the hidraw back
// end against the virtual dongle, on a real kernel HID stack (inside the
// test guest). Prints one result line on standard error:
//   KVR27-KERNEL-RESULT: pass
//   KVR27-KERNEL-RESULT: fail <reason>[; <reason>...]
// and, when asked, the figures as "KVR27-FIGURE ..." lines.
//
// Usage: kernel_test VIRTUAL_DONGLE EXPECTED_TRANSCRIPTS [HIDAPI_PROGRAM]
#include "hid/hid_communication.h"
#include "platform/linux/device_list.h"
#include "platform/linux/hidraw_backend.h"
#include "protocol/msp430_bootloader.h"
#include "tests/kernel/dongle_process.h"
#include "tests/kernel/test_line.h"
#include "tests/kernel/transcripts.h"
#include "tests/support/call_records.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using kernel_test::Dongle_process;
using clock_type = std::chrono::steady_clock;

// What the transport prescribes: a 25 ms pause before each transfer, then
// polls of 1 ms, at most 250 sleeps of them. The checks count the sleeps the
// product asks of the back end, which do not depend on the emulated guest's
// speed: a transfer that ends without waiting out its poll limit asks for
// the pause and a few polls, one that waits it out asks for 250 more.
constexpr std::uint64_t pause_ms = 25;
constexpr std::uint64_t polls_at_most = 250;
// Polls that a quick transfer may still need, for a reply on its way or a slow emulated poll. The
// limits below add them as headroom.
constexpr std::uint64_t quick_polls = 10; // a reply still on its way, or a slow emulated poll
// A quick attempt is a send and a receive, each with its pause and up to ten polls: 2 × (25 + 10)
// = 70 ms.
constexpr std::uint64_t quick_attempt_ms = 2 * (pause_ms + quick_polls);
// Wall time depends on the guest's speed, so it is held only to this loose bound; the tight checks
// use the slept milliseconds.
constexpr double hang_ms = 60000; // wall time that only a hang exceeds

// Each failed check adds its reason here and the run goes on. main joins the reasons with "; "
// into the one result line.
std::vector<std::string> failures;

// What the product asked of the back end while the checks ran.
const test_support::Call_records* heard = nullptr;

// The total milliseconds of sleep the back end was asked for. Checks read it before and after a
// step and take the difference, so main must set heard before any check runs.
std::uint64_t slept_ms()
{
    return heard->slept_ms();
}

void check(bool condition, const std::string& reason)
{
    if (!condition)
        failures.push_back(reason);
}

double ms_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// main compares a count taken after the dongle starts with one taken at the end, to find
// descriptors left open.
int open_descriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1; // the iterator's own
}

// The kernel adds the hidraw node a little after the device is created.
bool wait_for_nodes(std::size_t count)
{
    const auto start = clock_type::now();
    // Polls every 2 ms for up to 3 s. The count must match exactly, so this also waits for nodes
    // to disappear after a removal, and every listed node's device file must exist.
    while (ms_since(start) < 3000) {
        const auto nodes = hidraw::scan_nodes("/sys", "/dev");
        bool all_there = nodes.size() == count;
        for (const auto& node : nodes)
            all_there = all_there && std::filesystem::exists(node.device_path);
        if (all_there)
            return true;
        ::usleep(2000);
    }
    return false;
}

// Both a wrong answer and a wrong node count are recorded, and the caller continues either way.
void command(Dongle_process& dongle, const std::string& line, std::size_t nodes_after)
{
    const std::string answer = dongle.command(line);
    check(answer == "ok", "virtual dongle, " + line + ": " + answer);
    check(wait_for_nodes(nodes_after),
          "after '" + line + "' the kernel does not show " + std::to_string(nodes_after) + " hidraw nodes");
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A user without access to the node (no udev rule in the guest: the node
// is root's alone): the dongle is found, its node does not open, and the
// channel reports a failed connection with access denied as the reason.
void permission_check()
{
    constexpr uid_t nobody = 65534;
    // The privileges are dropped in a forked child because setuid cannot be undone. The exit code
    // tells the parent which step failed: 3 the drop, 4 the node opened, 5 the dongle not found, 6
    // another reason than access denied, 7 the channel connected, 8 the channel's reason wrong.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group is changed first, because after setuid the process could no longer change it.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        int code = 0;
        {
            HID_device device;
            if (device.find_device("VID_ABCD&PID_BBBB", true))
                code = 4;
            else if (!device.found)
                code = 5;
            else if (device.write_error != win32::ERROR_ACCESS_DENIED)
                code = 6;
        }
        {
            HID_communication channel;
            if (code == 0 && channel.connect("B"))
                code = 7;
            else if (code == 0 && channel.access_error != win32::ERROR_ACCESS_DENIED)
                code = 8;
        }
        // _exit skips stdio's buffers, so anything printed is flushed by hand first.
        std::fflush(stdout);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that did not exit normally, such as one killed by a signal, is reported as code −1.
    check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
          "a user without access to the node: expected the dongle found but not opened (access denied) and the channel "
          "saying so, got code " +
              std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
}

void connect_checks(Dongle_process& dongle)
{
    // The order builds the device list. Three other devices come first, so A is absent, and B,
    // added next, is the fourth interface at index 3. A, added last, is at index 4. The permission
    // check runs while B is present.
    command(dongle, "others 3", 3);
    {
        HID_communication channel;
        check(!channel.connect("A"), "connect A succeeded with device A absent");
    }
    const auto absent = kernel_test::take_log_lines();
    check(contains(absent, " HID: Error! Recreating device A...") &&
              !contains(absent, " HID: Connecting to device A...OK"),
          "connect A with device A absent did not log its failure");

    command(dongle, "add B", 4);
    {
        HID_communication channel;
        check(channel.connect("B"), "connect B failed with the dongle behind three other HID devices");
        check(channel.device->interface_index == 3,
              "connect B opened interface " + std::to_string(channel.device->interface_index) + ", not 3");
    }
    permission_check();
    command(dongle, "add A", 5);
    {
        HID_communication channel;
        check(channel.connect("A"), "connect A failed with device A present");
        check(channel.device->interface_index == 4,
              "connect A opened interface " + std::to_string(channel.device->interface_index) + ", not 4");
    }
    // The connects' log lines are taken and dropped here, so later log checks see only their own
    // lines.
    kernel_test::take_log_lines();
}

// Splits the text at each "== " heading. Each section runs through the newline before the next
// heading, and text before the first heading is dropped. For "== a\nx\n== b\n" it gives "==
// a\nx\n" and "== b\n".
std::vector<std::string> sections(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t at = 0;
    while ((at = text.find("== ", at)) != std::string::npos) {
        const std::size_t next = text.find("\n== ", at);
        result.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return result;
}

// Returns an empty string when both texts end together; otherwise it names the first line that
// differs, showing <end> for the text that ran out. A missing final newline alone makes no
// difference, because getline reads both texts the same way.
std::string first_difference(const std::string& guest, const std::string& simulated)
{
    std::istringstream a(guest), b(simulated);
    std::string line_a, line_b;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b)
            return "";
        if (!more_a || !more_b || line_a != line_b)
            return "line " + std::to_string(line) + ": guest '" + (more_a ? line_a : "<end>") + "', simulated '" +
                   (more_b ? line_b : "<end>") + "'";
    }
}

// Scenarios run in the order scenarios() lists them, and sections are matched by position, so the
// file and the list must keep the same order. A count mismatch is recorded, and scenarios beyond
// the file's sections run without comparison.
void transcript_checks(Dongle_process& dongle, const char* expected_file)
{
    std::ifstream file(expected_file);
    std::stringstream text;
    text << file.rdbuf();
    const auto expected = sections(text.str());
    const auto& all = kernel_test::scenarios();
    check(expected.size() == all.size(), "expected transcripts missing in " + std::string(expected_file));

    for (std::size_t i = 0; i < all.size(); ++i) {
        const kernel_test::Scenario& scenario = all[i];
        const bool silent = scenario.line == kernel_test::Line_state::silent;
        // The dongle's line state is set before the scenario runs. Silence is lifted again after
        // it, while a late reply is asked for once only.
        if (silent)
            check(dongle.command("silent on") == "ok", "virtual dongle did not go silent");
        if (scenario.line == kernel_test::Line_state::first_reply_late)
            check(dongle.command("late once") == "ok", "virtual dongle refused a late reply");
        // Wall time and requested sleep are both measured around running and rendering the
        // scenario.
        const auto start = clock_type::now();
        const std::uint64_t slept_before = slept_ms();
        const std::string guest = kernel_test::render(scenario, kernel_test::run_scenario(scenario));
        const double elapsed = ms_since(start);
        const std::uint64_t waited = slept_ms() - slept_before;
        if (silent)
            check(dongle.command("silent off") == "ok", "virtual dongle did not answer again");
        std::fprintf(stderr, "%s(%.0f ms, %llu ms asked of Sleep)\n", guest.c_str(), elapsed,
                     static_cast<unsigned long long>(waited));
        if (i < expected.size()) {
            const std::string difference = first_difference(guest, expected[i]);
            check(difference.empty(), std::string(scenario.name) + " differs from the simulated line at " + difference);
        }

        // A single receive that waits out its polls adds at least 250 ms on its own, which pushes
        // the total past 5 × 70 = 350 ms.
        if (std::strcmp(scenario.name, "empty address") == 0) {
            // get info (2 attempts) and one read (3 attempts), each ended by
            // the dongle's frameless report, never by the poll limit.
            check(waited < 5 * quick_attempt_ms, "empty address waited " + std::to_string(waited) +
                                                     " ms: a receive ran out of polls instead of ending at once");
        }
        if (scenario.line == kernel_test::Line_state::first_reply_late) {
            // One receive runs out of polls waiting for the late reply; the
            // second attempt and the six reads after it end at once.
            const std::uint64_t limit = 2 * pause_ms + polls_at_most + 7 * quick_attempt_ms;
            check(waited < limit, "late reply waited " + std::to_string(waited) + " ms, more than one retry (" +
                                      std::to_string(limit) + " ms)");
        }
        if (silent) {
            // get info: two attempts, each receive running out of polls.
            const std::uint64_t limit = 2 * (2 * pause_ms + polls_at_most);
            check(waited >= limit && waited < limit + 2 * 2 * quick_polls,
                  "silent dongle waited " + std::to_string(waited) + " ms, not two poll limits (" +
                      std::to_string(limit) + " ms)");
        }
        check(elapsed < hang_ms, std::string(scenario.name) + " took " + std::to_string(elapsed) + " ms");
    }
}

void removal_checks(Dongle_process& dongle)
{
    // The dongle answers three transactions and is then unplugged. The remaining five must each
    // fail quickly, and the failures must leave the channel's connected flag set.
    constexpr int answered = 3;
    constexpr int transactions = 8;
    check(dongle.command("unplug_after " + std::to_string(answered)) == "ok", "virtual dongle refused unplug_after");
    const auto start_all = clock_type::now();
    {
        MSP430_bootloader detector(4);
        detector.address = kernel_test::words_address;
        check(detector.connect("B"), "connect B failed before the removal");
        // If connected drops, the loop stops early and the check after it records the failure.
        for (int i = 0; i < transactions && detector.connected; ++i) {
            std::uint16_t first = 0, second = 0;
            const auto start = clock_type::now();
            const std::uint64_t slept_before = slept_ms();
            const int result = detector.read_two_words(4112, first, second);
            const double elapsed = ms_since(start);
            const std::uint64_t waited = slept_ms() - slept_before;
            const std::string which = "transaction " + std::to_string(i + 1) + " around the removal";
            std::fprintf(stderr, "%s: result %d after %.0f ms, %llu ms asked of Sleep\n", which.c_str(), result,
                         elapsed, static_cast<unsigned long long>(waited));
            // Before the unplug only success is checked, not timing.
            if (i < answered) {
                check(result == 0,
                      which + " failed before the dongle was removed (result " + std::to_string(result) + ")");
                continue;
            }
            check(result != 0, which + " reported success after the dongle was removed");
            // Three attempts, each a send and a receive, none of which may
            // wait out its poll limit.
            check(waited < 3 * quick_attempt_ms,
                  which + " waited " + std::to_string(waited) + " ms: a transfer ran out of polls");
            check(elapsed < hang_ms, which + " took " + std::to_string(elapsed) + " ms");
        }
        check(detector.connected, "a failed transaction changed the channel's connected flag");
    }
    // This span also covers destroying the detector at the end of the block above, so a hang while
    // closing is caught too.
    const double whole = ms_since(start_all);
    check(whole < hang_ms, "the removal sequence and the channel's destruction took " + std::to_string(whole) + " ms");
    const auto log = kernel_test::take_log_lines();
    // Destroying the channel must log its deletion line even with the device gone.
    check(contains(log, " HID: Deleting HID devices..."), "the channel was not destroyed after the removal");
}

// Only the connect call is timed, not building or destroying the channel. rounds must be positive
// for the mean.
double mean_connect_ms(int rounds)
{
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        HID_communication channel;
        const auto start = clock_type::now();
        const bool connected = channel.connect("B");
        total += ms_since(start);
        check(connected, "connect B failed while measuring");
    }
    kernel_test::take_log_lines();
    return total / rounds;
}

// Runs the comparison program with the device count as its one argument. A failed exec exits with
// 127 and fails the check like any non-zero exit.
void run_hidapi(const char* program, int devices)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string count = std::to_string(devices);
        ::execl(program, program, count.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    check(WIFEXITED(status) && WEXITSTATUS(status) == 0,
          "the hidapi comparison failed with " + std::to_string(devices) + " devices");
}

void figures(Dongle_process& dongle, const char* hidapi_program)
{
    // Leaves only B attached (one node), so the figures start from a known device list.
    command(dongle, "remove others", 1);
    command(dongle, "remove A", 0);
    command(dongle, "add B", 1);

    constexpr int pairs = 40;
    {
        HID_communication channel;
        check(channel.connect("B"), "connect B failed before the pair figure");
        const std::uint8_t request[64] = {6};
        std::uint8_t reply[64] = {};
        int answered = 0;
        const auto start = clock_type::now();
        // Each pair is one write and one read on the device; the figure is the loop's wall time
        // divided by 40.
        for (int i = 0; i < pairs; ++i) {
            channel.device->write_report(request, false);
            answered += channel.device->read_report(reply, false) ? 1 : 0;
        }
        const double pair_ms = ms_since(start) / pairs;
        check(answered == pairs, "replies missing while measuring send/receive pairs");
        // The ratio is the pair time divided by the 52 ms floor printed beside it.
        std::fprintf(stderr, "KVR27-FIGURE pair %d pairs, %.2f ms per pair, floor 52 ms, ratio %.3f\n", pairs, pair_ms,
                     pair_ms / 52.0);
    }
    kernel_test::take_log_lines();

    // Connect is timed with B alone, then with 31 other devices added for 32 nodes in all. The
    // comparison program runs with the same count each time.
    for (const int devices : {1, 32}) {
        if (devices > 1)
            command(dongle, "others " + std::to_string(devices - 1), static_cast<std::size_t>(devices));
        const double connect_ms = mean_connect_ms(20);
        std::fprintf(stderr, "KVR27-FIGURE connect %d devices, %.3f ms per connect B\n", devices, connect_ms);
        if (hidapi_program != nullptr)
            run_hidapi(hidapi_program, devices);
    }
}

} // namespace

// Exits with 0 when every check passed, 1 when any failed, and 2 on wrong usage. An optional third
// argument must be the word figures, and a fourth names the comparison program.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s VIRTUAL_DONGLE EXPECTED_TRANSCRIPTS [figures [HIDAPI_PROGRAM]]\n", argv[0]);
        return 2;
    }
    const bool want_figures = argc >= 4 && std::strcmp(argv[3], "figures") == 0;
    const char* hidapi_program = argc >= 5 ? argv[4] : nullptr;
    // Recording starts before any channel exists, so every sleep that the checks count is
    // recorded.
    heard = &test_support::listen_to_calls();
    {
        Dongle_process dongle(argv[1]);
        // The baseline is taken after the dongle's pipes are open, so only descriptors that the
        // checks leave behind change the count.
        const int baseline = open_descriptors();

        // Each phase's wall time goes to standard error. The phases run in this order because
        // removal connects to the B that the connect phase added.
        const auto phase = [](const char* name, auto body) {
            const auto start = clock_type::now();
            body();
            std::fprintf(stderr, "phase %s: %.0f ms\n", name, ms_since(start));
        };
        phase("connect", [&] { connect_checks(dongle); });
        phase("transcripts", [&] { transcript_checks(dongle, argv[2]); });
        phase("removal", [&] { removal_checks(dongle); });

        // Once every channel is destroyed, the back end must hold no files, events, lists or
        // pending requests.
        const hidraw::Open_objects left = hidraw::open_objects();
        check(left.files == 0 && left.events == 0 && left.lists == 0 && left.pending == 0,
              "the back end still holds " + std::to_string(left.files) + " files, " + std::to_string(left.events) +
                  " events, " + std::to_string(left.lists) + " lists, " + std::to_string(left.pending) +
                  " requests after every channel is gone");
        check(open_descriptors() == baseline, "descriptors left open: " + std::to_string(open_descriptors()) +
                                                  " instead of " + std::to_string(baseline));
        // The figures time the back end as the shipped program runs it.
        test_support::stop_listening();
        // The figures' own checks still add to the failures and so to the result.
        if (want_figures)
            figures(dongle, hidapi_program);
    }

    // By this point the dongle's destructor has run at the end of the block above, so the child
    // process has been sent quit and waited for.
    if (failures.empty()) {
        std::fprintf(stderr, "KVR27-KERNEL-RESULT: pass\n");
        return 0;
    }
    std::string reasons;
    for (const std::string& failure : failures)
        reasons += (reasons.empty() ? "" : "; ") + failure;
    std::fprintf(stderr, "KVR27-KERNEL-RESULT: fail %s\n", reasons.c_str());
    return 1;
}
