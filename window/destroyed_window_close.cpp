#include "window/destroyed_window_close.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdint>
#include <cstring>

namespace {

// The X11 protocol's DestroyNotify as the xcb platform hands it over (the
// layout of xcb_destroy_notify_event_t, written here so the window builds
// without X's headers, as on Windows, where no such event comes).
constexpr std::uint8_t destroy_notify = 17;
constexpr std::uint8_t sent_by_a_client = 0x80;
struct Destroy_notify {
    std::uint8_t response_type;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

} // namespace

Destroyed_window_close::Destroyed_window_close(QWidget* window) : watched(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Destroyed_window_close::~Destroyed_window_close()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool Destroyed_window_close::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*)
{
    if (event_type != "xcb_generic_event_t" || watched.isNull())
        return false;
    Destroy_notify event{};
    std::memcpy(&event.response_type, message, 1);
    if ((event.response_type & ~sent_by_a_client) != destroy_notify)
        return false;
    std::memcpy(&event, message, sizeof event);
    if (event.window != watched->internalWinId())
        return false;
    // Closed once the filter has returned, through the window's own close.
    QMetaObject::invokeMethod(watched, &QWidget::close, Qt::QueuedConnection);
    return false;
}
