// kvr27dust32-sim: the tool on the simulated demo line, at the speed of the
// real clock, so every tab can be tried without a dongle.
#include "app/demo_plug_switch.h"
#include "app/run_tool.h"
#include "platform/sim/sim_system.h"
#include "sim/sim_world.h"
#include "survey/tool_version.h"

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv)
{
    sim::World& world = sim_system::reset_world();
    sim::set_up_demo_line(world);
    // The tests that start the demo program ask for the virtual clock: the
    // same exchanges, answers and log, but the prescribed pauses only
    // advance the clock instead of being slept (a survey takes 17 s
    // otherwise).
    const char* clock = std::getenv("KVR27_DEMO_CLOCK");
    world.clock.real = clock == nullptr || std::string_view(clock) != "virtual";
    world.keep_no_records();
    set_simulated_line(true);
    return run_tool(argc, argv, add_demo_plug_switch);
}
