#include "window/grid_cell_delegate.h"

#include "survey/detector_band.h"
#include "window/shape_widget.h"

#include <QPainter>

#include <cstdint>

namespace {

constexpr int text_padding = 4;
constexpr int selection_frame_width = 2;

// The frame that marks a cell selected or current, in the highlight colour.
void frame_cell(QPainter* painter, const QStyleOptionViewItem& option)
{
    const int inset = selection_frame_width / 2;
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), selection_frame_width));
    painter->drawRect(option.rect.adjusted(inset, inset, -inset - 1, -inset - 1));
    painter->restore();
}

} // namespace

void Grid_cell_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant fill_colour = index.data(grid_fill_colour_role);
    if (!fill_colour.isValid()) {
        // The style marks the current cell of a focused grid with a faint
        // line, hard to find when the keyboard alone moves it: the frame
        // marks it as it marks a coloured one.
        if (option.state.testFlag(QStyle::State_HasFocus))
            frame_cell(painter, option);
        return;
    }
    const auto fill = fill_colour.value<std::uint32_t>();
    const QRect& rect = option.rect;
    painter->save();
    painter->fillRect(rect, colour_from_bgr(fill));
    painter->setClipRect(rect);
    painter->setPen(colour_from_bgr(readable_text_colour(fill)));
    painter->drawText(rect.adjusted(text_padding, 0, -text_padding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
    if (option.state.testAnyFlags(QStyle::State_Selected | QStyle::State_HasFocus))
        frame_cell(painter, option);
}
