/*
 * Keeps the picked stretch and the row clicked last, and signals only real changes.
 */
#include "RideStretch.h"

#include <algorithm>

namespace vt {

void RideStretch::pick(int a, int b)
{
    const Rows rows{std::min(a, b), std::max(a, b)};
    if (mRows == rows)
        return;
    mRows = rows;
    emit changed(mRows);
}

void RideStretch::clear()
{
    if (!mRows)
        return;
    mRows.reset();
    emit changed(mRows);
}

void RideStretch::rowClicked(int row, bool shift)
{
    // The anchor survives a shift-click: click 5, shift-click 9, shift-click 2 gives 5..9, then
    // 2..5.
    if (shift && mAnchor && *mAnchor != row) {
        pick(*mAnchor, row);
        return;
    }
    mAnchor = row;
}

void RideStretch::reset()
{
    mAnchor.reset();
    clear();
}

} // namespace vt
