#include "HeightChart.h"

#include "CrossOverlay.h"
#include "HeightAxisTicker.h"
#include "RangeShade.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::size_t kSmoothedPoints = 20000;

// Room around the profile, as parts of its extent, so the lowest and highest
// points and the ends lie inside the frame, where a crosshair on them shows.
constexpr double kHeightMargin = 0.06;
constexpr double kRowMargin = 0.01;

void widen(QCPAxis* axis, double part)
{
    const QCPRange range = axis->range();
    const double margin = range.size() * part;
    axis->setRange(range.lower - margin, range.upper + margin);
}

QFont boldPixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

HeightChart::HeightChart(QWidget* parent)
    : QCustomPlot(parent)
{
    setObjectName("BasicChart");
    Series1 = addGraph();
    configure();

    addLayer("range"); // over the profile, under the crosshair
    mShadeLayer = layer("range");
    mShadeLayer->setMode(QCPLayer::lmBuffered);
    mShade = new RangeShade(this, "range");

    addLayer("crosshair"); // above every other layer
    mCrossLayer = layer("crosshair");
    mCrossLayer->setMode(QCPLayer::lmBuffered);
    mOverlay = new CrossOverlay(this, "crosshair", FCrossColor, FCrossHalo);

    // Every full repaint redraws the series and, with it, the surface the
    // crosshair was drawn on.
    connect(this, &QCustomPlot::beforeReplot, this, &HeightChart::Series1AfterDrawValues);
}

void HeightChart::configure()
{
    setToolTip(QStringLiteral("For point information press mouse key\nwhen on the chart"));
    setMouseTracking(true);
    setInteractions(QCP::iRangeZoom); // a drag picks rows until the crosshair follows the pointer
    setNoAntialiasingOnDrag(true);

    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(0xC8, 0xD4, 0xE0));
    setBackground(QBrush(gradient));
    axisRect()->setMinimumMargins(QMargins(2, 5, 2, 0));

    Series1->setName("Speed");
    Series1->setPen(QPen(Qt::blue, 2));
    Series1->setBrush(QBrush(Qt::blue));

    yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new HeightAxisTicker));
    yAxis->setTickLabelFont(boldPixelFont(11));
    yAxis->setLabelFont(boldPixelFont(27));
    yAxis->grid()->setVisible(false);
    xAxis->setTickLabels(false);
    xAxis->setTickLabelFont(boldPixelFont(11));
    xAxis->grid()->setVisible(false);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    legend->setVisible(false);
}

void HeightChart::setProfile(const std::vector<double>& heights)
{
    mHeights = heights;
    showProfile();
}

void HeightChart::showProfile()
{
    mCaption = nullptr;
    mOverlay->setCaption(QString());
    showPoints(mHeights, true);
}

void HeightChart::showLine(const std::vector<double>& values, Caption caption)
{
    mCaption = std::move(caption);
    showPoints(values, false);
}

void HeightChart::showPoints(const std::vector<double>& values, bool filled)
{
    QVector<QCPGraphData> points;
    points.reserve(qsizetype(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        points.append(QCPGraphData(double(i), values[i]));
    Series1->data()->set(points, true);
    Series1->setBrush(filled ? QBrush(Qt::blue) : QBrush(Qt::NoBrush));
    // A long profile is drawn as a dense area, where smoothed edges cost five
    // times the drawing and show no difference.
    Series1->setAntialiased(values.size() <= kSmoothedPoints);
    Series1->setAntialiasedFill(values.size() <= kSmoothedPoints);
    rescaleAxes();
    widen(xAxis, kRowMargin);
    widen(yAxis, kHeightMargin);
    mSavedRanges.reset(); // the new profile's full view is what an undo returns to
    replot();
}

void HeightChart::clearProfile()
{
    // clear(), and `= {}` (which assigns an empty list), would keep the old
    // profile's memory through the next load.
    mHeights = std::vector<double>();
    mCaption = nullptr;
    mOverlay->setCaption(QString());
    Series1->data()->set(QVector<QCPGraphData>());
    mSavedRanges.reset();
    replot();
}

void HeightChart::DrawCross(int x, int y)
{
    mOverlay->toggle(QPoint(x, y));
    // Only the crosshair's layer is redrawn; should the plot need a full
    // repaint instead, the toggled crosshair is part of it and stays known.
    mRedrawingCrossOnly = true;
    mCrossLayer->replot();
    mRedrawingCrossOnly = false;
}

void HeightChart::MoveCross(int x, int y)
{
    if (FCrossX != -1) {
        DrawCross(FCrossX, FCrossY);
        FCrossX = -1;
    }
    DrawCross(x, y);
    FCrossX = x;
    FCrossY = y;
}

QPoint HeightChart::rowPixel(int row) const
{
    // Far off-screen points (deep zoom) stay within int range.
    const auto pixel = [](double coord) { return qRound(std::clamp(coord, -1e6, 1e6)); };
    const double value = (Series1->data()->constBegin() + row)->value;
    // A row without a value of the shown series is marked at the bottom.
    const double y = std::isnan(value) ? plottingRect().bottom() : yAxis->coordToPixel(value);
    return QPoint(pixel(xAxis->coordToPixel(row)), pixel(y));
}

void HeightChart::MoveCrossToRow(int row)
{
    if (row < 0 || row >= pointCount())
        return;
    // The first point of the same height lies at the same vertical pixel, so
    // the row's own point gives it without searching the series.
    const QPoint at = rowPixel(row);
    if (mCaption) {
        const double value = (Series1->data()->constBegin() + row)->value;
        mOverlay->setCaption(std::isnan(value) ? QString() : mCaption(value));
    }
    MoveCross(at.x(), at.y());
}

void HeightChart::Series1AfterDrawValues()
{
    if (mRedrawingCrossOnly)
        return;
    mOverlay->clear();
    FCrossX = -1;
}

void HeightChart::shadeRows(std::optional<std::pair<int, int>> rows)
{
    mShade->setRows(rows);
    mShadeLayer->replot();
}

std::optional<std::pair<int, int>> HeightChart::shadedRows() const { return mShade->rows(); }

int HeightChart::rowAtPixel(int x) const
{
    return int(std::clamp(std::nearbyint(xAxis->pixelToCoord(x)), 0.0, double(pointCount() - 1)));
}

void HeightChart::setCrossTracking(bool on)
{
    mTracking = on;
    // Following the pointer, a drag moves the view; otherwise it picks rows.
    setInteraction(QCP::iRangeDrag, on);
    setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!on)
        emit heightLabelText(QString());
}

std::optional<int> HeightChart::rowAtValue(double x) const
{
    const double nearest = std::nearbyint(x); // halves go to the even neighbour
    if (!(nearest >= 0 && nearest < pointCount()))
        return std::nullopt;
    return int(nearest);
}

void HeightChart::trackPointer(QPoint at)
{
    if (FCrossX != -1) {
        DrawCross(FCrossX, FCrossY);
        FCrossX = -1;
    }
    if (!plottingRect().contains(at))
        return;
    DrawCross(at.x(), at.y());
    FCrossX = at.x();
    FCrossY = at.y();

    emit heightLabelText(heightAxisLabel(yAxis->pixelToCoord(at.y())));
    if (const auto row = rowAtValue(xAxis->pixelToCoord(at.x())))
        emit rowRequested(*row, false);
}

// Moves come faster than a big ride's selection and repaint can follow; only
// the latest position is followed, once the moves already queued are read,
// so the crosshair never lags behind a sweep.
void HeightChart::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);
    if (!mTracking && mPickFrom && (event->buttons() & Qt::LeftButton)) {
        const int row = rowAtPixel(qRound(event->position().x()));
        if (!mPicked && row == *mPickFrom)
            return; // not yet a drag
        const bool queued = mPendingPick.has_value();
        mPendingPick = row;
        if (!queued)
            QMetaObject::invokeMethod(this, &HeightChart::pickPendingRows, Qt::QueuedConnection);
        return;
    }
    if (!mTracking)
        return;
    const bool queued = mPendingPointer.has_value();
    mPendingPointer = event->position().toPoint();
    if (!queued)
        QMetaObject::invokeMethod(this, &HeightChart::trackPendingPointer, Qt::QueuedConnection);
}

void HeightChart::trackPendingPointer()
{
    if (const auto at = std::exchange(mPendingPointer, std::nullopt); at && mTracking)
        trackPointer(*at);
}

void HeightChart::pickPendingRows()
{
    if (const auto to = std::exchange(mPendingPick, std::nullopt); to && mPickFrom) {
        mPicked = true;
        emit rowsPicked(*mPickFrom, *to);
    }
}

void HeightChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        saveZoomOnce(); // a drag may follow
    QCustomPlot::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || pointCount() == 0)
        return;
    const QPoint at = event->position().toPoint();
    if (!plottingRect().contains(at))
        return;
    // The row nearest the pointer's x value; beyond either end, the end row.
    mPendingPointer.reset(); // a move before the press is older than the row it asks for
    mPendingPick.reset();
    mPicked = false;
    mPickFrom = rowAtPixel(at.x());
    emit rowRequested(*mPickFrom, true);
}

void HeightChart::mouseReleaseEvent(QMouseEvent* event)
{
    // The repaint that brings back smoothing after a drag would, after a mere
    // click, only wipe the crosshair the press has just drawn.
    const bool dragged = mMouseHasMoved;
    setNoAntialiasingOnDrag(dragged);
    QCustomPlot::mouseReleaseEvent(event);
    setNoAntialiasingOnDrag(true);
    if (event->button() != Qt::LeftButton || !mPickFrom)
        return;
    if (!mTracking)
        pickPendingRows();
    mPickFrom.reset();
    if (!mTracking && !std::exchange(mPicked, false))
        emit pickCleared();
}

void HeightChart::wheelEvent(QWheelEvent* event)
{
    saveZoomOnce();
    QCustomPlot::wheelEvent(event);
}

void HeightChart::saveZoomOnce()
{
    if (mSavedRanges)
        return;
    QVector<QCPRange> ranges;
    for (const QCPAxis* axis : axisRect()->axes())
        ranges.append(axis->range());
    mSavedRanges = ranges;
}

void HeightChart::zoomByPercent(double percent)
{
    saveZoomOnce();
    for (QCPAxis* axis : axisRect()->axes()) {
        const QCPRange visible = axis->range();
        const double d = visible.size() * (percent - 100) / 100;
        axis->setRange(visible.lower + d, visible.upper - d);
    }
    replot();
}

QString HeightChart::zoomText() const
{
    return QString::number(FZoomOffset + 100) + "%";
}

void HeightChart::stepZoom(double percent, int offset)
{
    zoomByPercent(percent);
    FZoomOffset += offset;
    emit zoomTextChanged(zoomText());
}

void HeightChart::increaseZoom()
{
    stepZoom(115.0, 15);
}

void HeightChart::decreaseZoom()
{
    stepZoom(85.0, -15);
}

void HeightChart::ResetChartZoom()
{
    FZoomOffset = 0;
    if (mSavedRanges) {
        const QList<QCPAxis*> axes = axisRect()->axes();
        for (int i = 0; i < axes.size() && i < mSavedRanges->size(); ++i)
            axes[i]->setRange(mSavedRanges->at(i));
        mSavedRanges.reset();
        replot();
    } else {
        // Every zoom and drag saves the view first, so without a saved view
        // the chart already shows what a repaint would draw: only the
        // crosshair goes, as with a repaint (a load ends here after a big
        // profile was just drawn).
        Series1AfterDrawValues();
        mCrossLayer->replot();
    }
    emit zoomTextChanged(zoomText());
}
