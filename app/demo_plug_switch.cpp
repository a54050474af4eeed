/*
 * Puts a checkbox in the dongle state row of each top-level window; it starts from the simulated
 * world's plug state and plugs or unplugs the simulated dongle when toggled.
 */
#include "app/demo_plug_switch.h"

#include "language/language.h"
#include "sim/sim_world.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QWidget>

void add_demo_plug_switch_to(QWidget* row)
{
    auto* plugged = new QCheckBox(translated_text(QT_TRANSLATE_NOOP("app", "Dongle włożony (demo)")), row);
    plugged->setObjectName(QStringLiteral("CheckBox_demo_plugged"));
    plugged->setChecked(sim::world().plugged_in);
    QObject::connect(plugged, &QCheckBox::toggled, row, [](bool in) { sim::world().plug(in); });
    row->layout()->addWidget(plugged);
}

void add_demo_plug_switch()
{
    // A window lacking a Panel_dongle_state child is skipped.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* row = window->findChild<QWidget*>(QStringLiteral("Panel_dongle_state")))
            add_demo_plug_switch_to(row);
}
