# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game played through velmora-script as a player meets it: start, levels, pause, focus,
leaving through "More", closing and starting again."""
import e2e


class FlowTest(e2e.GameTestCase):
    def test_fresh_start_reaches_level_two_by_steering(self):
        game = e2e.LiveGame(self.folder, "--seed", "7")
        game.send("frames 2", "key Enter down", "frames 1", "key Enter up", "frames 1")
        state = game.state()
        self.assertEqual(state["state"]["onStartScreen"], 0)
        for _ in range(400):
            state = e2e.autoplay(game, 60)
            if state["state"]["level"] >= 2:
                break
        self.assertEqual(state["state"]["level"], 2)
        self.assertGreaterEqual(state["state"]["giftsCaught"], 25)
        self.assertEqual(state["state"]["giftTarget"], 50)
        self.assertAlmostEqual(state["world"]["fallInterval"], 1.2, places=5)
        catches = [c for c in e2e.calls(state, "PlaySampleAt")]
        self.assertTrue(catches, "catching plays the chime")
        self.assertIn(9000, [c["rate"] for c in catches])
        game.send("close")
        status, out, _ = game.finish()
        self.assertEqual(status, 0)
        self.assertIn("exit: 0", out.splitlines())
        record = self.folder.record_bytes()
        self.assertIsNotNone(record)
        self.assertEqual(record[0], 2)  # maxLevel

    def test_level_one_ends_at_its_target_or_past_it_at_a_tenth_of_a_second_a_frame(self):
        # Long frames make catches and arrivals bunch up; this run once stayed in level 1 for good.
        game = e2e.LiveGame(self.folder, "--seed", "5")
        game.send("dt 0.1", "frames 2", "key Enter down", "frames 1", "key Enter up", "frames 1")
        for _ in range(1500):
            state = e2e.autoplay(game, 1, chunk=1)
            if state["state"]["level"] >= 2:
                break
        self.assertEqual(state["state"]["level"], 2)
        self.assertGreaterEqual(state["state"]["giftsCaught"], 25)
        self.assertEqual(state["state"]["levelIntro"], 1)
        game.send("close")
        status, _, _ = game.finish()
        self.assertEqual(status, 0)

    def test_pause_by_key_and_by_button(self):
        x, y = e2e.button_centre(self.folder, "Game", "Pause")
        run = self.run_script("\n".join([
            "key Enter down", "frames 2", "key Enter up", "frames 10",
            "key P down", "frames 1", "state paused.json",
            "frames 20", "state held.json",          # held for 0.32 s: no second toggle yet
            "key P up", "frames 1", "key P down", "frames 1", "key P up", "state resumed.json",
            "mouse %d %d" % (x, y), "frames 2", "press", "frames 1", "release", "frames 1",
            "state button.json",
        ]) + "\n")
        paused = run.state("paused.json")
        self.assertEqual(paused["state"]["paused"], 1)
        slides = e2e.calls(paused, "SlideChannel")
        self.assertEqual((slides[-1]["volume"], slides[-1]["ms"]), (20, 1000))
        self.assertEqual(run.state("held.json")["state"]["paused"], 1)
        resumed = run.state("resumed.json")
        self.assertEqual(resumed["state"]["paused"], 0)
        slides = e2e.calls(resumed, "SlideChannel")
        self.assertEqual((slides[-1]["volume"], slides[-1]["ms"]), (100, 500))
        self.assertEqual(run.state("button.json")["state"]["paused"], 1)

    def test_focus_loss_in_play_pauses_game_and_music(self):
        run = self.run_script("\n".join([
            "key Enter down", "frames 2", "key Enter up", "frames 30",
            "focus off", "frames 5", "state off.json",
            "focus on", "frames 5", "state on.json", "shot on.png",
        ]) + "\n")
        off = run.state("off.json")
        self.assertEqual(off["state"]["paused"], 1)
        self.assertFalse(off["framework"]["active"])
        self.assertTrue(e2e.calls(off, "PauseChannel"))
        on = run.state("on.json")
        self.assertEqual(on["state"]["paused"], 1, "activation never ends the pause")
        self.assertTrue(on["framework"]["active"])
        self.assertTrue(e2e.calls(on, "ResumeChannel"))

    def test_focus_loss_on_start_screen_pauses_only_music(self):
        run = self.run_script("frames 5\nfocus off\nframes 5\nfocus on\nframes 5\nstate s.json\n")
        state = run.state("s.json")
        self.assertEqual(state["state"]["paused"], 0)
        self.assertTrue(e2e.calls(state, "PauseChannel"))

    def test_a_quick_click_on_start_starts_play(self):
        x, y = e2e.button_centre(self.folder, "StartScreen", "Start")
        run = self.run_script("mouse %d %d\nframes 3\npress\nrelease\nframes 2\nstate s.json\n" % (x, y))
        self.assertEqual(run.state("s.json")["state"]["onStartScreen"], 0)

    def test_more_opens_the_address_and_ends_without_saving(self):
        x, y = e2e.button_centre(self.folder, "StartScreen", "More")
        run = self.run_script("mouse %d %d\nframes 3\npress\nframes 3\nrelease\nframes 3\n" % (x, y))
        page = e2e.more_url_setting() or e2e.file_url(self.folder.file("data", "about.html"))
        self.assertIn("open-url: " + page, run.lines, run.stdout)
        self.assertEqual(run.lines[-1], "exit: 0")
        self.assertEqual(run.returncode, 0)
        self.assertIsNone(self.folder.record_bytes(), "leaving through More saves nothing")

    def test_closing_and_starting_again_keeps_record_and_mode(self):
        run = self.run_script("frames 3\nkey Alt down\nkey Enter down\nframes 2\nkey Enter up\nkey Alt up\n"
                              "frames 2\nstate full.json\nclose\n")
        full = run.state("full.json")
        self.assertFalse(full["framework"]["windowed"])
        self.assertEqual(full["record"]["windowed"], 0)
        self.assertEqual(full["state"]["onStartScreen"], 1, "Alt+Enter does not start the game")
        self.assertEqual(run.lines[-1], "exit: 0")
        record = self.folder.record_bytes()
        self.assertEqual(len(record), 11)
        again = self.run_script("frames 3\nstate again.json\n")
        state = again.state("again.json")
        self.assertFalse(state["framework"]["windowed"], "the next start uses the mode chosen last")
        names = state["callbacks"]
        self.assertLess(names.index("RestoreDeviceState"), names.index("AdvanceFrame"))


if __name__ == "__main__":
    e2e.main()
