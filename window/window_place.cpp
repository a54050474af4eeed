#include "window/window_place.h"

#include "diagnostics/tool_settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

const QString geometry_key = QString::fromLatin1(setting_name::window_geometry);
const QString maximized_key = QString::fromLatin1(setting_name::window_maximized);
const QString scale_key = QString::fromLatin1(setting_name::window_scale);

double scale_of(const QScreen* screen)
{
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// Waits for the window's first exposure: by then a window manager has put
// its frame around it, and the frame's size is known.
class Frame_keeper : public QObject {
public:
    explicit Frame_keeper(QWidget& kept) : QObject(&kept), window(&kept) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window != nullptr && window->isVisible() && !window->isMaximized() &&
            !window->isFullScreen()) {
            if (const QScreen* screen = window->screen()) {
                const QRect frame = window->frameGeometry();
                const QRect fitted = frame_within(frame, screen->availableGeometry());
                if (fitted != frame)
                    put_window_at(*window, QRect(fitted.topLeft(), window->size() - (frame.size() - fitted.size())));
            }
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window;
};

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

void put_window_at(QWidget& window, const QRect& place)
{
    window.resize(place.size());
    // A window's position is its frame's (the window system's title bar
    // included); its geometry's is the inside's.
    window.move(place.topLeft());
}

QRect frame_within(const QRect& frame, const QRect& screen_area)
{
    QRect fitted(frame.topLeft(), frame.size().boundedTo(screen_area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), screen_area.left(), screen_area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), screen_area.top(), screen_area.bottom() + 1 - fitted.height()));
    return fitted;
}

void keep_frame_on_screen(QWidget& window)
{
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(new Frame_keeper(window));
}

void remember_window_place(const QWidget& window, QSettings& settings)
{
    // A maximised window keeps the size it had before, to go back to, at
    // the place its frame had then (the frame's margins as they are now).
    const QPoint frame_offset = window.frameGeometry().topLeft() - window.geometry().topLeft();
    const QRect inside = window.isMaximized() ? window.normalGeometry() : window.geometry();
    const QRect place(window.isMaximized() ? inside.topLeft() + frame_offset : window.pos(), inside.size());
    const double scale = scale_of(window.screen());
    // Written only when it changed: a write of the settings replaces their
    // file and waits for the disk, at every close otherwise.
    if (!settings.contains(geometry_key) || settings.value(geometry_key).toRect() != place)
        settings.setValue(geometry_key, place);
    if (!settings.contains(maximized_key) || settings.value(maximized_key).toBool() != window.isMaximized())
        settings.setValue(maximized_key, window.isMaximized());
    if (!settings.contains(scale_key) || settings.value(scale_key).toDouble() != scale)
        settings.setValue(scale_key, scale);
}

bool restore_window_place(QWidget& window, const QSettings& settings)
{
    QList<QRect> screen_areas;
    for (const QScreen* screen : QGuiApplication::screens())
        screen_areas << screen->availableGeometry();
    const std::optional<QRect> place = place_on_screens(settings.value(geometry_key).toRect(), screen_areas);
    if (!place)
        return false;
    // A size left at another scale is another size on the screen now.
    bool scale_saved = false;
    const double saved_scale = settings.value(scale_key).toDouble(&scale_saved);
    if (scale_saved && std::abs(saved_scale - scale_of(QGuiApplication::screenAt(place->topLeft()))) > 0.01)
        return false;
    put_window_at(window, *place);
    if (settings.value(maximized_key).toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}
