/*
 * Sets each widget's minimum width to its size hint plus one average character width of its own
 * font.
 */
#include "window/caption_room.h"

#include <QPushButton>
#include <QWidget>

void give_captions_room(std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* button : buttons)
        button->setMinimumWidth(button->sizeHint().width() + button->fontMetrics().averageCharWidth());
}

void give_text_room(QWidget* field)
{
    field->setMinimumWidth(field->sizeHint().width() + field->fontMetrics().averageCharWidth());
}
