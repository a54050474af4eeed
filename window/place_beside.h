// Controls the code adds to a row the form lays out.
#pragma once

class QBoxLayout;
class QLayout;
class QWidget;

// The box layout, at any depth below `layout`, that holds `widget` itself.
QBoxLayout* layout_holding(QLayout* layout, QWidget* widget);

// Puts `added` right after `there` in the row of the form that holds
// `there`, or at the end of its parent's layout when no row does.
void place_beside(QWidget* there, QWidget* added);
