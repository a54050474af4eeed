// The records' colours, kept as 0x00BBGGRR, as Qt's: one conversion for the
// printed pages and the window, so that both paint a band alike.
#pragma once

#include <QColor>

#include <cstdint>

inline QColor colour_from_bgr(std::uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}
