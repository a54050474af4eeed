// The "Historia" tab: the sites of the history store, each detector of a
// site's line with its last level, rate and forecast, the plot of the one
// chosen, its location and the cleanings and replacements the technician
// writes down, and the detectors due before a chosen day (over all lines
// of the site). The store is read only when the tab is shown, never at
// start-up; "Obiekt" on "Tabela" offers its sites once it has the focus.
#include "window/form_main.h"

#include "history/history_texts.h"
#include "history/line_locations.h"
#include "history/store_file.h"
#include "history/store_problem_text.h"
#include "history/survey_id.h"
#include "language/language.h"
#include "report/bgr_colour.h"
#include "report/local_clock.h"
#include "report/qt_text.h"
#include "survey/detector_band.h"
#include "survey/record_phrase.h"
#include "window/date_field.h"
#include "window/history_plot_widget.h"
#include "window/place_beside.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <chrono>

namespace {

// Titles of Table_history's eight columns, in the order show_history_line writes its cells. The
// phrases look a title up by column index, and column 0 (address) and column 2 (level) are handled
// apart, so a reordering must move the cells with it.
const char* const detector_titles[] = {
    QT_TRANSLATE_NOOP("TForm_main", "adres"),    QT_TRANSLATE_NOOP("TForm_main", "lokalizacja"),
    QT_TRANSLATE_NOOP("TForm_main", "poziom"),   QT_TRANSLATE_NOOP("TForm_main", "pasmo"),
    QT_TRANSLATE_NOOP("TForm_main", "tempo"),    QT_TRANSLATE_NOOP("TForm_main", "prognoza 61% (przedział 95%)"),
    QT_TRANSLATE_NOOP("TForm_main", "ostatnio"), QT_TRANSLATE_NOOP("TForm_main", "badania")};
// Titles of Table_due's six columns, in the order show_due_list fills each row.
const char* const due_titles[] = {QT_TRANSLATE_NOOP("TForm_main", "linia"),
                                  QT_TRANSLATE_NOOP("TForm_main", "adres"),
                                  QT_TRANSLATE_NOOP("TForm_main", "lokalizacja"),
                                  QT_TRANSLATE_NOOP("TForm_main", "poziom"),
                                  QT_TRANSLATE_NOOP("TForm_main", "prognoza 61% (przedział 95%)"),
                                  QT_TRANSLATE_NOOP("TForm_main", "powód")};
// Index 0 is a cleaning and index 1 a replacement: Button_history_actionClick turns index 1 into
// Kind::replaced and any other index into Kind::cleaned, so this order must stay.
const char* const action_kinds[] = {QT_TRANSLATE_NOOP("TForm_main", "Oczyszczony"),
                                    QT_TRANSLATE_NOOP("TForm_main", "Wymieniony")};
// Column 0 of each Table_history row carries the detector's address under this role, and
// chosen_detector reads it back from there.
constexpr int address_role = Qt::UserRole;
// The due day starts this many days after today when the tab is first shown.
constexpr int days_ahead_due = 365;

// Field text with leading and trailing white space removed, as a UTF-8 std::string.
std::string text_of(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

// Path with the platform's separators, for messages shown to the technician.
std::string native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

// Sets the column count from the number of titles, then fills the header with the translated
// titles.
void set_titles(QTableWidget* table, std::span<const char* const> titles)
{
    QStringList header;
    for (const char* title : titles)
        header << translated_text(title);
    table->setColumnCount(static_cast<int>(header.size()));
    table->setHorizontalHeaderLabels(header);
}

// Each column as wide as its widest text and a little more: the style's
// measure of a cell leaves the last letter of a coloured one ("nasycona")
// touching, or past, the grid line on some fonts.
void fit_columns(QTableWidget* table)
{
    // After sizing to contents, each column gets one average character more; with a 7-pixel
    // average, an 80-pixel column becomes 87.
    table->resizeColumnsToContents();
    const int room = table->fontMetrics().averageCharWidth();
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnWidth(column, table->columnWidth(column) + room);
}

// One new item per text from column 0; columns past the list keep what they held.
void set_row(QTableWidget* table, int row, const QStringList& cells)
{
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

} // namespace

// The problem label and the line chooser start hidden: the label appears only with text, and the
// chooser only when a site has more than one line. The plot takes no focus.
void TForm_main::bind_history()
{
    Label_history_problem->hide();
    Label_history_line->hide();
    ComboBox_history_line->hide();
    History_plot->setFocusPolicy(Qt::NoFocus);
    // Rows as low as the grid's, so that a laptop's screen shows several
    // detectors above the plot.
    for (QTableWidget* table : {Table_history, Table_due}) {
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Every column as wide as its texts, the last one too: stretched
        // to the table's width it would cut its texts in a narrow window.
        table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        table->setWordWrap(false);
    }
    // The three panes share extra height in the ratio 3:4:2.
    Splitter_history->setStretchFactor(0, 3);
    Splitter_history->setStretchFactor(1, 4);
    Splitter_history->setStretchFactor(2, 2);
    bind_sync();
    bind_import();
    make_date_field(DateEdit_due);
    // The stop button is made here, placed beside the import progress bar and kept hidden until
    // show_reading(true).
    Button_history_stop_reading =
        new QPushButton(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Przerwij wczytywanie")));
    Button_history_stop_reading->setObjectName(QStringLiteral("Button_history_stop_reading"));
    Button_history_stop_reading->setAutoDefault(false);
    Button_history_stop_reading->hide();
    place_beside(Progress_history_import, Button_history_stop_reading);
    // Every handler runs through run_guarded.
    connect(Button_history_stop_reading, &QPushButton::clicked, this,
            [this] { run_guarded([this] { Button_history_stop_readingClick(); }); });
    // The store is read only when the history tab becomes the current page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TabSheet_history)
            run_guarded([this] { TabSheet_historyShow(); });
    });
    connect(ComboBox_history_site, &QComboBox::currentIndexChanged, this,
            [this] { run_guarded([this] { ComboBox_history_siteChange(); }); });
    connect(ComboBox_history_line, &QComboBox::currentIndexChanged, this,
            [this] { run_guarded([this] { ComboBox_history_lineChange(); }); });
    connect(Table_history, &QTableWidget::itemSelectionChanged, this,
            [this] { run_guarded([this] { Table_historySelect(); }); });
    connect(Button_history_location, &QPushButton::clicked, this,
            [this] { run_guarded([this] { Button_history_locationClick(); }); });
    connect(Button_history_action, &QPushButton::clicked, this,
            [this] { run_guarded([this] { Button_history_actionClick(); }); });
    connect(Button_history_import, &QPushButton::clicked, this,
            [this] { run_guarded([this] { Button_history_importClick(); }); });
    connect(Button_history_import_folder, &QPushButton::clicked, this,
            [this] { run_guarded([this] { Button_history_import_folderClick(); }); });
    connect(DateEdit_due, &QDateEdit::dateChanged, this, [this] { run_guarded([this] { DateEdit_dueChange(); }); });
    // The store is read when the technician starts typing a site, not when
    // the field first takes the focus: it takes it as the window opens, and
    // start-up must not wait for a large store. Once read, the sites are
    // read afresh each time the field takes the focus again.
    connect(Edit_site, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // After the first read the model exists, typing does nothing more here, and the focus
        // handler below refreshes the sites.
        if (known_sites != nullptr)
            return;
        // The typed text is captured by value, so the popup opens already filtered by what was
        // typed before the sites were known.
        run_guarded([this, typed] {
            offer_known_sites();
            Edit_site->completer()->setCompletionPrefix(typed);
            Edit_site->completer()->complete();
        });
    });
    // Every focus change in the application passes through here; only Edit_site taking the focus
    // after the first read refreshes the sites.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Edit_site && known_sites != nullptr)
            run_guarded([this] { offer_known_sites(); });
    });
    // Finishing an edit of the site or the line reads afresh the locations shown on the grid.
    for (QLineEdit* edit : {Edit_site, Edit_line})
        connect(edit, &QLineEdit::editingFinished, this, [this] { run_guarded([this] { read_grid_locations(); }); });
}

// A blank line field stands for the line of a default Stored_survey.
std::string TForm_main::typed_line() const
{
    const std::string line = text_of(Edit_line);
    return line.empty() ? Stored_survey{}.line : line;
}

// A store problem or a missing store gives an empty list of sites rather than an error. The model
// and its completer are made once; the completer ignores case and matches anywhere in a site's
// name, so "hala" finds "Magazyn Hala B".
void TForm_main::offer_known_sites()
{
    History_store* store = nullptr;
    QStringList sites;
    if (!window_history(store, false) && store != nullptr)
        for (const std::string& site : store->sites())
            sites << utf8(site);
    if (known_sites == nullptr) {
        known_sites = new QStringListModel(this);
        auto* completer = new QCompleter(known_sites, Edit_site);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        Edit_site->setCompleter(completer);
    }
    // The whole list is replaced each time, so sites added since the last look appear.
    known_sites->setStringList(sites);
}

// Locations are cleared first and read only for a typed site, so a blank site or a store problem
// leaves every grid row without a location. Each surveyed row is then redrawn.
void TForm_main::read_grid_locations()
{
    grid_locations = {};
    const std::string site = text_of(Edit_site);
    History_store* store = nullptr;
    if (!site.empty() && !window_history(store, false) && store != nullptr)
        grid_locations = line_locations(*store, site, typed_line());
    for (int address = 0; address < surveyed_addresses; ++address)
        show_record_row(address);
}

// Empty text hides the label, so show_history_problem("") clears any earlier message.
void TForm_main::show_history_problem(const std::string& text)
{
    Label_history_problem->setText(utf8(text));
    Label_history_problem->setVisible(!text.empty());
}

// Only a damaged store is offered for setting aside, and only once per window: the flag is set
// before asking, so even a "No" is not asked again. question_box, when set, answers in place of
// the message box, whose default answer is No.
void TForm_main::ask_to_set_aside(const Store_problem& problem)
{
    if (problem.kind != Store_problem::Kind::damaged || damaged_store_asked)
        return;
    damaged_store_asked = true;
    const QString question = utf8(
        fill(translated_words(QT_TRANSLATE_NOOP(
                 "TForm_main", "Plik historii badań %1 jest uszkodzony (%2). Odłożyć go pod inną nazwą i zacząć nową "
                               "historię? Uszkodzony plik zostanie zachowany.")),
             {native(history_path), problem.reason}));
    const bool yes = question_box
                         ? question_box(question)
                         : QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                                 QMessageBox::No) == QMessageBox::Yes;
    if (!yes)
        return;
    // Store, running reads and reader are all closed before the rename, so no connection is left
    // on the file.
    history_store.close();
    // A connection still open on the file would keep it from being renamed
    // on Windows.
    stop_history_reads();
    history_reader.close();
    std::string error;
    // The damaged file is set aside with the current UTC time; a failure is reported with the
    // file's path and the error.
    if (!set_aside_damaged_store(history_path.toStdString(), survey_time_now().utc_seconds, error))
        show_message(fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "Nie udało się odłożyć pliku %1: %2")),
                          {native(history_path), error}));
}

// Damage seen during a read is reported as a malformed store, and true tells the caller to drop
// what was read.
bool TForm_main::said_damage(bool seen)
{
    if (!seen)
        return false;
    // What was read is not the whole history: none of it is shown.
    const Store_problem damaged{Store_problem::Kind::damaged, "database disk image is malformed"};
    show_history_problem(survey_history_unreadable_text(damaged, native(history_path), translated_words));
    return true;
}

// Finished jobs left by earlier stops are dropped first. The job takes the reader and gives it
// back at the end, and the password for this path is passed along when there is one. The result is
// nullopt only when the job was taken away while waiting; otherwise it is the view, with any
// problem inside it.
std::optional<History_view> TForm_main::read_history_view(bool with_sites, const std::string& site)
{
    std::erase_if(stopped_reads, [](const std::unique_ptr<History_read_job>& job) { return job->done(); });
    // The reader follows the window's own connection: a store opened
    // afresh (another path, a file set aside) is read afresh too.
    if (history_reader_of != history_store_opening) {
        history_reader.close();
        history_reader_of = history_store_opening;
    }
    // A path without a stored password passes an empty string.
    const auto password = server_passwords.find(history_path);
    history_read = std::make_unique<History_read_job>(
        std::move(history_reader), history_path.toStdString(),
        password != server_passwords.end() ? password->second : std::string(), with_sites, site, translated_words);
    // Most reads end at once and are simply waited for; a longer one lets
    // the window's messages in until it ends, is stopped or the window
    // closes (either takes the job away).
    constexpr std::chrono::milliseconds read_at_once{300};
    // wait_for is false when the read has not ended within 300 ms; only then is the stop button
    // shown and the local loop run.
    if (!history_read->wait_for(read_at_once)) {
        show_reading(true);
        // While this loop runs, other handlers run too. TabSheet_historyShow and
        // ComboBox_history_siteChange see history_read set and postpone themselves, and the stop
        // button or the close takes the job away.
        QEventLoop waiting;
        QTimer look;
        look.setInterval(20);
        // Every 20 ms the loop ends once the job is gone or done.
        connect(&look, &QTimer::timeout, &waiting, [this, &waiting] {
            if (!history_read || history_read->done())
                waiting.quit();
        });
        look.start();
        waiting.exec();
        show_reading(false);
    }
    // A job taken away means the read was stopped: the caller leaves the tab as it is.
    if (!history_read)
        return std::nullopt;
    History_view view = history_read->view();
    // The reader goes back to the window for the next read; after a problem it is closed, so that
    // read starts afresh.
    history_reader = history_read->take_reader();
    history_read.reset();
    if (view.problem)
        history_reader.close();
    return view;
}

// During a read, the choosers, the splitter and the due date are disabled and the stop button is
// shown. Ending the read only re-enables them and hides the button; the caller sets the message.
void TForm_main::show_reading(bool reading)
{
    if (reading)
        show_history_problem(translated_words(QT_TRANSLATE_NOOP("TForm_main", "Wczytywanie historii badań…")));
    Button_history_stop_reading->setVisible(reading);
    for (QWidget* control :
         std::initializer_list<QWidget*>{ComboBox_history_site, ComboBox_history_line, Splitter_history, DateEdit_due})
        control->setEnabled(!reading);
}

// Moving the job out leaves history_read empty, so the waiting loop in read_history_view quits on
// its next tick and returns nullopt. The tables are then emptied and the technician is told how to
// try again.
void TForm_main::Button_history_stop_readingClick()
{
    if (!history_read)
        return;
    // The read ends on its own (at the latest at the server's call limit)
    // with nobody waiting for it.
    stopped_reads.push_back(std::move(history_read));
    history_lines.clear();
    show_site_lines();
    show_history_problem(translated_words(QT_TRANSLATE_NOOP(
        "TForm_main", "Wczytywanie historii badań przerwane. Wybierz obiekt albo pokaż kartę ponownie, aby "
                      "spróbować jeszcze raz.")));
}

// Every job, the running one and the ones stopped earlier, is destroyed here, so no job is left
// holding a connection to the file.
void TForm_main::stop_history_reads()
{
    if (history_read)
        stopped_reads.push_back(std::move(history_read));
    stopped_reads.clear();
}

// The flag merges requests, so however many arrive during one read, a single showing of the tab
// follows. The zero timer runs it after the current event; if a read is still running then, it
// postpones itself again.
void TForm_main::read_history_again_later()
{
    if (history_read_again)
        return;
    history_read_again = true;
    QTimer::singleShot(0, this, [this] {
        history_read_again = false;
        run_guarded([this] { TabSheet_historyShow(); });
    });
}

// A read already running postpones this one. The first showing fills the action kinds and sets the
// due date; blocking DateEdit_due's signals keeps that from redrawing the due list before any
// lines are read. Importing needs a store path, and folder import also needs no import to be
// running.
void TForm_main::TabSheet_historyShow()
{
    if (history_read) {
        read_history_again_later();
        return;
    }
    if (!history_tab_ready) {
        history_tab_ready = true;
        for (const char* kind : action_kinds)
            ComboBox_history_action->addItem(translated_text(kind));
        const QSignalBlocker quiet(DateEdit_due);
        DateEdit_due->setDate(QDate::currentDate().addDays(days_ahead_due));
    }
    Button_history_import->setEnabled(!history_path.isEmpty());
    Button_history_import_folder->setEnabled(!history_path.isEmpty() && !import_job);
    // First the site typed for the survey, then the one chosen here.
    const QString chosen =
        ComboBox_history_site->count() > 0 ? ComboBox_history_site->currentText() : Edit_site->text().trimmed();
    History_view view;
    {
        History_store* store = nullptr;
        // For a damaged store the technician may set it aside, and then the store is asked for
        // again, since a new one may now open.
        Store_problem problem = window_history(store, false);
        if (problem.kind == Store_problem::Kind::damaged) {
            ask_to_set_aside(problem);
            problem = window_history(store, false);
        }
        if (!problem && store != nullptr) {
            // Sites are read too, with the lines of the chosen site.
            std::optional<History_view> read = read_history_view(true, chosen.toStdString());
            if (!read)
                return;
            view = std::move(*read);
            problem = view.problem;
        }
        if (problem)
            show_history_problem(survey_history_unreadable_text(problem, native(history_path), translated_words));
        // Damage seen during the read empties the view and marks the problem, so the "no site"
        // message below does not replace the damage message.
        if (!problem && said_damage(view.damage_seen)) {
            view = {};
            problem.kind = Store_problem::Kind::damaged;
        }
        // Without a problem, an empty store says so, and otherwise any earlier message is cleared.
        if (!problem && view.sites.empty())
            show_history_problem(translated_words(
                QT_TRANSLATE_NOOP("TForm_main", "Historia badań nie zawiera jeszcze żadnego obiektu.")));
        else if (!problem)
            show_history_problem("");
    }
    {
        // With signals blocked, refilling the combo does not start ComboBox_history_siteChange and
        // a second read. A site not found (index -1) falls back to the first entry.
        const QSignalBlocker quiet(ComboBox_history_site);
        ComboBox_history_site->clear();
        for (const std::string& site : view.sites)
            ComboBox_history_site->addItem(utf8(site));
        ComboBox_history_site->setCurrentIndex(std::max(0, ComboBox_history_site->findText(utf8(view.site))));
    }
    // The lines come from the view just read; after a problem they are empty.
    history_lines = std::move(view.lines);
    show_site_lines();
}

// A read already running postpones this one. Only the site's lines are read, without the list of
// sites. A blank site, a problem or damage leaves the lines empty, and the tables are redrawn
// empty.
void TForm_main::ComboBox_history_siteChange()
{
    if (history_read) {
        read_history_again_later();
        return;
    }
    history_lines.clear();
    const std::string site = ComboBox_history_site->currentText().toStdString();
    History_store* store = nullptr;
    if (!site.empty() && !window_history(store, false) && store != nullptr) {
        std::optional<History_view> read = read_history_view(false, site);
        if (!read)
            return;
        if (read->problem)
            show_history_problem(survey_history_unreadable_text(read->problem, native(history_path), translated_words));
        else if (!said_damage(read->damage_seen))
            history_lines = std::move(read->lines);
    }
    show_site_lines();
}

// The line chosen before is kept by its text, else the first line is taken, and signals are
// blocked so the detector table is drawn once, below. The chooser shows only for two or more
// lines. The detector table and the due list are then redrawn from history_lines.
void TForm_main::show_site_lines()
{
    {
        const QString chosen = ComboBox_history_line->currentText();
        const QSignalBlocker quiet(ComboBox_history_line);
        ComboBox_history_line->clear();
        for (const Line_history& line : history_lines)
            ComboBox_history_line->addItem(utf8(line.line));
        ComboBox_history_line->setCurrentIndex(std::max(0, ComboBox_history_line->findText(chosen)));
    }
    const bool several = history_lines.size() > 1;
    Label_history_line->setVisible(several);
    ComboBox_history_line->setVisible(several);
    show_history_line();
    show_due_list();
}

void TForm_main::ComboBox_history_lineChange()
{
    show_history_line();
}

// An empty combo gives index -1, and so no line.
const Line_history* TForm_main::chosen_line() const
{
    const int index = ComboBox_history_line->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= history_lines.size())
        return nullptr;
    return &history_lines[static_cast<std::size_t>(index)];
}

// The address is read from column 0 of the first selected cell's row, and the detector is taken by
// that address as an index into the line's detectors. An address outside 0 to surveyed_addresses-1
// gives no detector.
const Detector_history* TForm_main::chosen_detector() const
{
    const Line_history* line = chosen_line();
    const QList<QTableWidgetItem*> chosen = Table_history->selectedItems();
    if (line == nullptr || chosen.isEmpty())
        return nullptr;
    const QTableWidgetItem* first = Table_history->item(chosen.front()->row(), 0);
    const int address = first->data(address_role).toInt();
    if (address < 0 || address >= surveyed_addresses)
        return nullptr;
    return &line->detectors[static_cast<std::size_t>(address)];
}

// The chosen address is noted before the rebuild so the same detector can be selected again.
// Signals stay blocked for the whole rebuild, selectRow included, so Table_historySelect is called
// directly at the end.
void TForm_main::show_history_line()
{
    const Detector_history* before = chosen_detector();
    const int kept = before != nullptr ? before->address : -1;
    const QSignalBlocker quiet(Table_history);
    Table_history->clearContents();
    Table_history->setRowCount(0);
    set_titles(Table_history, detector_titles);
    int kept_row = -1;
    if (const Line_history* line = chosen_line())
        for (const Detector_history& detector : line->detectors) {
            // Detectors not known are not listed.
            if (!detector.known())
                continue;
            const int row = Table_history->rowCount();
            Table_history->insertRow(row);
            // A detector with no reading shows empty level and band cells.
            const std::optional<KVR27_dust_data>& latest = detector.latest;
            set_row(Table_history, row,
                    {QString::number(detector.address), utf8(detector.location.location),
                     latest ? utf8(level_text(*latest, translated_words)) : QString(),
                     latest ? translated_text(band_words(band_of(*latest))) : QString(),
                     utf8(rate_text(detector.trend, translated_words)),
                     utf8(trend_forecast_text(detector.trend, translated_words)),
                     utf8(action_with_note_text(detector.last_action(), translated_words)),
                     QString::number(detector.surveys)});
            // The address stays with its row, so chosen_detector finds it from any row.
            Table_history->item(row, 0)->setData(address_role, detector.address);
            // Each cell a phrase, as on "Tabela": the address, the column and
            // what stands there; the level the record's phrase and forecast.
            const std::string number = std::to_string(detector.address);
            for (int column = 0; column < Table_history->columnCount(); ++column) {
                QTableWidgetItem* cell = Table_history->item(row, column);
                std::string phrase;
                // Column 0 says only the address; the level, when there is a reading, says the
                // record's phrase and forecast; an empty cell says the address and title; any
                // other cell adds its text, as "adres 5, badania: 3" for three surveys.
                if (column == 0)
                    phrase = fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "adres %1")), {number});
                else if (column == 2 && latest)
                    phrase = record_phrase(detector.address, *latest, translated_words) + ", " +
                             trend_forecast_text(detector.trend, translated_words);
                else if (cell->text().isEmpty())
                    phrase = fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "adres %1, %2")),
                                  {number, translated_words(detector_titles[column])});
                else
                    phrase = fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "adres %1, %2: %3")),
                                  {number, translated_words(detector_titles[column]), cell->text().toStdString()});
                cell->setData(Qt::AccessibleTextRole, utf8(phrase));
            }
            // Everything written of the detector, where the cells are cut.
            std::string tip =
                fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "adres %1")), {std::to_string(detector.address)});
            for (const std::string& part :
                 {detector.location.location, detector_particulars_text(detector.location, translated_words),
                  action_with_note_text(detector.last_action(), translated_words)})
                if (!part.empty())
                    tip += "\n" + part;
            for (int column = 0; column < Table_history->columnCount(); ++column)
                Table_history->item(row, column)->setToolTip(utf8(tip));
            // Only a reading whose value is present colours the level cell, with its text colour
            // chosen to stay readable on that background.
            if (latest && latest->present) {
                QTableWidgetItem* level = Table_history->item(row, 2);
                level->setBackground(colour_from_bgr(latest->colour));
                level->setForeground(colour_from_bgr(readable_text_colour(latest->colour)));
            }
            if (detector.address == kept)
                kept_row = row;
        }
    fit_columns(Table_history);
    if (kept_row >= 0)
        Table_history->selectRow(kept_row);
    Table_historySelect();
}

// A key of site, line and address tells when another detector is chosen; only then is the action
// reset to index 0 (cleaned) and the note cleared. The plot gets a copy of the detector. The
// description counts levels since the last cleaning: 7 levels with trend_from 4 gives 3. Without a
// detector the location fields are blanked and every editing control is disabled.
void TForm_main::Table_historySelect()
{
    const Detector_history* detector = chosen_detector();
    // What is done is chosen anew for each detector: "Wymieniony" chosen
    // for one is not to be stored for the next by mistake.
    const Line_history* line = chosen_line();
    std::string now_chosen = detector != nullptr && line != nullptr
                                 ? line->site + '\n' + line->line + '\n' + std::to_string(detector->address)
                                 : std::string();
    if (now_chosen != history_detector_chosen) {
        history_detector_chosen = std::move(now_chosen);
        ComboBox_history_action->setCurrentIndex(0);
        Edit_history_note->clear();
    }
    History_plot->show_detector(detector != nullptr ? std::optional<Detector_history>(*detector) : std::nullopt);
    // What the drawing shows, in one sentence for a screen reader.
    History_plot->setAccessibleDescription(
        detector == nullptr
            ? QString()
            : utf8(fill(
                  translated_words(QT_TRANSLATE_NOOP(
                      "TForm_main", "adres %1: poziomy od ostatniego czyszczenia: %2, tempo: %3, prognoza 61%: %4")),
                  {std::to_string(detector->address), std::to_string(detector->levels.size() - detector->trend_from),
                   rate_text(detector->trend, translated_words),
                   trend_forecast_text(detector->trend, translated_words)})));
    const Detector_location place = detector != nullptr ? detector->location : Detector_location{};
    Edit_history_location->setText(utf8(place.location));
    Edit_history_type->setText(utf8(place.detector_type));
    Edit_history_serial->setText(utf8(place.serial_number));
    Edit_history_installed->setText(utf8(place.installed));
    for (QWidget* control : std::initializer_list<QWidget*>{
             Edit_history_location, Edit_history_type, Edit_history_serial, Edit_history_installed,
             Button_history_location, ComboBox_history_action, Edit_history_note, Button_history_action})
        control->setEnabled(detector != nullptr);
}

// The change is applied only to a store that opens without a problem; any problem, from opening or
// from the change, is reported and nothing is redrawn. On success the site's lines and the grid's
// locations are read again, so the change shows at once.
void TForm_main::store_history_change(const std::function<Store_problem(History_store&)>& change)
{
    History_store* store = nullptr;
    Store_problem problem = window_history(store, true);
    if (!problem && store != nullptr)
        problem = change(*store);
    if (problem) {
        show_message(history_change_not_stored_text(problem, native(history_path), translated_words));
        return;
    }
    ComboBox_history_siteChange();
    read_grid_locations();
}

void TForm_main::Button_history_locationClick()
{
    // Both a line and a detector must be chosen, or the click does nothing.
    const Line_history* line = chosen_line();
    const Detector_history* detector = chosen_detector();
    if (line == nullptr || detector == nullptr)
        return;
    const QString installed = Edit_history_installed->text().trimmed();
    // The installation date may be blank or ISO: "2024-05-31" passes, "31.05.2024" does not and is
    // refused with a hint.
    if (!installed.isEmpty() && !QDate::fromString(installed, Qt::ISODate).isValid()) {
        show_message(QT_TRANSLATE_NOOP("TForm_main", "Datę instalacji wpisz jako RRRR-MM-DD, np. 2024-05-31."));
        return;
    }
    // Each edit gets a new id and the current UTC time.
    Location_edit edit;
    edit.id = new_survey_id();
    edit.site = line->site;
    edit.line = line->line;
    edit.address = detector->address;
    edit.place = {text_of(Edit_history_location), text_of(Edit_history_type), text_of(Edit_history_serial),
                  installed.toStdString()};
    edit.edited_utc_seconds = survey_time_now().utc_seconds;
    store_history_change([&edit](History_store& store) { return store.add(edit); });
}

void TForm_main::Button_history_actionClick()
{
    const Line_history* line = chosen_line();
    const Detector_history* detector = chosen_detector();
    if (line == nullptr || detector == nullptr)
        return;
    Detector_action action;
    action.id = new_survey_id();
    action.site = line->site;
    action.line = line->line;
    action.address = detector->address;
    action.done_utc_seconds = survey_time_now().utc_seconds;
    // Index 1 is a replacement, any other a cleaning, following action_kinds.
    action.kind =
        ComboBox_history_action->currentIndex() == 1 ? Detector_action::Kind::replaced : Detector_action::Kind::cleaned;
    action.note = text_of(Edit_history_note);
    // The visit the action belongs to: the window's last survey of this
    // line, else the line's last survey the store holds.
    if (!last_stored.id.empty() && last_stored.site == line->site && last_stored.line == line->line) {
        action.survey = last_stored.id;
    } else if (History_store* store = nullptr; !window_history(store, false) && store != nullptr) {
        const std::vector<Line_reading> readings = store->readings(line->site, line->line);
        if (!readings.empty())
            action.survey = readings.back().survey;
    }
    store_history_change([&action](History_store& store) { return store.add(action); });
    // The note is cleared after each store attempt.
    Edit_history_note->clear();
}

void TForm_main::DateEdit_dueChange()
{
    show_due_list();
}

void TForm_main::show_due_list()
{
    // The due day counts days since 1970-01-01: 2025-01-01 is 20089.
    const double day = static_cast<double>(QDate(1970, 1, 1).daysTo(DateEdit_due->date()));
    const std::vector<Due_detector> due = due_before(history_lines, day);
    Table_due->clearContents();
    Table_due->setRowCount(static_cast<int>(due.size()));
    set_titles(Table_due, due_titles);
    // Levels show with a percent sign, and a detector with no level shows an empty cell.
    for (std::size_t index = 0; index < due.size(); ++index) {
        const Due_detector& detector = due[index];
        set_row(Table_due, static_cast<int>(index),
                {utf8(detector.line), QString::number(detector.address), utf8(detector.location),
                 detector.level ? QString::number(*detector.level) + QLatin1Char('%') : QString(),
                 utf8(trend_forecast_text(detector.trend, translated_words)),
                 utf8(due_reason_text(detector.why, translated_words))});
    }
    fit_columns(Table_due);
    // The label speaks only when the site has lines and none is due; otherwise it is empty.
    Label_due_count->setText(
        due.empty() && !history_lines.empty()
            ? translated_text(QT_TRANSLATE_NOOP("TForm_main", "Żadna czujka nie jest do czyszczenia przed tym dniem."))
            : QString());
}

void TForm_main::add_site_history(Report_details& details) const
{
    History_store* store = nullptr;
    // A report without a site carries no history.
    if (!details.site.empty() && !window_history(store, false) && store != nullptr)
        details.history = site_history(*store, details.site);
    // The due list of the report looks up to the day the tab shows.
    if (history_tab_ready)
        details.due_day = static_cast<double>(QDate(1970, 1, 1).daysTo(DateEdit_due->date()));
}
