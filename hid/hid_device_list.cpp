/*
 * Lists the system's present HID interfaces through the device-setup calls of a Dynamic_DLL_load.
 * For each interface it reads the first hardware ID and the device path, and when the interface
 * passes the vendor-product filter it opens and closes it to learn whether it would open.
 * list_hid_devices holds one device-info list for the whole walk and destroys it at the end.
 * hardware_id_of and path_of each ask for a size with no buffer first, then fetch into a buffer of
 * that size. vendor_product_of and open_result_text turn a listed entry's ID and error into the
 * texts shown.
 */
#include "hid/hid_device_list.h"

#include "hid/dynamic_dll_load.h"
#include "platform/win32_api.h"

#include <algorithm>
#include <cstddef>

namespace {

// DIGCF_PRESENT leaves out devices not plugged in now. DIGCF_DEVICEINTERFACE makes the list one of
// interfaces of the given class, which is what the loop enumerates.
constexpr win32::DWORD list_flags = win32::DIGCF_PRESENT | win32::DIGCF_DEVICEINTERFACE;
// The path text begins here inside the variable-length detail block and runs past the fixed size
// of the struct up to its zero.
constexpr std::size_t detail_path_offset = offsetof(win32::SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
// A list longer than this is not a list of HID devices but a fault below.
constexpr win32::DWORD most_interfaces = 1024;

// The first entry of a zero-separated list, or nothing when the system did
// not really give one.
std::string first_entry(const std::vector<unsigned char>& block)
{
    // A hardware-ID property is a run of zero-terminated strings. A block with no zero at all
    // gives nothing, so text is never read without an end.
    const auto zero = std::find(block.begin(), block.end(), 0);
    if (zero == block.end())
        return {};
    // Only ASCII letters are raised, so "hid\vid_abcd" becomes "HID\VID_ABCD" and the "VID_" and
    // "PID_" lookups in hex_after find it in either case.
    std::string entry(block.begin(), zero);
    for (char& c : entry)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return entry;
}

std::string hardware_id_of(Dynamic_DLL_load& dll, win32::HDEVINFO list, win32::DWORD index)
{
    win32::SP_DEVINFO_DATA devinfo{};
    devinfo.cbSize = sizeof devinfo;
    // Zero means no device at this index, and the ID stays empty.
    if (dll.enum_device_info(list, index, &devinfo) == 0)
        return {};
    win32::DWORD type = 0;
    win32::DWORD size = 0;
    // This first call has no buffer and only reports the needed size. A size of 0 means there is
    // nothing to fetch.
    dll.get_device_registry_property(list, &devinfo, win32::SPDRP_HARDWAREID, &type, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<unsigned char> block(size);
    if (dll.get_device_registry_property(list, &devinfo, win32::SPDRP_HARDWAREID, &type, block.data(), size, nullptr) ==
        0)
        return {};
    return first_entry(block);
}

std::string path_of(Dynamic_DLL_load& dll, win32::HDEVINFO list, win32::SP_DEVICE_INTERFACE_DATA& interface_data)
{
    win32::DWORD size = 0;
    dll.get_device_interface_detail(list, &interface_data, nullptr, 0, &size, nullptr);
    // A size below the fixed struct leaves no room for even an empty path, so the query counts as
    // failed.
    if (size < sizeof(win32::SP_DEVICE_INTERFACE_DETAIL_DATA_A))
        return {};
    std::vector<unsigned char> block(size);
    auto* detail = reinterpret_cast<win32::SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(block.data());
    // cbSize takes the size of the fixed struct, not of the whole block; the system checks it
    // against the struct layout it expects.
    detail->cbSize = sizeof(win32::SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (dll.get_device_interface_detail(list, &interface_data, detail, size, nullptr, nullptr) == 0)
        return {};
    const auto path = block.begin() + detail_path_offset;
    const auto zero = std::find(path, block.end(), 0);
    // A path with no terminating zero inside the block is treated as no path.
    return zero == block.end() ? std::string() : std::string(path, zero);
}

// Opened as a channel opens it, for reading and writing with the same
// sharing, and closed again before anything could be exchanged.
std::uint32_t try_open(const std::string& path)
{
    // Uses the same access and sharing flags as a channel, so a refusal here predicts the refusal
    // a connect would meet.
    const win32::HANDLE handle = win32::CreateFileA(path.c_str(), win32::GENERIC_READ | win32::GENERIC_WRITE,
                                                    win32::FILE_SHARE_READ | win32::FILE_SHARE_WRITE, nullptr,
                                                    win32::OPEN_EXISTING, win32::FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == win32::INVALID_HANDLE_VALUE) {
        const std::uint32_t error = win32::GetLastError();
        // A failed open reporting error 0 would read as "opened", so ERROR_GEN_FAILURE keeps every
        // refusal non-zero.
        return error != 0 ? error : win32::ERROR_GEN_FAILURE;
    }
    win32::CloseHandle(handle);
    return 0;
}

// Returns the four characters after the first occurrence of `tag`, in lower case. For example
// "HID\VID_ABCD&PID_BBBB" with "PID_" gives "bbbb". Fewer than four characters left, or any
// non-hex character, gives an empty string.
std::string hex_after(const std::string& id, const char* tag)
{
    const std::size_t at = id.find(tag);
    if (at == std::string::npos)
        return {};
    std::string digits = id.substr(at + std::char_traits<char>::length(tag), 4);
    if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        }))
        return {};
    for (char& c : digits)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return digits;
}

} // namespace

std::optional<std::vector<Listed_hid_device>> list_hid_devices(std::string_view only_vendor_product)
{
    Dynamic_DLL_load dll;
    // nullopt means the list itself could not be had. This is distinct from an empty vector, which
    // means no interface is present.
    const win32::HDEVINFO list = dll.get_class_devs(&win32::hid_interface_class, nullptr, nullptr, list_flags);
    if (list == win32::INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<Listed_hid_device> devices;
    // The enumeration returns 0 past the last interface, which ends the loop. most_interfaces caps
    // it if that never happens.
    for (win32::DWORD index = 0; index < most_interfaces; ++index) {
        win32::SP_DEVICE_INTERFACE_DATA interface_data{};
        interface_data.cbSize = sizeof interface_data;
        if (dll.enum_device_interfaces(list, nullptr, &win32::hid_interface_class, index, &interface_data) == 0)
            break;
        Listed_hid_device device;
        device.hardware_id = hardware_id_of(dll, list, index);
        device.path = path_of(dll, list, interface_data);
        // An empty filter tries every device. An ID with no VID_/PID_ parts yields an empty text,
        // which never equals a non-empty filter, so that device is left alone.
        device.open_tried = only_vendor_product.empty() || vendor_product_of(device.hardware_id) == only_vendor_product;
        if (device.open_tried)
            device.open_error = device.path.empty() ? win32::ERROR_FILE_NOT_FOUND : try_open(device.path);
        devices.push_back(device);
    }
    dll.destroy_device_info_list(list);
    return devices;
}

// For example "HID\VID_ABCD&PID_BBBB&REV_0100" gives "abcd" and "bbbb", joined as "abcd:bbbb".
std::string vendor_product_of(const std::string& hardware_id)
{
    const std::string vendor = hex_after(hardware_id, "VID_");
    const std::string product = hex_after(hardware_id, "PID_");
    if (vendor.empty() || product.empty())
        return {};
    return vendor + ":" + product;
}

std::string open_result_text(std::uint32_t open_error)
{
    // 0 reads as "opens", so callers show this only for entries whose open_tried is set.
    switch (open_error) {
    case 0:
        return "opens for reading and writing";
    case win32::ERROR_ACCESS_DENIED:
        return "access denied (system error 5)";
    case win32::ERROR_SHARING_VIOLATION:
        return "held by another program (system error 32)";
    case win32::ERROR_FILE_NOT_FOUND:
        return "no such device file (system error 2)";
    default:
        return "refused (system error " + std::to_string(open_error) + ")";
    }
}
