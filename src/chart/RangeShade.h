#pragma once
#include <qcustomplot.h>

#include <optional>
#include <utility>

// The stretch of rows picked on the chart, shaded across the plotting
// rectangle on a layer of its own, so that a drag redraws only the shade.
class RangeShade : public QCPLayerable {
    Q_OBJECT
public:
    RangeShade(QCustomPlot* plot, const QString& layerName);

    // Rows first..last, both included; none: no shade.
    void setRows(std::optional<std::pair<int, int>> rows) { mRows = rows; }
    std::optional<std::pair<int, int>> rows() const { return mRows; }

    static inline const QColor kColor = QColor(0xFF, 0x8C, 0x00, 0x60);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    std::optional<std::pair<int, int>> mRows;
};
