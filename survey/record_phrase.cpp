#include "survey/record_phrase.h"

#include "survey/detector_band.h"

std::string record_phrase(int address, const KVR27_dust_data& record, Translate words)
{
    const std::string number = std::to_string(address);
    const Band band = band_of(record);
    const std::string band_named = words(band_words(band));
    // A saturated receiver has no level worth saying: the word the cell
    // shows over its colour stands for it.
    if (saturated(record))
        return fill(words(QT_TRANSLATE_NOOP("survey", "adres %1, %2, %3")),
                    {number, level_text(record, words), band_named});
    if (const auto level = known_level(record))
        return fill(words(QT_TRANSLATE_NOOP("survey", "adres %1, %2 %, %3")),
                    {number, std::to_string(*level), band_named});
    return fill(words(QT_TRANSLATE_NOOP("survey", "adres %1, %2")), {number, band_named});
}
