// What a survey record shows without its colour: the text over the cell,
// the band in words with its reason, and a text colour readable on the
// fill.
#include "survey/colours.h"
#include "survey/detector_band.h"
#include "survey/record_phrase.h"
#include "tests/support/rated_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::rated_record;

// One row of the parameterised table: a rated record, with what band_of, level_text and saturated
// must return for it. description_holds lists fragments the description must contain, not its
// whole text.
struct Band_case {
    const char* name;
    KVR27_dust_data record;
    Band band;
    const char* cell;
    bool saturated;
    std::vector<std::string> description_holds;
};

const Band_case band_cases[] = {
    {"Clean",
     rated_record(100, 500, 1000, 150),
     Band::clean,
     "12%",
     false,
     {"czysta: 12%", "U0 = 100, UR = 500, URc = 1000, U = 150"}},
    {"CleanAtThirty", rated_record(100, 1000, 1000, 370), Band::clean, "30%", false, {"czysta: 30%"}},
    {"MediumFromThirtyOne",
     rated_record(100, 1000, 1000, 380),
     Band::medium,
     "31%",
     false,
     {"średnie zabrudzenie: 31%"}},
    {"NeedsCleaning",
     rated_record(90, 490, 1000, 400),
     Band::needs_cleaning,
     "77%",
     false,
     {"wymaga czyszczenia: 77%", "U = 400"}},
    {"RecalibratedSaysWhereUrCameFrom",
     rated_record(100, 600, 450, 160),
     Band::clean,
     "17%",
     false,
     {"UR = 450", "UR wzięte z URc"}},
    {"NegativeLevelIsClean", rated_record(500, 100, 1000, 600), Band::clean, "-25%", false, {"czysta: -25%"}},
    {"Saturated",
     rated_record(110, 510, 1000, 950),
     Band::needs_cleaning,
     "nasycona",
     true,
     {"wymaga czyszczenia: odbiornik nasycony (U = 950, powyżej 900)", "U0 = 110"}},
    {"UnknownWhenCalibrationWordsAreEqual",
     rated_record(0xFFFF, 0xFFFF, 0xFFFF, 140),
     Band::unknown,
     "?",
     false,
     {"poziom nieznany: słowa kalibracyjne UR i U0 są równe", "skasowana", "U0 = 65535, UR = 65535"}},
    {"Absent", absent_record(), Band::absent, "", false, {"nieobecna: czujka nie odpowiedziała"}},
};

// An empty fixture; TestWithParam only supplies GetParam for the Band_case rows.
class Record_band : public ::testing::TestWithParam<Band_case> {};

TEST_P(Record_band, ShowsItsLevelAndSaysWhy)
{
    const Band_case& entry = GetParam();
    EXPECT_EQ(band_of(entry.record), entry.band);
    EXPECT_EQ(level_text(entry.record), entry.cell);
    EXPECT_EQ(saturated(entry.record), entry.saturated);
    // Searching for substrings lets the wording around the fragments change without breaking the
    // cases.
    const std::string description = record_description(entry.record);
    for (const std::string& part : entry.description_holds)
        EXPECT_NE(description.find(part), std::string::npos) << description << "\nlacks: " << part;
    // The description always opens with the band in words.
    EXPECT_EQ(description.rfind(band_words(entry.band), 0), 0u) << description;
}

// The name generator lists each case under its name field, so the names must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Record_band, ::testing::ValuesIn(band_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Green takes white text, while olive, red and silver take black; only these four fills are
// checked.
TEST(Record_band_text, ColourIsReadableOnEachFill)
{
    constexpr std::uint32_t black = 0x000000;
    constexpr std::uint32_t white = 0xFFFFFF;
    EXPECT_EQ(readable_text_colour(colour::green), white);
    EXPECT_EQ(readable_text_colour(colour::olive), black);
    EXPECT_EQ(readable_text_colour(colour::red), black);
    EXPECT_EQ(readable_text_colour(colour::silver), black);
}

// Every band's key must come back as the same band from band_from_key, and an unknown key or an
// empty string must give no band.
TEST(Record_band_text, FileKeysReadBackAndStrangersDoNot)
{
    for (const Band band : all_bands)
        EXPECT_EQ(band_from_key(band_key(band)), band);
    EXPECT_FALSE(band_from_key("dirty").has_value());
    EXPECT_FALSE(band_from_key("").has_value());
}

// The contamination cell as a screen reader speaks it: address, level and
// band in one phrase, in the words the legend and the reports use.
TEST(Record_phrase, SaysAddressLevelAndBandInOne)
{
    // These records match rows of the band table above. For a saturated record the phrase gives
    // the saturated word in place of a percent, the unknown record gets no band word, and the
    // absent record gets neither a level nor a band.
    const struct {
        int address;
        KVR27_dust_data record;
        const char* phrase;
    } cases[] = {
        {4, rated_record(90, 490, 1000, 400), "adres 4, 77 %, wymaga czyszczenia"},
        {0, rated_record(100, 500, 1000, 150), "adres 0, 12 %, czysta"},
        {31, rated_record(100, 1000, 1000, 380), "adres 31, 31 %, średnie zabrudzenie"},
        {7, rated_record(500, 100, 1000, 600), "adres 7, -25 %, czysta"},
        {9, rated_record(110, 510, 1000, 950), "adres 9, nasycona, wymaga czyszczenia"},
        {12, rated_record(0xFFFF, 0xFFFF, 0xFFFF, 140), "adres 12, poziom nieznany"},
        {30, absent_record(), "adres 30, nieobecna"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(record_phrase(entry.address, entry.record), entry.phrase);
}

} // namespace
