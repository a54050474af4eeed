// Controls the code adds to a row the form lays out.
#pragma once

class QWidget;

// Puts `added` right after `there` in the row of the form that holds
// `there`, or at the end of its parent's layout when no row does.
void place_beside(QWidget* there, QWidget* added);
