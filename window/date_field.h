// A date field a technician types into: where a part of the date is
// clicked (or the field reached by Tab) that whole part is selected, so
// that the digits typed replace it; a QDateEdit would otherwise take only
// digits that keep its text a date at every keystroke, and ignore a year
// typed where the cursor stood. Its calendar speaks the window's language.
#pragma once

class QDateEdit;

void make_date_field(QDateEdit* field);
