// The window's size and place. It opens tall enough to show every row of
// the survey grid at its usual height, as far as the screen allows; once
// the user has moved or sized it, it opens where it was left, unless that
// place no longer lies on any screen (a monitor unplugged, a smaller
// resolution): then it opens as at first.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QSettings;
class QTableView;
class QWidget;

// The window's size that shows all of the grid's rows `row_height` pixels
// tall, and wide enough for every control at its full size.
QSize size_showing_all_rows(QWidget& window, QTableView& grid, int row_height);

// `wanted` cut to the screen's free area and centred on it.
QRect opening_place(const QSize& wanted, const QRect& screen_area);

// The saved place when it lies wholly on one of the screens' free areas.
std::optional<QRect> place_on_screens(const QRect& saved, const QList<QRect>& screen_areas);

// Where the user left the window, kept in the user's settings.
void remember_window_place(const QWidget& window, QSettings& settings);
// Puts the window where it was left, when that still lies on a screen;
// true when it did.
bool restore_window_place(QWidget& window, const QSettings& settings);
