// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a player meets it: the sound after the first click, the record kept across a
// reload, "More" in a new tab, the frame placed in any window, and a plain sentence or message
// wherever the browser or the server lacks something. No test may leave an error on the console.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import * as h from './harness.mjs';

const skip = h.chromium.reason;
const run = h.serveAndLaunch();

const start = h.buttonCentre('StartScreen', 'Start');
const more = h.buttonCentre('StartScreen', 'More');
// Start, then the pointer over lane 5, where the first gift falls: caught by frame 849.
const playToACatch = ['frames 2', `mouse ${start.x} ${start.y}`, 'frames 3', 'press', 'release', 'frames 2',
                      'mouse 352 300', 'frames 850'];
const stepped = '?step&seed=7&date=2026-06-01';

test('the sound starts at the first click, and the game is silent until then', {skip}, async () => {
  const {page, problems, context} = await h.openPage(run.browser, run.server.url);
  await h.waitForPicture(page);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => Module.velmoraPage.audioCalls), 0, 'no sound before a click');
  await page.mouse.click(20, 20);  // on the start screen's sky, no button
  await page.waitForFunction(() => {
    const p = Module.velmoraPage;
    return p.audio && p.audio.state === 'running' && p.audioCalls > 5 && p.audioPeak > 0.01;
  }, null, {timeout: 10000});
  assert.equal(await page.evaluate(() => Module.velmoraPage.audio.sampleRate), 44100);
  assert.deepEqual(problems, []);
  await context.close();
});

// The record after a game, as the native game writes it after the same play.
const endings = [
  {name: 'Esc ends the game', end: async (page) => {
    await h.playLine(page, 'key Escape down');
    await h.frames(page, 2);
    await page.waitForSelector('#ended', {state: 'visible'});
    await page.waitForFunction(() => Module.keptCount > 0);
    await page.reload();
  }},
  {name: 'the page is reloaded in play', end: (page) => page.reload()},
];
for (const ending of endings) {
  test(`the record is kept across a reload when ${ending.name}`, {skip}, async () => {
    const native = h.runNative([...playToACatch, 'close'], ['--seed', '7', '--date', '2026-06-01']);
    const expected = fs.readFileSync(path.join(native, 'data', 'player.dat'));
    const {page, problems, context} = await h.openPage(run.browser, run.server.url + stepped);
    await h.waitReady(page);
    for (const line of playToACatch) await h.playLine(page, line);
    await ending.end(page);
    await h.waitReady(page);
    const kept = await page.evaluate(() => Array.from(Module.FS.readFile('/saved/player.dat')));
    assert.deepEqual(Buffer.from(kept), expected, 'the best score of 5 and the options, as the desktop keeps them');
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('More opens the about page in a new tab and the page offers to play again', {skip}, async () => {
  const {page, problems, context} = await h.openPage(run.browser, run.server.url);
  await h.waitForPicture(page);
  await page.mouse.move(more.x, more.y);
  await page.waitForTimeout(300);
  const opened = context.waitForEvent('page');
  await page.mouse.down();
  await page.waitForTimeout(100);
  await page.mouse.up();
  const about = await opened;
  await about.waitForLoadState();
  assert.match(about.url(), /\/about\.html$/);
  await page.waitForSelector('#ended', {state: 'visible'});
  await page.click('#again');
  await page.waitForFunction(() => window.Module && Module.velmoraPage && Module.velmoraPage.firstPictureMs > 0);
  assert.equal(await page.isVisible('#ended'), false);
  assert.deepEqual(problems, []);
  await context.close();
});

// The frame in windows of every shape: a whole factor where it fills nine tenths, else the
// fractional fit (sharp), centred with bars; smaller than the frame, smoothly smaller.
const windows = [
  {width: 640, height: 480, placed: {x: 0, y: 0, w: 640, h: 480}},
  {width: 700, height: 500, placed: {x: 30, y: 10, w: 640, h: 480}},
  {width: 800, height: 600, placed: {x: 0, y: 0, w: 800, h: 600}},
  {width: 1280, height: 960, placed: {x: 0, y: 0, w: 1280, h: 960}},
  {width: 1366, height: 768, placed: {x: 171, y: 0, w: 1024, h: 768}},
  {width: 1920, height: 1080, placed: {x: 240, y: 0, w: 1440, h: 1080}},
  {width: 2560, height: 1600, placed: {x: 320, y: 80, w: 1920, h: 1440}},
  {width: 500, height: 500, placed: {x: 0, y: 62, w: 500, h: 375}},
];
test('the frame fits the window by the desktop\'s rule, and the pointer lands where it points', {skip}, async (t) => {
  const clickStart = [`mouse ${start.x} ${start.y}`, 'frames 3', 'press', 'release', 'frames 2'];
  const native = h.runNative([...clickStart, 'shot started.png'], ['--seed', '7', '--date', '2026-06-01']);
  for (const window of windows) {
    await t.test(`${window.width} by ${window.height}`, async () => {
      const {page, problems, context} = await h.openPage(run.browser, run.server.url + stepped, window);
      await h.waitReady(page);
      const placed = await page.evaluate(() => {
        const canvas = document.querySelector('#stage canvas.game');
        const r = canvas.getBoundingClientRect();
        return {x: r.left, y: r.top, w: r.width, h: r.height, pixels: [canvas.width, canvas.height]};
      });
      assert.deepEqual(placed, {...window.placed, pixels: [window.placed.w, window.placed.h]});
      // A quick click on Start where the scaled frame shows it starts the game as on the desktop.
      const scale = window.placed.w / 640;
      await page.mouse.move(window.placed.x + (start.x + 0.5) * scale, window.placed.y + (start.y + 0.5) * scale);
      await h.frames(page, 3);
      await page.mouse.down();
      await page.mouse.up();
      await h.frames(page, 2);
      const seen = h.compareFrames(await h.framePixels(page), await h.decodePng(page, path.join(native, 'started.png')),
                                   [{left: 225, top: 230, right: 415, bottom: 256}, {left: 310, top: 452, right: 600, bottom: 478}]);
      assert.equal(seen.differing, 0, 'the frame after the click is the desktop\'s');
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('Alt+Enter makes the page full screen and back', {skip}, async () => {
  const {page, problems, context} = await h.openPage(run.browser, run.server.url);
  await h.waitForPicture(page);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage');
  await page.waitForTimeout(200);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => !document.fullscreenElement);
  assert.deepEqual(problems, []);
  await context.close();
});

// A copy of the site with one change, served apart.
async function servedCopy(change) {
  const folder = h.makeFolder('velmora-site-');
  fs.cpSync(h.site, folder, {recursive: true});
  change(folder);
  return h.serve(folder);
}

// The bytes of one packed file, as the loader's metadata in velmora.js places them (its keys
// quoted by Debian 12's Emscripten, bare by Debian 13's).
function damagePackedFile(folder, name) {
  const loader = fs.readFileSync(path.join(folder, 'velmora.js'), 'utf8');
  const entry = new RegExp(`"?filename"?:\\s*"${name.replace(/[./]/g, '\\$&')}",\\s*"?start"?:\\s*(\\d+),\\s*"?end"?:\\s*(\\d+)`)
                    .exec(loader);
  assert.ok(entry, `${name} is in the package`);
  const data = fs.readFileSync(path.join(folder, 'velmora.data'));
  data.fill(0x5A, Number(entry[1]), Number(entry[2]));
  fs.writeFileSync(path.join(folder, 'velmora.data'), data);
}

const troubles = [
  {name: 'a browser without WebAssembly gets a plain sentence',
   init: () => { delete window.WebAssembly; },
   notice: /cannot run in this browser: it has no WebAssembly/, plays: false},
  {name: 'a browser without Web Audio says so and plays silently',
   init: () => { delete window.AudioContext; delete window.webkitAudioContext; },
   notice: /no Web Audio, so Velmora plays without sound/, plays: true},
  {name: 'a storage that refuses gets one line on the console, and play goes on',
   init: () => {
     Object.defineProperty(window, 'indexedDB', {value: {open() { throw new DOMException('refused', 'SecurityError'); }}});
   },
   console: /^warning: velmora: the browser keeps no record between visits here/, plays: true},
  {name: 'a damaged picture on the server gets the desktop\'s message in the page and on the console',
   site: (folder) => damagePackedFile(folder, '/data/images/rabbit.png'),
   message: /^velmora: .*data\/images\/rabbit\.png/, console: /^warning: velmora: .*data\/images\/rabbit\.png/,
   plays: true},
  {name: 'a missing program on the server says the game could not start',
   site: (folder) => fs.rmSync(path.join(folder, 'velmora.wasm')),
   notice: /Velmora could not start/, plays: false, errors: true},
];
for (const trouble of troubles) {
  test(trouble.name, {skip}, async () => {
    const served = trouble.site ? await servedCopy(trouble.site) : run.server;
    try {
      await meet(trouble, served);
    } finally {
      if (served !== run.server) served.stop();
    }
  });
}

// Opens the page where `trouble` stands and checks what the player is told.
async function meet(trouble, served) {
  const context = await run.browser.newContext({viewport: {width: 640, height: 480}});
  if (trouble.init) await context.addInitScript(trouble.init);
  const {page, log, problems} = await h.openPage(run.browser, served.url, {context});
  if (trouble.plays) {
    await h.waitForPicture(page);
  } else {
    await page.waitForFunction(() => !document.getElementById('notice').textContent.startsWith('Velmora is loading'),
                               null, {timeout: 20000});
  }
  const notice = await page.textContent('#notice');
  if (trouble.notice) assert.match(notice, trouble.notice);
  if (trouble.message) {
    const messages = await page.$$eval('#messages li', (items) => items.map((item) => item.textContent));
    assert.ok(messages.some((m) => trouble.message.test(m)), messages.join('\n'));
  }
  if (trouble.console) assert.equal(log.filter((line) => trouble.console.test(line)).length, 1, log.join('\n'));
  assert.equal(await page.evaluate(() => document.body.classList.contains('playing')), trouble.plays);
  if (!trouble.errors) assert.deepEqual(problems, []);
  await context.close();
}
