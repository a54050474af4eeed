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
    const auto unnamed = [&] {
        QStringList found;
        int walked = 0;
        std::function<void(QAccessibleInterface*, const QString&)> walk = [&](QAccessibleInterface* node,
                                                                              const QString& place) {
            ++walked;
            const QString name = node->text(QAccessible::Name);
            if (controls.contains(node->role()) && name.trimmed().isEmpty())
                found << place;
            for (int index = 0; index < node->childCount(); ++index)
                if (QAccessibleInterface* child = node->child(index))
                    walk(child, place + QStringLiteral(" > ") + QString::number(child->role(), 16) + QLatin1Char(' ') +
                                    child->text(QAccessible::Name) + QLatin1Char('#') + QString::number(index));
        };
        walk(QAccessible::queryAccessibleInterface(&form), QStringLiteral("window"));
        EXPECT_GT(walked, 600) << "the walk saw the whole window";
        return found;
    };
    EXPECT_EQ(unnamed(), QStringList());
    plug_dongle();
    add_detector(4).words(90, 490, 1000, 400);
    click("Button2");
    EXPECT_EQ(unnamed(), QStringList());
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
    EXPECT_EQ(cell_name(4, 3), QStringLiteral("adres 4, u0: 90"));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(control<QTableWidget>("Grid"));
    EXPECT_TRUE(grid->tableInterface()
                    ->cellAt(4, 2)
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("adres 4: wymaga czyszczenia")));
}

TEST_F(Accessible_window, LampsSayTheirStateInWords)
{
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
