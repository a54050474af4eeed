#include "command_line/survey_command.h"

#include "command_line/command_line.h"
#include "command_line/history_commands.h"
#include "command_line/survey_table.h"
#include "exchange/pending_surveys.h"
#include "history/history_store.h"
#include "history/server_connection.h"
#include "history/site_history.h"
#include "history/store_problem_text.h"
#include "report/finished_survey.h"
#include "report/local_clock.h"
#include "report/report_file.h"
#include "report/report_reader.h"
#include "survey/detector_band.h"
#include "survey/survey_comparison.h"
#include "workflows/survey_workflow.h"

#include <QDir>

namespace {

std::string native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

int survey_exit_code(const Survey_result& result)
{
    if (result.start_run.state != Start_run_outcome::State::passed || some_address_not_heard(result))
        return exit_code::line_failed;
    for (const KVR27_dust_data& record : result.records) {
        const Band band = band_of(record);
        if (band == Band::needs_cleaning || band == Band::unknown)
            return exit_code::needs_cleaning;
    }
    return exit_code::clean;
}

int run_survey_command(const Survey_request& request, History_store& store, const Console& console, Translate words)
{
    // An earlier report that cannot be read stops the run before the line
    // is touched.
    std::optional<Survey_result> earlier;
    if (!request.compare_path.isEmpty()) {
        Survey_result read;
        Report_details read_details;
        std::string error;
        // A report from after this moment cannot precede the survey about
        // to run.
        bool read_in = read_report_file(request.compare_path, read, read_details, error, words);
        if (read_in)
            if (const std::optional<std::string> problem = not_comparable(read.when, survey_time_now(), words)) {
                error = *problem;
                read_in = false;
            }
        // Nobody is there to agree to comparing two sites.
        if (read_in && sites_differ(read_details.site, request.site.toStdString())) {
            error = fill(
                words(QT_TRANSLATE_NOOP("command_line", "raport dotyczy obiektu \"%1\", a to badanie obiektu \"%2\"")),
                {read_details.site, request.site.toStdString()});
            read_in = false;
        }
        if (!read_in) {
            console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się wczytać raportu %1: %2")),
                             {native(request.compare_path), error}) +
                        "\n");
            return exit_code::usage;
        }
        earlier = read;
    }

    Survey_hooks hooks;
    // The window shows its messages in its language; so does the console.
    hooks.show_message = [&console, words](const std::string& text) { console.err(words(text.c_str()) + "\n"); };
    const std::optional<Survey_result> result = run_survey(request.cl, survey_time_now(), hooks);
    if (!result)
        return exit_code::line_failed;

    // Kept at once, before anything is printed or written; a survey that
    // cannot be kept is still shown and reported.
    const bool keeps_history = !request.history_path.isEmpty();
    Store_problem problem;
    if (keeps_history && !store.is_open())
        problem = open_store_taking_pending(store, request.history_path);
    const Survey_particulars particulars{request.site.toStdString(), request.technician.toStdString(),
                                         request.line.toStdString()};
    Finished_survey finished = finish_survey(*result, particulars, keeps_history && !problem ? &store : nullptr, words);
    if (!problem)
        problem = finished.problem;
    if (problem)
        console.err(survey_not_stored_text(problem, native(request.history_path), words) + "\n" +
                    damaged_history_hint(problem, words));
    // A store held by another program past the wait: the survey waits
    // beside it for the next opening.
    if (problem.kind == Store_problem::Kind::busy && !names_a_server(request.history_path.toStdString())) {
        std::string error;
        keep_pending_survey(request.history_path, finished.stored, error, words);
        console.err(pending_survey_text(request.history_path, finished.stored.id, error, words) + "\n");
    }
    Report_details& details = finished.details;
    // As the window's PDF does: the site's history follows the survey's page.
    if (keeps_history && !problem && !details.site.empty() &&
        report_format_of(request.report_path) == Report_format::pdf)
        details.history = site_history(store, details.site);

    if (earlier)
        details.comparison = compare_surveys(*earlier, *result);
    const std::string table_error = console.out(survey_table(*result, details.comparison, words));

    // The report is written even when the table could not be: the survey
    // is not lost with the output.
    const int survey_code = survey_exit_code(*result);
    const int output_failed_code = survey_code == exit_code::line_failed ? survey_code : exit_code::usage;
    bool output_failed = false;
    if (!table_error.empty()) {
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się wypisać tabeli: %1")), {table_error}) +
                    "\n");
        output_failed = true;
    }
    if (!request.report_path.isEmpty()) {
        std::string error;
        if (!write_report_file(request.report_path, *result, details, error)) {
            console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się zapisać raportu do pliku %1: %2")),
                             {native(request.report_path), error}) +
                        "\n");
            output_failed = true;
        }
    }
    return output_failed ? output_failed_code : survey_code;
}
