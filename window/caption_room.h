// Room on both sides of a push button's caption. A style may measure a
// caption narrower than its font draws it (Windows's style under Wine
// does), and the caption then touches the button's border.
#pragma once

#include <initializer_list>

class QPushButton;

// Each button at least as wide as its style asks plus a character's width.
void give_captions_room(std::initializer_list<QPushButton*> buttons);
