#!/usr/bin/env python3
"""Writes fixtures/small.iso: the smallest ISO 9660 image the virtual-drive tests need. System area (sectors 0-15),
a primary volume descriptor (16) with the volume identifier "CV TEST DISC" padded with blanks, the set terminator
(17), an empty root directory (18) and its path table (19)."""
import os
import struct

SECTOR = 2048
SECTORS = 20


def both16(v):
    return struct.pack('<H', v) + struct.pack('>H', v)


def both32(v):
    return struct.pack('<I', v) + struct.pack('>I', v)


def directory_record(extent, size, name):
    body = both32(extent) + both32(size) + bytes(7) + bytes([2, 0, 0]) + both16(1) + bytes([len(name)]) + name
    record = bytes([33 + len(name), 0]) + body
    if len(record) % 2:
        record += b'\0'
    return record


def text(value, size):
    return value.encode('ascii').ljust(size, b' ')


def main():
    root = directory_record(18, SECTOR, b'\0')
    pvd = bytearray(SECTOR)
    pvd[0:7] = b'\x01CD001\x01'
    pvd[8:40] = text('', 32)
    pvd[40:72] = text('CV TEST DISC', 32)
    pvd[80:88] = both32(SECTORS)
    pvd[120:124] = both16(1)
    pvd[124:128] = both16(1)
    pvd[128:132] = both16(SECTOR)
    path_table = bytes([1, 0]) + struct.pack('<I', 18) + struct.pack('<H', 1) + b'\0\0'
    pvd[132:140] = both32(len(path_table))
    pvd[140:144] = struct.pack('<I', 19)
    pvd[148:152] = struct.pack('>I', 19)
    pvd[156:156 + len(root)] = root
    for at, size in ((190, 128), (318, 128), (446, 128), (574, 128), (702, 37), (739, 37), (776, 37)):
        pvd[at:at + size] = text('', size)
    for at in (813, 830, 847, 864):
        pvd[at:at + 17] = b'0' * 16 + b'\0'
    pvd[881] = 1

    terminator = bytearray(SECTOR)
    terminator[0:7] = b'\xffCD001\x01'

    directory = bytearray(SECTOR)
    dot = directory_record(18, SECTOR, b'\0')
    dotdot = directory_record(18, SECTOR, b'\1')
    directory[0:len(dot)] = dot
    directory[len(dot):len(dot) + len(dotdot)] = dotdot

    paths = bytearray(SECTOR)
    paths[0:len(path_table)] = path_table

    image = bytes(16 * SECTOR) + pvd + terminator + directory + paths
    assert len(image) == SECTORS * SECTOR
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixtures', 'small.iso')
    with open(out, 'wb') as f:
        f.write(image)


if __name__ == '__main__':
    main()
