#include "platform/device_change_messages.h"

#include "platform/hid_interface_class.h"

#ifndef NOMINMAX // the C++ library of MinGW-w64 may have set it
#define NOMINMAX
#endif
#include <windows.h>

#include <dbt.h>

#include <cstddef>

namespace {

constexpr GUID hid_class = KVR27_HID_INTERFACE_CLASS;

// The class a message names, read only when the message is long enough to
// hold it: a foreign sender may pass a shorter record.
bool names_hid_class(const DEV_BROADCAST_HDR* header)
{
    if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        header->dbch_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name))
        return false;
    const auto* interface_record = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
    return IsEqualGUID(interface_record->dbcc_classguid, hid_class) != 0;
}

} // namespace

bool system_sends_device_change_messages()
{
    return true;
}

std::uintptr_t ask_for_device_change_messages(std::uintptr_t window)
{
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = hid_class;
    const HDEVNOTIFY registration =
        RegisterDeviceNotificationW(reinterpret_cast<HWND>(window), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    return reinterpret_cast<std::uintptr_t>(registration);
}

void stop_device_change_messages(std::uintptr_t registration)
{
    if (registration != 0)
        UnregisterDeviceNotification(reinterpret_cast<HDEVNOTIFY>(registration));
}

bool is_device_change_message(std::string_view event_type, const void* message)
{
    // Sent messages reach the window's procedure ("generic"); posted ones
    // the event loop ("dispatcher"). Windows sends WM_DEVICECHANGE, but a
    // message is a message.
    if ((event_type != "windows_generic_MSG" && event_type != "windows_dispatcher_MSG") || message == nullptr)
        return false;
    const MSG* received = static_cast<const MSG*>(message);
    if (received->message != WM_DEVICECHANGE ||
        (received->wParam != DBT_DEVICEARRIVAL && received->wParam != DBT_DEVICEREMOVECOMPLETE))
        return false;
    return names_hid_class(reinterpret_cast<const DEV_BROADCAST_HDR*>(received->lParam));
}
