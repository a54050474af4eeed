/*
 * Splits a server location into the password it carries and the rest, reading either libpq's
 * key=value form or a URL. For a URL, the password in the userinfo is read first, then the first
 * "password=" parameter after the host. Each value is kept both as typed and decoded, while two
 * copies of the location are edited in step: one with the value shown as "***" for messages, one
 * with it removed for the settings. without_passwords then uses that split to mask every copy of
 * the password inside other text.
 */
#include "history/server_password.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view hidden = "***";

// One hex digit's value, or -1, so that a malformed escape such as "%zz" is copied as typed.
int hex_value(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// Percent-encoding undone where it is well formed; anything else as typed.
std::string percent_decoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Two characters must follow the "%", so a trailing "%4" is copied unchanged. Example:
        // "%40" gives 4*16+0 = 64, which is "@".
        if (text[index] == '%' && index + 2 < text.size()) {
            const int high = hex_value(text[index + 1]);
            const int low = hex_value(text[index + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                index += 2;
                continue;
            }
        }
        decoded += text[index];
    }
    return decoded;
}

// Characters of a host list ("db1.example:5432,[::1]:5433", percent-encoded
// socket folders too).
bool host_text(std::string_view text)
{
    for (const char character : text)
        if (!(std::isalnum(static_cast<unsigned char>(character)) ||
              std::string_view("._~%:[],-").find(character) != std::string_view::npos))
            return false;
    return true;
}

// The "password" keyword of libpq's key=value form: its value's span.
bool keyword_password(const std::string& location, std::size_t& value, std::size_t& end)
{
    // A match counts only at the start or after whitespace, so "mypassword=x" is passed over;
    // spaces may surround the "=".
    for (std::size_t at = location.find("password"); at != std::string::npos; at = location.find("password", at + 1)) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(location[at - 1])))
            continue;
        std::size_t next = at + 8;
        while (next < location.size() && std::isspace(static_cast<unsigned char>(location[next])))
            ++next;
        if (next >= location.size() || location[next] != '=')
            continue;
        ++next;
        while (next < location.size() && std::isspace(static_cast<unsigned char>(location[next])))
            ++next;
        value = next;
        // A quoted value runs past backslash-escaped characters to its closing quote, or to the
        // end when unclosed; an unquoted one ends at the next whitespace.
        if (next < location.size() && location[next] == '\'') {
            for (end = next + 1; end < location.size() && location[end] != '\''; ++end)
                if (location[end] == '\\')
                    ++end;
            end = std::min(end + 1, location.size());
        } else {
            end = next;
            while (end < location.size() && !std::isspace(static_cast<unsigned char>(location[end])))
                ++end;
        }
        return true;
    }
    return false;
}

std::string unquoted(std::string_view value)
{
    // "'it\'s'" gives "it's"; a value that does not start with a quote is returned as it is.
    if (value.size() < 2 || value.front() != '\'')
        return std::string(value);
    std::string text;
    for (std::size_t index = 1; index + 1 < value.size(); ++index) {
        if (value[index] == '\\' && index + 2 < value.size())
            ++index;
        text += value[index];
    }
    return text;
}

} // namespace

Server_location split_server_location(const std::string& location)
{
    Server_location split;
    split.without_password = location;
    split.shown = location;
    const std::size_t scheme = location.find("://");
    if (scheme == std::string::npos) {
        std::size_t value = 0;
        std::size_t end = 0;
        if (keyword_password(location, value, end)) {
            split.has_password = true;
            split.typed_password = location.substr(value, end - value);
            split.password = unquoted(split.typed_password);
            // Example: "host=db password=s3 user=x" is shown as "host=db password=*** user=x" and
            // kept as "host=db  user=x".
            split.shown = location.substr(0, value) + std::string(hidden) + location.substr(end);
            std::size_t keyword = location.rfind("password", value);
            split.without_password = location.substr(0, keyword) + location.substr(end);
        }
        return split;
    }
    const std::size_t start = scheme + 3;
    // The userinfo ends at the first "@" followed by a host: a password
    // typed with "@", "/", "?" or "#" in it stays whole.
    std::size_t at = location.find('@', start);
    while (at != std::string::npos) {
        const std::size_t host_end = std::min(location.find_first_of("/?#", at + 1), location.size());
        if (host_text(std::string_view(location).substr(at + 1, host_end - at - 1)))
            break;
        at = location.find('@', at + 1);
    }
    std::string shown = location;
    std::string bare = location;
    std::size_t host = start;
    if (at != std::string::npos) {
        host = at + 1;
        const std::size_t colon = location.find(':', start);
        if (colon != std::string::npos && colon < at) {
            split.has_password = true;
            split.typed_password = location.substr(colon + 1, at - colon - 1);
            split.password = percent_decoded(split.typed_password);
            shown = location.substr(0, colon + 1) + std::string(hidden) + location.substr(at);
            bare = location.substr(0, colon) + location.substr(at);
            // bare lost at - colon characters before the host, so host moves back by as many to
            // mark the host's start in bare.
            host -= at - colon;
        }
    }
    // "?password=…" or "&password=…" among the parameters after the host:
    // hidden in what is shown, gone from what is kept.
    for (std::size_t found = bare.find("password=", host); found != std::string::npos;
         found = bare.find("password=", found + 1)) {
        // Only a whole parameter counts, one right after "?" or "&", so "xpassword=" is skipped.
        if (bare[found - 1] != '?' && bare[found - 1] != '&')
            continue;
        const std::size_t value = found + 9;
        const std::size_t end = std::min(bare.find_first_of("&#", value), bare.size());
        split.has_password = true;
        split.typed_password = bare.substr(value, end - value);
        split.password = percent_decoded(split.typed_password);
        // shown and bare differ only before the host, so the value's distance from the end is the
        // same in both.
        const std::size_t shown_value = shown.size() - (bare.size() - value);
        shown.replace(shown_value, end - value, hidden);
        // The parameter goes with one separator: "?a=1&password=x&b=2"
        // keeps "?a=1&b=2", "?password=x&b=2" keeps "?b=2".
        const bool first = bare[found - 1] == '?';
        const bool more = end < bare.size() && bare[end] == '&';
        // A lone "?password=x" goes whole, its "?" included. Only the first such parameter is
        // taken.
        if (first)
            bare.erase(more ? found : found - 1, more ? end + 1 - found : end - found + 1);
        else
            bare.erase(found - 1, end - found + 1);
        break;
    }
    split.shown = shown;
    split.without_password = bare;
    return split;
}

std::string without_passwords(std::string text, const std::string& location, const std::string& given)
{
    const Server_location split = split_server_location(location);
    // An empty secret is skipped, since find would match it everywhere; a later secret equal to an
    // earlier one finds nothing left to replace.
    for (const std::string& secret : {split.password, split.typed_password, given}) {
        if (secret.empty())
            continue;
        // The search resumes after the inserted "***", never inside it.
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + hidden.size()))
            text.replace(at, secret.size(), hidden);
    }
    return text;
}
