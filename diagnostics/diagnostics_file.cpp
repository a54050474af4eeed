/*
 * Builds a plain-text diagnostics report and writes it to a file. Each section helper appends to
 * one shared ostringstream, and diagnostics_text calls them in a fixed order after a timestamped
 * first line. The report covers the tool's build, the system, the HID devices with their open
 * results, the permission rule places, the stored settings, the history store and the tail of the
 * diagnostic log. Settings whose names look secret are left out, and any URL naming a server is
 * printed without its password.
 */
#include "diagnostics/diagnostics_file.h"

#include "diagnostics/log_tail.h"
#include "diagnostics/tool_settings.h"
#include "hid/hid_device_list.h"
#include "history/server_connection.h"
#include "log/diagnostic_log.h"
#include "platform/device_access.h"
#include "report/report_file.h"
#include "survey/tool_version.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSysInfo>

#include <sstream>

namespace {

// Parts of a setting's name that mark its value as not for other eyes: an
// access code, a password, a token.
constexpr const char* secret_name_parts[] = {"code", "kod", "pass", "hasl", "hasło", "secret", "token"};

// Lowers the key and tests each listed part as a substring, so "AccessCode" becomes "accesscode",
// which contains "code", and is left out; any key that merely contains one of these letter runs is
// hidden too.
bool secret(const QString& key)
{
    const QString name = key.toLower();
    for (const char* part : secret_name_parts)
        if (name.contains(QString::fromUtf8(part)))
            return true;
    return false;
}

// A list (the settings file holds some as lists) shows its items.
std::string shown(const QVariant& value)
{
    // Picks a readable form by the variant's type: lists are joined with ", ", geometry is written
    // as numbers, and bytes are written as hex. For example, QRect(10, 20, 800, 600) becomes
    // "10,20 800x600".
    switch (value.typeId()) {
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    case QMetaType::QRect: {
        // The window's place: left,top width x height.
        const QRect place = value.toRect();
        return std::to_string(place.x()) + "," + std::to_string(place.y()) + " " + std::to_string(place.width()) + "x" +
               std::to_string(place.height());
    }
    case QMetaType::QSize:
        return std::to_string(value.toSize().width()) + "x" + std::to_string(value.toSize().height());
    case QMetaType::QPoint:
        return std::to_string(value.toPoint().x()) + "," + std::to_string(value.toPoint().y());
    case QMetaType::QByteArray:
        return value.toByteArray().toHex().toStdString();
    default:
        break;
    }
    const std::string text = value.toString().toStdString();
    // A value of a kind not written as text is named by its kind, not left
    // empty.
    if (text.empty() && value.isValid() && !value.canConvert<QString>())
        return std::string("(") + value.typeName() + ")";
    return text;
}

std::string native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

// Chosen at compile time, and the first matching test wins; clang is tested before GCC because
// clang also defines __GNUC__.
std::string compiler()
{
#if defined(__clang__)
    return std::string("clang ") + __clang_version__;
#elif defined(__GNUC__)
    return std::string("GCC ") + __VERSION__;
#elif defined(_MSC_VER)
    return "MSVC " + std::to_string(_MSC_VER);
#else
    return "unknown";
#endif
}

// A build tree configured without a build type says so rather than nothing.
std::string build_type()
{
    const std::string named = KVR27_BUILD_TYPE;
    return named.empty() ? std::string("no build type") : named;
}

// Each heading is preceded by a blank line, so the sections stand apart in the text.
void heading(std::ostringstream& out, const char* title)
{
    out << "\n== " << title << " ==\n";
}

void tool_section(std::ostringstream& out, const Diagnostics_inputs& inputs)
{
    heading(out, "Tool");
    out << "Version: " << tool_version << '\n';
    out << "Program: " << native(QCoreApplication::applicationFilePath()) << '\n';
    out << "Build: " << build_type() << ", " << compiler() << ", Qt " << QT_VERSION_STR << ", "
        << QSysInfo::buildAbi().toStdString() << '\n';
    // Any language other than English is reported as Polish.
    out << "Language: " << (inputs.language == Language::english ? "en (English)" : "pl (Polish)") << '\n';
}

void system_section(std::ostringstream& out)
{
    heading(out, "System");
    out << "System: " << QSysInfo::prettyProductName().toStdString() << '\n';
    out << "Kernel: " << QSysInfo::kernelType().toStdString() << ' ' << QSysInfo::kernelVersion().toStdString() << '\n';
    out << "Architecture: " << QSysInfo::currentCpuArchitecture().toStdString() << '\n';
    out << "Qt: " << QLibraryInfo::build() << "\n";
    out << "Locale: " << QLocale::system().name().toStdString() << '\n';
    out << "Current folder: " << native(QDir::currentPath()) << '\n';
}

void devices_section(std::ostringstream& out)
{
    heading(out, "HID devices");
    // No list at all (nullopt) and an empty list are reported differently, so a failed query is
    // not mistaken for "no dongle plugged in".
    const std::optional<std::vector<Listed_hid_device>> devices = list_hid_devices();
    if (!devices) {
        out << "The system's list of HID devices could not be had.\n";
        return;
    }
    if (devices->empty())
        out << "None listed.\n";
    for (const Listed_hid_device& device : *devices) {
        // A device whose hardware ID yields no vendor and product pair is shown as "?:?", and
        // empty fields get placeholders, so each line keeps its shape.
        const std::string ids = vendor_product_of(device.hardware_id);
        out << "- " << (ids.empty() ? std::string("?:?") : ids) << "  "
            << (device.hardware_id.empty() ? std::string("(no hardware ID)") : device.hardware_id) << '\n';
        out << "  path: " << (device.path.empty() ? std::string("(none)") : device.path) << '\n';
        out << "  open: " << open_result_text(device.open_error) << '\n';
    }
}

void permission_rule_section(std::ostringstream& out)
{
    // When no rule places are returned, the whole section is left out, heading included.
    const std::vector<Access_rule_place> places = access_rule_places();
    if (places.empty())
        return;
    heading(out, "Permission rule");
    for (const Access_rule_place& place : places)
        out << place.path << ": " << (place.present ? "present" : "absent") << '\n';
}

void settings_section(std::ostringstream& out)
{
    heading(out, "Settings");
    // Each key is shown as it is, and its value is hidden, stripped of a URL password or printed
    // through shown(), in that order of checks.
    QSettings settings = tool_settings();
    out << "Stored in: " << native(settings.fileName()) << '\n';
    const QStringList keys = settings.allKeys();
    if (keys.isEmpty())
        out << "None set.\n";
    for (const QString& key : keys) {
        out << key.toStdString() << " = ";
        if (secret(key))
            out << "(left out)\n";
        else if (const std::string value = shown(settings.value(key)); names_a_server(value))
            out << url_without_password(value) << '\n';
        else
            out << value << '\n';
    }
}

// The path is written first and then either "not there" or the size and last change in ISO 8601
// form.
void file_size_line(std::ostringstream& out, const char* label, const QString& path)
{
    const QFileInfo file(path);
    out << label << native(path) << ": ";
    if (!file.exists())
        out << "not there\n";
    else
        out << file.size() << " bytes, changed " << file.lastModified().toString(Qt::ISODate).toStdString() << '\n';
}

void history_section(std::ostringstream& out, const Diagnostics_inputs& inputs)
{
    heading(out, "History store");
    // There are three cases: no store, a server, or a file. A server URL is printed without its
    // password and gets no file details.
    if (inputs.history_path.isEmpty()) {
        out << "None in use.\n";
        return;
    }
    if (names_a_server(inputs.history_path.toStdString())) {
        out << "Server " << url_without_password(inputs.history_path.toStdString()) << '\n';
        return;
    }
    const QString absolute = QFileInfo(inputs.history_path).absoluteFilePath();
    file_size_line(out, "Store ", absolute);
    // A file named after the store's path plus "-wal" is listed only when it exists.
    if (QFileInfo::exists(absolute + QStringLiteral("-wal")))
        file_size_line(out, "Write-ahead log ", absolute + QStringLiteral("-wal"));
}

void log_section(std::ostringstream& out, const Diagnostics_inputs& inputs)
{
    heading(out, "Diagnostic log");
    const QString absolute = QFileInfo(inputs.log_path).absoluteFilePath();
    // Whose log it is: each program writes its own in the folder it starts
    // in, the demo's in a folder of its own.
    out << "Of: " << (on_simulated_line() ? "the demo program (simulated line)" : "the tool (this system's dongles)")
        << '\n';
    out << "File: " << native(absolute) << '\n';
    // Reads only the last log_lines_kept lines. An unreadable log gives its reason, and `whole`
    // picks between "The whole log" and "Its last N lines".
    const Log_tail tail = log_tail(absolute, log_lines_kept);
    if (!tail.readable) {
        out << "Not read: " << tail.reason << '\n';
        return;
    }
    out << (tail.whole ? "The whole log, " : "Its last ") << tail.lines << " lines:\n";
    out << tail.text;
}

} // namespace

// Resolved against the process's current folder at call time, so a later change of folder gives a
// different path.
QString current_log_path()
{
    return QDir::current().absoluteFilePath(QString::fromUtf8(diagnostic_log_name));
}

std::string diagnostics_text(const Diagnostics_inputs& inputs)
{
    std::ostringstream out;
    out << "kvr27dust32 diagnostics, written " << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString()
        << '\n';
    tool_section(out, inputs);
    system_section(out);
    devices_section(out);
    permission_rule_section(out);
    settings_section(out);
    history_section(out, inputs);
    log_section(out, inputs);
    return out.str();
}

bool write_diagnostics_file(const QString& path, const Diagnostics_inputs& inputs, std::string& error, Translate words)
{
    // Passes on write_whole_file's result; on failure `error` holds its reason.
    return write_whole_file(path, QByteArray::fromStdString(diagnostics_text(inputs)), error, words);
}
