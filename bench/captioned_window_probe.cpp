// The second yardstick of the start-up figure: the bare window with one
// caption, so that its start holds what the first text of any window costs
// (the font database, the first font, the shaping of a line), which the
// bare window, drawing no text, never pays.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("kvr27dust32 v4"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Odczytaj stan zabrudzenia czujek"), &window));
    window.resize(636, 414);
    window.show();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}
