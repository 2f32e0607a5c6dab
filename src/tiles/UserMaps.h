#pragma once
#include "TileMap.h"

#include <QString>

#include <vector>

namespace vt {

// The rider's own tile services: one INI file each in the maps folder of the
// configuration folder, section [Map] with Name, URL ({z}, {x}, {y},
// optional {s} and {apikey}), Subdomains, MinZoom, MaxZoom, Attribution and
// ApiKey. A file that does not describe a usable map is listed all the same,
// with its error, so the rider sees why it is missing.
std::vector<TileMap> readUserMaps(const QString& mapsFolder);

// One such file.
TileMap readUserMap(const QString& path);

} // namespace vt
