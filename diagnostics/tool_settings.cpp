/*
 * Reads and writes the user's settings through a fresh native-format, user-scope QSettings opened
 * on each call. The history store is chosen in order of priority: a remembered server URL, then a
 * chosen file, then a default file in the local data folder. on_simulated_line keeps the demo
 * program away from the server setting and gives it its own file setting and default name.
 */
#include "diagnostics/tool_settings.h"

#include "survey/tool_version.h"

#include <QStandardPaths>

namespace {

QString name(const char* setting)
{
    return QString::fromLatin1(setting);
}

QString history_file_name()
{
    return name(on_simulated_line() ? setting_name::demo_history_file : setting_name::history_file);
}

} // namespace

QSettings tool_settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("kvr27dust32"),
                     QStringLiteral("kvr27dust32"));
}

QString default_history_path()
{
    // A remembered server wins over any file setting; in the demo program
    // remembered_history_database is always empty, so this step never applies there.
    if (const QString server = remembered_history_database(); !server.isEmpty())
        return server;
    const QString chosen = tool_settings().value(history_file_name()).toString();
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           (on_simulated_line() ? QStringLiteral("/history-demo.sqlite") : QStringLiteral("/history.sqlite"));
}

void remember_history_path(const QString& path)
{
    QSettings settings = tool_settings();
    if (path.isEmpty())
        settings.remove(history_file_name());
    else
        settings.setValue(history_file_name(), path);
}

QString remembered_history_database()
{
    return on_simulated_line() ? QString() : tool_settings().value(name(setting_name::history_database)).toString();
}

QString remembered_sync_server()
{
    return tool_settings().value(name(setting_name::sync_server)).toString();
}

void remember_sync_server(const QString& url)
{
    tool_settings().setValue(name(setting_name::sync_server), url);
}

int remembered_server_call_limit(int fallback)
{
    bool number = false;
    const int seconds = tool_settings().value(name(setting_name::server_call_limit)).toInt(&number);
    // A value that is missing, not a number, zero or negative falls back: "0" or "abc" gives
    // `fallback`, and "45" gives 45.
    return number && seconds > 0 ? seconds : fallback;
}
