/*
 * Sorts a detector record into a band and turns records into the texts the tool shows. `band_of`
 * decides the band from presence and rating colour alone, and `known_level`, `count_bands` and
 * `addresses_to_clean` all build on it. `saturated` picks out records whose level is shown as the
 * saturation word rather than a number. `readable_text_colour` chooses black or white letters for
 * a fill by contrast ratio.
 */
#include "survey/detector_band.h"

#include "survey/colours.h"

#include <cmath>

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t white = 0xFFFFFF;

struct Band_names {
    Band band;
    const char* words;
    const char* key;
};

// `names_of` indexes this array by the band's value, so the entries must keep the enum's order,
// one per value.
constexpr Band_names band_names[] = {
    {Band::clean, QT_TRANSLATE_NOOP("survey", "czysta"), "clean"},
    {Band::medium, QT_TRANSLATE_NOOP("survey", "średnie zabrudzenie"), "medium"},
    {Band::needs_cleaning, QT_TRANSLATE_NOOP("survey", "wymaga czyszczenia"), "needs_cleaning"},
    {Band::absent, QT_TRANSLATE_NOOP("survey", "nieobecna"), "absent"},
    {Band::unknown, QT_TRANSLATE_NOOP("survey", "poziom nieznany"), "unknown"},
};

const Band_names& names_of(Band band)
{
    return band_names[static_cast<std::size_t>(band)];
}

// The note that UR came from URc is added only for a record that is not saturated and whose URc is
// below `recalibration_limit`.
std::string words_used(const KVR27_dust_data& record, Translate words)
{
    std::string text = "U0 = " + std::to_string(record.u0) + ", UR = " + std::to_string(record.ur) +
                       ", URc = " + std::to_string(record.urc) + ", U = " + std::to_string(record.u);
    if (!saturated(record) && record.urc < recalibration_limit)
        text += words(QT_TRANSLATE_NOOP("survey", " (UR wzięte z URc)"));
    return text;
}

// Relative luminance of one sRGB channel, as the contrast rules of the
// accessibility guidelines define it.
double linear_channel(std::uint32_t value)
{
    // Takes the low byte; callers shift the packed colour to reach each channel.
    const double channel = static_cast<double>(value & 0xFFu) / 255.0;
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights place red in the low byte, green in the next and blue in the third.
double luminance(std::uint32_t bgr)
{
    return 0.2126 * linear_channel(bgr) + 0.7152 * linear_channel(bgr >> 8) + 0.0722 * linear_channel(bgr >> 16);
}

} // namespace

// Absence is checked first, so an absent record's colour is never looked at. Any colour other than
// the three named gives unknown.
Band band_of(const KVR27_dust_data& record)
{
    if (!record.present)
        return Band::absent;
    switch (record.colour) {
    case colour::green:
        return Band::clean;
    case colour::olive:
        return Band::medium;
    case colour::red:
        return Band::needs_cleaning;
    default:
        return Band::unknown;
    }
}

bool saturated(const KVR27_dust_data& record)
{
    // The rating keeps U as read when it saturates, and rates 100, red. A U
    // above the limit that the rating itself raised to U0 + 1 (U below an
    // erased U0) rates otherwise and is no saturation.
    return record.present && record.u > saturation_word && record.contamination == 100 && record.colour == colour::red;
}

// A saturated record is rated 100 and red, so it lands in needs_cleaning and its known level is
// 100.
std::optional<int> known_level(const KVR27_dust_data& record)
{
    const Band band = band_of(record);
    if (band == Band::absent || band == Band::unknown)
        return std::nullopt;
    return record.contamination;
}

const char* band_words(Band band)
{
    return names_of(band).words;
}

const char* band_key(Band band)
{
    return names_of(band).key;
}

// Linear search over the table; a key that matches no entry gives no band.
std::optional<Band> band_from_key(std::string_view key)
{
    for (const Band_names& names : band_names)
        if (key == names.key)
            return names.band;
    return std::nullopt;
}

// Returns an empty text for an absent record. The saturation word is tested before the number, so
// a saturated record never shows "100%". An unknown band gives "?".
std::string level_text(const KVR27_dust_data& record, Translate words)
{
    if (!record.present)
        return "";
    if (saturated(record))
        return words(QT_TRANSLATE_NOOP("survey", "nasycona"));
    if (const auto level = known_level(record))
        return std::to_string(*level) + "%";
    return "?";
}

std::string record_description(const KVR27_dust_data& record, Translate words)
{
    const Band band = band_of(record);
    const std::string named = words(band_words(band));
    if (band == Band::absent)
        return fill(
            words(QT_TRANSLATE_NOOP("survey", "%1: czujka nie odpowiedziała albo nie udało się odczytać wszystkich jej "
                                              "słów")),
            {named});
    if (saturated(record))
        return fill(words(QT_TRANSLATE_NOOP("survey", "%1: odbiornik nasycony (U = %2, powyżej %3)\nsłowa: %4")),
                    {named, std::to_string(record.u), std::to_string(saturation_word), words_used(record, words)});
    if (band == Band::unknown)
        return fill(
            words(QT_TRANSLATE_NOOP("survey", "%1: słowa kalibracyjne UR i U0 są równe, nie ma zakresu do obliczenia "
                                              "poziomu (pamięć kalibracyjna czujki może być skasowana)\nsłowa: %2")),
            {named, words_used(record, words)});
    return fill(words(QT_TRANSLATE_NOOP("survey", "%1: %2%\nobliczony ze słów: %3")),
                {named, std::to_string(record.contamination), words_used(record, words)});
}

std::uint32_t readable_text_colour(std::uint32_t fill)
{
    const double fill_luminance = luminance(fill);
    const double against_black = (fill_luminance + 0.05) / 0.05;
    const double against_white = 1.05 / (fill_luminance + 0.05);
    return against_black >= against_white ? black : white;
}

// Each record adds one to the slot of its band's value.
Band_counts count_bands(std::span<const KVR27_dust_data> records)
{
    Band_counts counts;
    for (const KVR27_dust_data& record : records)
        ++counts.of[static_cast<std::size_t>(band_of(record))];
    return counts;
}

// An address is the record's index in the span. Saturated records are red and so are listed too.
std::vector<int> addresses_to_clean(std::span<const KVR27_dust_data> records)
{
    std::vector<int> addresses;
    for (std::size_t address = 0; address < records.size(); ++address)
        if (band_of(records[address]) == Band::needs_cleaning)
            addresses.push_back(static_cast<int>(address));
    return addresses;
}
