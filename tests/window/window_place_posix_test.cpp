// The window's program keeps its place between runs in the user's settings
// file: a place on the screen comes back and is kept again, one off every
// screen gives way to the size and place a new window opens at.
#include "tests/support/test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(Window_place_between_runs, APlaceOnTheScreenIsKeptOneOffItIsNot)
{
    const test_support::Scratch_directory scratch;
    const QString config = QString::fromStdString((scratch.path() / "config").string());
    const QString settings_file = config + QStringLiteral("/kvr27dust32/kvr27dust32.conf");
    const auto run_with_saved = [&](const QRect& saved) {
        {
            QSettings settings(settings_file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("window/geometry"), saved);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KVR27_QUIT_AFTER_START"), QStringLiteral("1"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QString::fromStdString(scratch.path().string()));
        program.start(QStringLiteral(KVR27_SIM_PROGRAM), {QStringLiteral("--lang"), QStringLiteral("pl")});
        EXPECT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 0);
        return QSettings(settings_file, QSettings::IniFormat).value(QStringLiteral("window/geometry")).toRect();
    };
    const QRect on_screen(30, 40, 700, 500);
    EXPECT_EQ(run_with_saved(on_screen), on_screen);
    const QRect off_screen(5000, 40, 700, 500);
    const QRect kept = run_with_saved(off_screen);
    EXPECT_TRUE(kept.isValid());
    EXPECT_NE(kept.topLeft(), off_screen.topLeft());
    EXPECT_GE(kept.height(), 600) << "opens as tall as the screen lets it";
}

} // namespace
