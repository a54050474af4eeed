// The window's size and place: it opens showing all 32 rows of the grid
// where the screen is tall enough, never larger than the screen, with every
// button of "Tabela" at its full width in both languages; the place the
// user left it at is kept in the settings and comes back, unless it no
// longer lies on a screen.
#include "language/language.h"
#include "sim/sim_world.h"
#include "survey/surveyed_addresses.h"
#include "tests/support/test_support.h"
#include "window/form_main.h"
#include "window/window_place.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

namespace {

constexpr int usual_row_height = 21;
// Tall enough for the 32 rows at their usual height and what stands
// around the grid.
constexpr int tall_screen = 1000;

QRect screen_area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

struct Polish_afterwards {
    ~Polish_afterwards() { use_language(Language::polish); }
};

TEST(Window_place, OpensShowingEveryRowWhereTheScreenAllowsWithButtonsWhole)
{
    // The run that gives the tests a tall screen says so, so that the rows
    // are checked there and not skipped unnoticed.
    if (qEnvironmentVariableIsSet("KVR27_TALL_SCREEN")) {
        ASSERT_GE(screen_area().height(), tall_screen);
    }
    const Polish_afterwards polish_afterwards;
    for (const Language language : {Language::polish, Language::english}) {
        SCOPED_TRACE(language == Language::polish ? "pl" : "en");
        use_language(language);
        sim_system::reset_world();
        TForm_main form;
        form.show();
        QApplication::processEvents();

        // The platform may shift the window by its frame once shown.
        EXPECT_TRUE(screen_area().contains(form.geometry().topLeft()));
        // No larger than the screen, unless its controls need more (a
        // small screen, wide fonts).
        const QSize smallest = form.minimumSizeHint();
        EXPECT_LE(form.width(), std::max(screen_area().width(), smallest.width()));
        EXPECT_LE(form.height(), std::max(screen_area().height(), smallest.height()));
        for (QPushButton* button : {form.Button2, form.Button_save_report, form.Button_print_report,
                                    form.Button_compare, form.Button_no_comparison})
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();

        if (screen_area().height() >= tall_screen) {
            const QTableWidget* grid = form.Grid;
            EXPECT_EQ(grid->rowCount(), surveyed_addresses);
            EXPECT_EQ(grid->rowHeight(surveyed_addresses - 1), usual_row_height);
            EXPECT_GE(grid->viewport()->height(), grid->verticalHeader()->length());
            // The last row is drawn whole inside the grid's viewport.
            EXPECT_LE(grid->rowViewportPosition(surveyed_addresses - 1) + usual_row_height, grid->viewport()->height());
        }
    }
}

TEST(Window_place, OpeningPlaceIsCutToTheScreenAndCentredOnIt)
{
    const struct {
        QSize wanted;
        QRect screen;
        QRect expected;
    } cases[] = {
        {{700, 880}, {0, 0, 1280, 1024}, {290, 72, 700, 880}},
        {{700, 880}, {0, 0, 1366, 728}, {333, 0, 700, 728}},       // a laptop: as tall as it can
        {{700, 880}, {1920, 30, 1280, 994}, {2210, 87, 700, 880}}, // a second screen, below a panel
    };
    for (const auto& entry : cases)
        EXPECT_EQ(opening_place(entry.wanted, entry.screen), entry.expected)
            << entry.screen.width() << "x" << entry.screen.height();
}

TEST(Window_place, SavedPlaceComesBackOnlyWhereItLiesWhollyOnAScreen)
{
    const QList<QRect> two_screens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    const struct {
        QRect saved;
        bool kept;
        const char* why;
    } cases[] = {
        {{100, 50, 700, 880}, true, "on the first screen"},
        {{2000, 40, 700, 880}, true, "on the second screen"},
        {{1700, 40, 700, 880}, false, "across both screens' edge"},
        {{3000, 40, 700, 880}, false, "partly past the second screen's right edge"},
        {{-800, 40, 700, 880}, false, "on a screen no longer there"},
        {{100, 500, 700, 880}, false, "past the bottom: a smaller resolution now"},
        {{}, false, "nothing saved"},
    };
    for (const auto& entry : cases) {
        const std::optional<QRect> place = place_on_screens(entry.saved, two_screens);
        EXPECT_EQ(place.has_value(), entry.kept) << entry.why;
        if (place) {
            EXPECT_EQ(*place, entry.saved) << entry.why;
        }
    }
}

TEST(Window_place, RemembersWhereItWasLeftAndIgnoresAPlaceOffEveryScreen)
{
    const test_support::Scratch_directory scratch;
    QSettings settings(QString::fromStdString((scratch.path() / "settings.ini").string()), QSettings::IniFormat);
    const QRect area = screen_area();
    QRect opening;
    QSize smallest;
    {
        sim_system::reset_world();
        TForm_main fresh;
        fresh.show();
        QApplication::processEvents();
        opening = fresh.geometry();
        smallest = fresh.minimumSizeHint();
    }
    // Somewhere else than it opens, and no smaller than it can be.
    const QRect left_at(QPoint(area.left() + 7, area.top() + 9), smallest + QSize(20, 30));
    if (!area.contains(left_at))
        GTEST_SKIP() << "the window's smallest size does not fit this screen";
    {
        sim_system::reset_world();
        TForm_main form;
        form.setGeometry(left_at);
        form.show();
        QApplication::processEvents();
        remember_window_place(form, settings);
    }
    {
        sim_system::reset_world();
        TForm_main form;
        EXPECT_TRUE(restore_window_place(form, settings));
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.geometry(), left_at);
    }
    // The same size, but where no screen is any more: the window opens as
    // a new one does.
    settings.setValue(QStringLiteral("window/geometry"), left_at.translated(area.width() + 500, 0));
    sim_system::reset_world();
    TForm_main form;
    EXPECT_FALSE(restore_window_place(form, settings));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.geometry(), opening);
}

TEST(Window_place, AFrameIsKeptOnTheScreenTitleBarFirst)
{
    const QRect screen(0, 0, 1366, 768);
    const struct {
        QRect frame;
        QRect kept;
        const char* why;
    } cases[] = {
        {{100, 50, 700, 600}, {100, 50, 700, 600}, "on the screen: left as it is"},
        {{356, -20, 655, 793}, {356, 0, 655, 768}, "title bar above the screen, taller than it"},
        {{100, 300, 700, 600}, {100, 168, 700, 600}, "past the bottom: moved up"},
        {{-30, 10, 700, 600}, {0, 10, 700, 600}, "past the left edge"},
        {{1000, 10, 700, 600}, {666, 10, 700, 600}, "past the right edge"},
        {{0, 0, 2000, 1000}, {0, 0, 1366, 768}, "larger than the screen"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(frame_within(entry.frame, screen), entry.kept) << entry.why;
}

TEST(Window_place, APlaceLeftAtAnotherScaleOfTheScreenIsNotRestored)
{
    const test_support::Scratch_directory scratch;
    QSettings settings(QString::fromStdString((scratch.path() / "settings.ini").string()), QSettings::IniFormat);
    const QRect area = screen_area();
    sim_system::reset_world();
    TForm_main form;
    const QRect left_at(QPoint(area.left() + 7, area.top() + 9), form.minimumSizeHint() + QSize(20, 30));
    if (!area.contains(left_at))
        GTEST_SKIP() << "the window's smallest size does not fit this screen";
    form.setGeometry(left_at);
    form.show();
    QApplication::processEvents();
    remember_window_place(form, settings);
    const double scale = settings.value(QStringLiteral("window/scale")).toDouble();
    EXPECT_EQ(scale, form.screen()->devicePixelRatio());
    {
        TForm_main again;
        EXPECT_TRUE(restore_window_place(again, settings)) << "the same scale";
    }
    settings.setValue(QStringLiteral("window/scale"), scale * 1.5);
    TForm_main at_another_scale;
    EXPECT_FALSE(restore_window_place(at_another_scale, settings)) << "left at 150 % of today's scale";
}

TEST(Window_place, AClosedWindowRewritesItsSettingsOnlyWhenItsPlaceChanged)
{
    const test_support::Scratch_directory scratch;
    const std::filesystem::path file = scratch.path() / "settings.ini";
    QSettings settings(QString::fromStdString(file.string()), QSettings::IniFormat);
    sim_system::reset_world();
    TForm_main form;
    form.show();
    QApplication::processEvents();
    remember_window_place(form, settings);
    settings.sync();
    // Dated a day back: a write of the file would date it now.
    const auto a_day_back = std::filesystem::last_write_time(file) - std::chrono::hours(24);
    std::filesystem::last_write_time(file, a_day_back);

    remember_window_place(form, settings);
    settings.sync();
    EXPECT_EQ(std::filesystem::last_write_time(file), a_day_back) << "the same place written again";

    form.move(form.pos() + QPoint(5, 5));
    QApplication::processEvents();
    remember_window_place(form, settings);
    settings.sync();
    EXPECT_GT(std::filesystem::last_write_time(file), a_day_back) << "a new place is written";
}

} // namespace
