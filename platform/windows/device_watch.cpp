// On Windows the word of a HID interface that came or went is a window
// message (platform/device_change_messages.h): this watch has no
// descriptor and tells nothing itself.
#include "platform/device_watch.h"

struct Device_watch::Source {};

Device_watch::Device_watch() : source(std::make_unique<Source>()) {}

Device_watch::~Device_watch() = default;

int Device_watch::descriptor() const
{
    return -1;
}

bool Device_watch::take_news()
{
    return false;
}

void Device_watch::on_news(std::function<void()>) {}
