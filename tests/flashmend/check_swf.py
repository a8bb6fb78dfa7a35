#!/usr/bin/python3
"""Converts every movie of the test corpus with flashmend and checks each output with the
independent SWF parser yaswfp: it must parse without error, its tag lengths must match their
content, no rewritten extended opcode may remain, every branch and size must land on an
action, and the bytes must equal the expected ones.

usage: check_swf.py <flashmend> <flashmend_corpus> <folder>
"""

import io
import os
import shutil
import struct
import subprocess
import sys

from yaswfp import helpers, swfparser

# The thirty extended opcodes that must not survive a conversion.
REWRITTEN = {0x59, 0x5A, 0x5B, 0x5D, 0x5E, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76,
             0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2,
             0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB9}
# The four that are copied as they stand; the parser does not know them.
for opcode in (0x56, 0x58, 0x5C, 0xB8):
    swfparser.ACTION_NAMES[opcode] = "ZelAction%02X" % opcode


def _handle_actionpush(self, length):
    """The parser's push reader, with the push type 3 (undefined) that it lacks."""
    start = self._src.tell()
    readers = {
        0: self._get_struct_string,
        1: lambda: helpers.unpack_float(self._src),
        2: lambda: None,
        3: lambda: None,
        4: lambda: helpers.unpack_ui8(self._src),
        5: lambda: helpers.unpack_ui8(self._src),
        6: lambda: helpers.unpack_double(self._src),
        7: lambda: helpers.unpack_ui32(self._src),
        8: lambda: helpers.unpack_ui8(self._src),
        9: lambda: helpers.unpack_ui16(self._src),
    }
    while self._src.tell() < start + length:
        obj = swfparser._make_object("ActionPush")
        obj.Type = helpers.unpack_ui8(self._src)
        obj.Value = readers[obj.Type]()
        yield obj


swfparser.SWFParser._handle_actionpush = _handle_actionpush
_read_button2 = swfparser.SWFParser._handle_tag_definebutton2


def _handle_tag_definebutton2(self):
    """The parser's DefineButton2 reader reads condition records even when the action
    offset says there are none; it is given a last, empty one to read in that case."""
    body = self._src.read(self._src.guard)
    if struct.unpack_from("<H", body, 3)[0] != 0:
        inner = parser_over(body, self._version)
        obj = _read_button2(inner)
        consumed = inner._src.tell()
    else:
        inner = parser_over(body + b"\0\0\0\0\0", self._version)
        obj = _read_button2(inner)
        consumed = inner._src.tell() - 5
    if consumed != len(body):
        raise ValueError("DefineButton2 content is %d bytes, its length %d" % (consumed, len(body)))
    return obj


swfparser.SWFParser._handle_tag_definebutton2 = _handle_tag_definebutton2


class Failure(Exception):
    pass


def parser_over(data, version):
    parser = swfparser.SWFParser.__new__(swfparser.SWFParser)
    parser._src = io.BytesIO(data)
    parser._src.guard = len(data)
    parser._version = version
    parser._last_defined_glyphs_quantity = None
    return parser


def check_actions(block, version, where):
    """The parser decodes the block through its ActionEnd, which must be its last byte; an
    own walk checks the opcodes and that every branch and size lands on an action."""
    parser = parser_over(block, version)
    try:
        parser._generic_action_parser()
    except Exception as error:
        raise Failure("%s: actions do not parse: %r" % (where, error))
    if parser._src.tell() != len(block):
        raise Failure("%s: actions end at %d of %d bytes" % (where, parser._src.tell(), len(block)))
    starts, targets, pos = set(), [], 0
    while pos < len(block):
        starts.add(pos)
        op = block[pos]
        if op in REWRITTEN:
            raise Failure("%s: extended opcode %02X left at %d" % (where, op, pos))
        length = struct.unpack_from("<H", block, pos + 1)[0] if op > 0x80 else 0
        end = pos + (3 + length if op > 0x80 else 1)
        payload = block[pos + 3:end]
        if op in (0x99, 0x9D):
            targets.append(end + struct.unpack("<h", payload)[0])
        elif op in (0x9B, 0x8E, 0x94):
            targets.append(end + struct.unpack("<H", payload[-2:])[0])
        elif op == 0x8F:
            sizes = struct.unpack_from("<HHH", payload, 1)
            targets += [end + sizes[0], end + sizes[0] + sizes[1], end + sum(sizes)]
        pos = end
    starts.add(len(block))
    for target in targets:
        if target not in starts:
            raise Failure("%s: a branch or size reaches %d, not an action" % (where, target))


def parse_tag(handler, body, version, where):
    parser = parser_over(body, version)
    try:
        obj = getattr(parser, handler)()
    except Exception as error:
        raise Failure("%s: does not parse: %r" % (where, error))
    if parser._src.tell() != len(body):
        raise Failure("%s: content is %d bytes, its length %d" % (where, parser._src.tell(), len(body)))
    return obj


def check_place(body, version, where):
    obj = parse_tag("_handle_tag_placeobject2", body, version, where)
    if not obj.PlaceFlagHasClipActions:
        return
    # The parser reads the clip action records by their sizes but keeps none of them, so
    # they are walked again, after the fields that the flags announce, measured by the
    # parser's own readers.
    head = parser_over(body, version)
    head._src.seek(3)
    flags = body[0]
    if flags & 0x02:
        head._src.seek(2, io.SEEK_CUR)
    if flags & 0x04:
        head._get_struct_matrix()
    if flags & 0x08:
        head._get_struct_cxformwithalpha()
    if flags & 0x10:
        head._src.seek(2, io.SEEK_CUR)
    if flags & 0x20:
        head._get_struct_string()
    if flags & 0x40:
        head._src.seek(2, io.SEEK_CUR)
    pos, records = head._src.tell() + 6, []
    while True:
        events = struct.unpack_from("<I", body, pos)[0]
        if events == 0:
            break
        size = struct.unpack_from("<I", body, pos + 4)[0]
        record = body[pos + 8:pos + 8 + size]
        if len(record) != size:
            raise Failure("%s: clip action record leaves the tag" % where)
        records.append((events, record))
        pos += 8 + size
    if pos + 4 != len(body):
        raise Failure("%s: clip action records do not fill the tag" % where)
    for number, (events, record) in enumerate(records):
        start = 1 if events & 0x00020000 else 0
        check_actions(record[start:], version, "%s clip record %d" % (where, number))


def check_button(body, version, where):
    obj = parse_tag("_handle_tag_definebutton2", body, version, where)
    if obj.ActionOffset == 0:
        return
    pos, number = 3 + obj.ActionOffset, 0
    while True:
        size = struct.unpack_from("<H", body, pos)[0]
        end = pos + size if size else len(body)
        check_actions(body[pos + 4:end], version, "%s condition %d" % (where, number))
        if size == 0:
            break
        pos, number = end, number + 1


def walk_tags(data, pos, end, version, inside_sprite, where):
    while pos < end:
        header = struct.unpack_from("<H", data, pos)[0]
        code, length, pos = header >> 6, header & 0x3F, pos + 2
        if length == 0x3F:
            length, pos = struct.unpack_from("<I", data, pos)[0], pos + 4
        if pos + length > end:
            raise Failure("%s: tag %d at %d leaves its container" % (where, code, pos))
        body, tag_where = data[pos:pos + length], "%s tag %d at %d" % (where, code, pos)
        if code == 12:
            check_actions(body, version, tag_where)
        elif code == 59:
            check_actions(body[2:], version, tag_where)
        elif code == 26:
            check_place(body, version, tag_where)
        elif code == 34 and not inside_sprite:
            check_button(body, version, tag_where)
        elif code == 39 and not inside_sprite:
            walk_tags(data, pos + 4, pos + length, version, True, tag_where)
        pos += length


def failed_objects(obj):
    """Tags the parser could not read to their exact length, anywhere in its tree."""
    if type(obj).__name__ == "FailingObject":
        yield obj.name
    for name in getattr(obj, "_attribs", []):
        value = getattr(obj, name)
        for item in value if isinstance(value, list) else [value]:
            if isinstance(item, swfparser.SWFObject):
                yield from failed_objects(item)


def check_movie(data, where):
    if data[:3] != b"FWS" or data[3] not in (6, 7):
        raise Failure("%s: not an uncompressed movie of version 6 or 7" % where)
    if struct.unpack_from("<I", data, 4)[0] != len(data):
        raise Failure("%s: file length field is not the file's length" % where)
    try:
        movie = swfparser.SWFParser(io.BytesIO(data))
    except Exception as error:
        raise Failure("%s: does not parse: %r" % (where, error))
    for tag in movie.tags:
        for name in failed_objects(tag):
            raise Failure("%s: %s does not match its length" % (where, name))
    nbits = data[8] >> 3
    walk_tags(data, 8 + (5 + 4 * nbits + 7) // 8 + 4, len(data), data[3], False, where)


def main():
    flashmend, corpus, folder = sys.argv[1:4]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([corpus, folder], check=True)
    names = sorted(name[:-4] for name in os.listdir(folder) if name.endswith(".dat"))
    failures = []
    for name in names:
        base = os.path.join(folder, name)
        result = subprocess.run([flashmend, base + ".dat"])
        try:
            if result.returncode != 0:
                raise Failure("%s: flashmend ended with %d" % (name, result.returncode))
            with open(base + ".swf", "rb") as out, open(base + ".expected", "rb") as expected:
                data = out.read()
                if data != expected.read():
                    raise Failure("%s: output differs from the expected bytes" % name)
            check_movie(data, name)
        except Failure as failure:
            failures.append(str(failure))

    # The check itself must see faults: a tag length off by one, a rewritten opcode kept.
    with open(os.path.join(folder, "EveryRewrite.swf"), "rb") as sample:
        good = sample.read()
    short = bytearray(good)
    short[23] -= 1  # the low byte of the DoAction's long length
    kept = good.replace(b"\x96\x05\x00\x07\x01\x00\x00\x00", b"\x5A" + b"\x17" * 7, 1)
    for label, bad in (("shortened tag", bytes(short)), ("kept opcode", kept)):
        try:
            check_movie(bad, label)
            failures.append("the check missed a %s" % label)
        except Failure:
            pass

    for failure in failures:
        print(failure)
    print("%d movies checked, %d failures" % (len(names), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
