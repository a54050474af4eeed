// Room on both sides of a push button's caption, and in a field beside its
// drop-down arrow. A style may measure a text narrower than its font draws
// it (Windows's style under Wine does), and the text then touches the
// button's border or runs under the arrow.
#pragma once

#include <initializer_list>

class QPushButton;
class QWidget;

// Each button at least as wide as its style asks plus a character's width.
void give_captions_room(std::initializer_list<QPushButton*> buttons);

// The field at least as wide as its style asks plus a character's width.
void give_text_room(QWidget* field);
