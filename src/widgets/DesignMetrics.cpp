#include "DesignMetrics.h"

#include <QStringList>

namespace vt::design {

QFont font(int designPixelHeight, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    // A point is 1/72 inch; the design pixels are 1/120 inch.
    f.setPointSizeF(designPixelHeight * 72.0 / 120.0);
    f.setBold(bold);
    return f;
}

} // namespace vt::design
