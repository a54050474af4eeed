// The demo program's hand on the simulated dongle: a switch beside the
// dongle's state that pulls it out and plugs it in again, so the state can
// be watched change without hardware. The demo's alone: the tool on a real
// dongle has no such control.
#pragma once

class QWidget;

// Adds the switch to the dongle's state row of the shown window.
void add_demo_plug_switch();

// The switch itself, in `row` (the state row, "Panel_dongle_state").
void add_demo_plug_switch_to(QWidget* row);
