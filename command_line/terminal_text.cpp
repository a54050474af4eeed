#include "command_line/terminal_text.h"

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_hex(std::string& text, unsigned value)
{
    text += hex_digits[(value >> 4) & 0x0Fu];
    text += hex_digits[value & 0x0Fu];
}

} // namespace

std::string terminal_safe(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            safe += "\\x";
            append_hex(safe, byte);
        } else if (byte == 0xC2 && index + 1 < text.size() && static_cast<unsigned char>(text[index + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[index + 1]) <= 0x9F) {
            safe += "\\u00";
            append_hex(safe, static_cast<unsigned char>(text[++index]));
        } else {
            safe += static_cast<char>(byte);
        }
    }
    return safe;
}
