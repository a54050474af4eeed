// The dongle's state beside the tabs, on every tab: a lamp and its words
// (cut short where the tabs leave too little room, whole in the tip and
// the lamp's accessible description),
// told afresh when the system says a HID device came or went and once after
// a workflow failed to connect. Watching sends the dongle nothing and never
// holds it open; the workflows connect as they always did, and the lamps of
// "Solo" keep their own monitor.
#pragma once

#include "hid/dongle_state.h"
#include "platform/device_watch.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QSocketNotifier;
class QTabWidget;
class QWidget;
class Shape_widget;

class Dongle_state_view {
public:
    // Puts the lamp and its words in the corner of `tabs`, tells the state
    // now and starts listening; `window` is the one the system's messages
    // come to.
    Dongle_state_view(QWidget* window, QTabWidget* tabs);
    ~Dongle_state_view();
    Dongle_state_view(const Dongle_state_view&) = delete;
    Dongle_state_view& operator=(const Dongle_state_view&) = delete;

    // Lists the HID interfaces, tries the dongle's and shows what it found.
    void look_again();
    Dongle_state state() const { return shown; }

private:
    // Qt hands every native message to the application's filters first;
    // this one looks for the system's word of a HID interface.
    class Device_change_filter : public QAbstractNativeEventFilter {
    public:
        explicit Device_change_filter(Dongle_state_view& shown_in) : view(shown_in) {}
        bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

    private:
        Dongle_state_view& view;
    };

    // The tab widget grew or shrank: the words take what the tabs leave.
    class Width_filter : public QObject {
    public:
        explicit Width_filter(Dongle_state_view& shown_in) : view(shown_in) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        Dongle_state_view& view;
    };

    void show(Dongle_state state);
    void fit_words();

    QWidget* panel = nullptr;
    QTabWidget* tabs = nullptr;
    Shape_widget* lamp = nullptr;
    QLabel* words = nullptr;
    QString full_words;
    Width_filter width_filter{*this};
    Dongle_state shown = Dongle_state::not_connected;
    Device_watch watch;
    QSocketNotifier* readable = nullptr;
    Device_change_filter filter{*this};
    std::uintptr_t registration = 0;
};

// The state in words, in the window's language, one line: for a dongle
// present but not usable, with what to do about it.
QString dongle_state_text(Dongle_state state);
