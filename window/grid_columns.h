// The columns of the survey grid on "Tabela": address, remarks, the
// contamination cell, the detector's six words (service view only), then the
// comparison with an earlier report (shown once one is loaded). These are
// the columns' own numbers; the grid holds only the columns it shows, so
// that no reader of the window (a screen reader, a copy) finds one that is
// not shown.
#pragma once

namespace grid_column {

inline constexpr int address = 0;
inline constexpr int contamination = 2;
inline constexpr int first_word = 3;
inline constexpr int first_comparison = 9;
inline constexpr int comparison_count = 4;
inline constexpr int count = first_comparison + comparison_count;

} // namespace grid_column

// Which columns the grid shows.
struct Grid_shown {
    bool words = false;
    bool comparison = false;

    // The grid's column that shows column `own` (a grid_column number), or
    // -1 while it is not shown.
    int column_of(int own) const
    {
        if (own < grid_column::first_word)
            return own;
        if (own < grid_column::first_comparison)
            return words ? own : -1;
        if (!comparison)
            return -1;
        return words ? own : own - (grid_column::first_comparison - grid_column::first_word);
    }
    // The grid_column number of the grid's column `column`.
    int own_of(int column) const
    {
        if (column < grid_column::first_word || words)
            return column;
        return column + (grid_column::first_comparison - grid_column::first_word);
    }
    int count() const
    {
        return grid_column::first_word + (words ? grid_column::first_comparison - grid_column::first_word : 0) +
               (comparison ? grid_column::comparison_count : 0);
    }
};
