#!/usr/bin/env python3
"""Cuts the bundled sample out of the published navigation data.

Keeps the rows navimport uses for California and Nevada (box 32,-125,42.1,-114):

  apt.dat    airports whose runway ends centre inside the box: header rows and their
             runway, water runway and helipad rows (100, 101, 102)
  nav.dat    NDBs inside the box; VORs inside the box grown by 150 nm (the airports
             take their variation from the nearest VOR that near); DMEs and outer
             markers just around the box (DME pairing, LOM); the ILS localizers of
             the airports kept
  fix.dat    every fix inside the box
  awy.dat    every segment with both ends inside the box
  metar.dat  the identifiers of the airports kept that report observations
  WXL.txt    the weather reporting locations of CA and NV with their continuation
             records

Rows are copied byte for byte, the version lines (which carry the data's licence)
included. Usage: cut_sample.py [NAVDATA_DIR] [OUT_DIR]; the defaults are
../../shared/navdata beside the repository and data/ beside this script.
"""

import gzip
import os
import sys

SOUTH, WEST, NORTH, EAST = 32.0, -125.0, 42.1, -114.0
VOR_MARGIN_LAT, VOR_MARGIN_LON = 2.5, 3.4  # 150 nm at these latitudes
NEAR_MARGIN = 0.1  # degrees: DMEs and markers just outside the edge still count


def inside(lat, lon, margin_lat=0.0, margin_lon=0.0):
    return (SOUTH - margin_lat <= lat <= NORTH + margin_lat and
            WEST - margin_lon <= lon <= EAST + margin_lon)


def read_lines(path):
    with gzip.open(path, "rb") as f:
        return f.read().splitlines()


def write_lines(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line + b"\n")


def fields(line):
    return line.split()


def cut_apt(src):
    lines = read_lines(os.path.join(src, "apt.dat.gz"))
    out = lines[:2]
    airport = None  # [header, rows, points]
    kept = []

    def close():
        if airport and airport[2]:
            lat = sum(p[0] for p in airport[2]) / len(airport[2])
            lon = sum(p[1] for p in airport[2]) / len(airport[2])
            if inside(lat, lon):
                out.append(airport[0])
                out.extend(airport[1])
                kept.append(fields(airport[0]))

    for line in lines[2:]:
        t = fields(line)
        if not t:
            continue
        if t[0] in (b"1", b"16", b"17"):
            close()
            airport = [line, [], []]
        elif t[0] in (b"100", b"101", b"102") and airport:
            airport[1].append(line)
            if t[0] == b"100":
                airport[2] += [(float(t[9]), float(t[10])), (float(t[18]), float(t[19]))]
            elif t[0] == b"101":
                airport[2] += [(float(t[4]), float(t[5])), (float(t[7]), float(t[8]))]
            else:
                airport[2] += [(float(t[2]), float(t[3]))]
        elif t[0] == b"99":
            break
    close()
    out.append(b"99")
    return out, kept


def cut_nav(src, airports):
    lines = read_lines(os.path.join(src, "nav.dat.gz"))
    out = lines[:2]
    for line in lines[2:]:
        t = fields(line)
        if len(t) < 8:
            continue
        code, lat, lon = t[0], float(t[1]), float(t[2])
        if code == b"2" and inside(lat, lon):
            out.append(line)
        elif code == b"3" and inside(lat, lon, VOR_MARGIN_LAT, VOR_MARGIN_LON):
            out.append(line)
        elif code in (b"7", b"12", b"13") and inside(lat, lon, NEAR_MARGIN, NEAR_MARGIN):
            out.append(line)
        elif code == b"4" and len(t) > 8 and t[8] in airports:
            out.append(line)
    out.append(b"99")
    return out


def cut_fix(src):
    lines = read_lines(os.path.join(src, "fix.dat.gz"))
    out = lines[:2]
    for line in lines[2:]:
        t = fields(line)
        if len(t) == 3 and inside(float(t[0]), float(t[1])):
            out.append(line)
    out.append(b"99")
    return out


def cut_awy(src):
    lines = read_lines(os.path.join(src, "awy.dat.gz"))
    out = lines[:2]
    for line in lines[2:]:
        t = fields(line)
        if len(t) >= 10 and inside(float(t[1]), float(t[2])) and inside(float(t[4]), float(t[5])):
            out.append(line)
    out.append(b"99")
    return out


def cut_metar(src, airports):
    lines = read_lines(os.path.join(src, "metar.dat.gz"))
    out = [line for line in lines if line.startswith(b"#")]
    out += [line for line in lines if line.strip() in airports]
    return out


def cut_wxl(path):
    with open(path, "rb") as f:
        lines = f.read().splitlines()
    out = []
    keep = False
    for line in lines:
        if not line.startswith(b"*"):
            keep = line[48:50] in (b"CA", b"NV")
        if keep:
            out.append(line)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "shared", "navdata")
    dst = sys.argv[2] if len(sys.argv) > 2 else here
    xp_src = os.path.join(src, "xp-2013.10")
    xp_dst = os.path.join(dst, "xplane")
    os.makedirs(xp_dst, exist_ok=True)

    apt, kept = cut_apt(xp_src)
    idents = {t[4] for t in kept}
    land = {t[4] for t in kept if t[0] == b"1"}
    write_lines(os.path.join(xp_dst, "apt.dat"), apt)
    write_lines(os.path.join(xp_dst, "nav.dat"), cut_nav(xp_src, idents))
    write_lines(os.path.join(xp_dst, "fix.dat"), cut_fix(xp_src))
    write_lines(os.path.join(xp_dst, "awy.dat"), cut_awy(xp_src))
    write_lines(os.path.join(xp_dst, "metar.dat"), cut_metar(xp_src, land))
    write_lines(os.path.join(dst, "WXL.txt"), cut_wxl(os.path.join(src, "nasr-2015", "WXL.txt")))


if __name__ == "__main__":
    main()
