/*
 * Runs the program's command-line entry point inside the test's process and returns its exit code.
 * Each run puts the stored program name in front of the arguments, can first empty the captured
 * texts, and sends the console's two writers into the public out and err strings.
 */
#include "tests/support/command_line_run.h"

#include "command_line/command_line.h"
#include "command_line/run_command_line.h"
#include "command_line/survey_command.h"
#include "language/language.h"

#include <utility>

Command_line_run::Command_line_run(Texts texts, QString program) : between_runs(texts), program_name(std::move(program))
{
}

int Command_line_run::run(QStringList arguments)
{
    // The name is put in front so that the list starts with the program name, the way an argv
    // does.
    arguments.prepend(program_name);
    if (between_runs == Texts::cleared_each_run) {
        out.clear();
        err.clear();
    }
    const Console console{[this](const std::string& text) {
                              out += text;
                              return std::string();
                          },
                          [this](const std::string& text) { err += text; }};
    return run_command_line(read_command_line(arguments, Language::polish), console);
}
