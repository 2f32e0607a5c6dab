#pragma once
#include <QAbstractTableModel>

namespace vt {

class Track;

// The point table over the rows of a loaded track: "#", "Hight", "Diffr" and
// "Length", formatted when a view asks, so a million rows cost no strings.
class PointTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Hight, Diffr, Length, ColumnCount };
    enum Role { LatRole = Qt::UserRole + 1, LngRole }; // the row's coordinate texts

    using QAbstractTableModel::QAbstractTableModel;

    // Shows the rows of track (which must outlive the model or the next call);
    // nullptr empties the table.
    void showRows(const Track* track);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

private:
    QString cellText(int row, int column) const;

    const Track* m_track = nullptr;
    QString m_headers[ColumnCount] = {QStringLiteral("#"), QStringLiteral("Hight"), QStringLiteral("Diffr"), QStringLiteral("Length")};
};

} // namespace vt
