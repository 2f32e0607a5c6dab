#pragma once
#include <QAbstractTableModel>

#include <vector>

namespace vt {

class Track;
struct RowSeries;

// The point table over the rows of a loaded track: "#", "Hight", "Diffr" and
// "Length", then the time (local), speed and sensor values where the section
// has them, formatted when a view asks, so a million rows cost no strings.
class PointTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Hight, Diffr, Length, Time, Speed, HeartRate, Cadence, Power, Temperature, ColumnCount };
    enum Role { LatRole = Qt::UserRole + 1, LngRole }; // the row's coordinate texts

    using QAbstractTableModel::QAbstractTableModel;

    // Shows the rows of track and their series (both must outlive the model or
    // the next call); nullptr empties the table.
    void showRows(const Track* track, const RowSeries* series = nullptr);
    // Whether the shown section has the column's values (the first four always).
    bool hasColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

private:
    QString cellText(int row, int column) const;

    const std::vector<double>* sensorColumn(int column) const;

    const Track* m_track = nullptr;
    const RowSeries* m_series = nullptr;
    QString m_headers[ColumnCount] = {QStringLiteral("#"), QStringLiteral("Hight"), QStringLiteral("Diffr"),
        QStringLiteral("Length"), QStringLiteral("Time"), QStringLiteral("km/h"), QStringLiteral("bpm"),
        QStringLiteral("rpm"), QStringLiteral("W"), QStringLiteral("°C")};
};

} // namespace vt
