// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build plays as the desktop build does: one scripted play, run by the native
// scripted runner and by the page (stepped, same seed and date), gives the same frames at each
// moment, pixel for pixel outside the texts. Texts come from another rasterizer (stb_truetype
// against FreeType), so inside their boxes the frames differ by at most a stated amount.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

const start = h.buttonCentre('StartScreen', 'Start');
const options = h.buttonCentre('Game', 'Options');
// Each moment: the script's lines up to it, where the texts are, what the native state says.
const moments = [
  {name: 'start screen', lines: ['frames 2'], texts: ['days', 'bottom'],
   state: (s) => assert.equal(s.state.onStartScreen, 1)},
  {name: 'a quick click on Start', lines: [`mouse ${start.x} ${start.y}`, 'frames 3', 'press', 'release', 'frames 2'],
   texts: ['hud', 'intro'], state: (s) => assert.equal(s.state.onStartScreen, 0)},
  {name: 'the rabbit hops toward the pointer', lines: ['frames 260', 'mouse 100 300', 'frames 120'], texts: ['hud'],
   state: (s) => assert.equal(s.world.rabbit.lane, 1)},
  {name: 'the arrow key steers', lines: ['key Right down', 'frames 80', 'key Right up', 'frames 2'], texts: ['hud'],
   state: (s) => assert.deepEqual([s.world.rabbit.lane, s.input.steering], [4, 'keys'])},
  {name: 'a gift caught', lines: ['mouse 352 300', 'frames 380'], texts: ['hud', 'bonus'],
   state: (s) => assert.deepEqual([s.state.score, s.world.smiles], [5, 1])},
  {name: 'P pauses', lines: ['key P down', 'frames 1', 'key P up', 'frames 5'], texts: ['hud', 'bonus', 'paused'],
   state: (s) => assert.equal(s.state.paused, 1)},
  {name: 'P resumes', lines: ['key P down', 'frames 1', 'key P up', 'frames 5'], texts: ['hud', 'bonus'],
   state: (s) => assert.equal(s.state.paused, 0)},
  {name: 'a held click opens Options in the frame',
   lines: [`mouse ${options.x} ${options.y}`, 'frames 3', 'press', 'frames 2', 'release', 'frames 3'],
   texts: ['hud', 'bonus', 'dialog'], state: (s) => assert.deepEqual([s.state.paused, s.framework.ready], [1, false])},
  // The scripted runner reads lines inside a dialog's loop and counts the frame that opened it
  // once the dialog has closed, so the page needs two frames more to stand at the same moment.
  {name: 'Esc closes Options', lines: ['key Escape down', 'frames 1', 'key Escape up', 'frames 3'],
   pageLines: ['key Escape down', 'frames 3', 'key Escape up', 'frames 3'], texts: ['hud', 'bonus'],
   state: (s) => assert.deepEqual([s.state.paused, s.framework.ready], [0, true])},
  {name: 'the page losing the focus pauses', lines: ['focus off', 'frames 3'], texts: ['hud', 'bonus'],
   state: (s) => assert.deepEqual([s.state.paused, s.framework.active], [1, false])},
  {name: 'a pad\'s Start button resumes', lines: ['focus on', 'pad plug', 'frames 2', 'pad start down', 'frames 2',
                                                 'pad start up', 'frames 3'],
   texts: ['hud', 'bonus'], state: (s) => assert.deepEqual([s.state.paused, s.input.pads], [0, 1])},
];
// Where texts are drawn (right and bottom exclusive).
const textBoxes = {
  days: {left: 250, top: 205, right: 390, bottom: 270},
  bottom: {left: 0, top: 455, right: 640, bottom: 480},
  hud: {left: 310, top: 452, right: 600, bottom: 478},
  intro: {left: 225, top: 230, right: 415, bottom: 256},
  bonus: {left: 530, top: 425, right: 580, bottom: 450},
  paused: {left: 245, top: 225, right: 415, bottom: 262},
  dialog: {left: 85, top: 100, right: 560, bottom: 380},
};
// Inside the text boxes a pixel differs by at most the whole range (an edge of a glyph drawn
// by one rasterizer and not the other), but on average, over the boxes, by no more than this
// many levels of 255.
const kTextMeanDifference = 20;
const seedArgs = ['--seed', '7', '--date', '2026-06-01', '--dialog', 'in-frame'];

const skip = h.chromium.reason;
const run = h.serveAndLaunch();

test('the page shows the native frames of one scripted play', {skip}, async (t) => {
  const script = [];
  moments.forEach((moment, i) => {
    script.push(...moment.lines, `shot moment${i}.png`, `state moment${i}.json`);
  });
  const native = h.runNative(script, seedArgs);
  const context = await run.browser.newContext({viewport: {width: 640, height: 480}});
  await context.addInitScript(h.standInPads);
  const {page, problems} = await h.openPage(run.browser, run.server.url + '?step&seed=7&date=2026-06-01', {context});
  await h.waitReady(page);
  for (const [i, moment] of moments.entries()) {
    await t.test(moment.name, async () => {
      for (const line of moment.pageLines || moment.lines) await h.playLine(page, line);
      moment.state(JSON.parse(fs.readFileSync(path.join(native, `moment${i}.json`), 'utf8')));
      const web = await h.canvasPixels(page);
      const expected = await h.decodePng(page, path.join(native, `moment${i}.png`));
      const boxes = moment.texts.map((name) => textBoxes[name]);
      const seen = h.compareFrames(web, expected, boxes);
      if (process.env.VELMORA_WEB_DUMP) h.writeDiff(path.join(process.env.VELMORA_WEB_DUMP, `moment${i}`), web, expected);
      assert.equal(seen.differing, 0, `${seen.differing} pixels differ outside the texts (by up to ${seen.largestOutside})`);
      const area = boxes.reduce((sum, r) => sum + (r.right - r.left) * (r.bottom - r.top), 0);
      const mean = seen.sumInside / area;
      if (process.env.VELMORA_WEB_DUMP) console.log(moment.name, seen, mean);
      assert.ok(mean <= kTextMeanDifference, `the texts differ by ${mean.toFixed(1)} levels on average`);
    });
  }
  assert.deepEqual(problems, []);
});
