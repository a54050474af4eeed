// What the keyboard does in the window: the address box takes only what
// names an item, Enter in the access-code field logs in, Ctrl+Tab and
// Ctrl+PgDn switch tabs wherever the focus is, the grid included; Tab
// reaches every control of a tab and leaves the tables, whose arrows move
// between cells; F5 reads on the tab shown; a caption's letter with Alt
// reaches its field.
#include "tests/support/window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {

class Window_keys : public Window_test {
protected:
    Window_keys()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QTabWidget* tabs() { return control<QTabWidget>("PageControl1"); }
    QString shown_tab() { return tabs()->tabText(tabs()->currentIndex()); }
    void log_in()
    {
        auto* code = control<QLineEdit>("MaskEdit1");
        code->setText(QStringLiteral("tovrik582"));
        QTest::keyClick(code, Qt::Key_Return);
    }
    void press(QKeyCombination keys)
    {
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
    }
};

// The controls of the page shown that a person works: shown, enabled, and
// taking the focus from Tab.
QList<QWidget*> tab_stops(QWidget* page)
{
    QList<QWidget*> stops;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                             qobject_cast<QAbstractItemView*>(widget);
        if (control && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QComboBox*>(widget->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
            stops << widget;
    }
    return stops;
}

TEST_F(Window_keys, AddressBoxTakesOnlyBrakAndZeroTo99AsTyped)
{
    const struct {
        const char* typed;
        const char* stands;
        int address;
    } cases[] = {
        {"brak", "brak", 255}, {"7", "7", 7},  {"99", "99", 99}, {"100", "10", 10},      {"05", "0", 0},
        {"x12", "12", 12},     {"-1", "1", 1}, {"b7", "b", 255}, {"brakk", "brak", 255}, {"9 ", "9", 9},
    };
    log_in();
    auto* box = control<QComboBox>("ComboBox_address_WK");
    for (const auto& c : cases) {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.stands)) << c.typed;
        EXPECT_EQ(form.selected_address(), c.address) << c.typed;
    }
}

TEST_F(Window_keys, EnterInTheAccessCodeFieldLogsIn)
{
    auto* code = control<QLineEdit>("MaskEdit1");
    tabs()->setCurrentWidget(control<QWidget>("Ustawienia"));
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("tovrik58"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(tabs()->indexOf(form.TabSheet1), -1) << "a wrong code unlocks nothing";
    EXPECT_EQ(form.findChild<QFrame*>(QStringLiteral("Panel7")), nullptr);

    QTest::keyClicks(code, QStringLiteral("2"));
    QTest::keyClick(code, Qt::Key_Enter);
    EXPECT_EQ(tabs()->indexOf(form.TabSheet1), 0);
    EXPECT_FALSE(control<QFrame>("Panel7")->isHidden());
}

TEST_F(Window_keys, CtrlTabAndCtrlPageDownSwitchTabsAlsoFromTheGrid)
{
    auto* grid = control<QTableWidget>("Grid");
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    ASSERT_EQ(shown_tab(), QStringLiteral("Tabela"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shown_tab(), QStringLiteral("Historia"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shown_tab(), QStringLiteral("Ustawienia"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shown_tab(), QStringLiteral("Tabela")) << "round the end, past the hidden Solo tab";

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shown_tab(), QStringLiteral("Ustawienia"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown_tab(), QStringLiteral("Historia"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown_tab(), QStringLiteral("Tabela"));
}

// Tab and Shift+Tab go round every control of each tab; before, the grid
// kept Tab for its cells and held the focus for good.
TEST_F(Window_keys, TabReachesEveryControlOfEachTab)
{
    log_in();
    for (int index = 0; index < tabs()->count(); ++index) {
        tabs()->setCurrentIndex(index);
        QWidget* page = tabs()->currentWidget();
        const QList<QWidget*> stops = tab_stops(page);
        ASSERT_FALSE(stops.isEmpty()) << shown_tab().toStdString();
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            stops.first()->setFocus();
            QSet<QWidget*> reached;
            for (int pressed = 0; pressed < 3 * stops.size() + 10; ++pressed) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget* focused = QApplication::focusWidget();
                reached << focused;
                // The focus is on something a person can see.
                EXPECT_TRUE(focused != nullptr && focused->isVisible()) << shown_tab().toStdString();
            }
            for (QWidget* stop : stops)
                EXPECT_TRUE(
                    std::any_of(reached.begin(), reached.end(),
                                [stop](QWidget* focused) { return focused == stop || stop->isAncestorOf(focused); }))
                    << shown_tab().toStdString() << ": " << stop->objectName().toStdString() << " never takes the focus"
                    << (key == Qt::Key_Tab ? " from Tab" : " from Shift+Tab");
        }
    }
}

TEST_F(Window_keys, TabLeavesTheTablesAndArrowsMoveInThem)
{
    auto* grid = control<QTableWidget>("Grid");
    grid->setFocus();
    grid->setCurrentCell(4, 2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 5);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 5) << "Tab moved no cell";

    tabs()->setCurrentWidget(control<QWidget>("TabSheet_history"));
    for (const char* name : {"Table_history", "Table_due"}) {
        auto* table = control<QTableWidget>(name);
        table->setFocus();
        ASSERT_TRUE(table->hasFocus()) << name;
        QTest::keyClick(table, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), table) << name;
    }
}

// F5 reads on the tab shown: the survey on "Tabela" (here no dongle
// answers, so the survey's messages come), nothing on "Historia".
TEST_F(Window_keys, F5ReadsOnTheTabShown)
{
    // A button's key presses it as a click seen on screen: 100 ms later.
    constexpr int click_shown_ms = 1000;
    control<QTableWidget>("Grid")->setFocus();
    press(Qt::Key_F5);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, click_shown_ms));
    EXPECT_EQ(messages, (QStringList{"pic connection error", dongle_message}));

    messages.clear();
    tabs()->setCurrentWidget(control<QWidget>("TabSheet_history"));
    press(Qt::Key_F5);
    QTest::qWait(click_shown_ms);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// A caption's underlined letter with Alt takes the focus to its field; the
// captions still read as the system writes them.
TEST_F(Window_keys, AltWithACaptionsLetterReachesItsField)
{
    const struct {
        QKeyCombination keys;
        const char* field;
    } letters[] = {
        {Qt::ALT | Qt::Key_O, "Edit_site"},
        {Qt::ALT | Qt::Key_L, "Edit_line"},
        {Qt::ALT | Qt::Key_S, "Edit_technician"},
    };
    control<QTableWidget>("Grid")->setFocus();
    for (const auto& letter : letters) {
        press(letter.keys);
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(letter.field)) << letter.field;
    }
}

// The cell the keyboard stands on is framed in the highlight colour, also
// in the columns without a colour of their own.
TEST_F(Window_keys, TheGridFramesTheCellTheFocusStandsOn)
{
    auto* grid = control<QTableWidget>("Grid");
    grid->setFocus();
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const auto corner = [grid](int row, int column) {
        const QPoint point = grid->visualRect(grid->model()->index(row, column)).topLeft() + QPoint(1, 1);
        return grid->viewport()->grab().toImage().pixelColor(point);
    };
    // The address column's cells cannot be selected: their frame is the
    // focus's alone.
    for (const int column : {2, 1, 0}) {
        grid->setCurrentCell(4, column);
        EXPECT_EQ(corner(4, column), highlight) << column;
        EXPECT_NE(corner(5, column), highlight) << column;
    }
    // Focus elsewhere: no frame.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_NE(corner(4, 0), highlight);
}

} // namespace
