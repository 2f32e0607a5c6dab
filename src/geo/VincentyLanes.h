#pragma once
// Vincenty's inverse formula over N segments side by side, so the sines,
// cosines and arc tangents of all lanes can be taken by one vector call.
// Every lane runs exactly the steps of a lone segment; a lane that is done
// keeps its values while the others go on. Maths supplies, over N values,
// sinCos(x, sin, cos), atan2(y, x, out) and tan(x, out).
#include "VincentyConstants.h"

#include <cmath>

namespace vt::vincenty {

template <int N, typename Maths>
void reducedLatitudeLanes(const double* latDegrees, double* sinU, double* cosU)
{
    alignas(32) double radians[N], tanPhi[N];
    for (int i = 0; i < N; ++i)
        radians[i] = latDegrees[i] * kDegToRad;
    Maths::tan(radians, tanPhi);
    // tan U = (1 - f) tan phi; sine and cosine follow from the tangent without atan.
    for (int i = 0; i < N; ++i) {
        const double tanU = (1 - kF) * tanPhi[i];
        cosU[i] = 1 / std::sqrt(1 + tanU * tanU);
        sinU[i] = tanU * cosU[i];
    }
}

// L: longitude differences in radians. bearing may be null.
template <int N, typename Maths>
void distanceLanes(const double* sinU1, const double* cosU1, const double* sinU2, const double* cosU2, const double* L,
                   double* distance, double* bearing)
{
    alignas(32) double lambda[N], lambdaPrev[N], sinLambda[N], cosLambda[N], sinSigma[N], cosSigma[N], sigma[N],
        cosSqAlpha[N], cos2SigmaM[N];
    int iterationsLeft[N];
    bool running[N], noDistance[N];
    bool anyRunning = false;
    for (int i = 0; i < N; ++i) {
        lambda[i] = L[i];
        lambdaPrev[i] = 100;
        iterationsLeft[i] = kIterationLimit;
        sinLambda[i] = cosLambda[i] = sinSigma[i] = cosSigma[i] = sigma[i] = cosSqAlpha[i] = cos2SigmaM[i] = 0;
        noDistance[i] = false;
        running[i] = std::fabs(lambda[i] - lambdaPrev[i]) > kThreshold;
        anyRunning |= running[i];
    }

    while (anyRunning) {
        alignas(32) double s[N], c[N], atan[N];
        Maths::sinCos(lambda, s, c);
        for (int i = 0; i < N; ++i) {
            if (!running[i])
                continue;
            sinLambda[i] = s[i];
            cosLambda[i] = c[i];
            const double t1 = cosU2[i] * sinLambda[i];
            const double t2 = cosU1[i] * sinU2[i] - sinU1[i] * cosU2[i] * cosLambda[i];
            sinSigma[i] = std::sqrt(t1 * t1 + t2 * t2);
            if (sinSigma[i] == 0) {
                noDistance[i] = true; // coincident points
                running[i] = false;
                continue;
            }
            cosSigma[i] = sinU1[i] * sinU2[i] + cosU1[i] * cosU2[i] * cosLambda[i];
        }
        Maths::atan2(sinSigma, cosSigma, atan);
        anyRunning = false;
        for (int i = 0; i < N; ++i) {
            if (!running[i])
                continue;
            sigma[i] = atan[i];
            const double sinAlpha = cosU1[i] * cosU2[i] * sinLambda[i] / sinSigma[i];
            cosSqAlpha[i] = 1 - sinAlpha * sinAlpha;
            if (sinU1[i] != 0 && sinU2[i] != 0 && cosSqAlpha[i] != 0)
                cos2SigmaM[i] = cosSigma[i] - 2 * sinU1[i] * sinU2[i] / cosSqAlpha[i];
            else
                cos2SigmaM[i] = cosSigma[i];
            // No defined distance without this term: report it as unknown.
            if (cos2SigmaM[i] == 0 || std::isnan(cos2SigmaM[i])) {
                noDistance[i] = true;
                running[i] = false;
                continue;
            }
            const double C = kF / 16 * cosSqAlpha[i] * (4 + kF * (4 - 3 * cosSqAlpha[i]));
            lambdaPrev[i] = lambda[i];
            lambda[i] = L[i] + (1 - C) * kF * sinAlpha
                    * (sigma[i] + C * sinSigma[i] * (cos2SigmaM[i] + C * cosSigma[i] * (-1 + 2 * cos2SigmaM[i] * cos2SigmaM[i])));
            --iterationsLeft[i];
            running[i] = std::fabs(lambda[i] - lambdaPrev[i]) > kThreshold && iterationsLeft[i] > 0;
            anyRunning |= running[i];
        }
    }

    alignas(32) double y[N], x[N];
    for (int i = 0; i < N; ++i) {
        // Nearly antipodal points do not settle.
        if (noDistance[i] || iterationsLeft[i] == 0) {
            noDistance[i] = true;
            distance[i] = 0;
            y[i] = x[i] = 0;
            continue;
        }
        const double uSq = cosSqAlpha[i] * (kA * kA - kB * kB) / (kB * kB);
        const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
        const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
        const double deltaSigma = B * sinSigma[i]
            * (cos2SigmaM[i] + B / 4 * (cosSigma[i] * (-1 + 2 * cos2SigmaM[i] * cos2SigmaM[i])
                                        - B / 6 * cos2SigmaM[i] * (-3 + 4 * sinSigma[i] * sinSigma[i])
                                            * (-3 + 4 * cos2SigmaM[i] * cos2SigmaM[i])));
        distance[i] = kB * A * (sigma[i] - deltaSigma);
        y[i] = cosU2[i] * sinLambda[i];
        x[i] = cosU1[i] * sinU2[i] - sinU1[i] * cosU2[i] * cosLambda[i];
    }
    if (!bearing)
        return;
    Maths::atan2(y, x, bearing);
    for (int i = 0; i < N; ++i)
        if (noDistance[i])
            bearing[i] = 0;
}

// One lane with the C library's functions.
struct ScalarMaths {
    static void sinCos(const double* x, double* s, double* c)
    {
        s[0] = std::sin(x[0]);
        c[0] = std::cos(x[0]);
    }
    static void atan2(const double* y, const double* x, double* out) { out[0] = std::atan2(y[0], x[0]); }
    static void tan(const double* x, double* out) { out[0] = std::tan(x[0]); }
};

} // namespace vt::vincenty
