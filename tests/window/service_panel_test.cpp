/*
 * Tests the service part of the window by driving its named controls against a simulated dongle,
 * with each shown message collected in `messages`. Access_code starts from a locked window and
 * checks that only the exact access code adds the service view. Service_panel logs in first, so
 * the service controls exist before each test. The tests then cover four things: the CL spin box
 * value in each workflow's requests, the text of a current reading, the mode buttons, and the
 * bytes of the value requests.
 */
#include "tests/support/window_fixture.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

namespace {

class Access_code : public Window_test {
protected:
    Access_code() { form.show(); }
    // The service view in the window: the "Solo" tab first, and the panel
    // of "Ustawienia" shown; before, neither is in the window at all.
    bool unlocked()
    {
        // The EXPECT_EQs require the "Solo" tab at index 0, Panel7 and the start button to appear
        // together, so a partial unlock fails the test even when this returns false.
        const bool solo = form.PageControl1->indexOf(form.TabSheet1) == 0;
        const bool panel = form.findChild<QFrame*>(QStringLiteral("Panel7")) != nullptr;
        EXPECT_EQ(solo, panel);
        EXPECT_EQ(solo, form.findChild<QPushButton*>(QStringLiteral("Button_start_kvr27")) != nullptr);
        // Panel7 must also be visible, so a panel that is added but hidden counts as locked.
        return solo && panel && !form.Panel7->isHidden();
    }
};

class Service_panel : public Window_test {
protected:
    Service_panel()
    {
        form.show();
        log_in();
    }
};

TEST_F(Access_code, OnlyTheExactAccessCodeUnlocksAndNothingIsShownOtherwise)
{
    // Near misses of the code: other letter case, a trailing space, empty, and one character
    // short. Each must leave the window locked, keep the typed text and show no message.
    for (const char* attempt : {"TOVRIK582", "tovrik582 ", "", "tovrik58"}) {
        control<QLineEdit>("MaskEdit1")->setText(QString::fromLatin1(attempt));
        click("Button7");
        EXPECT_FALSE(unlocked()) << '"' << attempt << '"';
        EXPECT_EQ(control<QLineEdit>("MaskEdit1")->text(), QString::fromLatin1(attempt));
    }
    EXPECT_TRUE(messages.isEmpty());

    control<QLineEdit>("MaskEdit1")->setText(QStringLiteral("tovrik582"));
    click("Button7");
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(control<QTabWidget>("PageControl1")->tabText(0), QStringLiteral("Solo"));
    // The code field masks what is typed.
    EXPECT_EQ(control<QLineEdit>("MaskEdit1")->echoMode(), QLineEdit::Password);
}

TEST_F(Service_panel, ClValueRidesInTheNextRequestOfEveryWorkflow)
{
    plug_dongle();
    add_detector(5).words(100, 500, 1000, 250);
    select_item("5");
    const std::function<void()> workflows[] = {
        [this] { click("Button3"); },
        [this] { click("Button_read_kvr27"); },
        [this] { click("Button_start_kvr27"); },
        [this] { click("Button2"); },
    };
    // The CL values run 16, 1, 6, 11: after 16 the value drops to 1, then each workflow adds 5.
    int cl = 16;
    for (const auto& workflow : workflows) {
        control<QSpinBox>("CSpinEdit_CL")->setValue(cl);
        // Only the frames sent by this workflow are checked, that is, those past the count taken
        // before it.
        const std::size_t before = frames().size();
        workflow();
        const std::vector<sim::Report> sent = frames();
        ASSERT_GT(sent.size(), before);
        for (std::size_t index = before; index < sent.size(); ++index)
            EXPECT_EQ(sent[index][12], cl) << "frame " << index;
        cl = cl == 16 ? 1 : cl + 5;
    }
}

TEST_F(Service_panel, ReadCurrentEndsWithANumberMinusOneOrConnectionError)
{
    const auto current = [this] {
        click("Button1");
        return control<QLineEdit>("Edit_current")->text();
    };
    EXPECT_EQ(current(), QStringLiteral("connection error"));
    plug_dongle();
    // Both raw words are shown as unsigned decimals, so 0xFFFF reads 65535 and not -1.
    world.dongle.scripted_currents = {0x03FF, 0xFFFF};
    EXPECT_EQ(current(), QStringLiteral("1023"));
    EXPECT_EQ(current(), QStringLiteral("65535"));
    // A missing report gives "-1" in the field and no message box.
    world.dongle.next_faults = {sim::Reply_fault::no_report};
    EXPECT_EQ(current(), QStringLiteral("-1"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Service_panel, ModeButtonsSendTheirCommandAndModeZeroTenTimesEvenAfterAFailure)
{
    click("Button_set0");
    EXPECT_EQ(messages, QStringList{"connection error"});
    // Without a dongle the button shows one message and nothing reaches the dongle.
    EXPECT_TRUE(world.dongle.requests.empty());

    messages.clear();
    plug_dongle();
    // Only the first reply is lost. Mode 0 still goes out ten times, and the later buttons still
    // send their command once each.
    world.dongle.next_faults = {sim::Reply_fault::no_report};
    click("Button_set0");
    EXPECT_EQ(reports_with(sim::Dongle::command_mode_0), 10);
    click("Button_set1");
    click("Button_set2");
    EXPECT_EQ(reports_with(sim::Dongle::command_mode_1), 1);
    EXPECT_EQ(reports_with(sim::Dongle::command_mode_2), 1);
    EXPECT_EQ(world.dongle.mode, 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Service_panel, ValueButtonsAskTheSelectedAddressForTheirValue)
{
    plug_dongle();
    // For each case: the button, the grid item to select, the address byte expected in the
    // request, and the value byte expected after it.
    const struct {
        const char* button;
        const char* item;
        int address;
        int value;
    } cases[] = {
        {"Button3", "7", 7, 2}, {"Button4", "brak", 255, 9}, {"Button5", "0", 0, 16}, {"Button6", "99", 99, 17}};
    for (const auto& entry : cases) {
        select_item(entry.item);
        click(entry.button);
        ASSERT_FALSE(frames().empty());
        const sim::Report request = frames().back();
        EXPECT_EQ(request[1], entry.address) << entry.button;
        EXPECT_EQ(request[2], 225) << entry.button;
        EXPECT_EQ(request[3], entry.value) << entry.button;
        // No reading came before, so the word bytes 5 to 8 are all zero.
        EXPECT_EQ(request[5] | request[6] | request[7] | request[8], 0) << entry.button;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Service_panel, ValueButtonWithoutDongleShowsTheDongleMessage)
{
    // No plug_dongle here, so the value button meets no dongle.
    click("Button4");
    EXPECT_EQ(messages, QStringList{dongle_message});
}

} // namespace
