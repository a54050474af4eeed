/*
 * Turns the history store into plain-text tables for the console. The first lists the sites with
 * their lines and survey counts, then any surveys without a site; the second shows one site's
 * detectors line by line; the third lists the detectors that are due. Each builds a header row and
 * rows of string cells and hands them to lines_of, which pads the columns. Every text shown passes
 * through `words`, so the tables follow the language in use.
 */
#include "command_line/history_table.h"

#include "command_line/survey_table.h"
#include "history/history_texts.h"
#include "history/site_history.h"
#include "survey/detector_band.h"
#include "survey/survey_time.h"

// With no site, a sentence stands in for the table, but the unplaced surveys are still listed
// after it; with neither, only that sentence is returned.
std::string sites_table(const History_store& store, Translate words)
{
    const std::vector<std::string> sites = store.sites();
    std::string text;
    if (sites.empty()) {
        text = words(QT_TRANSLATE_NOOP("command_line", "Historia badań nie zawiera jeszcze żadnego obiektu.")) +
               std::string("\n");
    } else {
        std::vector<std::vector<std::string>> rows{{words(QT_TRANSLATE_NOOP("command_line", "obiekt")),
                                                    words(QT_TRANSLATE_NOOP("command_line", "linia")),
                                                    words(QT_TRANSLATE_NOOP("command_line", "badania"))}};
        // One row per site and line, so a site with three lines gives three rows, each repeating
        // the site's name; the count is asked of the store for each pair.
        for (const std::string& site : sites)
            for (const std::string& line : store.lines(site))
                rows.push_back({site, line, std::to_string(store.survey_count(site, line))});
        text = lines_of(rows);
    }
    // Surveys kept without a site, so that they can be given one.
    const std::vector<std::string> unplaced = store.unplaced_survey_ids();
    if (unplaced.empty())
        return text;
    text += "\n" +
            words(QT_TRANSLATE_NOOP("command_line", "Badania bez obiektu (obiekt nadaje --place-survey ID OBIEKT):")) +
            "\n";
    std::vector<std::vector<std::string>> rows{{words(QT_TRANSLATE_NOOP("command_line", "identyfikator")),
                                                words(QT_TRANSLATE_NOOP("command_line", "data badania"))}};
    for (const std::string& id : unplaced)
        if (const std::optional<Stored_survey> survey = store.survey(id))
            rows.push_back({id, local_date_text(survey->result.when)});
    return text + lines_of(rows);
}

std::string site_table(const History_store& store, const std::string& site, Translate words)
{
    std::string text;
    // Each line gets a heading sentence, its detector table and the notes under it; a blank line
    // separates lines but none comes before the first, and a site the history does not know gives
    // an empty string.
    for (const Line_history& line : site_history(store, site)) {
        if (!text.empty())
            text += "\n";
        // by_count chooses one of the three forms by the number of surveys, and fill then puts
        // site, line and count in place of %1, %2 and %3.
        text += fill(words(by_count(line.surveys, QT_TRANSLATE_NOOP("command_line", "%1, %2: %3 badanie"),
                                    QT_TRANSLATE_NOOP("command_line", "%1, %2: %3 badania"),
                                    QT_TRANSLATE_NOOP("command_line", "%1, %2: %3 badań"))),
                     {site, line.line, std::to_string(line.surveys)}) +
                "\n";
        std::vector<std::vector<std::string>> rows{
            {words(QT_TRANSLATE_NOOP("command_line", "adres")), words(QT_TRANSLATE_NOOP("command_line", "lokalizacja")),
             words(QT_TRANSLATE_NOOP("command_line", "poziom")), words(QT_TRANSLATE_NOOP("command_line", "pasmo")),
             words(QT_TRANSLATE_NOOP("command_line", "poziomy")), words(QT_TRANSLATE_NOOP("command_line", "tempo")),
             words(QT_TRANSLATE_NOOP("command_line", "prognoza 61% (przedział 95%)")),
             words(QT_TRANSLATE_NOOP("command_line", "ostatnio"))}};
        for (const Detector_history& detector : line.detectors) {
            // Detectors the history does not know are left out of the table, though the notes loop
            // below still looks at them.
            if (!detector.known())
                continue;
            const std::optional<KVR27_dust_data>& latest = detector.latest;
            // Without a latest reading the level and band cells stay empty. The levels column
            // counts only the readings from trend_from on: 10 levels with trend_from 4 shows 6.
            rows.push_back({std::to_string(detector.address), detector.location.location,
                            latest ? level_text(*latest, words) : "", latest ? words(band_words(band_of(*latest))) : "",
                            std::to_string(detector.levels.size() - detector.trend_from),
                            rate_text(detector.trend, words), trend_forecast_text(detector.trend, words),
                            action_text(detector.last_action(), words)});
        }
        text += lines_of(rows);
        // What the technician wrote of a detector, under the table: the
        // note of its last action, its type, serial number and installation.
        for (const Detector_history& detector : line.detectors) {
            const Detector_action* last = detector.last_action();
            const std::string particulars = detector_particulars_text(detector.location, words);
            // A detector with neither a note on its last action nor particulars gets no line.
            if ((last == nullptr || last->note.empty()) && particulars.empty())
                continue;
            std::string said;
            if (last != nullptr && !last->note.empty())
                said = action_with_note_text(last, words);
            // Note and particulars are joined by "; " only when both are there.
            if (!particulars.empty())
                said += (said.empty() ? "" : "; ") + particulars;
            text += fill(words(QT_TRANSLATE_NOOP("command_line", "  adres %1: %2")),
                         {std::to_string(detector.address), said}) +
                    "\n";
        }
    }
    return text;
}

// One row per due detector, in the order given; an empty list gives the header alone, and a
// detector without a level leaves that cell empty instead of showing a percent.
std::string due_table(const std::vector<Due_detector>& due, Translate words)
{
    std::vector<std::vector<std::string>> rows{
        {words(QT_TRANSLATE_NOOP("command_line", "obiekt")), words(QT_TRANSLATE_NOOP("command_line", "linia")),
         words(QT_TRANSLATE_NOOP("command_line", "adres")), words(QT_TRANSLATE_NOOP("command_line", "lokalizacja")),
         words(QT_TRANSLATE_NOOP("command_line", "poziom")), words(QT_TRANSLATE_NOOP("command_line", "dlaczego")),
         words(QT_TRANSLATE_NOOP("command_line", "prognoza 61% (przedział 95%)"))}};
    for (const Due_detector& detector : due) {
        rows.push_back({detector.site, detector.line, std::to_string(detector.address), detector.location,
                        detector.level ? std::to_string(*detector.level) + "%" : "",
                        due_reason_text(detector.why, words), trend_forecast_text(detector.trend, words)});
    }
    return lines_of(rows);
}
