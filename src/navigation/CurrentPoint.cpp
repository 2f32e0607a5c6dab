/*
 * Moves the current point to a table row and tells the followers; a row outside the table changes
 * nothing.
 */
#include "CurrentPoint.h"

#include "Track.h"

namespace vt {

CurrentPoint::CurrentPoint(const Track& track, QObject* parent)
    : QObject(parent)
    , mTrack(track)
{
}

void CurrentPoint::show(int row, Origin origin)
{
    const auto& rows = mTrack.analysis.rows;
    if (row < 0 || std::size_t(row) >= rows.size())
        return;
    // Stored before the followers run, so shown() already gives them the new point.
    mShown = Shown{rows[std::size_t(row)].point, row, origin};
    for (const Follower& follower : mFollowers)
        follower(*mShown);
}

} // namespace vt
