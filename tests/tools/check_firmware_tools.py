"""End-to-end check of our oad_image_tool and zOTAfileGen with independent code.

usage: check_firmware_tools.py <oad_image_tool> <zOTAfileGen>

The firmware image and the bootloader image are made here, written as Intel HEX by
this script's own writer. The OAD header is checked with zlib.crc32, the merge with
srec_cat, and the OTA file with zigpy's OTA image parser.
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

import zigpy.ota.image as ota

OAD_TOOL = ""
OTA_TOOL = ""

IMAGE_END = 0x2FFF
GAP = range(0x1000, 0x1100)
BOOT_PAGE = 0x56000


def intel_hex(chunks):
    """Intel HEX text for {address: bytes}, 16-byte records, type 04 records."""
    lines = []
    upper = None
    for base, data in sorted(chunks.items()):
        for offset in range(0, len(data), 16):
            address = base + offset
            part = data[offset:offset + 16]
            part = part[:0x10000 - (address & 0xFFFF)]
            if address >> 16 != upper:
                upper = address >> 16
                body = bytes([2, 0, 0, 4, upper >> 8, upper & 0xFF])
                lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
            body = bytes([len(part), (address >> 8) & 0xFF, address & 0xFF, 0]) + part
            lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
    lines.append(":00000001FF")
    return "\r\n".join(lines) + "\r\n"


def firmware_chunks():
    header = bytearray(b"\xff" * 44)
    header[0:8] = b"CC26x2R1"
    header[12] = 3
    header[13] = 1
    header[14:16] = struct.pack("<H", 0xFFF7)
    header[32:36] = b"0001"
    header[40:42] = struct.pack("<H", 44)
    body = bytes((a * 13 + 5) & 0xFF for a in range(44, GAP.start))
    tail = bytes((a * 13 + 5) & 0xFF for a in range(GAP.stop, IMAGE_END + 1))
    return {
        0: bytes(header) + body,
        GAP.stop: tail,
        0x57FA8: b"\x01\x02\x03\x04",  # configuration area inside the bootloader's page
    }


class FirmwareToolsTest(unittest.TestCase):
    def setUp(self):
        self.dir_obj = tempfile.TemporaryDirectory()
        self.dir = self.dir_obj.name
        self.tools = os.path.join(self.dir, "tools")
        os.mkdir(self.tools)

    def tearDown(self):
        self.dir_obj.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", newline="") as f:
            f.write(text)
        return path

    def run_oad(self, hex_file, base):
        # The command line the save steps use.
        return subprocess.run([OAD_TOOL, "--verbose", "iar", self.tools, "7", "-hex1", hex_file,
                               "-k", os.path.join(self.tools, "private.pem"), "-o", base],
                              cwd=self.dir, capture_output=True, text=True)

    def make_oad(self):
        hex_file = self.write("fw.hex", intel_hex(firmware_chunks()))
        base = os.path.join(self.dir, "fw_oad")
        result = self.run_oad(hex_file, base)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(base + ".bin", "rb") as f:
            return base + ".bin", f.read()

    def test_oad_header_length_and_crc(self):
        _, image = self.make_oad()
        self.assertEqual(len(image), IMAGE_END + 1)
        crc, = struct.unpack_from("<I", image, 8)
        self.assertEqual(crc, zlib.crc32(image[12:]))
        self.assertEqual(struct.unpack_from("<I", image, 24)[0], len(image))
        self.assertEqual(struct.unpack_from("<I", image, 36)[0], IMAGE_END)
        self.assertEqual(image[18], 7)
        self.assertEqual(image[0:8], b"CC26x2R1")
        self.assertEqual(image[GAP.start:GAP.stop], b"\xff" * len(GAP))
        self.assertEqual(image[IMAGE_END], (IMAGE_END * 13 + 5) & 0xFF)

    def test_merge_with_bootloader(self):
        oad_file, image = self.make_oad()
        boot = self.write("bim.hex", intel_hex({BOOT_PAGE: bytes(range(256)) * 4, 0x57FA8: b"\xc5" * 88}))
        out = os.path.join(self.dir, "merged.hex")
        result = subprocess.run(["srec_cat", "-Output_Block_Size=16", oad_file, "-binary", boot, "-intel",
                                 "-o", out, "-intel"], cwd=self.dir, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        binary = os.path.join(self.dir, "merged.bin")
        result = subprocess.run(["srec_cat", out, "-intel", "-crop", "0", str(IMAGE_END + 1), "-o", binary,
                                 "-binary"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(binary, "rb") as f:
            self.assertEqual(f.read(), image)

    def chip_firmware(self, chip, last):
        """A firmware whose extended block names `chip`, with code up to `last`."""
        chunks = firmware_chunks()
        del chunks[0x57FA8]
        block = b"ZORVSIGN3" + struct.pack("<HH", 0xFBBF, chip) + b"\xff" * 25 + b"ZORVSIGN4"
        chunks[IMAGE_END + 1] = block + bytes((a * 7) & 0xFF for a in range(IMAGE_END + 1 + len(block), last + 1))
        return self.write("chip%d.hex" % chip, intel_hex(chunks))

    def test_cut_follows_the_chip_the_firmware_names(self):
        # A CC2652P7 (chip 10, 704 KiB) keeps code above 344 KiB; a 352 KiB chip refuses it.
        base = os.path.join(self.dir, "p7_oad")
        result = self.run_oad(self.chip_firmware(10, 0x56FFF), base)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(base + ".bin", "rb") as f:
            image = f.read()
        self.assertEqual(len(image), 0x57000)
        self.assertEqual(struct.unpack_from("<I", image, 36)[0], 0x56FFF)
        self.assertEqual(struct.unpack_from("<I", image, 8)[0], zlib.crc32(image[12:]))
        self.assertEqual(image[0x56FFF], (0x56FFF * 7) & 0xFF)

        base = os.path.join(self.dir, "r1_oad")
        result = self.run_oad(self.chip_firmware(7, 0x56FFF), base)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("data at 0x00056000 lies in the bootloader's flash page", result.stderr)
        self.assertFalse(os.path.exists(base + ".bin"))

    def test_refuses_broken_hex(self):
        text = intel_hex(firmware_chunks()).replace(":00000001FF", ":00000001FE")
        hex_file = self.write("bad.hex", text)
        base = os.path.join(self.dir, "bad_oad")
        result = self.run_oad(hex_file, base)
        self.assertNotEqual(result.returncode, 0)
        self.assertFalse(os.path.exists(base + ".bin"))

    def test_refuses_wrong_command_line(self):
        hex_file = self.write("fw.hex", intel_hex(firmware_chunks()))
        base = os.path.join(self.dir, "x_oad")
        result = subprocess.run([OAD_TOOL, "iar", self.tools, "-hex1", hex_file, "-o", base],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertFalse(os.path.exists(base + ".bin"))

    def test_ota_file_parses_with_zigpy(self):
        oad_file, image = self.make_oad()
        out_dir = os.path.join(self.dir, "out")
        os.mkdir(out_dir)
        result = subprocess.run([OTA_TOOL, oad_file, out_dir, "FBBF", "0009", "20190621"],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(os.listdir(out_dir), ["FBBF-0009-20190621.zigbee"])
        with open(os.path.join(out_dir, "FBBF-0009-20190621.zigbee"), "rb") as f:
            data = f.read()
        parsed, rest = ota.parse_ota_image(data)
        self.assertEqual(rest, b"")
        self.assertIsInstance(parsed, ota.OTAImage)
        header = parsed.header
        self.assertEqual(header.upgrade_file_id, 0x0BEEF11E)
        self.assertEqual(header.header_version, 0x0100)
        self.assertEqual(header.manufacturer_id, 0xFBBF)
        self.assertEqual(header.image_type, 0x0009)
        self.assertEqual(header.file_version, 0x20190621)
        self.assertEqual(header.image_size, len(data))
        self.assertEqual(len(parsed.subelements), 1)
        self.assertEqual(parsed.subelements[0].tag_id, ota.ElementTagId.UPGRADE_IMAGE)
        self.assertEqual(bytes(parsed.subelements[0].data), image)

    def test_ota_refuses_bad_numbers(self):
        oad_file, _ = self.make_oad()
        out_dir = os.path.join(self.dir, "out")
        os.mkdir(out_dir)
        for numbers in (["FBBFF", "0009", "1"], ["FBBF", "zz", "1"], ["FBBF", "0009", "123456789"]):
            result = subprocess.run([OTA_TOOL, oad_file, out_dir] + numbers, capture_output=True, text=True)
            self.assertNotEqual(result.returncode, 0, numbers)
        self.assertEqual(os.listdir(out_dir), [])


if __name__ == "__main__":
    OAD_TOOL, OTA_TOOL = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
