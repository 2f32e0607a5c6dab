#pragma once
#include <qcustomplot.h>

#include <QColor>
#include <functional>
#include <optional>
#include <vector>

class CrossOverlay;

// The height chart `BasicChart`: one filled area graph `Series1` with one point
// per table row (x = row number, y = height rounded to two decimals), the
// crosshair that marks one point, the zoom steps and the mouse tracking.
// What the pointer asks of the table goes out through signals.
class HeightChart : public QCustomPlot {
    Q_OBJECT
public:
    explicit HeightChart(QWidget* parent = nullptr);

    QCPGraph* Series1 = nullptr;

    // Replaces the profile; points are row numbers 0, 1, ... in order.
    void setProfile(const std::vector<double>& heights);
    void clearProfile();
    // Another series of the rows (NaN where a row has no value) as a line in
    // the profile's place, caption giving the text under the crosshair's
    // point; showProfile brings the heights back.
    using Caption = std::function<QString(double value)>;
    void showLine(const std::vector<double>& values, Caption caption);
    void showProfile();
    int pointCount() const { return Series1->dataCount(); }

    // Crosshair. DrawCross toggles the lines through (x, y); MoveCross keeps
    // FCrossX/FCrossY in step with what is drawn.
    void DrawCross(int x, int y);
    void MoveCross(int x, int y);
    void MoveCrossToRow(int row);
    QPoint rowPixel(int row) const; // the chart pixel of the row's point
    QRect plottingRect() const { return axisRect()->rect(); }
    int crossX() const { return FCrossX; }
    int crossY() const { return FCrossY; }
    QColor crossColor() const { return FCrossColor; }
    QColor crossHaloColor() const { return FCrossHalo; }

    // "Cross on Chart": the crosshair follows the pointer.
    void setCrossTracking(bool on);

    // Zoom steps on every axis around the visible range; p > 100 zooms in.
    void zoomByPercent(double percent);
    void increaseZoom();
    void decreaseZoom();
    void ResetChartZoom();
    int zoomOffset() const { return FZoomOffset; }
    QString zoomText() const;

signals:
    // Tracking or a press wants this row selected.
    void rowRequested(int row, bool fromPress);
    // The point label's text from the pointer's height (empty when tracking stops).
    void heightLabelText(const QString& text);
    void zoomTextChanged(const QString& text);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private slots:
    void Series1AfterDrawValues();

private:
    void configure();
    void trackPointer(QPoint at);
    void trackPendingPointer();
    std::optional<int> rowAtValue(double x) const;
    void saveZoomOnce();
    void stepZoom(double percent, int offset);
    void showPoints(const std::vector<double>& values, bool filled);

    CrossOverlay* mOverlay = nullptr;
    QCPLayer* mCrossLayer = nullptr;
    bool mRedrawingCrossOnly = false;
    bool mTracking = false;
    std::optional<QPoint> mPendingPointer; // the latest move not yet followed

    int FCrossX = -1;
    int FCrossY = 0;
    const QColor FCrossColor = QColor(0xB0, 0x00, 0x20);
    const QColor FCrossHalo = Qt::white;

    int FZoomOffset = 0;
    std::optional<QVector<QCPRange>> mSavedRanges; // every axis, before the first step
    std::vector<double> mHeights; // the profile, while another series is shown
    Caption mCaption;             // set while another series is shown
};
