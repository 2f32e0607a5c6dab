#include "CurrentPoint.h"

namespace vt {

void CurrentPoint::show(int row, Origin origin)
{
    mRow = row;
    mOrigin = origin;
    emit shown(row, origin);
}

} // namespace vt
