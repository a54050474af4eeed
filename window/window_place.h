// The window's size and place. It opens tall enough to show every row of
// the survey grid at its usual height, as far as the screen allows; once
// the user has moved or sized it, it opens where it was left, unless that
// place no longer lies on any screen (a monitor unplugged, a smaller
// resolution) or was left at another scale of the screen (its size then
// means another size on the screen): then it opens as at first.
//
// A place is the top-left corner of the window's frame (its title bar
// included, as the window system draws it) and the size of the window
// within the frame: placed by its frame, the window's title bar is on the
// screen whatever the frame adds.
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

// Puts the window's frame's top-left corner at the place's, and gives the
// window its size.
void put_window_at(QWidget& window, const QRect& place);

// The frame `frame` moved and, where it must be, made smaller so that it
// lies wholly on `screen_area`: its title bar first.
QRect frame_within(const QRect& frame, const QRect& screen_area);

// Once the window is on the screen and its frame known (a window manager
// adds it after the window is shown), moves and sizes it so that its frame
// lies on the screen it is on.
void keep_frame_on_screen(QWidget& window);

// Where the user left the window, kept in the user's settings.
void remember_window_place(const QWidget& window, QSettings& settings);
// Puts the window where it was left, when that still lies on a screen at
// the scale it was left at; true when it did.
bool restore_window_place(QWidget& window, const QSettings& settings);
