#include "window/caption_room.h"

#include <QPushButton>

void give_captions_room(std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* button : buttons)
        button->setMinimumWidth(button->sizeHint().width() + button->fontMetrics().averageCharWidth());
}
