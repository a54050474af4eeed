// Windows: the word of a HID interface that came or went reaches the window
// as WM_DEVICECHANGE, and the window looks at the dongle again. The tests
// run on the offscreen platform, which makes no native window: the message
// is handed to the application's native event filters as Qt's window
// procedure hands every message of a window (QAbstractEventDispatcher::
// filterNativeEvent with "windows_generic_MSG").
#include "hid/dongle_state.h"
#include "platform/device_change_messages.h"
#include "platform/hid_interface_class.h"
#include "tests/support/window_fixture.h"
#include "window/dongle_state_view.h"

#ifndef NOMINMAX // the C++ library of MinGW-w64 may have set it
#define NOMINMAX
#endif
#include <windows.h>

#include <dbt.h>

#include <QAbstractEventDispatcher>
#include <QLabel>

namespace {

constexpr GUID hid_class = KVR27_HID_INTERFACE_CLASS;
// GUID_DEVINTERFACE_USB_DEVICE: another class, which says nothing of HID.
constexpr GUID usb_device_class = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1C, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

class Dongle_state_messages : public Window_test {
protected:
    QString shown() { return control<QLabel>("Label_dongle_state")->toolTip(); }

    // WM_DEVICECHANGE as Windows sends it to a registered window.
    void deliver(WPARAM event, const GUID& interface_class)
    {
        DEV_BROADCAST_DEVICEINTERFACE_W record{};
        record.dbcc_size = sizeof record;
        record.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        record.dbcc_classguid = interface_class;
        MSG message{};
        message.hwnd = reinterpret_cast<HWND>(form.winId());
        message.message = WM_DEVICECHANGE;
        message.wParam = event;
        message.lParam = reinterpret_cast<LPARAM>(&record);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"), &message,
                                                                &result);
    }
};

TEST_F(Dongle_state_messages, ADeviceChangeMessageToTheWindowChangesTheState)
{
    plug_dongle(); // unannounced: the window still says what it saw at the start
    EXPECT_EQ(shown(), dongle_state_text(Dongle_state::not_connected));
    deliver(DBT_DEVICEARRIVAL, usb_device_class);
    EXPECT_EQ(shown(), dongle_state_text(Dongle_state::not_connected)) << "another class's word is not ours";
    deliver(DBT_DEVICEARRIVAL, hid_class);
    EXPECT_EQ(shown(), dongle_state_text(Dongle_state::connected));

    world.plugged_in = false;
    deliver(DBT_DEVICEREMOVECOMPLETE, hid_class);
    EXPECT_EQ(shown(), dongle_state_text(Dongle_state::not_connected));
    EXPECT_EQ(system.open_files(), 0);
}

// The registration itself, on a real window of the system (a message-only
// one): the system takes it and gives it back.
TEST(Device_change_messages, TheSystemTakesTheRegistrationForAWindow)
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"kvr27 device changes", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(system_sends_device_change_messages());
    const std::uintptr_t registration = ask_for_device_change_messages(reinterpret_cast<std::uintptr_t>(window));
    EXPECT_NE(registration, 0u) << "error " << GetLastError();
    stop_device_change_messages(registration);
    DestroyWindow(window);
}

} // namespace
