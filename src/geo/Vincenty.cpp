#include "Vincenty.h"

#include <cmath>

namespace vt {
namespace {

constexpr double kA = 6378137.0;
constexpr double kB = 6356752.3142;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kDegToRad = 0.017453292519943295;
constexpr int kIterationLimit = 100;
constexpr double kThreshold = 1e-12;

} // namespace

ReducedLatitude reducedLatitude(double latDegrees)
{
    // tan U = (1 - f) tan phi; sine and cosine follow from the tangent without atan.
    const double tanU = (1 - kF) * std::tan(latDegrees * kDegToRad);
    const double cosU = 1 / std::sqrt(1 + tanU * tanU);
    return {tanU * cosU, cosU};
}

double VincentyDistance(double lat1, double lon1, double lat2, double lon2, double& bearing)
{
    return VincentyDistance(reducedLatitude(lat1), lon1, reducedLatitude(lat2), lon2, &bearing);
}

double VincentyDistance(ReducedLatitude p1, double lon1, ReducedLatitude p2, double lon2, double* bearing)
{
    if (bearing)
        *bearing = 0;
    const double L = (lon2 - lon1) * kDegToRad;
    const double sinU1 = p1.sinU, cosU1 = p1.cosU;
    const double sinU2 = p2.sinU, cosU2 = p2.cosU;

    double lambda = L;
    double lambdaPrev = 100;
    int iterationsLeft = kIterationLimit;
    double sinLambda = 0, cosLambda = 0, sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;

    while (std::fabs(lambda - lambdaPrev) > kThreshold && iterationsLeft > 0) {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        if (sinSigma == 0)
            return 0;
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        if (sinU1 != 0 && sinU2 != 0 && cosSqAlpha != 0)
            cos2SigmaM = cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha;
        else
            cos2SigmaM = cosSigma;
        // No defined distance without this term: report it as unknown.
        if (cos2SigmaM == 0 || std::isnan(cos2SigmaM))
            return 0;
        const double C = kF / 16 * cosSqAlpha * (4 + kF * (4 - 3 * cosSqAlpha));
        lambdaPrev = lambda;
        lambda = L + (1 - C) * kF * sinAlpha
                * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        --iterationsLeft;
    }
    if (iterationsLeft == 0)
        return 0;

    const double uSq = cosSqAlpha * (kA * kA - kB * kB) / (kB * kB);
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma = B * sinSigma
        * (cos2SigmaM + B / 4 * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                                 - B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    const double s = kB * A * (sigma - deltaSigma);
    if (bearing)
        *bearing = std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
    return s;
}

} // namespace vt
