#include "window/dongle_state_view.h"

#include "language/language.h"
#include "platform/device_access.h"
#include "platform/device_change_messages.h"
#include "survey/colours.h"
#include "window/shape_widget.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int lamp_size = 14;

bool access_rule_installed()
{
    const auto places = access_rule_places();
    return std::any_of(places.begin(), places.end(), [](const Access_rule_place& place) { return place.present; });
}

// The fix for a user the system refuses, in one sentence: on Linux the rule
// gives the seated user access (uaccess) and the group plugdev everyone in
// it, both from the next login; without the rule neither helps.
const char* no_permission_text()
{
    if (device_access_fix() != Device_access_fix::udev_rule)
        return QT_TRANSLATE_NOOP("TForm_main", "Dongle KVR27 jest podłączony, ale system odmawia dostępu do niego: "
                                               "uruchom narzędzie na koncie z dostępem do urządzeń USB.");
    if (!access_rule_installed())
        return QT_TRANSLATE_NOOP("TForm_main",
                                 "Dongle KVR27 jest podłączony, ale brak uprawnień do niego: zainstaluj regułę udev "
                                 "70-kvr27dust32.rules (robi to pakiet kvr27dust32), a potem odłącz i podłącz dongle.");
    return QT_TRANSLATE_NOOP("TForm_main",
                             "Dongle KVR27 jest podłączony, ale brak uprawnień do niego: zaloguj się ponownie przy "
                             "tym komputerze albo, gdy pracujesz zdalnie, dodaj konto do grupy plugdev i zaloguj się "
                             "ponownie.");
}

std::uint32_t lamp_colour(Dongle_state state)
{
    switch (state) {
    case Dongle_state::connected:
        return colour::green;
    case Dongle_state::not_connected:
        return colour::red;
    case Dongle_state::no_permission:
    case Dongle_state::held_by_other_program:
        break;
    }
    return colour::olive;
}

} // namespace

QString dongle_state_text(Dongle_state state)
{
    switch (state) {
    case Dongle_state::connected:
        return translated_text(QT_TRANSLATE_NOOP("TForm_main", "Dongle KVR27: podłączony"));
    case Dongle_state::not_connected:
        return translated_text(QT_TRANSLATE_NOOP("TForm_main", "Dongle KVR27: niepodłączony"));
    case Dongle_state::no_permission:
        return translated_text(no_permission_text());
    case Dongle_state::held_by_other_program:
        break;
    }
    return translated_text(QT_TRANSLATE_NOOP(
        "TForm_main",
        "Dongle KVR27 jest podłączony, ale używa go inny program: zamknij program, który korzysta z dongla."));
}

Dongle_state_view::Dongle_state_view(QWidget* window, QBoxLayout* layout)
{
    panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("Panel_dongle_state"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 4);
    lamp = new Shape_widget(panel);
    lamp->setObjectName(QStringLiteral("Shape_dongle_state"));
    lamp->form = Shape_widget::Form::circle;
    lamp->setFixedSize(lamp_size, lamp_size);
    lamp->setAccessibleName(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Lampka stanu dongla KVR27")));
    words = new QLabel(panel);
    words->setObjectName(QStringLiteral("Label_dongle_state"));
    words->setWordWrap(true);
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    words->setAccessibleName(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Stan dongla KVR27")));
    row->addWidget(lamp, 0, Qt::AlignTop);
    row->addWidget(words, 1);
    layout->addWidget(panel);

    if (watch.descriptor() >= 0) {
        readable = new QSocketNotifier(static_cast<qintptr>(watch.descriptor()), QSocketNotifier::Read, panel);
        QObject::connect(readable, &QSocketNotifier::activated, panel, [this] {
            if (watch.take_news())
                look_again();
        });
    }
    watch.on_news([this] { look_again(); });
    QCoreApplication::instance()->installNativeEventFilter(&filter);
    // Only where the system sends the messages: elsewhere asking for the
    // handle would make a native window before its time.
    if (system_sends_device_change_messages())
        registration = ask_for_device_change_messages(static_cast<std::uintptr_t>(window->winId()));
    look_again();
}

Dongle_state_view::~Dongle_state_view()
{
    delete readable; // before the watch closes its descriptor
    stop_device_change_messages(registration);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(&filter);
    watch.on_news(nullptr);
}

void Dongle_state_view::look_again()
{
    show(current_dongle_state());
}

void Dongle_state_view::show(Dongle_state state)
{
    shown = state;
    const QString text = dongle_state_text(state);
    words->setText(text);
    lamp->set_colour(lamp_colour(state));
    lamp->setAccessibleDescription(text);
}

bool Dongle_state_view::Device_change_filter::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*)
{
    if (is_device_change_message(std::string_view(event_type.constData(), event_type.size()), message))
        view.look_again();
    return false; // the window and Windows see it as before
}
