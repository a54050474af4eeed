// The window in English: the options that choose the language, the
// translation of every Polish text, Qt's own texts, and the window's three
// tabs, its messages and lamps as an English-speaking technician sees them.
#include "command_line/command_line.h"
#include "language/language.h"
#include "tests/support/window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QXmlStreamReader>

#include <map>
#include <ostream>

namespace {

// Every caption a person reads on the window, by the object name of its
// control (a tab by its page's name).
std::map<QString, QString> captions_of(const TForm_main& form)
{
    // Keyed by object name, so a later entry with the same name replaces an earlier one: labels go
    // in first, then buttons, then tab pages, then the combo box.
    std::map<QString, QString> captions;
    for (const QLabel* label : form.findChildren<QLabel*>())
        captions[label->objectName()] = label->text();
    // Only buttons with a name are kept; labels are taken whatever their name.
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (!button->objectName().isEmpty())
            captions[button->objectName()] = button->text();
    // A tab's caption is stored under its page widget's name, so each tab is one entry beside the
    // controls.
    const QTabWidget* tabs = form.PageControl1;
    for (int index = 0; index < tabs->count(); ++index)
        captions[tabs->widget(index)->objectName()] = tabs->tabText(index);
    // Only the first item of the address combo box is read, under the combo box's own name.
    captions[form.ComboBox_address_WK->objectName()] = form.ComboBox_address_WK->itemText(0);
    return captions;
}

// Installs the language the options name before the window of the fixture
// is built, and gives the process back its Polish afterwards.
struct Language_from_options {
    // Kept so that a test can check what use_language reported, such as program_texts and
    // toolkit_texts.
    Language_setup setup;
    explicit Language_from_options(const QStringList& arguments)
    {
        // Polish is passed as the system's language, so options without --lang would leave the
        // window Polish; the language read is installed at once.
        setup = use_language(read_command_line(arguments, Language::polish).language);
    }
    // Restoring Polish on destruction keeps later tests in the same process on the default
    // language.
    ~Language_from_options() { use_language(Language::polish); }
    // Copying is deleted so that only one destructor resets the language.
    Language_from_options(const Language_from_options&) = delete;
    Language_from_options& operator=(const Language_from_options&) = delete;
};

// Language_from_options is listed first, and base classes are built in the order they are
// declared, so the English language is in place before Window_test builds the window.
class English_window : public Language_from_options, public Window_test {
protected:
    // The first argument stands for the program's name, followed by the options that choose
    // English.
    English_window() : Language_from_options({"kvr27dust32", "--lang", "en"}) {}

    // Types the string into MaskEdit1 and clicks Button7; after this the window shows a fourth
    // tab, "Single", at the front.
    void log_in()
    {
        control<QLineEdit>("MaskEdit1")->setText(QStringLiteral("tovrik582"));
        click("Button7");
    }
};

// The text ends with a space, and the message is compared whole, so that space must match too.
const QString english_dongle_message = QStringLiteral(
    "The USB dongle was not found. Connect the KVR27 dongle to a USB port of the computer. If the dongle is "
    "connected, make sure that it is shown correctly in the device manager (USB HID). ");

} // namespace

TEST_F(English_window, ShowsItsTabsInEnglish)
{
    // Without the built-in translation every caption would fail, so the test stops here with one
    // clear reason.
    ASSERT_TRUE(setup.program_texts) << "the English translation is not built into the program";
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("kvr27dust32 v4"));
    // Before logging in, only three tabs are visible, and visible_tabs lists them in order.
    EXPECT_EQ(visible_tabs(form.PageControl1), (QStringList{"Table", "History", "Settings"}));
    log_in();
    EXPECT_EQ(visible_tabs(form.PageControl1), (QStringList{"Single", "Table", "History", "Settings"}));

    // Pairs of object name and expected English caption, grouped by the tab that shows them.
    const struct {
        const char* name;
        const char* text;
    } shown[] = {
        // "Single"
        {"Label1", "Address"},
        {"ComboBox_address_WK", "none"},
        {"Button_read_kvr27", "Read"},
        {"Label_dev_state", "USB DONGLE"},
        {"Label_kvr_info", "KVR27 INFO"},
        {"Button_start_kvr27", "Start kvr27"},
        {"CheckBox_timer", "Timer"},
        // "Table"
        {"Button2", "Read the contamination of the detectors"},
        {"Label7", "Detector absent / contamination level unknown"},
        {"Label8", "Detector clean"},
        {"Label9", "Medium contamination"},
        {"Label10", "Detector needs cleaning"},
        // "Settings"
        {"Button7", "login"},
        {"CheckBox_adv", "Show service settings (not recommended!)"},
        {"Label6", "CL parameter"},
    };
    // Not const, because operator[] adds an empty caption for a name that is absent, so a missing
    // control fails with "" instead of throwing.
    std::map<QString, QString> captions = captions_of(form);
    for (const auto& entry : shown)
        EXPECT_EQ(captions[QString::fromLatin1(entry.name)], QString::fromLatin1(entry.text)) << entry.name;
}

TEST_F(English_window, LeavesNoPolishCaptionUntranslated)
{
    // The captions that read the same in both languages: symbols, numbers,
    // and the English captions of the service panel and the start button.
    const QStringList same_in_both = {"U0", "UR",    "URc",         "U",     "read urrent", "0",
                                      "1",  "2",     "gv2",         "gv9",   "gv16",        "gv17",
                                      "0%", "Timer", "Start kvr27", "login", "KVR27 INFO"};
    // The English captions come from the fixture's form, which was built while English was
    // installed.
    const std::map<QString, QString> english = captions_of(form);
    // Switching to Polish before building polish_form makes it the Polish twin of the same window.
    use_language(Language::polish);
    const TForm_main polish_form;
    const std::map<QString, QString> polish = captions_of(polish_form);

    // at() below throws for a name that the English map lacks, so the sizes are compared first.
    ASSERT_EQ(english.size(), polish.size());
    for (const auto& [name, polish_text] : polish) {
        // Empty captions are skipped; a caption that reads the same in both languages passes only
        // when same_in_both lists it.
        if (!polish_text.isEmpty() && english.at(name) == polish_text) {
            EXPECT_TRUE(same_in_both.contains(polish_text))
                << name.toStdString() << " still reads \"" << polish_text.toStdString() << "\" in English";
        }
    }
}

TEST_F(English_window, SurveysMessagesAndLampsInEnglish)
{
    // With no dongle plugged in, a survey gives exactly these two messages, in this order.
    click("Button2");
    EXPECT_EQ(messages, (QStringList{"pic connection error", english_dongle_message}));

    // The tick is called directly instead of waiting for the timer, and with the checkbox ticked
    // it rewrites both lamp captions.
    control<QCheckBox>("CheckBox_timer")->setChecked(true);
    form.Timer_dongleTimer();
    EXPECT_EQ(control<QLabel>("Label_dev_state")->text(), QStringLiteral("KVR27 DONGLE NOT CONNECTED"));
    EXPECT_EQ(control<QLabel>("Label_kvr_info")->text(), QStringLiteral("KVR27 DETECTOR NOT CONNECTED"));

    plug_dongle();
    // The detector at address 1 answers the survey with these six words.
    add_detector(1).words(100, 500, 1000, 150, 21, 22);
    form.Timer_dongleTimer();
    EXPECT_EQ(control<QLabel>("Label_dev_state")->text(), QStringLiteral("KVR27 DONGLE CONNECTED"));

    // Cleared so that only this survey's messages are checked.
    messages.clear();
    click("Button2");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    auto* grid = control<QTableWidget>("Grid");
    QStringList titles;
    for (int column = 0; column < 3; ++column)
        titles << grid->horizontalHeaderItem(column)->text();
    EXPECT_EQ(titles, (QStringList{"address", "remarks", "contamination"}));
    // Each column is at least as wide as its header's size hint, so the English titles are not cut
    // off.
    for (int column = 0; column < 3; ++column)
        EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column)) << column;
    // Row 0 has no detector; row 1 is the one added above.
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("absent"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("present"));
}

// Qt's own texts (the buttons of a message box) follow the window's
// language, from Qt's translations installed with the system
// (qt6-translations-l10n on Debian).
TEST(Language, QtsOwnButtonsFollowTheLanguage)
{
    const struct {
        Language language;
        const char* cancel;
    } cases[] = {{Language::polish, "Anuluj"}, {Language::english, "Cancel"}};
    for (const auto& entry : cases) {
        // toolkit_texts tells whether Qt's translation for this language was loaded.
        const Language_setup setup = use_language(entry.language);
        EXPECT_TRUE(setup.toolkit_texts) << entry.cancel << ": Qt's translation is not installed";
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromLatin1(entry.cancel));
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    }
    // This test has no fixture to restore the language, so it puts Polish back itself.
    use_language(Language::polish);
}

TEST(Language, FollowsTheLocaleWhenTheOptionsDoNotChoose)
{
    const struct {
        const char* locale;
        Language language;
    } cases[] = {
        {"pl_PL", Language::polish},  {"pl", Language::polish}, {"en_GB", Language::english},
        {"de_DE", Language::english}, {"C", Language::english},
    };
    // Only Polish locales give Polish; every other case here, including the C locale, gives
    // English.
    for (const auto& entry : cases)
        EXPECT_EQ(language_of_locale(QLocale(QString::fromLatin1(entry.locale))), entry.language) << entry.locale;
}

struct Options_case {
    const char* name;
    QStringList arguments; // after the program's name
    Language system;
    Command_line::Action action;
    Language language;
    // Checked with contains, so an empty string passes for any output.
    const char* output_holds;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const Options_case& row, std::ostream* out)
{
    *out << row.name;
}

class Options : public ::testing::TestWithParam<Options_case> {};

TEST_P(Options, ChooseTheLanguageOrPrintAndEnd)
{
    const Options_case& row = GetParam();
    // row.system stands for the system's language, which decides when no --lang is given.
    const Command_line read = read_command_line(QStringList{"kvr27dust32"} + row.arguments, row.system);
    EXPECT_EQ(read.action, row.action);
    // The language is checked only when the window is to open; for help, version and error rows it
    // is not asserted.
    if (row.action == Command_line::Action::window) {
        EXPECT_EQ(read.language, row.language);
    }
    EXPECT_TRUE(read.output.contains(QString::fromLatin1(row.output_holds))) << read.output.toStdString();
}

constexpr Language pl = Language::polish;
constexpr Language en = Language::english;
using Action = Command_line::Action;

// name, arguments, system's language, action, language, what the output holds
const Options_case options_cases[] = {
    {"NoneKeepsThePolishLocale", {}, pl, Action::window, pl, ""},
    {"NoneKeepsAnotherLocale", {}, en, Action::window, en, ""},
    {"EnglishOverridesPolish", {"--lang", "en"}, pl, Action::window, en, ""},
    {"PolishOverridesEnglish", {"--lang=pl"}, en, Action::window, pl, ""},
    {"UnknownLanguage", {"--lang", "de"}, pl, Action::error, pl, "--lang takes pl or en, not \"de\""},
    {"LanguageMissing", {"--lang"}, pl, Action::error, pl, "lang"},
    {"UnknownOption", {"--colour"}, pl, Action::error, pl, "colour"},
    {"StrayArgument", {"survey.csv"}, pl, Action::error, pl, "unexpected argument \"survey.csv\""},
    {"Help", {"--help"}, pl, Action::help, pl, "--lang <pl|en>"},
    {"Version", {"--version"}, pl, Action::version, pl, ""},
};

// Each row's name becomes its test name, so the names must stay unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Options, ::testing::ValuesIn(options_cases),
                         [](const ::testing::TestParamInfo<Options_case>& param) { return param.param.name; });

// The English translation as lupdate finds it in the sources now (built
// beside the tests from app/translations/kvr27dust32_en.ts): a text added
// to the window and not yet translated stands in it unfinished.
TEST(English_translation, TranslatesEveryPolishTextOfTheWindow)
{
    // The path comes from the KVR27_CURRENT_TRANSLATION macro, which is defined when the tests are
    // built.
    QFile file(QStringLiteral(KVR27_CURRENT_TRANSLATION));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << KVR27_CURRENT_TRANSLATION;
    QXmlStreamReader ts(&file);
    int messages = 0;
    QString source;
    // Walks the start elements in document order: the TS root's language attributes, each source
    // text, and the translation that follows it, which is checked against that source.
    while (!ts.atEnd()) {
        if (ts.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (ts.name() == QLatin1String("TS")) {
            EXPECT_EQ(ts.attributes().value(QLatin1String("sourcelanguage")), QLatin1String("pl"));
            EXPECT_EQ(ts.attributes().value(QLatin1String("language")), QLatin1String("en"));
        } else if (ts.name() == QLatin1String("source")) {
            source = ts.readElementText();
        } else if (ts.name() == QLatin1String("translation")) {
            ++messages;
            // In a .ts file, a type attribute such as "unfinished" marks a message that is not
            // ready, so only an empty one passes.
            const QString state = ts.attributes().value(QLatin1String("type")).toString();
            const QString english = ts.readElementText();
            EXPECT_TRUE(state.isEmpty()) << source.toStdString() << ": " << state.toStdString();
            EXPECT_FALSE(english.trimmed().isEmpty()) << source.toStdString() << ": no English text";
        }
    }
    // hasError catches a malformed file, and the count below catches a file that holds no
    // translations.
    EXPECT_FALSE(ts.hasError()) << ts.errorString().toStdString();
    EXPECT_GT(messages, 0);
}
