// The virtual dongle (virtual_dongle.cpp) as a child process: its commands
// go to its standard input, and each is answered on its standard output
// once the kernel has been told.
#pragma once

#include <string>
#include <sys/types.h>

namespace kernel_test {

class Dongle_process {
public:
    explicit Dongle_process(const char* program);
    ~Dongle_process();
    Dongle_process(const Dongle_process&) = delete;
    Dongle_process& operator=(const Dongle_process&) = delete;

    // Sends one command and returns the dongle's answer ("ok" when done).
    std::string command(const std::string& line);

private:
    pid_t pid = -1;
    int commands = -1;
    int answers = -1;

    bool send(const std::string& line);
};

} // namespace kernel_test
