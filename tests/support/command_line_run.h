// The program's command line run inside the test's process, with what it
// writes to standard output and standard error kept as text for the test
// to read.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class Command_line_run {
public:
    // Whether each run starts from empty texts, or adds to what the runs
    // before it wrote (the test empties them where it wants).
    enum class Texts { kept, cleared_each_run };

    explicit Command_line_run(Texts texts = Texts::kept, QString program = QStringLiteral("kvr27dust32-sim"));

    // Runs `program arguments…` in Polish, the language the tests read;
    // the exit code.
    int run(QStringList arguments);

    std::string out;
    std::string err;

private:
    Texts between_runs;
    QString program_name;
};
