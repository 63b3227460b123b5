"""Resizes pictures to 48x48 RGBA with the Python imaging library's Lanczos filter.

Usage: pil_resize.py IN OUT [IN OUT ...]; each IN is read, converted to RGBA, resized and
written to OUT as PNG. Exits with status 1 when the library is missing or a file fails.
"""
import sys

from PIL import Image


def main(args):
    if len(args) % 2 != 0 or not args:
        print("usage: pil_resize.py IN OUT [IN OUT ...]", file=sys.stderr)
        return 2
    lanczos = getattr(Image, "Resampling", Image).LANCZOS
    for source, target in zip(args[0::2], args[1::2]):
        with Image.open(source) as picture:
            picture.convert("RGBA").resize((48, 48), lanczos).save(target, "PNG")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
