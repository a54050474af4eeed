// The password a server's location may carry, found the way the URL's
// syntax puts it (the userinfo before the host, a "password=" parameter,
// libpq's key=value form), percent-encoding and reserved characters typed
// as they are ("#", "?", "/", "@") included. One place tells it apart, so
// that no message, setting or diagnostic ever shows it and libpq, given
// the location without it, never echoes it in its own messages.
#pragma once

#include <string>

struct Server_location {
    std::string without_password; // what the settings keep
    std::string shown;            // the password as "***": what messages show
    std::string password;         // decoded; empty when none was given
    std::string typed_password;   // as the location writes it
    bool has_password = false;
};

Server_location split_server_location(const std::string& location);

// `text` (a message of libpq's or the server's) with every occurrence of
// the location's password, as typed and decoded, and of `given` replaced by
// "***".
std::string without_passwords(std::string text, const std::string& location, const std::string& given = {});
