#include "window/dongle_state_view.h"

#include "language/language.h"
#include "platform/device_access.h"
#include "platform/device_change_messages.h"
#include "survey/colours.h"
#include "window/shape_widget.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int lamp_size = 14;

bool access_rule_installed()
{
    const auto places = access_rule_places();
    return std::any_of(places.begin(), places.end(), [](const Access_rule_place& place) { return place.present; });
}

// The fix for a user the system refuses, in the one line beside the tabs:
// on Linux the rule gives the seated user access (uaccess) from the next
// login, the group plugdev its members (over ssh, say) likewise; without
// the rule neither helps. The user guide says it at length.
const char* no_permission_text()
{
    if (device_access_fix() != Device_access_fix::udev_rule)
        return QT_TRANSLATE_NOOP("TForm_main", "Dongle KVR27: system odmawia dostępu — użyj konta z dostępem do USB");
    if (!access_rule_installed())
        return QT_TRANSLATE_NOOP("TForm_main",
                                 "Dongle KVR27: brak uprawnień — zainstaluj regułę udev 70-kvr27dust32.rules");
    return QT_TRANSLATE_NOOP("TForm_main",
                             "Dongle KVR27: brak uprawnień — zaloguj się ponownie (przy pracy zdalnej: grupa plugdev)");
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
    return translated_text(QT_TRANSLATE_NOOP("TForm_main", "Dongle KVR27: używa go inny program — zamknij go"));
}

Dongle_state_view::Dongle_state_view(QWidget* window, QTabWidget* tab_widget) : tabs(tab_widget)
{
    panel = new QWidget(tabs);
    panel->setObjectName(QStringLiteral("Panel_dongle_state"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 0, 6, 0);
    lamp = new Shape_widget(panel);
    lamp->setObjectName(QStringLiteral("Shape_dongle_state"));
    lamp->form = Shape_widget::Form::circle;
    lamp->setFixedSize(lamp_size, lamp_size);
    lamp->setAccessibleName(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Lampka stanu dongla KVR27")));
    words = new QLabel(panel);
    words->setObjectName(QStringLiteral("Label_dongle_state"));
    words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    words->setAccessibleName(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Stan dongla KVR27")));
    row->addWidget(lamp);
    row->addWidget(words);
    // Beside the tabs: seen on every tab, and the grid keeps its height.
    tabs->setCornerWidget(panel, Qt::TopRightCorner);
    tabs->installEventFilter(&width_filter);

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
    tabs->removeEventFilter(&width_filter);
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
    full_words = dongle_state_text(state);
    words->setToolTip(full_words);
    lamp->set_colour(lamp_colour(state));
    lamp->setAccessibleDescription(full_words);
    fit_words();
}

void Dongle_state_view::fit_words()
{
    // The tabs keep their room; what is left beside them, less the lamp and
    // whatever else the corner holds, is the words'.
    const int others = panel->sizeHint().width() - words->sizeHint().width();
    const int room = tabs->width() - tabs->tabBar()->sizeHint().width() - others - lamp_size;
    const QString fitted = words->fontMetrics().elidedText(full_words, Qt::ElideRight, std::max(room, 0));
    if (words->text() != fitted)
        words->setText(fitted);
}

bool Dongle_state_view::Width_filter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        view.fit_words();
    return false;
}

bool Dongle_state_view::Device_change_filter::nativeEventFilter(const QByteArray& event_type, void* message, qintptr*)
{
    if (is_device_change_message(std::string_view(event_type.constData(), event_type.size()), message))
        view.look_again();
    return false; // the window and Windows see it as before
}
