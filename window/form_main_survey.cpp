// "Odczytaj stan zabrudzenia czujek" on the "Tabela" tab: the survey
// workflow with the bar, the address being asked and the grid as its view.
// Each record reaches the window's `records` and its row as soon as it is known;
// the whole grid is written once the survey is over.
#include "window/form_main.h"
#include "window/grid_columns.h"

#include "exchange/pending_surveys.h"
#include "history/history_store.h"
#include "history/server_connection.h"
#include "history/store_problem_text.h"
#include "language/language.h"
#include "report/local_clock.h"
#include "report/qt_text.h"
#include "survey/detector_band.h"
#include "survey/survey_summary.h"
#include "survey/surveyed_addresses.h"
#include "survey/texts.h"
#include "window/grid_cell_delegate.h"
#include "workflows/survey_workflow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

const char* const titles[] = {QT_TRANSLATE_NOOP("TForm_main", "adres"),
                              QT_TRANSLATE_NOOP("TForm_main", "uwagi"),
                              QT_TRANSLATE_NOOP("TForm_main", "zabrudzenie"),
                              "u0",
                              "ur",
                              "urc",
                              "u",
                              "t1",
                              "t2"};
const char* const comparison_titles[] = {
    QT_TRANSLATE_NOOP("TForm_main", "poprzednio"), QT_TRANSLATE_NOOP("TForm_main", "zmiana"),
    QT_TRANSLATE_NOOP("TForm_main", "dni"), QT_TRANSLATE_NOOP("TForm_main", "prognoza 61%")};

// Qt ignores a position outside the bar's range; the survey's positions
// 30, 60 and 90 on a bar of 32 must stand at its end instead.
void set_position(QProgressBar* bar, int position)
{
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

// Gives the record buttons back on every way out of the survey.
struct Records_hold {
    TForm_main* form;
    ~Records_hold() { form->enable_records(false); }
};

// The survey processes the window's messages between its steps; its button
// is held disabled meanwhile, so a second click cannot start a survey
// inside the running one.
struct Survey_hold {
    QPushButton* button;
    bool& running;
    Survey_hold(QPushButton* survey_button, bool& survey_running) : button(survey_button), running(survey_running)
    {
        running = true;
        button->setEnabled(false);
    }
    ~Survey_hold()
    {
        running = false;
        button->setEnabled(true);
    }
    Survey_hold(const Survey_hold&) = delete;
    Survey_hold& operator=(const Survey_hold&) = delete;
};

} // namespace

void TForm_main::Button2Click()
{
    if (surveying)
        return;
    const Survey_hold survey_hold(Button2, surveying);
    Label_survey_summary->clear();
    Label_survey_summary->hide();
    Survey_hooks hooks;
    hooks.show_message = message_sink();
    hooks.show_start_run_pass = CheckBox_adv->isChecked();
    hooks.show_progress = [this](int position) { set_position(ProgressBar_step, position); };
    hooks.asking = [this](int address) { Label_step_address->setText(step_address_text(address)); };
    hooks.record_taken = [this](int address, const KVR27_dust_data& record) {
        records[static_cast<std::size_t>(address)] = record;
        show_record_row(address);
    };
    hooks.let_events_through = [] { QCoreApplication::processEvents(); };
    hooks.finished = [this](const Survey_result& result) {
        Label_step_address->clear();
        last_survey = result;
        finish(result);
        if (earlier_survey)
            comparison = compare_surveys(*earlier_survey, result);
        fill_grid();
        show_survey_summary();
    };

    enable_records(true);
    const Records_hold hold{this};
    if (!run_survey(cl_value(), survey_time_now(), hooks)) {
        Label_step_address->clear();
        if (!closing)
            show_survey_failed();
    }
}

// A survey that asked no address (the dongle gone before its first
// question) has no results: the previous survey's are taken out of the
// grid, of the report buttons and of the comparison, so that nothing of
// them can pass for this survey's, and the grid's place says so.
void TForm_main::show_survey_failed()
{
    last_survey.reset();
    comparison.reset();
    finished = {};
    grid_words = {};
    for (KVR27_dust_data& record : records)
        record.reset();
    arrange_grid(grid_shown.words, false, false);
    // Every cell as a new window has it: empty, without a tip, named by its
    // address and column.
    for (int address = 0; address < surveyed_addresses; ++address) {
        for (int column = 0; column < Grid->columnCount(); ++column) {
            QTableWidgetItem* cell = Grid->item(address, column);
            cell->setText({});
            cell->setToolTip({});
            cell->setData(Qt::AccessibleDescriptionRole, {});
        }
        name_empty_record_cell(address);
        name_grid_cells(address);
        show_record_colour(address);
    }
    set_position(ProgressBar_step, 0);
    Label_survey_summary->setText(translated_text(QT_TRANSLATE_NOOP(
        "TForm_main", "Badanie nie zostało wykonane: nie udało się zapytać żadnego adresu. Tabela nie pokazuje "
                      "wyników, a raportu nie ma czego zapisać ani wydrukować. Sprawdź dongle i zacznij badanie od "
                      "nowa.")));
    Label_survey_summary->show();
    Grid->viewport()->update();
}

void TForm_main::show_survey_summary(const QString& saved_to)
{
    if (!last_survey)
        return;
    // Under the bar, the sentences the command line prints; then where the
    // report was saved, once it was.
    QString text = QString::fromStdString(summary_sentence(*last_survey, translated_words) + " " +
                                          to_clean_sentence(*last_survey, translated_words));
    if (!saved_to.isEmpty())
        text += QLatin1Char('\n') +
                QString::fromStdString(fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "Raport zapisano: %1.")),
                                            {QDir::toNativeSeparators(saved_to).toStdString()}));
    Label_survey_summary->setText(text);
    Label_survey_summary->show();
}

void TForm_main::finish(const Survey_result& result)
{
    const bool keeps_history = !history_path.isEmpty();
    History_store* store = nullptr;
    Store_problem problem = window_history(store, true);
    const Survey_particulars particulars{Edit_site->text().trimmed().toStdString(),
                                         Edit_technician->text().trimmed().toStdString(), typed_line()};
    finished = finish_survey(result, particulars, problem ? nullptr : store, translated_words);
    if (!problem)
        problem = finished.problem;
    if (problem) {
        std::string message =
            survey_not_stored_text(problem, QDir::toNativeSeparators(history_path).toStdString(), translated_words);
        // A store held by another program past the wait: the survey waits
        // beside it for the next opening.
        if (problem.kind == Store_problem::Kind::busy && !names_a_server(history_path.toStdString())) {
            std::string error;
            keep_pending_survey(history_path, finished.stored, error, translated_words);
            message += "\n" + pending_survey_text(history_path, finished.stored.id, error, translated_words);
        }
        show_message(message);
        return;
    }
    if (!keeps_history)
        return;
    last_stored = finished.stored;
    read_grid_locations();
}

QStringList grid_titles()
{
    QStringList header;
    for (const char* title : titles)
        header << translated_text(title);
    for (const char* title : comparison_titles)
        header << translated_text(title);
    return header;
}

void TForm_main::fill_grid()
{
    for (int row = 1; row <= Grid->rowCount(); ++row) {
        const KVR27_dust_data& record = records[static_cast<std::size_t>(row - 1)];
        set_grid_cell(row - 1, grid_column::address, QString::asprintf("%i", row - 1));
        set_grid_cell(row - 1, 1, translated_text(record.present ? text::present : text::absent));
        if (record.present) {
            const int words[] = {record.u0, record.ur, record.urc, record.u, record.t1, record.t2};
            for (std::size_t word = 0; word < std::size(words); ++word)
                grid_words[static_cast<std::size_t>(row - 1)][word] = QString::asprintf("%i", words[word]);
        }
        show_record_row(row - 1);
    }
    grid_titled = true;
    arrange_grid(CheckBox_adv->isChecked(), comparison.has_value(), true);
    Grid->viewport()->update();
}

void TForm_main::show_record_row(int address)
{
    const KVR27_dust_data& record = records[static_cast<std::size_t>(address)];
    set_grid_cell(address, grid_column::contamination, utf8(level_text(record, translated_words)));
    show_record_colour(address);
    name_record_cell(address);
    std::string tip = fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "adres %1: %2")),
                           {std::to_string(address), record_description(record, translated_words)});
    if (const std::string& location = grid_locations[static_cast<std::size_t>(address)]; !location.empty())
        tip += '\n' + fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "lokalizacja: %1")), {location});
    if (comparison) {
        const Detector_change& change = comparison->detectors[static_cast<std::size_t>(address)];
        tip += '\n';
        const char* const days =
            QT_TRANSLATE_NOOP("TForm_main", "porównanie z badaniem z %1 (%2 dni wcześniej): poprzednio %3");
        tip += fill(
            translated_words(by_count(
                comparison->days_between,
                QT_TRANSLATE_NOOP("TForm_main", "porównanie z badaniem z %1 (%2 dzień wcześniej): poprzednio %3"), days,
                days)),
            {local_date_time_text(comparison->earlier_when), std::to_string(comparison->days_between),
             change.earlier.present ? level_text(change.earlier, translated_words) : translated_words(text::absent)});
        if (const std::string changed = change_text(change, translated_words); !changed.empty())
            tip += ", " + changed;
        if (const std::string due = forecast_text(change, translated_words); !due.empty())
            tip += change.forecast == Detector_change::Forecast::too_short
                       ? ", " + due
                       : fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", ", 61% osiągnie: %1")), {due});
    }
    const QString shown = utf8(tip);
    for (int column = 0; column < Grid->columnCount(); ++column) {
        Grid->item(address, column)->setToolTip(shown);
        Grid->item(address, column)->setData(Qt::AccessibleDescriptionRole, shown);
    }
}

// The level's colour stands in the contamination cell, where the grid's
// delegate paints it.
void TForm_main::show_record_colour(int address)
{
    const std::uint32_t fill = records[static_cast<std::size_t>(address)].colour;
    Grid->item(address, grid_column::contamination)->setData(grid_fill_colour_role, QVariant::fromValue(fill));
}

void TForm_main::show_comparison()
{
    arrange_grid(grid_shown.words, comparison.has_value(), true);
}

// The cells that depend on what is shown: the words, the comparison, each
// cell's tip and name.
void TForm_main::fill_shown_cells()
{
    for (int address = 0; address < surveyed_addresses; ++address) {
        const auto& words = grid_words[static_cast<std::size_t>(address)];
        for (std::size_t word = 0; word < words.size(); ++word)
            set_grid_cell(address, grid_column::first_word + static_cast<int>(word), words[word]);
        QString cells[std::size(comparison_titles)];
        if (comparison) {
            const Detector_change& change = comparison->detectors[static_cast<std::size_t>(address)];
            cells[0] = utf8(level_text(change.earlier, translated_words));
            cells[1] = utf8(change_text(change, translated_words));
            cells[2] = QString::number(comparison->days_between);
            cells[3] = utf8(forecast_text(change, translated_words));
        }
        for (std::size_t index = 0; index < std::size(cells); ++index)
            set_grid_cell(address, grid_column::first_comparison + static_cast<int>(index), cells[index]);
        show_record_row(address);
        name_grid_cells(address);
    }
}

void TForm_main::set_grid_columns(bool service_view)
{
    arrange_grid(service_view, grid_shown.comparison, false);
}

void TForm_main::set_grid_cell(int address, int own_column, const QString& content)
{
    if (const int column = grid_shown.column_of(own_column); column >= 0)
        Grid->item(address, column)->setText(content);
}

void TForm_main::arrange_grid(bool words, bool compared, bool refill)
{
    const Grid_shown wanted{words, compared};
    if (wanted.words != grid_shown.words || wanted.comparison != grid_shown.comparison) {
        // The columns past the contamination cell are made afresh; their
        // texts come again from the records and the comparison.
        grid_shown = wanted;
        Grid->setColumnCount(grid_column::first_word);
        Grid->setColumnCount(grid_shown.count());
        const QStringList titles = grid_titles();
        for (int column = 0; column < Grid->columnCount(); ++column) {
            const QString title = titles.value(grid_shown.own_of(column));
            auto* header = new QTableWidgetItem(grid_titled ? title : QString());
            header->setData(Qt::AccessibleTextRole, title);
            Grid->setHorizontalHeaderItem(column, header);
        }
        for (int row = 0; row < Grid->rowCount(); ++row)
            for (int column = grid_column::first_word; column < Grid->columnCount(); ++column)
                Grid->setItem(row, column, new QTableWidgetItem);
        refill = true;
    } else if (grid_titled) {
        const QStringList titles = grid_titles();
        for (int column = 0; column < Grid->columnCount(); ++column)
            Grid->horizontalHeaderItem(column)->setText(titles.value(grid_shown.own_of(column)));
    }
    if (refill)
        fill_shown_cells();
    // The columns fit their new texts now, not at the header's next layout.
    Grid->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
}
