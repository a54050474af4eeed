// The user's settings of kvr27dust32, each named once here with its type
// and its default: ~/.config/kvr27dust32/kvr27dust32.conf on Linux, the
// registry key HKEY_CURRENT_USER\Software\kvr27dust32\kvr27dust32 on
// Windows.
#pragma once

#include <QSettings>
#include <QString>

QSettings tool_settings();

namespace setting_name {
// The window's place on the screen (a rectangle: its frame's top-left
// corner and the size within the frame), whether it was maximized (a bool)
// and the screen's scale it was left at (a number: 1.5 at 150 %).
inline constexpr const char* window_geometry = "window/geometry";
inline constexpr const char* window_maximized = "window/maximized";
inline constexpr const char* window_scale = "window/scale";
// The history file chosen instead of the default one (a path). The demo
// program keeps its own under "history/demo-file": its surveys never
// reach the real detectors' history.
inline constexpr const char* history_file = "history/file";
inline constexpr const char* demo_history_file = "history/demo-file";
// A company's server the window and the commands use as their history
// instead of the file (a URL); the demo program never does.
inline constexpr const char* history_database = "history/database";
// The server "Synchronizuj" last used (a URL, never with its password).
inline constexpr const char* sync_server = "history/sync-server";
// How long a company's server may take to answer one call before the call
// fails (seconds; 30 when not set).
inline constexpr const char* server_call_limit = "history/server-call-limit-seconds";
} // namespace setting_name

// The history store where --history-file names none: the server
// "history/database" names, else the file "history/file" names, else
// history.sqlite in the user's local data folder
// (~/.local/share/kvr27dust32 on Linux, %LOCALAPPDATA%\kvr27dust32 on
// Windows). The demo program's own: "history/demo-file", else
// history-demo.sqlite there.
QString default_history_path();
// Sets "history/file" (the demo program's own); an empty path forgets it.
void remember_history_path(const QString& path);
// "history/database"; empty when none is set, and always in the demo
// program.
QString remembered_history_database();
// "history/sync-server"; empty when none was used yet.
QString remembered_sync_server();
void remember_sync_server(const QString& url);
// "history/server-call-limit-seconds"; `fallback` when not set or not a
// positive number.
int remembered_server_call_limit(int fallback);
