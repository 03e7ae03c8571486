// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

#include <solar/solar_day.h>

#include <algorithm>
#include <cmath>

// How the day is found. The altitude over a day is smooth with one greatest and one least
// altitude, give or take the slow drift of the declination, so the day is cut into stretches on
// which it only rises or only falls; on each, the altitude crosses the rise-and-set level at most
// once, and bisection over whole seconds finds the crossing exactly where a scan of every second
// would. The stretches' ends, the day's turning points, are found from the direction the
// altitude takes at every half hour: a turn between two of these is bracketed, and bisection on
// the direction finds its second. Some 180 evaluations of the model, where a scan of every second
// takes 86401. A turn and its return within one half hour, which only a Sun that barely moves in
// altitude all day could make (within a hair of a pole, when the diurnal swing and the
// declination's drift cancel), would pass unseen; such a wiggle changes the altitude by far less
// than the model's own accuracy.
//
// Samples and faults: the model holds its arc sine's argument to [-1, 1] and brings the hour
// angle into one turn, so a sample never fails for a finite place, at a pole and with the Sun on
// the meridian alike (the arc cosine that meets the meridian serves the azimuth, which the day
// does not use). A place that is not finite fails every sample, so the day fails with the first
// one, as the position does: there is no partial day to give.

namespace solar {

namespace {

constexpr std::int32_t ProbeStep = 1800;

class DaySampler {
public:
    explicit DaySampler(const DayPlace& place) : place_(place) {}

    double operator()(std::int32_t second) const { return AltitudeAtSecond(place_, second); }

    bool Up(std::int32_t second) const { return (*this)(second) >= RiseSetAltitude; }

    // Whether the altitude grows from this second to the next.
    int Direction(std::int32_t second) const {
        const double here = (*this)(second);
        const double next = (*this)(second + 1);
        return next > here ? 1 : (next < here ? -1 : 0);
    }

private:
    DayPlace place_;
};

// The seconds at which the altitude's direction is probed: every half hour, and the day's last
// second but one, so that every probe looks one second ahead within the day.
std::vector<std::int32_t> ProbeSeconds() {
    std::vector<std::int32_t> probes;
    for (std::int32_t s = 0; s < SecondsPerDay - 1; s += ProbeStep) {
        probes.push_back(s);
    }
    probes.push_back(SecondsPerDay - 1);
    return probes;
}

// A turn between lo and hi, where the direction at lo is `before` and at hi is not: the second
// just after the last step in that direction, the top (or bottom) of the turn.
std::int32_t TurnSecond(const DaySampler& f, std::int32_t lo, std::int32_t hi, int before) {
    while (hi - lo > 1) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (f.Direction(mid) == before) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return hi;
}

// The turning points of the day, in order of time.
std::vector<std::int32_t> TurningSeconds(const DaySampler& f) {
    const std::vector<std::int32_t> probes = ProbeSeconds();
    std::vector<int> directions;
    for (std::int32_t s : probes) {
        directions.push_back(f.Direction(s));
    }
    std::vector<std::int32_t> turns;
    for (std::size_t i = 0; i + 1 < probes.size(); ++i) {
        const int here = directions[i];
        const int next = directions[i + 1];
        // A direction of 0 (two equal samples) is no turn of its own: the turn is where the
        // altitude sets off the other way.
        if ((here > 0 && next <= 0) || (here < 0 && next >= 0)) {
            turns.push_back(TurnSecond(f, probes[i], probes[i + 1], here));
        }
    }
    return turns;
}

// The first second after lo at which the Sun is on the side it is at hi, where at lo it is on the
// other side and the altitude only rises or only falls in between.
std::int32_t CrossingSecond(const DaySampler& f, std::int32_t lo, std::int32_t hi) {
    const bool upAtEnd = f.Up(hi);
    while (hi - lo > 1) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (f.Up(mid) == upAtEnd) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

void FindCulmination(const DaySampler& f, const std::vector<std::int32_t>& candidates,
                     SolarDay& day) {
    day.CulminationSecond = candidates.front();
    day.CulminationAltitude = f(candidates.front());
    for (std::int32_t s : candidates) {
        const double altitude = f(s);
        if (altitude > day.CulminationAltitude ||
            (altitude == day.CulminationAltitude && s < day.CulminationSecond)) {
            day.CulminationSecond = s;
            day.CulminationAltitude = altitude;
        }
    }
}

void CountSecondsAbove(SolarDay& day) {
    std::int32_t upSince = day.AboveAtStart ? 0 : -1;
    day.SecondsAbove = 0;
    for (const DayEvent& event : day.Events) {
        if (event.Kind == DayEventKind::Rise) {
            upSince = event.Second;
        } else {
            day.SecondsAbove += event.Second - upSince;
            upSince = -1;
        }
    }
    if (upSince >= 0) {
        day.SecondsAbove += SecondsPerDay - upSince;
    }
}

} // namespace

double AltitudeAtSecond(const DayPlace& place, std::int32_t second) {
    SolarInputs in;
    in.Year = place.Year;
    in.Month = place.Month;
    in.Day = place.Day;
    in.Hour = second / 3600;
    in.Minute = second % 3600 / 60;
    in.Second = second % 60;
    in.ZoneHours = place.ZoneHours;
    in.Latitude = place.Latitude;
    in.Longitude = place.Longitude;
    return SolarPosition(in).Altitude;
}

SolarDay ComputeSolarDay(const DayPlace& place) {
    const DaySampler f(place);
    SolarDay day;
    day.AboveAtStart = f.Up(0);

    // The stretches' ends: the day's start, its turning points, its end.
    std::vector<std::int32_t> ends{0};
    for (std::int32_t turn : TurningSeconds(f)) {
        ends.push_back(turn);
    }
    ends.push_back(SecondsPerDay);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        if (ends[i] == ends[i + 1] || f.Up(ends[i]) == f.Up(ends[i + 1])) {
            continue;
        }
        const std::int32_t second = CrossingSecond(f, ends[i], ends[i + 1]);
        day.Events.push_back(
            DayEvent{f.Up(second) ? DayEventKind::Rise : DayEventKind::Set, second});
    }
    FindCulmination(f, ends, day);
    CountSecondsAbove(day);
    return day;
}

} // namespace solar
