// The system's word that a HID device came or went, heard without opening
// any device and without sending anything to one. Each back end brings its
// own: hidraw hears udev, the simulated line hears the hand that plugs the
// dongle, and on Windows the word comes to the window as a message
// (platform/device_change_messages.h), so its watch here stays silent.
//
// The contract, the same for every back end:
// - `descriptor()`: a descriptor that turns readable when the system has
//   word; -1 when the word comes another way. Valid while the watch lives.
// - `take_news()`: reads all that is waiting without blocking; true when a
//   HID device came or went among it, false for nothing or other devices.
//   A failure to read (word lost) is taken as news: the caller looks afresh.
// - `on_news(heard)`: `heard` is called when a device comes or goes on a
//   back end that tells at once (the simulated line), on the thread that
//   plugged it; never on the others.
// A watch that cannot be had (no udev, no netlink) has descriptor -1 and
// tells nothing; the state is then told only when a workflow fails.
#pragma once

#include <functional>
#include <memory>

class Device_watch {
public:
    Device_watch();
    ~Device_watch();
    Device_watch(const Device_watch&) = delete;
    Device_watch& operator=(const Device_watch&) = delete;

    int descriptor() const;
    bool take_news();
    void on_news(std::function<void()> heard);

private:
    struct Source;
    std::unique_ptr<Source> source;
};
