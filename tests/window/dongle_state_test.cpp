// The dongle's state beside the tabs: it follows the plug at once, with no
// click, shows why a present dongle cannot be used, is seen on every tab,
// and is looked at afresh after a workflow that found no dongle, never
// while nothing happens.
#include "app/demo_plug_switch.h"
#include "hid/dongle_state.h"
#include "platform/sim/sim_system.h"
#include "survey/colours.h"
#include "tests/support/window_fixture.h"
#include "window/dongle_state_view.h"
#include "window/shape_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include <cstdio>
#include <functional>

namespace {

constexpr qint64 at_most_ms = 2000;

class Dongle_state_window : public Window_test {
protected:
    QLabel* words() { return control<QLabel>("Label_dongle_state"); }
    Shape_widget* lamp() { return control<Shape_widget>("Shape_dongle_state"); }
    // The whole words; the label shows them cut short where room is short.
    QString said() { return words()->toolTip(); }

    // The state the window shows: its words and the lamp's colour agree on it.
    bool shows(Dongle_state state)
    {
        return said() == dongle_state_text(state) &&
               lamp()->brush_colour == (state == Dongle_state::connected       ? colour::green
                                        : state == Dongle_state::not_connected ? colour::red
                                                                               : colour::olive);
    }

    // Milliseconds on the real clock from `change` until the window shows
    // `state`, letting the window's events in; -1 when not within 2 s.
    qint64 ms_until_shown(const std::function<void()>& change, Dongle_state state)
    {
        QElapsedTimer clock;
        clock.start();
        change();
        while (!shows(state)) {
            if (clock.elapsed() > at_most_ms)
                return -1;
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return clock.elapsed();
    }

    // The dongle of the fixture in its socket and the window told so.
    void dongle_shown_connected()
    {
        plug_dongle();
        world.plug(false);
        world.plug(true);
        ASSERT_TRUE(shows(Dongle_state::connected)) << said().toStdString();
    }
};

TEST_F(Dongle_state_window, FollowsUnplugAndPlugWithinTwoSecondsWithoutAClick)
{
    EXPECT_TRUE(shows(Dongle_state::not_connected)) << "no dongle on the line as the window opens";
    plug_dongle();
    world.plug(false);
    const qint64 plugged_ms = ms_until_shown([&] { world.plug(true); }, Dongle_state::connected);
    const qint64 unplugged_ms = ms_until_shown([&] { world.plug(false); }, Dongle_state::not_connected);
    EXPECT_GE(plugged_ms, 0) << "plugged in, the window still says: " << said().toStdString();
    EXPECT_GE(unplugged_ms, 0) << "pulled out, the window still says: " << said().toStdString();
    std::printf("simulated line: plug shown after %lld ms, unplug after %lld ms\n", static_cast<long long>(plugged_ms),
                static_cast<long long>(unplugged_ms));
    EXPECT_EQ(system.open_files(), 0) << "looking must not keep the dongle open";
    EXPECT_TRUE(world.dongle.requests.empty()) << "looking must send the dongle nothing";
}

// What a present dongle that cannot be used looks like, told by the trial
// open the watch makes when the system says the dongle came.
TEST_F(Dongle_state_window, TellsARefusedAndAHeldDongleApartWithWhatToDo)
{
    sim::Hid_interface refused = sim::dongle_b_interface();
    refused.write_open_fails = true; // the system says access denied
    world.add_interface(refused);
    world.plug(false);
    world.plug(true);
    EXPECT_TRUE(shows(Dongle_state::no_permission)) << said().toStdString();
    const QString fix = said();
    EXPECT_TRUE(fix.contains(QStringLiteral("plugdev")) || fix.contains(QStringLiteral("70-kvr27dust32.rules")) ||
                fix.contains(QStringLiteral("USB")))
        << "the fix is named: " << fix.toStdString();

    sim_system::reset_world();
    plug_dongle();
    // Another program holds the dongle for itself: it shares neither reading
    // nor writing.
    const win32::HANDLE other_program =
        win32::CreateFileA(world.interfaces.back().path.c_str(), win32::GENERIC_READ | win32::GENERIC_WRITE, 0, nullptr,
                           win32::OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other_program, win32::INVALID_HANDLE_VALUE);
    world.plug(false);
    world.plug(true);
    EXPECT_TRUE(shows(Dongle_state::held_by_other_program)) << said().toStdString();
    win32::CloseHandle(other_program);
}

TEST_F(Dongle_state_window, IsSeenOnEveryTabWithAnAccessibleName)
{
    form.show();
    QTabWidget* tabs = control<QTabWidget>("PageControl1");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setTabVisible(tab, true);
        tabs->setCurrentIndex(tab);
        EXPECT_TRUE(words()->isVisible() && lamp()->isVisible()) << "tab " << tabs->tabText(tab).toStdString();
    }
    EXPECT_FALSE(words()->accessibleName().isEmpty());
    EXPECT_FALSE(lamp()->accessibleName().isEmpty());
    EXPECT_EQ(lamp()->accessibleDescription(), said()) << "the lamp says its state in words too";
}

// The longest words beside the tabs: cut short in a narrow window, where
// the tabs keep all their room (no scroll arrows), whole in a wide one.
TEST_F(Dongle_state_window, LeavesTheTabsTheirRoomAndShowsTheWholeWordsWhereTheyFit)
{
    sim::Hid_interface refused = sim::dongle_b_interface();
    refused.write_open_fails = true;
    world.add_interface(refused);
    world.plug(false);
    world.plug(true);
    QTabWidget* tabs = control<QTabWidget>("PageControl1");
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabs->setTabVisible(tab, true); // "Solo" too, as after the service login
    form.resize(640, 480);
    form.show();
    QApplication::processEvents();
    EXPECT_GE(tabs->tabBar()->width(), tabs->tabBar()->sizeHint().width()) << "the tabs are squeezed";
    EXPECT_TRUE(said().startsWith(words()->text().chopped(1))) << words()->text().toStdString();
    EXPECT_LT(words()->text().size(), said().size()) << "640 px leave no room for the whole words";

    form.resize(1366, 690);
    QApplication::processEvents();
    EXPECT_EQ(words()->text(), said());
}

// The dongle pulled out without a word from the system: the window does not
// poll, so it learns of it only when a workflow fails to connect, and then
// at once.
TEST_F(Dongle_state_window, LooksAgainOnceAfterAWorkflowFailedToConnect)
{
    dongle_shown_connected();
    world.plugged_in = false; // unannounced
    QApplication::processEvents();
    EXPECT_TRUE(shows(Dongle_state::connected)) << "nothing told, nothing looked at";
    click("Button2"); // the survey
    EXPECT_TRUE(messages.contains(dongle_message));
    EXPECT_TRUE(shows(Dongle_state::not_connected)) << said().toStdString();

    world.plugged_in = true; // unannounced again
    sim::Hid_interface& dongle = world.interfaces.back();
    dongle.write_open_fails = true;
    click("Button2");
    EXPECT_TRUE(shows(Dongle_state::no_permission)) << said().toStdString();
}

TEST_F(Dongle_state_window, TheDemoSwitchPullsTheDongleOutAndPlugsItIn)
{
    dongle_shown_connected();
    QWidget* row = control<QWidget>("Panel_dongle_state");
    add_demo_plug_switch_to(row);
    auto* plugged = control<QCheckBox>("CheckBox_demo_plugged");
    ASSERT_NE(plugged, nullptr);
    EXPECT_TRUE(plugged->isChecked());
    plugged->click();
    EXPECT_FALSE(world.plugged_in);
    EXPECT_TRUE(shows(Dongle_state::not_connected)) << said().toStdString();
    plugged->click();
    EXPECT_TRUE(shows(Dongle_state::connected)) << said().toStdString();
}

} // namespace
