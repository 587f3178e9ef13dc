# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""data/player.dat as the game meets it: every length from empty to the full 12-byte file of a
record whose best score holds a newline byte."""
import struct

import e2e

DEFAULTS = bytes([0, 0, 0, 0, 0, 2, 3, 1, 0, 0, 0])
# maxLevel 3, maxGifts 258, bestScore 10 (a 0x0A byte), music 1, sound 4, windowed.
RECORD = bytes([3, 2, 1, 10, 0, 1, 4, 1, 0, 0, 0])


def stored(data):
    return data.replace(b"\n", b"\r\n")


def read_back(prefix):
    """The data bytes a reader gets from `prefix`, over the defaults."""
    data = prefix.replace(b"\r\n", b"\n")[:11]
    return data + DEFAULTS[len(data):]


def fields(data):
    level, gifts, score, music, sound, windowed = struct.unpack("<BHHBBI", data)
    return {"maxLevel": level, "maxGifts": gifts, "bestScore": score,
            "musicVolume": music, "soundVolume": sound, "windowed": windowed}


class RecordFileTest(e2e.GameTestCase):
    def test_every_length_of_the_file(self):
        full = stored(RECORD)
        self.assertEqual(len(full), 12)
        for length in range(0, 13):
            with self.subTest(length=length):
                self.folder.write_record(full[:length])
                run = self.run_script("frames 2\nstate s.json\nclose\n")
                expected = fields(read_back(full[:length]))
                self.assertEqual(run.state("s.json")["record"], expected)
                # Closing writes the whole record back in the same format.
                self.assertEqual(self.folder.record_bytes(), stored(read_back(full[:length])))

    def test_no_file_gives_defaults_and_closing_creates_it(self):
        run = self.run_script("frames 2\nstate s.json\nclose\n")
        self.assertEqual(run.state("s.json")["record"], fields(DEFAULTS))
        volumes = e2e.calls(run.state("s.json"), "SetGlobalVolumes")
        self.assertEqual((volumes[0]["music"], volumes[0]["sample"]), (50, 75))
        self.assertEqual(self.folder.record_bytes(), DEFAULTS)


if __name__ == "__main__":
    e2e.main()
