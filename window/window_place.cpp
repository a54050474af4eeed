#include "window/window_place.h"

#include "diagnostics/tool_settings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace {

const QString geometry_key = QString::fromLatin1(setting_name::window_geometry);
const QString maximized_key = QString::fromLatin1(setting_name::window_maximized);

} // namespace

QSize size_showing_all_rows(QWidget& window, QTableView& grid, int row_height)
{
    // The grid asks for its rows as a minimum for a moment: the window's
    // layout then says how tall everything around them is, whatever the
    // font, the style, the scale or the tab shown. The layouts keep what
    // they were told of each widget, so each one up to the window hears of
    // the change (a tab not shown too).
    const auto tell_the_layouts = [&] {
        for (QWidget* widget = &grid; widget != nullptr && widget != &window; widget = widget->parentWidget())
            widget->updateGeometry();
        if (QLayout* layout = window.layout())
            layout->invalidate();
    };
    const QSize minimum_before = grid.minimumSize();
    const int rows_height =
        grid.model()->rowCount() * row_height + grid.horizontalHeader()->sizeHint().height() + 2 * grid.frameWidth();
    grid.setMinimumHeight(rows_height);
    tell_the_layouts();
    const QSize wanted = window.sizeHint().expandedTo(window.minimumSizeHint());
    grid.setMinimumSize(minimum_before);
    tell_the_layouts();
    return wanted;
}

QRect opening_place(const QSize& wanted, const QRect& screen_area)
{
    QRect place(QPoint(), wanted.boundedTo(screen_area.size()));
    place.moveCenter(screen_area.center());
    return place;
}

std::optional<QRect> place_on_screens(const QRect& saved, const QList<QRect>& screen_areas)
{
    if (!saved.isValid())
        return std::nullopt;
    for (const QRect& area : screen_areas)
        if (area.contains(saved))
            return saved;
    return std::nullopt;
}

void remember_window_place(const QWidget& window, QSettings& settings)
{
    // A maximised window keeps the size it had before, to go back to.
    settings.setValue(geometry_key, window.isMaximized() ? window.normalGeometry() : window.geometry());
    settings.setValue(maximized_key, window.isMaximized());
}

bool restore_window_place(QWidget& window, const QSettings& settings)
{
    QList<QRect> screen_areas;
    for (const QScreen* screen : QGuiApplication::screens())
        screen_areas << screen->availableGeometry();
    const std::optional<QRect> place = place_on_screens(settings.value(geometry_key).toRect(), screen_areas);
    if (!place)
        return false;
    window.setGeometry(*place);
    if (settings.value(maximized_key).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}
