# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The calculation minus libnova over the years: altitude above, azimuth on the sky below.
# Called by plot-accuracy.sh with the variables data (the differences) and picture (the PNG).
set terminal pngcairo size 1100,760 font "DejaVu Sans,11" noenhanced
set output picture
set encoding utf8

set multiplot layout 2,1 title "Tarvelin's solar model minus libnova (VSOP87, apparent geocentric place, no refraction), Sun above −5°" font ",12"
set xrange [1795:2205]
set yrange [-0.02:0.02]
set xtics 25
set mxtics 5
set ytics 0.005
set format y "%+.3f"
set grid xtics ytics
set key top left Left reverse opaque box
set lmargin 12

# Blocks 0 and 2 of the data are the centuries either side of block 1, 1950-2050.
colour(i) = i == 1 ? "#1f77b4" : "#d62728"
label(i) = i == 0 ? "1800–1900 and 2100–2200" : (i == 1 ? "1950–2050" : "")

set ylabel "altitude difference (°)"
set format x ""
plot for [i=0:2] data index i using 1:2 with points pt 7 ps 0.25 lc rgb colour(i) title label(i), \
     0 with lines lc rgb "black" lw 1 notitle

unset key
set ylabel "azimuth difference × cos(altitude) (°)"
set xlabel "year (UT)"
set format x "%.0f"
plot for [i=0:2] data index i using 1:4 with points pt 7 ps 0.25 lc rgb colour(i) title label(i), \
     0 with lines lc rgb "black" lw 1 notitle

unset multiplot
