#pragma once

namespace vt {

// Geodesic distance in metres between two points on the WGS-84 ellipsoid
// (Vincenty's inverse formula), inputs in degrees: latitude then longitude of
// the first point, then of the second. bearing receives the initial azimuth in
// radians, clockwise from north. Returns 0 for coincident points and when the
// iteration does not settle (nearly antipodal points); bearing is 0 then.
double VincentyDistance(double lat1, double lon1, double lat2, double lon2, double& bearing);

// The same computation split in two, so a point's reduced latitude is worked
// out once when it ends one segment and starts the next; a null bearing is
// not worked out.
struct ReducedLatitude {
    double sinU = 0;
    double cosU = 1;
};
ReducedLatitude reducedLatitude(double latDegrees);
double VincentyDistance(ReducedLatitude p1, double lon1, ReducedLatitude p2, double lon2, double* bearing);

} // namespace vt
