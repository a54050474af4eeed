/*
 * Runs a program as a child whose standard input and output are pipes. Commands are written to it
 * as lines, and each answer is read back byte by byte up to its newline. If a pipe or the fork
 * fails, pid stays at or below zero and every later command returns an error text. Destruction
 * sends quit, closes both pipes and waits for the child.
 */
#include "tests/kernel/dongle_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kernel_test {

Dongle_process::Dongle_process(const char* program)
{
    int to_child[2], from_child[2];
    // O_CLOEXEC keeps the pipe ends out of the executed program, while dup2 gives it plain copies
    // on its standard input and output.
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
        return;
    pid = ::fork();
    if (pid == 0) {
        ::dup2(to_child[0], STDIN_FILENO);
        ::dup2(from_child[1], STDOUT_FILENO);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    commands = to_child[1];
    answers = from_child[0];
}

Dongle_process::~Dongle_process()
{
    if (pid > 0) {
        send("quit");
        ::close(commands);
        ::close(answers);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

std::string Dongle_process::command(const std::string& line)
{
    if (!send(line))
        return "error the virtual dongle is not running";
    std::string answer;
    for (;;) {
        pollfd one{answers, POLLIN, 0};
        // Each byte may take up to 5 s. A timeout or a poll error ends the command with an error
        // text.
        if (::poll(&one, 1, 5000) <= 0)
            return "error no answer from the virtual dongle to " + line;
        char c = 0;
        // A read of zero bytes means the child closed its output.
        if (::read(answers, &c, 1) != 1)
            return "error the virtual dongle stopped on " + line;
        if (c == '\n')
            return answer;
        answer += c;
    }
}

bool Dongle_process::send(const std::string& line)
{
    const std::string text = line + "\n";
    return pid > 0 && ::write(commands, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

} // namespace kernel_test
