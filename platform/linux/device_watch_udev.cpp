// hidraw's word through udev's monitor: a netlink socket, read when it
// turns readable, filtered to the hidraw subsystem by libudev. Nothing is
// opened but the socket.
#include "platform/device_watch.h"

#include <libudev.h>

#include <cerrno>

namespace {

// udevd announces a device once its rules have run, so the node already
// carries its access (the uaccess ACL, the group plugdev) when the window
// tries it; the kernel's own word comes before that and would show a
// plugged dongle as refused. Without udevd (a container, the test guest)
// only the kernel speaks, and its word is the one to hear.
const char* announcer(udev* context)
{
    udev_queue* queue = udev_queue_new(context);
    const bool udevd_runs = queue != nullptr && udev_queue_get_udev_is_active(queue) != 0;
    udev_queue_unref(queue);
    return udevd_runs ? "udev" : "kernel";
}

} // namespace

struct Device_watch::Source {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
};

Device_watch::Device_watch() : source(std::make_unique<Source>())
{
    source->context = udev_new();
    if (source->context == nullptr)
        return;
    source->monitor = udev_monitor_new_from_netlink(source->context, announcer(source->context));
    if (source->monitor != nullptr &&
        (udev_monitor_filter_add_match_subsystem_devtype(source->monitor, "hidraw", nullptr) < 0 ||
         udev_monitor_enable_receiving(source->monitor) < 0))
        source->monitor = udev_monitor_unref(source->monitor);
}

Device_watch::~Device_watch()
{
    udev_monitor_unref(source->monitor);
    udev_unref(source->context);
}

int Device_watch::descriptor() const
{
    return source->monitor != nullptr ? udev_monitor_get_fd(source->monitor) : -1;
}

bool Device_watch::take_news()
{
    if (source->monitor == nullptr)
        return false;
    // The monitor's socket does not block: it gives devices until nothing
    // is left, and what its filter passes is hidraw's alone.
    bool news = false;
    while (udev_device* device = udev_monitor_receive_device(source->monitor)) {
        news = true;
        udev_device_unref(device);
    }
    // Anything but "nothing left" (a socket that overflowed and lost word,
    // say) may hide a change: the caller looks afresh.
    return news || (errno != EAGAIN && errno != EWOULDBLOCK);
}

void Device_watch::on_news(std::function<void()>) {}
