#!/usr/bin/python3
# Reads texture declarations with Python's own XML parser and prints, for each file given, one
# line: the root's and the entry's tags, then the entry's id and File as hexadecimal UTF-8, so that
# the caller can compare them with the image names byte for byte.
import sys
import xml.etree.ElementTree as ElementTree

for path in sys.argv[1:]:
    root = ElementTree.parse(path).getroot()
    entries = list(root)
    if len(entries) != 1:
        sys.exit(f"{path}: {len(entries)} entries")
    entry = entries[0]
    print(root.tag, entry.tag, entry.get("id").encode().hex(), entry.get("File").encode().hex())
