# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""record-audio: what the mixer plays from that line until close, as a 44.1 kHz stereo 16-bit WAV."""
import array
import math
import wave

import e2e

RATE = 44100


def read_wav(path):
    with wave.open(path, "rb") as w:
        shape = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        samples = array.array("h", w.readframes(w.getnframes()))
    return shape, samples


def rms(samples, begin_seconds, end_seconds):
    part = samples[2 * int(begin_seconds * RATE):2 * int(end_seconds * RATE)]
    return math.sqrt(sum(s * s for s in part) / max(1, len(part))) / 32768.0


class AudioRecordingTest(e2e.GameTestCase):
    def test_the_recording_holds_the_music_and_a_button_from_its_line_to_close(self):
        x, y = e2e.button_centre(self.folder, "StartScreen", "Start")
        run = self.run_script("frames 30\nrecord-audio out.wav\ndt 0.02\nframes 100\n"
                              "mouse %d %d\nframes 50\nclose\n" % (x, y))
        self.assertEqual(run.returncode, 0, run.stderr)
        shape, samples = read_wav(self.folder.file("out.wav"))
        self.assertEqual(shape, (2, 2, RATE))
        seconds = len(samples) / 2 / RATE
        self.assertGreaterEqual(seconds, 3.0)  # 150 frames of 0.02 s, then the frames of closing
        self.assertLess(seconds, 3.5)
        music = rms(samples, 1.5, 1.98)
        self.assertGreater(music, 0.01, "the music plays")
        self.assertGreater(rms(samples, 2.0, 2.12), 2 * music, "the pointer entering Start ticks")

    def test_without_a_sound_device_the_recording_is_silence_of_the_same_length(self):
        run = self.run_script("record-audio out.wav\ndt 0.05\nframes 40\nclose\n", "--no-audio")
        self.assertEqual(run.returncode, 0, run.stderr)
        shape, samples = read_wav(self.folder.file("out.wav"))
        self.assertEqual(shape, (2, 2, RATE))
        self.assertGreaterEqual(len(samples) / 2 / RATE, 2.0)
        self.assertFalse(any(samples))

    def test_a_path_that_cannot_be_written_stops_the_script(self):
        run = self.run_script("record-audio no/such/folder/out.wav\nframes 1\nclose\n")
        self.assertEqual(run.returncode, 2)
        self.assertIn("line 1: could not write no/such/folder/out.wav", run.stderr)


if __name__ == "__main__":
    e2e.main()
