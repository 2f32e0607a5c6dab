#include "CrossOverlay.h"

CrossOverlay::CrossOverlay(QCustomPlot* plot, const QString& layerName, QColor line, QColor halo)
    : QCPLayerable(plot, layerName)
    , mLine(line)
    , mHalo(halo)
{
}

void CrossOverlay::toggle(QPoint at)
{
    if (!mCrosses.removeOne(at))
        mCrosses.append(at);
}

void CrossOverlay::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    painter->setAntialiasing(false); // crisp one-pixel lines
}

void CrossOverlay::draw(QCPPainter* painter)
{
    if (mCrosses.isEmpty())
        return;
    // Halos and dots of a cross near an edge would spill onto the axes.
    const QRect plot = mParentPlot->axisRect()->rect();
    painter->setClipRect(plot);
    const auto lines = [&](const QPen& pen) {
        painter->setPen(pen);
        for (const QPoint& at : mCrosses) {
            painter->drawLine(QLineF(at.x(), plot.top(), at.x(), plot.bottom()));
            painter->drawLine(QLineF(plot.left(), at.y(), plot.right(), at.y()));
        }
    };
    QPen halo(mHalo, 3);
    halo.setCosmetic(true);
    QPen line(mLine, 1);
    line.setCosmetic(true);
    lines(halo);
    lines(line);
    painter->setPen(halo);
    painter->setBrush(mLine);
    for (const QPoint& at : mCrosses)
        painter->drawEllipse(at, kDotRadius, kDotRadius);
    if (mCaption.isEmpty())
        return;
    // Under the point, or above it near the bottom, kept inside the plot.
    const QPoint at = mCrosses.last();
    const QFontMetrics metrics(painter->font());
    QRect box = metrics.boundingRect(mCaption).adjusted(-3, -1, 3, 1);
    box.moveTopLeft(QPoint(at.x() + kDotRadius + 2, at.y() + kDotRadius + 2));
    if (box.bottom() > plot.bottom())
        box.moveBottom(at.y() - kDotRadius - 2);
    if (box.right() > plot.right())
        box.moveRight(at.x() - kDotRadius - 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(mHalo);
    painter->drawRect(box);
    painter->setPen(mLine);
    painter->drawText(box, Qt::AlignCenter, mCaption);
}
