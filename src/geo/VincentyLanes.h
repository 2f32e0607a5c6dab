#pragma once
// Vincenty's inverse formula over a value that is one segment (double) or
// several side by side (a vector of doubles), so the vector unit and a vector
// maths library work on all lanes at once. Every lane runs the steps of a
// lone segment (the figures differ only as far as the vector maths do from
// the scalar ones); a lane that is done keeps its values while the others go
// on. Maths names the value and mask types and supplies splat(x) (x in every
// lane) and, lane by lane, select(mask, a, b), any(mask), sqrt, abs, sin, cos,
// tan and atan2.
#include "VincentyBatch.h"
#include "VincentyConstants.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vt::vincenty {

template <typename Maths>
void reducedLatitudeLanes(typename Maths::Value latDegrees, typename Maths::Value& sinU, typename Maths::Value& cosU)
{
    // tan U = (1 - f) tan phi; sine and cosine follow from the tangent without atan.
    const auto tanU = (1 - kF) * Maths::tan(latDegrees * kDegToRad);
    cosU = 1.0 / Maths::sqrt(1.0 + tanU * tanU);
    sinU = tanU * cosU;
}

// L: longitude differences in radians. bearing may be null.
template <typename Maths>
typename Maths::Value distanceLanes(typename Maths::Value sinU1, typename Maths::Value cosU1, typename Maths::Value sinU2,
                                    typename Maths::Value cosU2, typename Maths::Value L, typename Maths::Value* bearing)
{
    using V = typename Maths::Value;
    using M = typename Maths::Mask;
    const V none = Maths::splat(0.0);
    V lambda = L, lambdaPrev = Maths::splat(100.0);
    V sinLambda = none, cosLambda = none, sinSigma = none, cosSigma = none, sigma = none, cosSqAlpha = none,
      cos2SigmaM = none;
    V iterationsLeft = Maths::splat(kIterationLimit);
    M noDistance = none != none;
    M running = Maths::abs(lambda - lambdaPrev) > kThreshold;

    // Every lane computes each step; only running lanes keep the results.
    while (Maths::any(running)) {
        const M run = running;
        const V s = Maths::sin(lambda), c = Maths::cos(lambda);
        const V t1 = cosU2 * s;
        const V t2 = cosU1 * sinU2 - sinU1 * cosU2 * c;
        const V newSinSigma = Maths::sqrt(t1 * t1 + t2 * t2);
        const V newCosSigma = sinU1 * sinU2 + cosU1 * cosU2 * c;
        sinLambda = Maths::select(run, s, sinLambda);
        cosLambda = Maths::select(run, c, cosLambda);
        sinSigma = Maths::select(run, newSinSigma, sinSigma);
        cosSigma = Maths::select(run, newCosSigma, cosSigma);
        const M coincident = run & (newSinSigma == 0.0);
        noDistance = noDistance | coincident;
        const M go = run & (newSinSigma != 0.0);

        const V newSigma = Maths::atan2(sinSigma, cosSigma);
        const V sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        const V newCosSqAlpha = 1.0 - sinAlpha * sinAlpha;
        const M fullTerm = (sinU1 != 0.0) & (sinU2 != 0.0) & (newCosSqAlpha != 0.0);
        const V newCos2SigmaM = Maths::select(fullTerm, cosSigma - 2.0 * sinU1 * sinU2 / newCosSqAlpha, cosSigma);
        // No defined distance without this term: report it as unknown.
        const M defined = (newCos2SigmaM != 0.0) & (newCos2SigmaM == newCos2SigmaM);
        const M undefined = go & ((newCos2SigmaM == 0.0) | (newCos2SigmaM != newCos2SigmaM));
        const M step = go & defined;
        const V C = kF / 16 * newCosSqAlpha * (4.0 + kF * (4.0 - 3.0 * newCosSqAlpha));
        const V newLambda = L + (1.0 - C) * kF * sinAlpha
                * (newSigma + C * sinSigma * (newCos2SigmaM + C * cosSigma * (-1.0 + 2.0 * newCos2SigmaM * newCos2SigmaM)));
        sigma = Maths::select(go, newSigma, sigma);
        cosSqAlpha = Maths::select(go, newCosSqAlpha, cosSqAlpha);
        cos2SigmaM = Maths::select(go, newCos2SigmaM, cos2SigmaM);
        noDistance = noDistance | undefined;
        lambdaPrev = Maths::select(step, lambda, lambdaPrev);
        lambda = Maths::select(step, newLambda, lambda);
        iterationsLeft = Maths::select(step, iterationsLeft - 1.0, iterationsLeft);
        running = step & (Maths::abs(lambda - lambdaPrev) > kThreshold) & (iterationsLeft > 0.0);
    }

    // Nearly antipodal points do not settle.
    noDistance = noDistance | (iterationsLeft == 0.0);
    const V uSq = cosSqAlpha * (kA * kA - kB * kB) / (kB * kB);
    const V A = 1.0 + uSq / 16384.0 * (4096.0 + uSq * (-768.0 + uSq * (320.0 - 175.0 * uSq)));
    const V B = uSq / 1024.0 * (256.0 + uSq * (-128.0 + uSq * (74.0 - 47.0 * uSq)));
    const V deltaSigma = B * sinSigma
        * (cos2SigmaM + B / 4.0 * (cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM)
                                 - B / 6.0 * cos2SigmaM * (-3.0 + 4.0 * sinSigma * sinSigma) * (-3.0 + 4.0 * cos2SigmaM * cos2SigmaM)));
    const V distance = Maths::select(noDistance, none, kB * A * (sigma - deltaSigma));
    if (bearing) {
        const V y = cosU2 * sinLambda;
        const V x = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        *bearing = Maths::select(noDistance, none, Maths::atan2(y, x));
    }
    return distance;
}

// Many segments, N side by side (Maths::Value holds N lanes). A short last
// group repeats its last item in the spare lanes.
template <typename Maths, std::size_t N>
void distanceBatch(const SegmentEnds* segments, std::size_t count, double* distances)
{
    using V = typename Maths::Value;
    for (std::size_t first = 0; first < count; first += N) {
        const std::size_t n = std::min(N, count - first);
        V sinU1, cosU1, sinU2, cosU2, L;
        for (std::size_t i = 0; i < N; ++i) {
            const SegmentEnds& s = segments[first + std::min(i, n - 1)];
            sinU1[i] = s.from.sinU;
            cosU1[i] = s.from.cosU;
            sinU2[i] = s.to.sinU;
            cosU2[i] = s.to.cosU;
            L[i] = (s.toLon - s.fromLon) * kDegToRad;
        }
        const V d = distanceLanes<Maths>(sinU1, cosU1, sinU2, cosU2, L, nullptr);
        for (std::size_t i = 0; i < n; ++i)
            distances[first + i] = d[i];
    }
}

template <typename Maths, std::size_t N>
void reducedLatitudeBatch(const double* latDegrees, std::size_t count, ReducedLatitude* out)
{
    using V = typename Maths::Value;
    for (std::size_t first = 0; first < count; first += N) {
        const std::size_t n = std::min(N, count - first);
        V lat, sinU, cosU;
        for (std::size_t i = 0; i < N; ++i)
            lat[i] = latDegrees[first + std::min(i, n - 1)];
        reducedLatitudeLanes<Maths>(lat, sinU, cosU);
        for (std::size_t i = 0; i < n; ++i)
            out[first + i] = {sinU[i], cosU[i]};
    }
}

// One lane with the C library's functions.
struct ScalarMaths {
    using Value = double;
    using Mask = bool;
    static double splat(double x) { return x; }
    static double select(bool m, double a, double b) { return m ? a : b; }
    static bool any(bool m) { return m; }
    static double sqrt(double x) { return std::sqrt(x); }
    static double abs(double x) { return std::fabs(x); }
    static double sin(double x) { return std::sin(x); }
    static double cos(double x) { return std::cos(x); }
    static double tan(double x) { return std::tan(x); }
    static double atan2(double y, double x) { return std::atan2(y, x); }
};

} // namespace vt::vincenty
