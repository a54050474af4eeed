/*
 * Decides whether an entry may enter the history, returning the first reason against it in the
 * user's language, or an empty string when there is none. Each entry_refusal overload builds its
 * checks as strings in a fixed list, and first_of returns the first non-empty one. The order of
 * the list is therefore the order in which faults are reported, though every check in a list is
 * computed before first_of runs. Text fields pass through fields_refusal, which uses text_fault
 * for strict UTF-8, control characters and length, then applies an emptiness rule. Ids, times,
 * addresses, dates and survey records have checks of their own.
 */
#include "history/entry_check.h"

#include "survey/rated_record.h"
#include "survey/start_run_judgement.h"

#include <chrono>
#include <initializer_list>

namespace {

// A text a field may hold, and why not.
enum class Text_fault { none, not_utf8, control_character, too_long, empty };

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF),
// no control character of C0, DEL or C1 but the tab and line breaks where
// `line_breaks` allows them, at most `longest` characters.
Text_fault text_fault(std::string_view text, std::size_t longest, bool line_breaks = false)
{
    // Counts characters, not bytes: "zł" is 3 bytes but 2 characters, so `longest` limits what the
    // user sees.
    std::size_t characters = 0;
    for (std::size_t index = 0; index < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::uint32_t code = lead;
        std::size_t length = 1;
        // A lead byte F0–F4 starts four bytes, E0–EF three and C2–DF two, and the mask keeps its
        // payload bits. C0, C1, F5 and above, and stray continuation bytes 80–BF all fall to
        // not_utf8. C0 and C1 would only start overlong two-byte forms.
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07u;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0Fu;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1Fu;
        else if (lead >= 0x80)
            return Text_fault::not_utf8;
        // A sequence cut off by the end of the text is refused rather than read past it.
        if (index + length > text.size())
            return Text_fault::not_utf8;
        for (std::size_t part = 1; part < length; ++part) {
            const auto next = static_cast<unsigned char>(text[index + part]);
            if ((next & 0xC0) != 0x80)
                return Text_fault::not_utf8;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Catches overlong three- and four-byte forms, surrogates and values beyond U+10FFFF. E0
        // 80 80 decodes to 0, below 0x800, and is refused; F4 90 80 80 decodes to 0x110000 and is
        // refused.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return Text_fault::not_utf8;
        const bool allowed_break = line_breaks && (code == '\t' || code == '\n' || code == '\r');
        // The C1 range 0x80–0x9F is code points, so it catches the two-byte forms C2 80 to C2 9F
        // rather than raw bytes.
        if ((code < 0x20 || (code >= 0x7F && code <= 0x9F)) && !allowed_break)
            return Text_fault::control_character;
        index += length;
    }
    // Length is judged only once the whole text is valid. A long text that also holds a control
    // character therefore reports the control character.
    return characters > longest ? Text_fault::too_long : Text_fault::none;
}

// A refusal that names a field: "obiekt: zawiera znak sterujący".
std::string field_refusal(const char* field, Text_fault fault, std::size_t longest, Translate words)
{
    std::string why;
    switch (fault) {
    case Text_fault::none:
        return {};
    case Text_fault::not_utf8:
        why = words(QT_TRANSLATE_NOOP("history", "nie jest poprawnym tekstem UTF-8"));
        break;
    case Text_fault::control_character:
        why = words(QT_TRANSLATE_NOOP("history", "zawiera znak sterujący"));
        break;
    case Text_fault::too_long:
        // %1 takes `longest`, so a 40-character limit reads "ma więcej niż 40 znaków".
        why = fill(words(QT_TRANSLATE_NOOP("history", "ma więcej niż %1 znaków")), {std::to_string(longest)});
        break;
    case Text_fault::empty:
        why = words(QT_TRANSLATE_NOOP("history", "jest puste"));
        break;
    }
    // The field's name is translated as well, joined to the reason by ": ".
    return words(field) + ": " + why;
}

// The first refusal of the fields given, in order.
struct Field {
    const char* name;
    std::string_view text;
    // Callers fill these fields in order, so {line_field, survey.line, false} means the line must
    // not be empty.
    bool may_be_empty = true;
    std::size_t longest = longest_name;
    bool line_breaks = false;
};

std::string fields_refusal(std::initializer_list<Field> fields, Translate words)
{
    for (const Field& field : fields) {
        Text_fault fault = text_fault(field.text, field.longest, field.line_breaks);
        // An empty text passes text_fault, so emptiness is its own check, applied only where the
        // field forbids it.
        if (fault == Text_fault::none && field.text.empty() && !field.may_be_empty)
            fault = Text_fault::empty;
        if (fault != Text_fault::none)
            return field_refusal(field.name, fault, field.longest, words);
    }
    return {};
}

const char* const site_field = QT_TRANSLATE_NOOP("history", "obiekt");
const char* const line_field = QT_TRANSLATE_NOOP("history", "linia");

std::string id_refusal(std::string_view id, Translate words)
{
    if (is_canonical_id(id))
        return {};
    return words(QT_TRANSLATE_NOOP("history", "identyfikator nie jest identyfikatorem UUID zapisanym małymi literami"));
}

std::string time_refusal(std::int64_t utc_seconds, std::int64_t now_utc_seconds, Translate words)
{
    // Both bounds are inclusive. `now` comes from the caller, not the clock, so the check can be
    // repeated with a fixed time.
    if (utc_seconds < earliest_record_utc_seconds)
        return words(QT_TRANSLATE_NOOP("history", "data wcześniejsza niż rok 2000"));
    if (utc_seconds > now_utc_seconds + record_lead_seconds)
        return words(QT_TRANSLATE_NOOP("history", "data późniejsza niż dzień po dacie tego komputera"));
    return {};
}

std::string address_refusal(int address, Translate words)
{
    // Valid addresses run from 0 to surveyed_addresses - 1.
    if (address >= 0 && address < surveyed_addresses)
        return {};
    return fill(words(QT_TRANSLATE_NOOP("history", "brak czujki o adresie %1")), {std::to_string(address)});
}

bool is_date(std::string_view text)
{
    // The length and dash test runs first, so the digit reads below never index past the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    const auto number = [&](std::size_t from, std::size_t digits) {
        int value = 0;
        for (std::size_t index = from; index < from + digits; ++index) {
            if (text[index] < '0' || text[index] > '9')
                return -1;
            value = value * 10 + (text[index] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    constexpr int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month range is tested before month_days is indexed, so a month of 0 or 13, or -1 from a
    // non-digit, never reaches it. "2024-02-29" passes. "2100-02-29" fails, since 2100 is
    // divisible by 100 but not by 400, so February has 28 days.
    return year >= 0 && month >= 1 && month <= 12 && day >= 1 &&
           day <= (month == 2 && !leap ? 28 : month_days[month - 1]);
}

std::string records_refusal(const Survey_result& result, Translate words)
{
    for (int address = 0; address < surveyed_addresses; ++address) {
        const auto index = static_cast<std::size_t>(address);
        const KVR27_dust_data& record = result.records[index];
        const std::string number = std::to_string(address);
        // Range and "not heard" checks apply only to present records.
        if (record.present) {
            for (const std::int32_t word : {record.u0, record.ur, record.urc, record.t1, record.t2})
                if (word < 0 || word > highest_detector_word)
                    return fill(words(QT_TRANSLATE_NOOP("history", "adres %1: słowo spoza zakresu 0–65535")), {number});
            if (record.u < 0 || record.u > highest_rated_u)
                return fill(words(QT_TRANSLATE_NOOP("history", "adres %1: słowo spoza zakresu 0–65535")), {number});
            if (result.not_heard[index])
                return fill(words(QT_TRANSLATE_NOOP("history", "adres %1: nieusłyszany adres ma zapis czujki")),
                            {number});
        }
        // Every record, present or absent, must equal what rated_again derives from its own words,
        // so a stored level or band cannot disagree with them.
        if (!same_record(record, rated_again(record)))
            return fill(words(QT_TRANSLATE_NOOP("history", "adres %1: poziom albo pasmo nie wynika ze słów czujki")),
                        {number});
    }
    return {};
}

std::string start_run_refusal(const Start_run_outcome& start_run, Translate words)
{
    const Start_run_judgement& judgement = start_run.judgement;
    // -1 is accepted as well as 0 up to the highest detector word. e_index may equal `cycles`.
    const auto reading = [](int value) { return value >= -1 && value <= highest_detector_word; };
    if (!reading(judgement.c_high) || !reading(judgement.c_low) || judgement.e_index < 0 ||
        judgement.e_index > Start_run_judgement::cycles)
        return words(QT_TRANSLATE_NOOP("history", "pomiar startu linii poza zakresem"));
    return {};
}

// The first non-empty of the refusals, in order.
std::string first_of(std::initializer_list<std::string> refusals)
{
    // The arguments were all built before this call, so this only picks one; it saves no work.
    for (const std::string& refusal : refusals)
        if (!refusal.empty())
            return refusal;
    return {};
}

} // namespace

std::int64_t system_utc_seconds()
{
    // Seconds since the system clock's epoch, the scale that time_refusal compares with.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool is_canonical_id(std::string_view text)
{
    // Needs exactly 36 characters, dashes at 8, 13, 18 and 23, and lower-case hex elsewhere. A
    // text with capitals, braces or no dashes is refused.
    if (text.size() != 36)
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        const bool dash = index == 8 || index == 13 || index == 18 || index == 23;
        if (dash ? character != '-'
                 : !((character >= '0' && character <= '9') || (character >= 'a' && character <= 'f')))
            return false;
    }
    return true;
}

std::string entry_refusal(const Stored_survey& survey, std::int64_t now_utc_seconds, Translate words)
{
    const Survey_result& result = survey.result;
    const int offset = result.when.utc_offset_minutes;
    std::string refusal = first_of({
        id_refusal(survey.id, words),
        fields_refusal({{site_field, survey.site},
                        {line_field, survey.line, false},
                        {QT_TRANSLATE_NOOP("history", "technik"), survey.technician},
                        {QT_TRANSLATE_NOOP("history", "wersja narzędzia"), result.tool_version, true, 40}},
                       words),
        time_refusal(result.when.utc_seconds, now_utc_seconds, words),
    });
    if (!refusal.empty())
        return refusal;
    // The offset must lie within the allowed range and be a whole quarter-hour: 330 (five and a
    // half hours) passes, 50 does not.
    if (offset < lowest_utc_offset_minutes || offset > highest_utc_offset_minutes || offset % 15 != 0)
        return fill(words(QT_TRANSLATE_NOOP("history", "przesunięcie względem UTC %1 min nie istnieje")),
                    {std::to_string(offset)});
    // CL is checked only after text, id, time and offset are acceptable.
    if (result.cl < lowest_cl || result.cl > highest_cl)
        return fill(words(QT_TRANSLATE_NOOP("history", "CL %1 poza zakresem 1–16")), {std::to_string(result.cl)});
    // The start run is judged before the records, so a bad start run is reported first.
    return first_of({start_run_refusal(result.start_run, words), records_refusal(result, words)});
}

std::string entry_refusal(const Location_edit& edit, std::int64_t now_utc_seconds, Translate words)
{
    std::string refusal = first_of({
        id_refusal(edit.id, words),
        fields_refusal({{site_field, edit.site, false},
                        {line_field, edit.line, false},
                        {QT_TRANSLATE_NOOP("history", "lokalizacja"), edit.place.location},
                        {QT_TRANSLATE_NOOP("history", "typ"), edit.place.detector_type},
                        {QT_TRANSLATE_NOOP("history", "numer seryjny"), edit.place.serial_number}},
                       words),
        address_refusal(edit.address, words),
        time_refusal(edit.edited_utc_seconds, now_utc_seconds, words),
    });
    // The installation date is optional; when given, it is checked only if nothing else refused,
    // and it must be a real RRRR-MM-DD date.
    if (refusal.empty() && !edit.place.installed.empty() && !is_date(edit.place.installed))
        refusal = words(QT_TRANSLATE_NOOP("history", "data instalacji nie jest datą RRRR-MM-DD"));
    return refusal;
}

std::string entry_refusal(const Detector_action& action, std::int64_t now_utc_seconds, Translate words)
{
    // A note may hold tabs and line breaks, up to longest_note characters. A linked survey is
    // optional but must be a canonical id when given.
    return first_of({
        id_refusal(action.id, words),
        fields_refusal({{site_field, action.site, false},
                        {line_field, action.line, false},
                        {QT_TRANSLATE_NOOP("history", "notatka"), action.note, true, longest_note, true}},
                       words),
        address_refusal(action.address, words),
        time_refusal(action.done_utc_seconds, now_utc_seconds, words),
        action.survey.empty() ? std::string() : id_refusal(action.survey, words),
    });
}

std::string entry_refusal(const Survey_placement& placement, std::int64_t now_utc_seconds, Translate words)
{
    // Both the placement's own id and its survey's id are required and must be canonical.
    return first_of({
        id_refusal(placement.id, words),
        id_refusal(placement.survey, words),
        fields_refusal({{site_field, placement.site, false}, {line_field, placement.line, false}}, words),
        time_refusal(placement.placed_utc_seconds, now_utc_seconds, words),
    });
}
