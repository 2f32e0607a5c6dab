/*
 * Answers a view's questions about a track's rows from the track and its series, which it only
 * points to. showRows swaps both within a model reset; after that data builds each cell's text on
 * demand through cellText. hasColumn decides whether an optional column may be read at all, and
 * the series are indexed by the same row number as the track's rows.
 */
#include "PointTableModel.h"

#include "LocaleNumbers.h"
#include "RowSeries.h"
#include "Track.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace vt {
namespace {

QVariant alignment(int column)
{
    return QVariant::fromValue(Qt::AlignVCenter | (column == PointTableModel::Number ? Qt::AlignLeft : Qt::AlignHCenter));
}

} // namespace

void PointTableModel::showRows(const Track* track, const RowSeries* series)
{
    beginResetModel();
    m_track = track;
    // Series without a track are dropped, so an emptied table has no optional columns either.
    m_series = track ? series : nullptr;
    endResetModel();
}

const std::vector<double>* PointTableModel::sensorColumn(int column) const
{
    if (!m_series)
        return nullptr;
    switch (column) {
    case Speed:
        return &m_series->speedMps;
    case HeartRate:
        return &m_series->heartRate;
    case Cadence:
        return &m_series->cadence;
    case Power:
        return &m_series->power;
    case Temperature:
        return &m_series->temperature;
    }
    return nullptr;
}

bool PointTableModel::hasColumn(int column) const
{
    // Relies on the order of Column: those before Time come from the track's rows alone.
    if (column < Time)
        return true;
    if (column == Time)
        return m_series && !m_series->timeMs.empty();
    const std::vector<double>* values = sensorColumn(column);
    return values && !values->empty();
}

int PointTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_track)
        return 0;
    // Read from the track each time, so its rows must not change in number without a reset.
    return int(m_track->analysis.rows.size());
}

int PointTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString PointTableModel::cellText(int row, int column) const
{
    const PointRow& point = m_track->analysis.rows[std::size_t(row)];
    switch (column) {
    case Number:
        // Rows are numbered from 0.
        return QString::number(row);
    case Hight:
        return twoDecimalText(point.height);
    case Diffr:
        // An empty cell, unlike "0.00", tells that the row shows no climb.
        return point.showsClimb ? twoDecimalText(point.diffr) : QString();
    case Length:
        return point.showsClimb ? twoDecimalText(point.lengthKm) : QString();
    case Time: {
        // hasColumn comes first: it rules out a null series and an empty time vector before the
        // row is looked up.
        if (!hasColumn(Time) || m_series->timeMs[std::size_t(row)] == NoTime)
            return {};
        return QDateTime::fromMSecsSinceEpoch(m_series->timeMs[std::size_t(row)]).toString(QStringLiteral("HH:mm:ss"));
    }
    }
    // Also catches a column number outside the enum, for which sensorColumn gives nullptr.
    if (!hasColumn(column))
        return {};
    const double value = (*sensorColumn(column))[std::size_t(row)];
    // NaN marks a row without this value and leaves the cell empty.
    if (std::isnan(value))
        return {};
    // Speed in km/h and temperature to a tenth; counts and watts whole.
    const bool tenths = column == Speed || column == Temperature;
    // 10 m/s is shown as 36 km/h with one decimal, in the default locale's spelling.
    return QLocale().toString(column == Speed ? value * 3.6 : value, 'f', tenths ? 1 : 0);
}

QVariant PointTableModel::data(const QModelIndex& index, int role) const
{
    // cellText indexes the rows unchecked, so a stale index past the end has to stop here.
    if (!index.isValid() || !m_track || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return alignment(index.column());
    case LatRole:
        return QString::fromUtf8(m_track->text(m_track->analysis.rows[std::size_t(index.row())].lat));
    case LngRole:
        return QString::fromUtf8(m_track->text(m_track->analysis.rows[std::size_t(index.row())].lng));
    }
    return {};
}

QVariant PointTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    if (role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return m_headers[section];
}

// The language layer translates the column captions.
bool PointTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // EditRole is the default role of this call, so it is accepted as well; either way the caption
    // is read back under DisplayRole.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 || section >= ColumnCount)
        return false;
    m_headers[section] = value.toString();
    // Views repaint a caption only when told of the change.
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace vt
