#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <tuple>
#include <utility>

// A 256-pixel PNG tile of one colour.
QByteArray pngTile(QColor colour);

// Writes an MBTiles file with the metadata and tiles given; a tile's place is
// its zoom, column and row counted from the north, as the page counts.
struct MbTile {
    int z, x, y;
    QByteArray data;
};
void writeMbTiles(const QString& path, const QList<std::pair<QString, QString>>& metadata, const QList<MbTile>& tiles);
