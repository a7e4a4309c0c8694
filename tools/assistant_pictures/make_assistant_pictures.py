#!/usr/bin/env python3
"""Makes the sound assistant's pictures of data/ (assistant<number>.png): plain labelled drawings of the
connections each solution page talks about, drawn by ImageMagick from a small vector description."""
import os
import subprocess
import sys
import tempfile

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
FONT = "DejaVu-Sans"


def device(x0, y0, x1, y1, label):
    return [f"fill '#dcdcdc' stroke '#404040' stroke-width 2 roundrectangle {x0},{y0} {x1},{y1} 6,6",
            f"stroke none fill black text {x0 + 8},{(y0 + y1) // 2 + 5} '{label}'"]


def cable(colour, x0, y0, x1, y1):
    return [f"stroke '{colour}' stroke-width 3 line {x0},{y0} {x1},{y1}", "stroke none"]


def label(x, y, text, size=13):
    return [f"stroke none fill black font-size {size} text {x},{y} '{text}'", "font-size 13"]


PICTURES = {
    196: (320, 44, ["fill '#00406c' rectangle 0,0 320,44",
                    "fill white font-size 18 text 84,29 'Vantiro Assistant'", "font-size 13"]),
    198: (320, 110, device(10, 30, 120, 80, "Sound sensor") + device(210, 20, 310, 90, "Computer")
          + cable("#b00000", 120, 55, 209, 55) + label(160, 48, "Mic-in")),
    199: (320, 110, device(10, 20, 110, 90, "Computer") + device(210, 25, 310, 85, "Loudspeaker")
          + cable("#006000", 110, 55, 209, 55) + label(114, 48, "Speaker-out", 11)),
    200: (120, 80, ["fill '#ffe680' stroke '#806000' stroke-width 2 circle 60,34 60,10",
                    "rectangle 50,58 70,70", "stroke none fill '#806000' font-size 30 text 52,46 '!'",
                    "font-size 13"]),
    202: (360, 150, device(10, 20, 130, 130, "E.M.F. sensor") + device(240, 10, 350, 70, "Computer")
          + device(240, 90, 350, 140, "7-layer coil") + cable("#b00000", 130, 35, 239, 30)
          + cable("#004080", 130, 60, 239, 55) + cable("#000000", 130, 105, 239, 105)
          + cable("#000000", 130, 120, 239, 125) + label(140, 26, "Audio plug: Mic-in", 10)
          + label(140, 72, "D-plug: serial port", 10) + label(140, 100, "Crocodile clips", 10)),
    211: (360, 110, ["fill '#dcdcdc' stroke '#404040' stroke-width 2 polygon 20,35 150,35 140,70 30,70",
                     "polygon 190,35 350,35 340,70 200,70", "fill black stroke none"]
          + [f"circle {45 + 20 * i},45 {48 + 20 * i},45" for i in range(5)]
          + [f"circle {50 + 20 * i},60 {53 + 20 * i},60" for i in range(4)]
          + [f"circle {204 + 11 * i},45 {206 + 11 * i},45" for i in range(13)]
          + [f"circle {209 + 11 * i},60 {211 + 11 * i},60" for i in range(12)]
          + label(30, 95, "9-pin serial port") + label(210, 95, "25-pin serial port")),
    212: (360, 110, device(10, 30, 120, 80, "D-plug") + device(140, 30, 230, 80, "Adaptor")
          + device(250, 30, 350, 80, "25-pin port") + cable("#000000", 120, 55, 139, 55)
          + cable("#000000", 230, 55, 249, 55) + label(140, 100, "9 to 25 Pin Adaptor", 11)),
    251: (320, 120, ["fill '#a060d0' stroke '#404040' stroke-width 2 circle 80,55 80,20",
                     "fill white circle 66,48 70,48", "circle 94,48 98,48", "circle 62,64 66,64",
                     "circle 98,64 102,64", "circle 80,72 84,72", "rectangle 74,24 86,34"]
          + label(150, 50, "PS2 port of the") + label(150, 68, "computer (6 pins)")),
    252: (360, 110, device(10, 20, 110, 90, "Computer") + device(240, 25, 350, 85, "qLinker")
          + cable("#b00000", 110, 45, 239, 45) + cable("#202020", 110, 70, 239, 70)
          + label(120, 40, "Mic-in", 11) + label(120, 86, "USB or PS2 (DC IN)", 11)),
}


def main():
    with tempfile.TemporaryDirectory() as work:
        for number, (width, height, primitives) in sorted(PICTURES.items()):
            mvg = os.path.join(work, f"{number}.mvg")
            with open(mvg, "w") as f:
                f.write(f"viewbox 0 0 {width} {height}\nfill white rectangle 0,0 {width},{height}\n"
                        f"font '{FONT}' font-size 13\n")
                f.write("\n".join(primitives) + "\n")
            target = os.path.join(OUT, f"assistant{number}.png")
            # No time stamps in the files, so a rerun gives the same bytes.
            subprocess.run(["convert", f"mvg:{mvg}", "-strip", "-define", "png:exclude-chunks=date,time",
                            f"PNG8:{target}"], check=True)


if __name__ == "__main__":
    main()
