// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include "detail.h"
#include "trig.h"

#include <algorithm>
#include <cmath>

namespace solar {

namespace {

using detail::Mul32;

constexpr long double F = 57.29577951308232L; // 180 / pi as the model writes it

// Below this |cos(latitude)| the place is a pole: the next latitude a user can type, 0.01
// degree away, has a cosine of about 1.7e-4.
constexpr long double PoleCosine = 1e-9L;

// The arguments of arcsin and arccos are a sine and a cosine: they leave [-1, 1] only through
// rounding, so they are held to it.
long double Clamped(long double x) {
    return std::clamp(x, -1.0L, 1.0L);
}

long double ArcSin(long double x) {
    x = Clamped(x);
    return std::atan2(x, std::sqrt(1 - x * x));
}

long double ArcCos(long double x) {
    x = Clamped(x);
    return std::atan2(std::sqrt(1 - x * x), x);
}

long double Sin(double degrees) {
    return detail::SinOfRadians(DegToRad(degrees));
}

long double Cos(double degrees) {
    return detail::CosOfRadians(DegToRad(degrees));
}

// Any angle into [0, 360), for the hour angle and the pole azimuths.
double WholeTurnRemainder(double x) {
    double r = std::fmod(x, 360.0);
    if (r < 0) {
        r += 360.0;
    }
    return r >= 360.0 ? 0.0 : r;
}

// The hour angle from the longitude correction V and the clock time LT.
void ComputeHourAngle(SolarWorkingValues& w) {
    const double V = w.V;
    w.W = V; // what it stays for 0 <= V < 360
    if (V < 0) {
        w.W = V + 360;
    }
    if (V < -360) {
        w.W = V + 720;
    }
    if (V >= 360) {
        w.W = V - 360;
    }

    w.H = w.LT >= 12 ? static_cast<double>((w.LT - 12.0L) * 15 + w.W)
                     : static_cast<double>(15 * static_cast<long double>(w.LT) + 180 + w.W);
    w.Hn = w.H;
    if (w.H < 0) {
        w.Hn = w.H + 360;
    }
    if (w.H >= 360) {
        w.Hn = w.H - 360;
    }
    // Longitudes typed far beyond +-180 can leave it outside one turn still.
    if (w.Hn < 0 || w.Hn >= 360) {
        w.Hn = WholeTurnRemainder(w.Hn);
    }
}

// Not finite is the calculation's one fault: every finite input keeps every value finite (see
// SolarPosition). It is found by looking at the values, not at the floating-point status flags,
// which are the caller's: the calculation neither reads nor clears them.
void ThrowUnlessFinite(double first, double second) {
    if (!std::isfinite(first) || !std::isfinite(second)) {
        throw FloatingPointError(FloatingPointError::Kind::InvalidOperation);
    }
}

const char* FaultText(FloatingPointError::Kind kind) {
    switch (kind) {
    case FloatingPointError::Kind::InvalidOperation:
        return "Invalid floating point operation";
    case FloatingPointError::Kind::DivisionByZero:
        return "Floating point division by zero";
    case FloatingPointError::Kind::Overflow:
        return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

} // namespace

FloatingPointError::FloatingPointError(Kind kind)
    : std::runtime_error(FaultText(kind)), kind_(kind) {}

SolarWorkingValues SolarPositionSteps(const SolarInputs& in) {
    ThrowUnlessFinite(in.Latitude, in.Longitude);

    SolarWorkingValues w;
    w.d = DayNumber(in.Year, in.Month, in.Day, in.Hour, in.Minute, in.Second, in.ZoneHours);

    w.L = static_cast<double>(0.9856474L * w.d + 280.46L);
    ReduceAngle(w.L);
    w.g = static_cast<double>(0.9856003L * w.d + 357.528L);
    w.epsilon = static_cast<double>(23.439L - 0.0000004L * w.d);

    w.lambda = static_cast<double>(w.L + 1.915L * Sin(w.g) + 0.02L * Sin(2 * w.g));
    ReduceAngle(w.lambda);

    const long double t = std::tan(DegToRad(w.epsilon) / 2.0L);
    w.alpha = static_cast<double>(
        w.lambda - (t * (t * F)) * (Sin(2 * w.lambda) - (t * (t * 0.5L)) * Sin(4 * w.lambda)));
    w.delta = RadToDeg(ArcSin(Sin(w.epsilon) * Sin(w.lambda)));

    w.E = static_cast<double>((w.L - static_cast<long double>(w.alpha)) * 4);
    w.LT = static_cast<double>((in.Minute + in.Second / 60.0L) / 60 + in.Hour);
    w.V = static_cast<double>(w.E / 4.0L + in.Longitude - Mul32(15, in.ZoneHours));
    ComputeHourAngle(w);

    const long double sinPhi = Sin(in.Latitude);
    const long double cosPhi = Cos(in.Latitude);
    const long double sinDelta = Sin(w.delta);
    const long double cosDelta = Cos(w.delta);
    w.h = RadToDeg(ArcSin(sinPhi * sinDelta + cosPhi * cosDelta * Cos(w.Hn)));

    if (std::fabs(cosPhi) < PoleCosine) {
        // At a pole every direction is the same one and the quotient below is rounding noise
        // over rounding noise: give the limit the azimuth tends to as the pole is approached.
        w.Azimuth = WholeTurnRemainder(sinPhi > 0 ? w.Hn + 180 : 360 - w.Hn);
    } else {
        w.A0 = RadToDeg(ArcCos((sinDelta - sinPhi * Sin(w.h)) / (cosPhi * Cos(w.h))));
        // Below 180 the Sun has passed the meridian and stands west of it.
        w.Azimuth = w.Hn < 180 ? static_cast<double>(360.0L - w.A0) : w.A0;
    }

    // The last guard: a result that is not finite is reported, never returned.
    ThrowUnlessFinite(w.h, w.Azimuth);
    return w;
}

SolarResult SolarPosition(const SolarInputs& inputs) {
    const SolarWorkingValues w = SolarPositionSteps(inputs);
    return SolarResult{w.h, w.Azimuth};
}

} // namespace solar
