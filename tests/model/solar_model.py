# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
"""The documented model of the calculation and of the window's text rules, written afresh in
Python: the answers of the end-to-end table come from here, not from the program.

Nothing here links, imports or runs the program or its libraries. The calculation is the model
of the user documentation and docs/accuracy.md: the day number, the solar model step by step,
the arcsine and arccosine through atan2 and a square root, the angle reduction, the four tests
that make W, the meridian, the poles and far longitudes as the program treats them; the text
rules are the window's: the whole-number conversion of a field, "%5.2f", the error box's text.

Every named quantity (the day number, L, g, the obliquity, ... the azimuth) is stored as a
binary64 float, as the program stores it; what differs between evaluations is only how wide the
arithmetic inside one step is. An Arithmetic gives that width: Binary64 evaluates every operation
in binary64, Wide in a wider type (see wide_arithmetic()). A result whose text depends on the
width is not an answer a test can hold the program to.
"""

import math
from decimal import ROUND_HALF_UP, Decimal

INVALID = "Invalid floating point operation"
DIVISION_BY_ZERO = "Floating point division by zero"


class Fault(Exception):
    """A floating-point fault of the calculation, with the text the error box shows before its
    full stop."""


class Binary64:
    """Every operation in binary64: Python floats and the math module."""

    name = "binary64"

    def const(self, text):
        return float(text)

    def wide(self, value):
        return float(value)

    def store(self, value):
        return float(value)

    sin, cos, tan, atan2, sqrt = math.sin, math.cos, math.tan, math.atan2, math.sqrt


class LongDouble:
    """Every operation in numpy's longdouble: the platform's long double (x87 80-bit on amd64,
    binary128 on arm64)."""

    def __init__(self):
        import numpy
        self.numpy = numpy
        info = numpy.finfo(numpy.longdouble)
        self.name = f"longdouble ({info.nmant + 1}-bit significand)"
        self.sin, self.cos, self.tan = numpy.sin, numpy.cos, numpy.tan
        self.atan2, self.sqrt = numpy.arctan2, numpy.sqrt

    def const(self, text):
        return self.numpy.longdouble(text)

    def wide(self, value):
        # Through the decimal text, so that a large integer is not first rounded to binary64.
        return self.numpy.longdouble(str(value) if isinstance(value, int) else value)

    def store(self, value):
        return float(value)


class MpMath64:
    """Every operation correctly rounded to a 64-bit significand, with mpmath: the x87 extended
    width, for a platform whose long double is no wider than binary64."""

    def __init__(self, bits=64):
        import mpmath
        self.context = mpmath.MPContext()
        self.context.prec = bits
        self.name = f"mpmath ({bits}-bit significand)"
        c = self.context
        self.sin, self.cos, self.tan, self.atan2, self.sqrt = c.sin, c.cos, c.tan, c.atan2, c.sqrt

    def const(self, text):
        return self.context.mpf(text)

    def wide(self, value):
        return self.context.mpf(value)

    def store(self, value):
        return float(value)


def wide_arithmetic():
    """numpy's longdouble where it is wider than binary64; elsewhere (armhf, say) mpmath at the
    x87 width of 64 bits."""
    import numpy
    if numpy.finfo(numpy.longdouble).nmant > numpy.finfo(numpy.float64).nmant:
        return LongDouble()
    return MpMath64()


def int32(value):
    """A sum or product of the model's 32-bit integer steps, wrapped as the program wraps it."""
    return (value + 2**31) % 2**32 - 2**31


# ---- the day number ----

def day_number(a, year, month, day, hour, minute, second, zone_hours):
    """Days from 2000 January 1, 12:00 UT, of the local date and clock time, the clock being
    zone_hours ahead of UT."""
    def whole(numerator, denominator):
        # A floating-point division truncated toward zero; exact in either width for these
        # small integers.
        return int(a.wide(numerator) / denominator)

    first = whole(int32(month + 9), 12) + int32(year + 4716)
    second_term = whole(int32(275 * month), 9) + int32(367 * year)
    seventh = whole(7 * first, 4)
    n = a.store(a.wide(second_term - seventh + day) - a.const("722265.5"))
    century = whole(first + 83, 100)
    gregorian = whole((century + 1) * 3, 4)
    d0 = a.store(a.wide(n) + 38 - gregorian)
    u = a.store(a.wide(int32(hour - zone_hours)) / 24 + a.wide(minute) / 1440
                + a.wide(second) / 86400)
    return a.store(a.wide(d0) + a.wide(u))


# ---- the angle functions ----

PI = "3.14159265358979323851"


def deg_to_rad(a, x):
    return a.store(a.const(PI) * a.wide(x) / 180)


def rad_to_deg(a, x):
    return a.store(x * 180 / a.const(PI))


def turns(a, quotient):
    """A quotient of turns truncated toward zero to a 64-bit integer; one that does not fit is a
    fault, as it is for the program."""
    if not math.isfinite(float(quotient)):
        raise Fault(INVALID)
    k = int(quotient)
    if not -2**63 <= k < 2**63:
        raise Fault(INVALID)
    return k


def reduce_angle(a, x):
    """x into [0, 360] by whole turns: 360 stays 360 and -360 gives 360."""
    if x >= 360:
        k = turns(a, a.wide(x) / 360)
        x = a.store(a.wide(x) - a.wide(360 * k))
    if x < 0:
        k = turns(a, -a.wide(x) / 360)
        x = a.store(a.wide(x) + a.wide(360 * (k + 1)))
    return x


def arcsin(a, x, clamp):
    return a.atan2(x, root_of_one_minus_square(a, x, clamp))


def arccos(a, x, clamp):
    return a.atan2(root_of_one_minus_square(a, x, clamp), x)


def root_of_one_minus_square(a, x, clamp):
    """sqrt(1 - x^2); with clamp, x is first taken into [-1, 1] (the program does so where the
    argument is a sine or a cosine that only rounding carries past 1), without it a negative
    1 - x^2 is the fault."""
    if clamp:
        x = min(max(x, a.wide(-1)), a.wide(1))
    square = a.wide(1) - x * x
    if square < 0:
        raise Fault(INVALID)
    return a.sqrt(square)


# ---- the Sun's position ----

POLE = 1e-9  # |cos(latitude)| below which the place is a pole


class Position:
    """The named quantities of one calculation, each a binary64 float, then the altitude and
    the azimuth."""

    def __init__(self, a, year, month, day, hour, minute, second, zone_hours, latitude, longitude,
                 mended=True):
        c = a.const
        self.d = d = day_number(a, year, month, day, hour, minute, second, zone_hours)
        self.L = reduce_angle(a, a.store(c("0.9856474") * a.wide(d) + c("280.46")))
        self.g = g = a.store(c("0.9856003") * a.wide(d) + c("357.528"))
        self.epsilon = epsilon = a.store(c("23.439") - c("0.0000004") * a.wide(d))
        self.lam = lam = reduce_angle(a, a.store(
            a.wide(self.L) + c("1.915") * a.sin(a.wide(deg_to_rad(a, g)))
            + c("0.02") * a.sin(a.wide(deg_to_rad(a, 2 * g)))))
        t = a.tan(a.wide(deg_to_rad(a, epsilon)) / 2)
        f = c("57.29577951308232")
        self.alpha = alpha = a.store(
            a.wide(lam) - (t * (t * f)) * (a.sin(a.wide(deg_to_rad(a, 2 * lam)))
                                           - (t * (t * c("0.5")))
                                           * a.sin(a.wide(deg_to_rad(a, 4 * lam)))))
        self.delta = delta = rad_to_deg(a, arcsin(
            a, a.sin(a.wide(deg_to_rad(a, epsilon))) * a.sin(a.wide(deg_to_rad(a, lam))), False))
        self.E = E = a.store((a.wide(self.L) - a.wide(alpha)) * 4)
        self.LT = LT = a.store((a.wide(minute) + a.wide(second) / 60) / 60 + a.wide(hour))
        self.V = V = a.store(a.wide(E) / 4 + a.wide(longitude) - a.wide(int32(15 * zone_hours)))
        self.W = self.hour_angle_correction(a, V)
        if LT >= 12:
            self.H = H = a.store((a.wide(LT) - 12) * 15 + a.wide(self.W))
        else:
            self.H = H = a.store(15 * a.wide(LT) + 180 + a.wide(self.W))
        Hn = H
        if H < 0:
            Hn = a.store(a.wide(H) + 360)
        if H >= 360:
            Hn = a.store(a.wide(H) - 360)
        if mended and not 0 <= Hn < 360:
            # Far longitudes: reduced fully, so the azimuth below is always assigned.
            Hn = reduce_angle(a, Hn)
            Hn = 0.0 if Hn == 360 else Hn
        self.Hn = Hn

        phi = a.wide(deg_to_rad(a, latitude))
        delta_r = a.wide(deg_to_rad(a, delta))
        hour_r = a.wide(deg_to_rad(a, Hn))
        self.h = h = rad_to_deg(a, arcsin(
            a, a.sin(phi) * a.sin(delta_r) + a.cos(phi) * a.cos(delta_r) * a.cos(hour_r), mended))
        if mended and abs(a.cos(phi)) < POLE:
            # At a pole every direction is the same: the azimuth is the limit it tends to as the
            # pole is approached.
            if a.sin(phi) > 0:
                self.azimuth = below_turn(a, a.store(a.wide(Hn) + 180))
            else:
                self.azimuth = below_turn(a, a.store(360 - a.wide(Hn)))
            self.A0 = None
        else:
            h_r = a.wide(deg_to_rad(a, h))
            divisor = a.cos(phi) * a.cos(h_r)
            if divisor == 0:
                raise Fault(DIVISION_BY_ZERO)
            self.A0 = A0 = rad_to_deg(a, arccos(
                a, (a.sin(delta_r) - a.sin(phi) * a.sin(h_r)) / divisor, mended))
            if 0 <= Hn < 180:
                self.azimuth = a.store(360 - a.wide(A0))
            elif 180 <= Hn < 360:
                self.azimuth = A0
            else:
                # Without the mend the azimuth is the previous calculation's; there is none.
                self.azimuth = None
        if not (math.isfinite(self.h) and self.azimuth is not None
                and math.isfinite(self.azimuth)):
            raise Fault(INVALID)
        self.altitude = h

    @staticmethod
    def hour_angle_correction(a, V):
        """The four tests on V, one after another, a later match overriding an earlier one."""
        W = V
        if V < 0:
            W = a.store(a.wide(V) + 360)
        if V < -360:
            W = a.store(a.wide(V) + 720)
        if V >= 360:
            W = a.store(a.wide(V) - 360)
        if 0 <= V < 360:
            W = V
        return W


def below_turn(a, x):
    return a.store(a.wide(x) - 360) if x >= 360 else x


# ---- the window's text rules ----

HEX_DIGITS = "0123456789abcdefABCDEF"
DECIMAL_DIGITS = "0123456789"


def whole_number(text):
    """A field's whole number, or None where the window's conversion rejects the text: leading
    spaces, one sign, then decimal digits within 32 bits, or a hexadecimal number after $, x, X,
    0x or 0X with at most eight significant digits, taken as a 32-bit pattern; nothing after."""
    rest = text.lstrip(" ")
    negative = rest[:1] == "-"
    if rest[:1] in ("+", "-"):
        rest = rest[1:]
    for prefix in ("0x", "0X", "$", "x", "X"):
        if rest.startswith(prefix):
            digits = rest[len(prefix):]
            if not digits or any(ch not in HEX_DIGITS for ch in digits) or \
                    len(digits.lstrip("0")) > 8:
                return None
            value = int32(int(digits, 16))
            return int32(-value) if negative else value
    if not rest or any(ch not in DECIMAL_DIGITS for ch in rest):
        return None
    value = -int(rest) if negative else int(rest)
    return value if -2**31 <= value < 2**31 else None


class Rejected(Exception):
    """A field's text that is not a whole number; the message is the conversion's."""

    def __init__(self, text):
        super().__init__(f"'{text}' is not a valid integer value")


def converted(text):
    value = whole_number(text)
    if value is None:
        raise Rejected(text)
    return value


def error_box_text(message):
    """The message with a full stop, unless it ends in a character at or below "."."""
    return message if message and ord(message[-1]) <= ord(".") else message + "."


def fixed(value):
    """"%5.2f": two decimals, halves away from zero decided on the 18-significant-digit decimal
    form, no minus on what rounds to zero, "." as the separator, padded to five, never cut."""
    rounded = Decimal(format(value, ".17e")).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    if rounded == 0:
        rounded = rounded.copy_abs()
    return f"{rounded:f}".rjust(5)


def recalculate(a, date, clock, summer, fields, mended=True):
    """What the window shows for a date (datetime.date), a picker's time (datetime.time), the
    summer-time box and the texts of Edit10 to Edit13: (altitude, azimuth, "") or ("", "", the
    error box's text)."""
    date_text = f"{date.day:02d}-{date.month:02d}-{date.year:04d}"
    time_text = f"{clock.hour:02d}:{clock.minute:02d}:{clock.second:02d}"
    try:
        year = converted(date_text[6:10])
        month = converted(date_text[3:5])
        day = converted(date_text[0:2])
        hour = converted(time_text[0:2])
        minute = converted(time_text[3:5])
        degrees = [converted(text) for text in fields]
    except Rejected as rejected:
        return "", "", error_box_text(str(rejected))
    latitude = a.store(a.wide(degrees[0]) + a.wide(degrees[1]) / 100)
    longitude = a.store(a.wide(degrees[2]) + a.wide(degrees[3]) / 100)
    try:
        position = Position(a, year, month, day, hour, minute, 0, 2 if summer else 1,
                            latitude, longitude, mended)
    except Fault as fault:
        return "", "", error_box_text(str(fault))
    return fixed(position.altitude), fixed(position.azimuth), ""
