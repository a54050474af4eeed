// What Qt's accessibility hands a screen reader of the window, read through
// the same interfaces its platform bridge reads (AT-SPI, UI Automation):
// every control a name, each contamination cell one phrase, the lamps their
// state in words. tests/desktop/window_on_the_bus.py reads the same over
// the real bus of a desktop.
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QTableWidget>

namespace {

class Accessible_window : public Window_test {
protected:
    Accessible_window() { form.show(); }
    QString cell_name(int row, int column)
    {
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(control<QTableWidget>("Grid"));
        return grid->tableInterface()->cellAt(row, column)->text(QAccessible::Name);
    }
    QString name_of(const char* widget)
    {
        return QAccessible::queryAccessibleInterface(control<QWidget>(widget))->text(QAccessible::Name);
    }
};

// Every interface below the window whose role a person works or reads has a
// name; the failure lists those without.
TEST_F(Accessible_window, NamesEveryControlBeforeAndAfterASurvey)
{
    const QList<QAccessible::Role> controls = {
        QAccessible::PushButton,   QAccessible::CheckBox,    QAccessible::ComboBox, QAccessible::EditableText,
        QAccessible::SpinBox,      QAccessible::ProgressBar, QAccessible::Table,    QAccessible::Cell,
        QAccessible::ColumnHeader, QAccessible::RowHeader,   QAccessible::PageTab,
    };
    // The names of the nodes below the window, and the unnamed controls.
    struct Walk {
        QStringList names;
        QStringList unnamed;
    };
    const auto walk_window = [&] {
        // Without a platform bridge (offscreen) the grid's change notices
        // do not reach Qt's accessibility, which would hand out the cells
        // it made for columns since made afresh; the grid is read afresh,
        // as the bridge has it read on the bus (window_on_the_bus.py).
        if (QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(form.Grid))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
        Walk seen;
        std::function<void(QAccessibleInterface*, const QString&)> walk = [&](QAccessibleInterface* node,
                                                                              const QString& place) {
            const QString name = node->text(QAccessible::Name);
            seen.names << name;
            if (controls.contains(node->role()) && name.trimmed().isEmpty())
                seen.unnamed << place;
            for (int index = 0; index < node->childCount(); ++index)
                if (QAccessibleInterface* child = node->child(index))
                    walk(child, place + QStringLiteral(" > ") + QString::number(child->role(), 16) + QLatin1Char(' ') +
                                    child->text(QAccessible::Name) + QLatin1Char('#') + QString::number(index));
        };
        walk(QAccessible::queryAccessibleInterface(&form), QStringLiteral("window"));
        return seen;
    };
    // Before the access code the service view is nowhere in the tree: no
    // "Solo" tab, none of its buttons, no service box.
    Walk seen = walk_window();
    EXPECT_EQ(seen.unnamed.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GT(seen.names.size(), 300) << "the walk saw the whole window";
    for (const char* service :
         {"Solo", "Start kvr27", "read urrent", "gv2", "Pokaż ustawienia serwisowe (nie zalecane!)"})
        EXPECT_FALSE(seen.names.contains(QString::fromUtf8(service))) << service;
    const int before_code = static_cast<int>(seen.names.size());

    log_in();
    seen = walk_window();
    EXPECT_EQ(seen.unnamed.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GT(seen.names.size(), before_code) << "the service view came in";
    for (const char* service : {"Solo", "Start kvr27", "read urrent", "Pokaż ustawienia serwisowe (nie zalecane!)"})
        EXPECT_TRUE(seen.names.contains(QString::fromUtf8(service))) << service;

    plug_dongle();
    add_detector(4).words(90, 490, 1000, 400);
    click("Button2");
    seen = walk_window();
    EXPECT_EQ(seen.unnamed.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GT(seen.names.size(), 200);
}

TEST_F(Accessible_window, EachContaminationCellReadsAsOnePhrase)
{
    EXPECT_EQ(cell_name(4, 2), QStringLiteral("adres 4, zabrudzenie")) << "before any survey";
    plug_dongle();
    add_detector(1).words(100, 500, 1000, 150, 20, 21); // 12%
    add_detector(4).words(90, 490, 1000, 400, 20, 21);  // 77%
    add_detector(5).words(100, 500, 300, 901, 21, 22);  // saturated
    add_detector(9).words(0xFFFF, 0xFFFF, 0xFFFF, 140); // erased calibration
    click("Button2");
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    const struct {
        int address;
        const char* phrase;
    } cells[] = {
        {1, "adres 1, 12 %, czysta"},
        {4, "adres 4, 77 %, wymaga czyszczenia"},
        {5, "adres 5, nasycona, wymaga czyszczenia"},
        {9, "adres 9, poziom nieznany"},
        {2, "adres 2, nieobecna"},
    };
    for (const auto& cell : cells)
        EXPECT_EQ(cell_name(cell.address, 2), QString::fromUtf8(cell.phrase));
    // The other cells say their address and column, and the tip's words
    // are the cell's description.
    EXPECT_EQ(cell_name(4, 0), QStringLiteral("adres 4"));
    EXPECT_EQ(cell_name(4, 1), QStringLiteral("adres 4, uwagi: obecna"));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(control<QTableWidget>("Grid"));
    // The words are no cells of the grid until the service view shows them.
    EXPECT_EQ(grid->tableInterface()->columnCount(), 3);
    log_in();
    click("CheckBox_adv");
    EXPECT_EQ(grid->tableInterface()->columnCount(), 9);
    EXPECT_EQ(cell_name(4, 3), QStringLiteral("adres 4, u0: 90"));
    EXPECT_TRUE(grid->tableInterface()
                    ->cellAt(4, 2)
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("adres 4: wymaga czyszczenia")));
}

TEST_F(Accessible_window, LampsSayTheirStateInWords)
{
    log_in();
    EXPECT_EQ(name_of("Shape_dongle"), QStringLiteral("Lampka dongla: zgaszona"));
    control<QCheckBox>("CheckBox_timer")->setChecked(true);
    form.Timer_dongleTimer();
    EXPECT_EQ(name_of("Shape_dongle"), QStringLiteral("Lampka dongla: miga na czerwono"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control<QWidget>("Shape_dongle"))->text(QAccessible::Description),
              QStringLiteral("DONGLE KVR27 NIE PODŁĄCZONY"));

    plug_dongle();
    add_detector(0).words(100, 500, 1000, 150);
    form.Timer_dongleTimer();
    EXPECT_EQ(name_of("Shape_dongle"), QStringLiteral("Lampka dongla: świeci na zielono"));
    EXPECT_EQ(name_of("Shape_kvr"), QStringLiteral("Lampka czujki: miga na czerwono")) << "no detector chosen";
}

} // namespace
