/*
 * Turns a detector's trend, last action, particulars and due reason into display text. Each phrase
 * is a Polish pattern marked with QT_TRANSLATE_NOOP under the "history" context. The pattern is
 * passed through the caller's words function and then filled, with %1, %2 and %3 replaced by dates
 * or numbers that are formatted here without regard to the C locale.
 */
#include "history/history_texts.h"

#include "survey/survey_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string one_decimal(double value)
{
    // A rate that rounds to nothing reads "0.0", never "-0.0".
    if (std::fabs(value) < 0.05)
        value = 0;
    // The same on every system, whatever its C locale says of decimal
    // points: printf's "%.1f" wrote "0,8" on a Polish Linux and "0.8" on a
    // Polish Windows.
    char text[32];
    // One digit after the point, rounded: 2.46 gives "2.5".
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, written.ptr);
}

} // namespace

std::string trend_date_text(double day)
{
    // floor, unlike truncation, keeps a fractional day inside its own date. Day 20526.7 becomes
    // 20526 × 86 400 = 1 773 446 400 seconds, passed with a zero offset.
    return local_date_text(Survey_time{static_cast<std::int64_t>(std::floor(day)) * 86'400, 0});
}

std::string rate_text(const Trend& trend, Translate words)
{
    if (trend.verdict == Trend::Verdict::too_few_points)
        return "";
    // Every verdict except too_few_points, not_rising included, still shows the fitted rate.
    return fill(words(QT_TRANSLATE_NOOP("history", "%1 pp/mies.")), {one_decimal(trend.rate_per_month())});
}

std::string trend_forecast_text(const Trend& trend, Translate words)
{
    switch (trend.verdict) {
    case Trend::Verdict::too_few_points:
        // Enough levels, yet taken at one moment: no line goes through them.
        if (trend.points >= 3)
            return words(QT_TRANSLATE_NOOP("history", "za mało danych: wszystkie poziomy z jednej chwili"));
        return words(QT_TRANSLATE_NOOP("history", "za mało danych"));
    case Trend::Verdict::not_rising:
        return words(QT_TRANSLATE_NOOP("history", "poziom nie rośnie"));
    case Trend::Verdict::no_interval_end:
        return words(QT_TRANSLATE_NOOP("history", "wzrost niepewny, przedział bez końca"));
    case Trend::Verdict::forecast:
        break;
    }
    // Only the forecast verdict gets here: the central day comes first, then the earliest and
    // latest ends of the interval.
    return fill(
        words(QT_TRANSLATE_NOOP("history", "%1 (od %2 do %3)")),
        {trend_date_text(trend.due_day), trend_date_text(trend.due_earliest), trend_date_text(trend.due_latest)});
}

std::string action_text(const Detector_action* action, Translate words)
{
    if (action == nullptr)
        return "";
    // Every kind other than replaced is worded as a cleaning.
    const char* kind = action->kind == Detector_action::Kind::replaced ? QT_TRANSLATE_NOOP("history", "wymieniony %1")
                                                                       : QT_TRANSLATE_NOOP("history", "oczyszczony %1");
    return fill(words(kind), {local_date_text(Survey_time{action->done_utc_seconds, 0})});
}

std::string action_with_note_text(const Detector_action* action, Translate words)
{
    std::string text = action_text(action, words);
    // The note is added only when there is an action and its note is not empty, after a colon and
    // a space.
    if (action != nullptr && !action->note.empty())
        text += ": " + action->note;
    return text;
}

std::string detector_particulars_text(const Detector_location& place, Translate words)
{
    std::string text;
    // Empty values are skipped, and a comma goes only between values that are present. With only a
    // serial number X and an installation date Y, the text is "nr seryjny X, zainstalowana Y".
    const auto add = [&text, words](const char* pattern, const std::string& value) {
        if (value.empty())
            return;
        if (!text.empty())
            text += ", ";
        text += fill(words(pattern), {value});
    };
    add(QT_TRANSLATE_NOOP("history", "typ %1"), place.detector_type);
    add(QT_TRANSLATE_NOOP("history", "nr seryjny %1"), place.serial_number);
    add(QT_TRANSLATE_NOOP("history", "zainstalowana %1"), place.installed);
    return text;
}

std::string due_reason_text(Due_detector::Why why, Translate words)
{
    switch (why) {
    case Due_detector::Why::needs_cleaning:
        return words(QT_TRANSLATE_NOOP("history", "wymaga czyszczenia już teraz"));
    case Due_detector::Why::forecast_before:
        return words(QT_TRANSLATE_NOOP("history", "prognoza przed tą datą"));
    case Due_detector::Why::interval_begins_before:
        return words(QT_TRANSLATE_NOOP("history", "przedział prognozy zaczyna się przed tą datą"));
    }
    // Reached only for a Why value outside the three cases, which then reads as empty text.
    return "";
}
