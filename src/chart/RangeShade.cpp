#include "RangeShade.h"

#include <algorithm>

RangeShade::RangeShade(QCustomPlot* plot, const QString& layerName)
    : QCPLayerable(plot, layerName)
{
}

void RangeShade::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

void RangeShade::draw(QCPPainter* painter)
{
    if (!mRows)
        return;
    const QRect plot = mParentPlot->axisRect()->rect();
    const QCPAxis* rows = mParentPlot->xAxis;
    // A stretch of one row still shows, a pixel wide at least.
    const double left = std::clamp(rows->coordToPixel(mRows->first), double(plot.left()), double(plot.right()));
    const double right = std::clamp(rows->coordToPixel(mRows->second), double(plot.left()), double(plot.right()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(kColor);
    painter->drawRect(QRectF(QPointF(left, plot.top()), QPointF(std::max(right, left + 1), plot.bottom())));
}
