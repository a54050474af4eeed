// Where a command without a window writes: the table or listing on
// standard output, messages on standard error. A test puts its own here.
#pragma once

#include <functional>
#include <string>

struct Console {
    // The table; returns the system's reason when it could not be written
    // (a full disk, a closed pipe), nothing otherwise.
    std::function<std::string(const std::string& text)> out;
    std::function<void(const std::string& text)> err; // messages
};
