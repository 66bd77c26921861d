#!/usr/bin/env python3
"""Writes the button pictures of KINEMAX into data/ as picture files.

A picture file is plain text: the width, the height, then one colour number
(0-15) for every pixel, column by column, each column from top to bottom.

The drawings below are the source: one character per pixel, mapped to a
colour number by COLOURS; pictures that share a part (the zoom glasses, the
arrows of the force and the velocity, the field's four arrows) are put
together from it with stamp. Each picture fills the face of its button inside
the two-pixel bevel, also when the button is drawn pressed (shifted right
and down by up to two pixels): 15 x 15 on the 20 x 20 buttons of the main
window, 11 x 11 on the 16 x 16 buttons of a monitor, 95 x 20 on the 100 x 25
about button. The background is light grey, the colour of a button face.

Run from anywhere:  python3 tools/mkpictures.py  [output directory]
"""
import os
import sys

COLOURS = {
    '#': 0,   # black
    'b': 1,   # blue
    'g': 2,   # green
    'c': 3,   # cyan
    'r': 4,   # red
    'n': 6,   # brown
    '.': 7,   # light grey, the button face
    'd': 8,   # dark grey
    'B': 9,   # light blue
    'G': 10,  # light green
    'C': 11,  # light cyan
    'R': 12,  # light red
    'y': 14,  # yellow
    'w': 15,  # white
}

# Main window, 20 x 20 buttons: 15 x 15 pictures.

# A field: the same downward arrow four times, two by two (field_picture).
FIELD_ARROW = """
..c..
..c..
..c..
ccccc
.ccc.
..c..
"""

# Zooming out and in: a magnifying glass with a minus, and with a plus,
# the vertical stroke across the minus's middle (see zoom_in_picture).
ZOOM_OUT = """
...#####.......
.##CCCCC##.....
.#CCCCCCC#.....
#CCCCCCCCC#....
#CCCCCCCCC#....
#CC#####CC#....
#CCCCCCCCC#....
#CCCCCCCCC#....
.#CCCCCCC#.....
.##CCCCC###....
...#####.###...
.........###...
..........###..
...........###.
............##.
"""

TRAIL = """
...............
..........rrr..
.........rRRRr.
.........rRRRr.
........brRRRr.
.......b..rrr..
......b........
.....b.........
.....b.........
....b..........
....b..........
...b...........
...b...........
..b............
..b............
"""

# Force and velocity: a body with an arrow ('a', red for the force, blue
# for the velocity) and the quantity's letter, 5 x 5, above the body.
ARROW_ON_BODY = """
...............
...............
...............
...............
...............
..........a....
..........aa...
.###......aaa..
#####aaaaaaaaa.
#####aaaaaaaaaa
#####aaaaaaaaa.
.###......aaa..
..........aa...
..........a....
...............
"""

LETTER_F = """
.####
.#...
.###.
.#...
.#...
"""

LETTER_V = """
#...#
#...#
.#.#.
.#.#.
..#..
"""

SINGLE_STEP = """
...............
...............
...............
...............
..........#####
..........#...#
..........#...#
......#####...#
......#.......#
......#.......#
..#####.......#
..#...........#
..#...........#
###############
...............
"""

NEXT_STEP = """
...............
...............
...g......##...
...gg.....##...
...ggg....##...
...gggg...##...
...ggggg..##...
...gggggg.##...
...ggggg..##...
...gggg...##...
...ggg....##...
...gg.....##...
...g......##...
...............
...............
"""

# Monitor, 16 x 16 buttons: 11 x 11 pictures.

SETTINGS = """
.....#.....
..#.###.#..
.#########.
..###.###..
.###...###.
####...####
.###...###.
..###.###..
.#########.
..#.###.#..
.....#.....
"""

STORE = """
bbbbbbbbbb.
bbddddddbbb
bbddbbddbbb
bbddbbddbbb
bbddddddbbb
bbbbbbbbbbb
bwwwwwwwwwb
bwdddddddwb
bwwwwwwwwwb
bwdddddddwb
bbbbbbbbbbb
"""

STOP_STORING = """
RRbbbbbbbRR
RRRddddddRR
bRRRbbddRRb
bbdRRbdRRbb
bbddRRRRdbb
bbbbbRRbbbb
bwwwRRRRwwb
bwdRRddRRwb
bwRRwwwwRRb
bRRddddddRR
RRbbbbbbbRR
"""

GRID = """
###########
#ww#www#ww#
#ww#www#ww#
###########
#ww#www#ww#
#ww#www#ww#
#ww#www#ww#
###########
#ww#www#ww#
#ww#www#ww#
###########
"""

SEND_TEXT = """
#######....
#wwwww##...
#w###w#w#..
#wwwww#ww#.
#w#########
#wwwwwwwww#
#w#######w#
#wwwwwwwww#
#w#####ww#.
#wwwwwwwww#
###########
"""

# About button, 100 x 25: a 95 x 20 picture, an information sign followed
# by the word ABOUT in letters two pixels to a dot.

INFO_SIGN = """
.....bbbbbb.....
...bbbbbbbbbb...
..bbbbbwwbbbbb..
.bbbbbbwwbbbbbb.
.bbbbbbbbbbbbbb.
bbbbbbbbbbbbbbbb
bbbbbwwwwbbbbbbb
bbbbbbbwwbbbbbbb
bbbbbbbwwbbbbbbb
bbbbbbbwwbbbbbbb
bbbbbbbwwbbbbbbb
.bbbbbbwwbbbbbb.
.bbbbbwwwwbbbbb.
..bbbbbbbbbbbb..
...bbbbbbbbbb...
.....bbbbbb.....
"""

LETTERS = {
    'A': """
.###.
#...#
#...#
#####
#...#
#...#
#...#
""",
    'B': """
####.
#...#
#...#
####.
#...#
#...#
####.
""",
    'O': """
.###.
#...#
#...#
#...#
#...#
#...#
.###.
""",
    'U': """
#...#
#...#
#...#
#...#
#...#
#...#
.###.
""",
    'T': """
#####
..#..
..#..
..#..
..#..
..#..
..#..
""",
}


def rows_of(art):
    """The drawing as a list of equally long rows."""
    rows = [r for r in art.strip('\n').split('\n')]
    width = len(rows[0])
    for r in rows:
        if len(r) != width:
            raise ValueError('ragged drawing row: %r' % r)
    return rows


def blank(width, height):
    return [['.'] * width for _ in range(height)]


def stamp(canvas, art, left, top, scale=1):
    """Copies a drawing onto the canvas, each pixel scale x scale."""
    for y, row in enumerate(rows_of(art)):
        for x, ch in enumerate(row):
            for dy in range(scale):
                for dx in range(scale):
                    canvas[top + y * scale + dy][left + x * scale + dx] = ch


def about_picture():
    canvas = blank(95, 20)
    stamp(canvas, INFO_SIGN, 4, 2)
    left = 28
    for ch in 'ABOUT':
        stamp(canvas, LETTERS[ch].replace('#', 'b'), left, 3, 2)
        left += 13
    return [''.join(r) for r in canvas]


def field_picture():
    canvas = blank(15, 15)
    for left in (1, 9):
        for top in (1, 8):
            stamp(canvas, FIELD_ARROW, left, top)
    return [''.join(r) for r in canvas]


def zoom_in_picture():
    canvas = [list(r) for r in rows_of(ZOOM_OUT)]
    stamp(canvas, '#\n#\n#\n#\n#', 5, 3)
    return [''.join(r) for r in canvas]


def arrow_picture(letter, colour):
    canvas = [list(r) for r in rows_of(ARROW_ON_BODY.replace('a', colour))]
    stamp(canvas, letter, 0, 1)
    return [''.join(r) for r in canvas]


def picture_text(rows):
    """The picture file: width, height, then the pixels column by column."""
    width, height = len(rows[0]), len(rows)
    lines = ['%d %d' % (width, height)]
    for x in range(width):
        lines.append(' '.join(str(COLOURS[rows[y][x]]) for y in range(height)))
    return '\n'.join(lines) + '\n'


PICTURES = {
    'field.BMP': field_picture(),
    'in.BMP': zoom_in_picture(),
    'out.BMP': rows_of(ZOOM_OUT),
    'trj.BMP': rows_of(TRAIL),
    'f.BMP': arrow_picture(LETTER_F, 'r'),
    'V.BMP': arrow_picture(LETTER_V, 'b'),
    'step.BMP': rows_of(SINGLE_STEP),
    'next.BMP': rows_of(NEXT_STEP),
    'b1.BMP': rows_of(SETTINGS),
    'save.BMP': rows_of(STORE),
    'end.BMP': rows_of(STOP_STORING),
    'grid.BMP': rows_of(GRID),
    'text.BMP': rows_of(SEND_TEXT),
    'ABOT.BMP': about_picture(),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'data')
    for name, rows in PICTURES.items():
        with open(os.path.join(out, name), 'w') as f:
            f.write(picture_text(rows))


if __name__ == '__main__':
    main()
