/*
 * Runs the lane formulas with one plain double per value, for a lone segment and its optional
 * bearing.
 */
#include "Vincenty.h"

#include "VincentyLanes.h"

namespace vt {

using vincenty::ScalarMaths;

ReducedLatitude reducedLatitude(double latDegrees)
{
    ReducedLatitude r;
    vincenty::reducedLatitudeLanes<ScalarMaths>(latDegrees, r.sinU, r.cosU);
    return r;
}

double VincentyDistance(double lat1, double lon1, double lat2, double lon2, double& bearing)
{
    return VincentyDistance(reducedLatitude(lat1), lon1, reducedLatitude(lat2), lon2, &bearing);
}

double VincentyDistance(ReducedLatitude p1, double lon1, ReducedLatitude p2, double lon2, double* bearing)
{
    // Not wrapped at the date line: 179 to -179 gives -358 degrees, which sine and cosine treat
    // like 2.
    const double L = (lon2 - lon1) * vincenty::kDegToRad;
    return vincenty::distanceLanes<ScalarMaths>(p1.sinU, p1.cosU, p2.sinU, p2.cosU, L, bearing);
}

} // namespace vt
