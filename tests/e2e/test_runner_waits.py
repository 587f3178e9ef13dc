# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The scripted runner never waits where nobody answers: an output named by a FIFO or a device is
refused at once, SIGTERM ends it while it waits for the script (whose writer may not have come
yet) with the game closed the usual way, and a frame's time is bounded as the game's is."""
import os
import signal
import subprocess
import time

import e2e

QUICK = 10  # seconds; a second in practice, the rest is a loaded machine's slack


class RunnerWaitsTest(e2e.GameTestCase):
    def start(self, script_path):
        runner = subprocess.Popen([os.path.join(e2e.BUILD_DIR, "velmora-script"), script_path],
                                  cwd=self.folder.path, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: runner.poll() is None and runner.kill())
        return runner

    def test_an_output_that_is_not_a_regular_file_is_refused_without_waiting(self):
        fifo = self.folder.file("out.fifo")
        os.mkfifo(fifo)
        for command in ("shot", "state", "record-audio"):
            for target in (fifo, "/dev/null"):
                with self.subTest(command=command, target=target):
                    run = self.run_script("frames 2\n%s %s\nframes 2\n" % (command, target))
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(run.stderr, "velmora-script: line 2: will not write %s: not a regular file\n"
                                     % target)
        run = self.run_script("frames 2\nstate %s\nclose\n" % self.folder.file("state.json"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.state()["frame"], 2)

    def test_sigterm_ends_a_wait_for_the_script_and_the_game_closes_as_usual(self):
        # A pipe whose writer is still there but silent, and a FIFO nobody has opened for writing.
        for writer_comes in (True, False):
            with self.subTest(writer_comes=writer_comes):
                fifo = self.folder.file("script-%d.fifo" % writer_comes)
                os.mkfifo(fifo)
                runner = self.start(fifo)
                if writer_comes:
                    writer = open(fifo, "w")
                    self.addCleanup(writer.close)
                    writer.write("frames 5\nkey Enter down\nframes 2\nkey Enter up\nframes 20\n")
                    writer.flush()
                time.sleep(0.5)
                runner.send_signal(signal.SIGTERM)
                out, err = runner.communicate(timeout=QUICK)
                self.assertEqual(runner.returncode, 0, err)
                self.assertEqual(out.splitlines()[-1], "exit: 0", out + err)
                self.assertEqual(len(self.folder.record_bytes() or b""), 11, "the record saved on the way out")
                os.remove(self.folder.file("data", "player.dat"))

    def test_a_frame_lasts_at_most_a_second(self):
        for seconds in ("1e308", "1.5", "-0.1", "nan", "inf"):
            with self.subTest(seconds=seconds):
                run = self.run_script("dt %s\nframes 2\n" % seconds)
                self.assertEqual((run.returncode, run.stderr),
                                 (2, "velmora-script: line 1: dt takes seconds from 0 to 1\n"))
        run = self.run_script("dt 1\nframes 3\nstate state.json\nclose\n")
        self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == "__main__":
    e2e.main()
