/*
 * Turns a survey result into the sentences of a summary: the count in each band, the addresses to
 * clean with their levels, the start run's outcome, and the comparison with an earlier survey.
 * Each function passes its marked pattern through `words` before `fill` puts in the values, so a
 * translation may move the placeholders.
 */
#include "survey/survey_summary.h"

#include "survey/detector_band.h"

#include <vector>

std::string summary_sentence(const Survey_result& result, Translate words)
{
    const Band_counts counts = count_bands(result.records);
    return fill(words(QT_TRANSLATE_NOOP("survey", "Podsumowanie: czyste %1, średnie zabrudzenie %2, wymaga "
                                                  "czyszczenia %3, nieobecne %4, poziom nieznany %5.")),
                {std::to_string(counts[Band::clean]), std::to_string(counts[Band::medium]),
                 std::to_string(counts[Band::needs_cleaning]), std::to_string(counts[Band::absent]),
                 std::to_string(counts[Band::unknown])});
}

std::string to_clean_sentence(const Survey_result& result, Translate words)
{
    // Each address is an index into `records`, so it is used again below to fetch that detector's
    // level.
    const std::vector<int> addresses = addresses_to_clean(result.records);
    if (addresses.empty())
        return words(QT_TRANSLATE_NOOP("survey", "Do czyszczenia: żadna czujka."));
    std::string list;
    // Entries are joined by ", ". A saturated detector shows the saturation word instead of a
    // percentage.
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        const int address = addresses[index];
        if (index > 0)
            list += ", ";
        list += fill(words(QT_TRANSLATE_NOOP("survey", "adres %1 (%2)")),
                     {std::to_string(address), level_text(result.records[static_cast<std::size_t>(address)], words)});
    }
    return fill(words(QT_TRANSLATE_NOOP("survey", "Do czyszczenia: %1.")), {list});
}

// The line current comes from `judgement.c_low` and is shown only for a passed or failed run. Both
// missing-connection states share one message.
std::string start_run_words(const Start_run_outcome& outcome, Translate words)
{
    const std::string current = std::to_string(outcome.judgement.c_low);
    switch (outcome.state) {
    case Start_run_outcome::State::passed:
        return fill(words(QT_TRANSLATE_NOOP("survey", "poprawny, prąd linii %1")), {current});
    case Start_run_outcome::State::failed:
        return fill(words(QT_TRANSLATE_NOOP("survey", "nieudany, prąd linii %1")), {current});
    case Start_run_outcome::State::dongle_missing:
    case Start_run_outcome::State::line_channel_missing:
        return words(QT_TRANSLATE_NOOP("survey", "nieudany, brak połączenia z donglem"));
    case Start_run_outcome::State::mode_refused:
        return words(QT_TRANSLATE_NOOP("survey", "nieudany, dongle nie przyjął trybu wyjścia"));
    }
    return "";
}

// `few` and `many` are the same text, so only a count of 1 takes the singular: 1 gives "dzień",
// while 3 and 12 both give "dni".
std::string comparison_sentence(const Survey_comparison& comparison, Translate words)
{
    const char* const days = QT_TRANSLATE_NOOP("survey", "Porównanie z badaniem z %1, %2 dni wcześniej.");
    return fill(
        words(by_count(comparison.days_between,
                       QT_TRANSLATE_NOOP("survey", "Porównanie z badaniem z %1, %2 dzień wcześniej."), days, days)),
        {local_date_time_text(comparison.earlier_when), std::to_string(comparison.days_between)});
}
