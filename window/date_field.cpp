/*
 * Gives a QDateEdit a Polish or British English locale by the language in use, and puts one
 * Section_select filter on the field and on its inner line edit; after a mouse release or focus
 * gain, a zero-delay timer selects the current section unless some text is already selected.
 */
#include "window/date_field.h"

#include "language/language.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

namespace {

class Section_select : public QObject {
public:
    explicit Section_select(QDateEdit* field) : QObject(field), date(field) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease || type == QEvent::FocusIn)
            // After the field's own handling has put the cursor.
            QTimer::singleShot(0, date, [field = date] {
                const auto* edit = field->findChild<QLineEdit*>();
                if (field->hasFocus() && edit != nullptr && !edit->hasSelectedText())
                    field->setSelectedSection(field->currentSection());
            });
        // Returning false lets the field handle the event itself, and the queued selection then
        // runs after that handling.
        return false;
    }

private:
    QDateEdit* date;
};

} // namespace

void make_date_field(QDateEdit* field)
{
    field->setLocale(language_in_use() == Language::polish ? QLocale(QLocale::Polish, QLocale::Poland)
                                                           : QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto* select = new Section_select(field);
    field->installEventFilter(select);
    if (auto* edit = field->findChild<QLineEdit*>())
        edit->installEventFilter(select);
}
