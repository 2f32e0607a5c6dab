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

    // Every lane computes each step; only running lanes keep the results, so
    // the loops have no branches and the compiler can run the lanes together.
    while (anyRunning) {
        alignas(32) double s[N], c[N], atan[N];
        Maths::sinCos(lambda, s, c);
        for (int i = 0; i < N; ++i) {
            const bool run = running[i];
            const double t1 = cosU2[i] * s[i];
            const double t2 = cosU1[i] * sinU2[i] - sinU1[i] * cosU2[i] * c[i];
            const double newSinSigma = std::sqrt(t1 * t1 + t2 * t2);
            const double newCosSigma = sinU1[i] * sinU2[i] + cosU1[i] * cosU2[i] * c[i];
            sinLambda[i] = run ? s[i] : sinLambda[i];
            cosLambda[i] = run ? c[i] : cosLambda[i];
            sinSigma[i] = run ? newSinSigma : sinSigma[i];
            cosSigma[i] = run ? newCosSigma : cosSigma[i];
            const bool coincident = run && newSinSigma == 0;
            noDistance[i] = noDistance[i] || coincident;
            running[i] = run && !coincident;
        }
        Maths::atan2(sinSigma, cosSigma, atan);
        anyRunning = false;
        for (int i = 0; i < N; ++i) {
            const bool run = running[i];
            const double newSigma = atan[i];
            const double sinAlpha = cosU1[i] * cosU2[i] * sinLambda[i] / sinSigma[i];
            const double newCosSqAlpha = 1 - sinAlpha * sinAlpha;
            const bool fullTerm = sinU1[i] != 0 && sinU2[i] != 0 && newCosSqAlpha != 0;
            const double newCos2SigmaM = fullTerm ? cosSigma[i] - 2 * sinU1[i] * sinU2[i] / newCosSqAlpha : cosSigma[i];
            // No defined distance without this term: report it as unknown.
            const bool undefined = run && (newCos2SigmaM == 0 || std::isnan(newCos2SigmaM));
            const bool step = run && !undefined;
            const double C = kF / 16 * newCosSqAlpha * (4 + kF * (4 - 3 * newCosSqAlpha));
            const double newLambda = L[i] + (1 - C) * kF * sinAlpha
                    * (newSigma + C * sinSigma[i] * (newCos2SigmaM + C * cosSigma[i] * (-1 + 2 * newCos2SigmaM * newCos2SigmaM)));
            sigma[i] = run ? newSigma : sigma[i];
            cosSqAlpha[i] = run ? newCosSqAlpha : cosSqAlpha[i];
            cos2SigmaM[i] = run ? newCos2SigmaM : cos2SigmaM[i];
            noDistance[i] = noDistance[i] || undefined;
            lambdaPrev[i] = step ? lambda[i] : lambdaPrev[i];
            lambda[i] = step ? newLambda : lambda[i];
            iterationsLeft[i] -= step ? 1 : 0;
            running[i] = step && std::fabs(lambda[i] - lambdaPrev[i]) > kThreshold && iterationsLeft[i] > 0;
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
