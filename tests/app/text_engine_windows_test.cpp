// The window's text as the Windows program draws it at 100 %: the program
// is started as a technician starts it (the demo line, the windows platform,
// on a display) and the line field, which holds "linia 1" from the start,
// must show dark letters inside its frame. Exit 0 when it does, 1 when not.
#include "app/run_tool.h"
#include "platform/sim/sim_system.h"
#include "sim/sim_world.h"
#include "survey/tool_version.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

int result = 1;

// Dark pixels inside the field's frame, as the screen shows it.
int dark_pixels_in(QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    const QRect inside = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QPoint at = field.mapTo(field.window(), inside.topLeft());
    const QImage shown =
        field.screen()->grabWindow(field.window()->winId(), at.x(), at.y(), inside.width(), inside.height()).toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

QLineEdit* the_line_field()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* line = window->findChild<QLineEdit*>(QStringLiteral("Edit_line")))
            return line;
    return nullptr;
}

void finish(const char* why_not_judged)
{
    if (why_not_judged != nullptr)
        std::puts(why_not_judged);
    std::fflush(stdout);
    QApplication::closeAllWindows();
}

// Looks every quarter of a second until the letters are there: a busy
// machine may draw the window late; a field that stays empty for 20 s is
// the fault.
void look_at_the_line_field(int looks_left)
{
    QLineEdit* line = the_line_field();
    if (line == nullptr || line->text() != QStringLiteral("linia 1"))
        return finish("the window has no line field holding \"linia 1\"");
    if (line->devicePixelRatioF() != 1.0)
        return finish("the screen is scaled, the case is 100 %");
    // Seven letters cover dozens of dark pixels at any usual size.
    const int dark = dark_pixels_in(*line);
    if (dark >= 20 || looks_left == 0) {
        std::printf("dark pixels inside the line field: %d (at least 20 expected)\n", dark);
        result = dark >= 20 ? 0 : 1;
        return finish(nullptr);
    }
    QTimer::singleShot(250, qApp, [looks_left] { look_at_the_line_field(looks_left - 1); });
}

// Once the window is on the screen.
void look_once_shown()
{
    QTimer::singleShot(250, qApp, [] { look_at_the_line_field(80); });
}

} // namespace

int main(int argc, char** argv)
{
    sim::World& world = sim_system::reset_world();
    sim::set_up_demo_line(world);
    set_simulated_line(true);
    if (run_tool(argc, argv, look_once_shown) != 0)
        return 1;
    return result;
}
