/*
 * Searches the parent's layout tree depth-first for the box layout that holds a widget, then
 * inserts the new widget just after it there.
 */
#include "window/place_beside.h"

#include <QBoxLayout>
#include <QWidget>

QBoxLayout* layout_holding(QLayout* layout, QWidget* widget)
{
    if (layout == nullptr)
        return nullptr;
    // A non-box layout that holds the widget itself yields null, which ends the search there.
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(layout);
    for (int index = 0; index < layout->count(); ++index)
        if (QBoxLayout* found = layout_holding(layout->itemAt(index)->layout(), widget))
            return found;
    return nullptr;
}

void place_beside(QWidget* there, QWidget* added)
{
    QLayout* form = there->parentWidget()->layout();
    if (QBoxLayout* row = layout_holding(form, there))
        row->insertWidget(row->indexOf(there) + 1, added);
    else if (form != nullptr)
        form->addWidget(added);
}
