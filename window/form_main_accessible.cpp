// What a screen reader hears of the window, through Qt's accessibility
// (AT-SPI on Linux, UI Automation on Windows): a name for every control
// whose caption is missing or stands elsewhere, a description where the
// caption says too little, the lamps' state in words and every cell of the
// grid as one phrase. A caption beside its field names the field as its
// buddy, so the name is the caption the window already shows.
#include "window/form_main.h"
#include "window/grid_columns.h"

#include "language/language.h"
#include "survey/colours.h"
#include "survey/record_phrase.h"
#include "survey/translatable.h"
#include "window/history_plot_widget.h"
#include "window/shape_widget.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// The window is a frame to a screen reader, as a main window is, not a
// filler without a role of its own.
QAccessibleInterface* window_as_frame(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<TForm_main*>(object); window != nullptr && window->isWindow())
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

QString filled(const char* pattern, std::initializer_list<std::string> values)
{
    return QString::fromStdString(fill(translated_words(pattern), values));
}

} // namespace

void TForm_main::name_controls()
{
    static const bool frame_factory = [] {
        QAccessible::installFactory(window_as_frame);
        return true;
    }();
    (void)frame_factory;
    const struct {
        QLabel* caption;
        QWidget* field;
    } captions[] = {
        {Label1, ComboBox_address_WK}, {Label2, Edit_u0}, {Label3, Edit_ur}, {Label4, Edit_urc}, {Label5, Edit_u},
        {Label6, CSpinEdit_CL},
    };
    for (const auto& entry : captions)
        entry.caption->setBuddy(entry.field);
    // An editable box is named by the text standing in it ("brak"), and its
    // edit by nothing: both take the caption's name.
    ComboBox_address_WK->setAccessibleName(Label1->text());
    ComboBox_address_WK->lineEdit()->setAccessibleName(Label1->text());

    const struct {
        QWidget* control;
        const char* name;
        const char* description;
    } named[] = {
        {Edit_current, QT_TRANSLATE_NOOP("TForm_main", "Prąd linii"),
         QT_TRANSLATE_NOOP("TForm_main", "Prąd linii odczytany z dongla przyciskiem „read urrent”")},
        {ProgressBar_solo_dust, QT_TRANSLATE_NOOP("TForm_main", "Poziom zabrudzenia czujki"), nullptr},
        {ProgressBar_step, QT_TRANSLATE_NOOP("TForm_main", "Postęp badania"), nullptr},
        {Grid, QT_TRANSLATE_NOOP("TForm_main", "Stan zabrudzenia czujek"),
         QT_TRANSLATE_NOOP("TForm_main", "Adresy 0–31; strzałki przechodzą między komórkami, Tab wychodzi z tabeli")},
        {Table_history, QT_TRANSLATE_NOOP("TForm_main", "Czujki linii"), nullptr},
        {History_plot, QT_TRANSLATE_NOOP("TForm_main", "Wykres zabrudzenia czujki"), nullptr},
        {Table_due, QT_TRANSLATE_NOOP("TForm_main", "Czujki do czyszczenia"), nullptr},
        {MaskEdit1, QT_TRANSLATE_NOOP("TForm_main", "Kod dostępu"),
         QT_TRANSLATE_NOOP("TForm_main", "Kod serwisowy; Enter otwiera widok serwisowy")},
        {Button2, nullptr,
         QT_TRANSLATE_NOOP("TForm_main", "Pyta adresy 0–31 i pokazuje zabrudzenie każdej czujki w tabeli (F5)")},
        {Button_read_kvr27, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Odczytuje czujkę o wybranym adresie (F5)")},
        {CheckBox_timer, nullptr,
         QT_TRANSLATE_NOOP("TForm_main", "Co sekundę sprawdza dongle i wybraną czujkę i pokazuje ich stan lampkami")},
        {Button_start_kvr27, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Uruchamia linię czujek")},
        {Button1, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Odczytuje prąd linii z dongla")},
        {Button_set0, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Tryb wyjścia dongla 0")},
        {Button_set1, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Tryb wyjścia dongla 1")},
        {Button_set2, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Tryb wyjścia dongla 2")},
        {Button3, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Zapisuje wartość 2 czujki w dzienniku")},
        {Button4, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Zapisuje wartość 9 czujki w dzienniku")},
        {Button5, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Zapisuje wartość 16 czujki w dzienniku")},
        {Button6, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Zapisuje wartość 17 czujki w dzienniku")},
        {Button7, nullptr, QT_TRANSLATE_NOOP("TForm_main", "Otwiera widok serwisowy po wpisaniu kodu dostępu")},
    };
    for (const auto& entry : named) {
        if (entry.name != nullptr)
            entry.control->setAccessibleName(translated_text(entry.name));
        if (entry.description != nullptr)
            entry.control->setAccessibleDescription(translated_text(entry.description));
    }

    // A box's list of choices is named as its box, or a screen reader
    // meets an unnamed list when it opens.
    for (QComboBox* box : findChildren<QComboBox*>())
        if (QAccessibleInterface* named_box = QAccessible::queryAccessibleInterface(box))
            box->view()->setAccessibleName(named_box->text(QAccessible::Name));

    // A legend swatch is named by the caption beside it.
    const struct {
        Shape_widget* swatch;
        QLabel* caption;
    } legend[] = {{Shape1, Label7}, {Shape2, Label8}, {Shape3, Label9}, {Shape4, Label10}};
    for (const auto& entry : legend)
        entry.swatch->setAccessibleName(entry.caption->text());
    describe_lamps();

    // The grid's titles are empty until the first survey, its cells too:
    // each says what it is from the start.
    const QStringList titles = grid_titles();
    for (int column = 0; column < Grid->columnCount(); ++column)
        Grid->horizontalHeaderItem(column)->setData(Qt::AccessibleTextRole, titles.value(grid_shown.own_of(column)));
    for (int address = 0; address < Grid->rowCount(); ++address) {
        // The row titles are hidden, yet read out: as the address, not the
        // row's number that counts from 1.
        auto* row_title = new QTableWidgetItem;
        row_title->setData(Qt::AccessibleTextRole,
                           filled(QT_TRANSLATE_NOOP("TForm_main", "adres %1"), {std::to_string(address)}));
        Grid->setVerticalHeaderItem(address, row_title);
        name_empty_record_cell(address);
        name_grid_cells(address);
    }
}

// Every cell of the address's row but the contamination cell, whose phrase
// comes with its record: the address, the column and what stands there.
void TForm_main::name_grid_cells(int address)
{
    const std::string number = std::to_string(address);
    for (int column = 0; column < Grid->columnCount(); ++column) {
        if (column == grid_column::contamination)
            continue;
        QTableWidgetItem* cell = Grid->item(address, column);
        const std::string title =
            Grid->horizontalHeaderItem(column)->data(Qt::AccessibleTextRole).toString().toStdString();
        QString name;
        if (column == grid_column::address)
            name = filled(QT_TRANSLATE_NOOP("TForm_main", "adres %1"), {number});
        else if (cell->text().isEmpty())
            name = filled(QT_TRANSLATE_NOOP("TForm_main", "adres %1, %2"), {number, title});
        else
            name = filled(QT_TRANSLATE_NOOP("TForm_main", "adres %1, %2: %3"),
                          {number, title, cell->text().toStdString()});
        cell->setData(Qt::AccessibleTextRole, name);
    }
}

void TForm_main::name_empty_record_cell(int address)
{
    Grid->item(address, grid_column::contamination)
        ->setData(Qt::AccessibleTextRole,
                  filled(QT_TRANSLATE_NOOP("TForm_main", "adres %1, %2"),
                         {std::to_string(address), grid_titles().value(grid_column::contamination).toStdString()}));
}

void TForm_main::name_record_cell(int address)
{
    Grid->item(address, grid_column::contamination)
        ->setData(Qt::AccessibleTextRole, QString::fromStdString(record_phrase(
                                              address, records[static_cast<std::size_t>(address)], translated_words)));
}

// The lamps in words: each one's colour as the eye sees it (a red lamp
// blinks), and the state the caption beside it shows.
void TForm_main::describe_lamps()
{
    const struct {
        Shape_widget* lamp;
        const QLabel* caption;
        const char* name;
    } lamps[] = {
        {Shape_dongle, Label_dev_state, QT_TRANSLATE_NOOP("TForm_main", "Lampka dongla: %1")},
        {Shape_kvr, Label_kvr_info, QT_TRANSLATE_NOOP("TForm_main", "Lampka czujki: %1")},
    };
    for (const auto& entry : lamps) {
        const char* seen = QT_TRANSLATE_NOOP("TForm_main", "zgaszona");
        if (entry.lamp->brush_colour == colour::green)
            seen = QT_TRANSLATE_NOOP("TForm_main", "świeci na zielono");
        else if (entry.lamp->brush_colour == colour::red)
            seen = QT_TRANSLATE_NOOP("TForm_main", "miga na czerwono");
        entry.lamp->setAccessibleName(filled(entry.name, {translated_words(seen)}));
        entry.lamp->setAccessibleDescription(entry.caption->text());
    }
}
