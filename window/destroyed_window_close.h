// A window the window system destroys (an X client such as `xdotool
// windowclose`, or a session that kills the window but not its program) is
// closed as a person closes it, so the program ends the same way: a running
// workflow stops at its next step, the dongle is left in mode 0, the message
// loop ends and the one-copy lock goes with the process. Qt leaves such a
// widget open on a native window that no longer exists: nothing closes it,
// and the program would run on unseen, holding the lock.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

class Destroyed_window_close : public QAbstractNativeEventFilter {
public:
    // Watches `window`'s native window from now on, while this lives.
    explicit Destroyed_window_close(QWidget* window);
    ~Destroyed_window_close() override;
    Destroyed_window_close(const Destroyed_window_close&) = delete;
    Destroyed_window_close& operator=(const Destroyed_window_close&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    QPointer<QWidget> watched;
};
