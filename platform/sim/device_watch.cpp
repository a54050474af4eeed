// The simulated line tells of the dongle's plug at once, as it is plugged:
// there is no system between the hand and the tool.
#include "platform/device_watch.h"

#include "sim/sim_world.h"

struct Device_watch::Source {
    std::function<void()> heard;
};

Device_watch::Device_watch() : source(std::make_unique<Source>())
{
    sim::world().on_plugging = [source = source.get()] {
        if (source->heard)
            source->heard();
    };
}

Device_watch::~Device_watch()
{
    sim::world().on_plugging = nullptr;
}

int Device_watch::descriptor() const
{
    return -1;
}

bool Device_watch::take_news()
{
    return false;
}

void Device_watch::on_news(std::function<void()> heard)
{
    source->heard = std::move(heard);
}
