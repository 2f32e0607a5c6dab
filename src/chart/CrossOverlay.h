#pragma once
#include <qcustomplot.h>

#include <QColor>
#include <QPoint>
#include <QVector>

// The crosshair lines across the plotting rectangle, on a layer of their own.
// Drawing works like the XOR pen it stands in for: drawing a cross where one
// is drawn already removes it, so drawing twice leaves the chart as it was.
// Each cross is a dark line in a light halo with a dot on its point, so it
// stands out on the profile's fill and on the pale background alike.
class CrossOverlay : public QCPLayerable {
    Q_OBJECT
public:
    CrossOverlay(QCustomPlot* plot, const QString& layerName, QColor line, QColor halo);

    void toggle(QPoint at);
    void clear() { mCrosses.clear(); }
    // A text under the point of the cross drawn last (the row's value of a
    // series); empty: none.
    void setCaption(const QString& caption) { mCaption = caption; }
    const QString& caption() const { return mCaption; }
    const QVector<QPoint>& crosses() const { return mCrosses; }

    static constexpr int kDotRadius = 3;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    QColor mLine;
    QColor mHalo;
    QVector<QPoint> mCrosses;
    QString mCaption;
};
