// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests share: the site served on a free port of 127.0.0.1 by Python's
// http.server (as `make serve-web` serves it), a headless Chromium driven by playwright-core,
// and the native scripted runner for frames to compare with.
//
// Settings from the environment (the CMake test sets them): VELMORA_WEB_SITE (the built site),
// VELMORA_NODE_MODULES (where the test set-up installed playwright-core), VELMORA_SCRIPT (the
// native velmora-script), VELMORA_SOURCE_DIR (the project), CHROMIUM (else chromium on PATH).
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';

export const site = process.env.VELMORA_WEB_SITE;
export const sourceDir = process.env.VELMORA_SOURCE_DIR;
export const scriptRunner = process.env.VELMORA_SCRIPT;

// What the tests cannot do without is a failure, named with the command that makes it.
for (const [what, where, how] of [['the browser build', path.join(site || '', 'index.html'), 'make web'],
                                  ['playwright-core', path.join(process.env.VELMORA_NODE_MODULES || '', 'playwright-core'),
                                   'make web-test-tools']]) {
  if (!fs.existsSync(where)) throw new Error(`${what} is missing at ${where}: \`${how}\` makes it`);
}

const require = createRequire(path.join(process.env.VELMORA_NODE_MODULES, 'resolve.js'));

// Folders a test made, removed when it ends.
const madeFolders = [];
export function makeFolder(prefix) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  madeFolders.push(folder);
  return folder;
}
process.on('exit', () => madeFolders.forEach((folder) => fs.rmSync(folder, {recursive: true, force: true})));

// The browser, or the reason there is none; a missing browser is the one thing a test skips for.
export function findChromium() {
  const named = process.env.CHROMIUM;
  if (named) return fs.existsSync(named) ? {path: named} : {reason: `CHROMIUM names ${named}, which does not exist`};
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return {path: candidate};
    }
  }
  return {reason: 'no chromium on PATH (scripts/setup.sh tests installs it)'};
}

export const chromium = findChromium();

// Serves the site until stop(); the port is the one the server found free.
export async function serve(folder = site) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       {stdio: ['ignore', 'pipe', 'pipe']});
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + seen)), 10000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code}: ${seen}`)));
  });
  server.stderr.resume();  // its request log
  return {url: `http://127.0.0.1:${port}/`, stop: () => server.kill()};
}

// Chromium as the machine allows it: without the background services that reach the network.
export async function launch() {
  const {chromium: driver} = require('playwright-core');
  return driver.launch({
    executablePath: chromium.path,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

// Stands in for the Gamepad API (headless Chromium has no pads): `pad plug`, `pad unplug` and
// `pad NAME down|up` as the native runner takes them, on a pad of the standard mapping.
// The site served and a browser started for one test file's tests, both ended after them; none
// where no Chromium can be had (the tests then skip with chromium.reason).
export function serveAndLaunch() {
  const run = {server: null, browser: null};
  before(async () => {
    if (chromium.reason) return;
    run.server = await serve();
    run.browser = await launch();
  });
  after(async () => {
    if (run.browser) await run.browser.close();
    if (run.server) run.server.stop();
  });
  return run;
}

export function standInPads() {
  const buttonOf = {a: 0, b: 1, leftshoulder: 4, rightshoulder: 5, back: 8, start: 9, dpup: 12, dpdown: 13,
                    dpleft: 14, dpright: 15};
  const pad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
  let plugged = false;
  window.velmoraTestPads = {
    set(what, how) {
      if (what === 'plug' || what === 'unplug') plugged = what === 'plug';
      else pad.buttons[buttonOf[what]].pressed = how === 'down';
    },
  };
  navigator.getGamepads = () => (plugged ? [pad] : []);
}

// A page with its console kept: `problems` gathers errors and uncaught exceptions.
export async function openPage(browser, url, {width = 640, height = 480, context} = {}) {
  const owner = context || await browser.newContext({viewport: {width, height}});
  const page = await owner.newPage();
  const log = [], problems = [];
  page.on('console', (message) => {
    log.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(url);
  return {page, log, problems, context: owner};
}

export async function waitForPicture(page, timeout = 20000) {
  await page.waitForFunction(() => window.Module && Module.velmoraPage && Module.velmoraPage.firstPictureMs > 0, null,
                             {timeout});
}

// Stepped runs: wait for the game to stand at a frame, then let frames pass.
export async function waitReady(page) {
  await page.waitForFunction(() => window.Module && Module.velmoraPage && Module.velmoraPage.ready(), null,
                             {timeout: 20000});
}
export async function frames(page, count) {
  await page.evaluate((n) => Module.velmoraPage.step(n), count);
}

// The main canvas's pixels as RGBA bytes, with its size; `frame` takes the game's own frame
// before it is scaled to the page.
export async function canvasPixels(page, {frame = false} = {}) {
  const data = await page.evaluate((own) => {
    const p = Module.velmoraPage;
    const canvas = own ? p.windows[p.order[0]].frame : document.querySelector('#stage canvas.game');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let i = 0; i < pixels.data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.data.subarray(i, i + 0x8000));
    return {width: canvas.width, height: canvas.height, base64: btoa(text)};
  }, frame);
  return {width: data.width, height: data.height, rgba: Buffer.from(data.base64, 'base64')};
}
export const framePixels = (page) => canvasPixels(page, {frame: true});

// A PNG decoded by the browser itself, as RGBA bytes.
export async function decodePng(page, file) {
  const url = 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  const data = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, image.width, image.height);
    let text = '';
    for (let i = 0; i < pixels.data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.data.subarray(i, i + 0x8000));
    return {width: image.width, height: image.height, base64: btoa(text)};
  }, url);
  return {width: data.width, height: data.height, rgba: Buffer.from(data.base64, 'base64')};
}

// Runs the native game headless on `script` (lines) in a copy of the project's data folder;
// returns the folder, where the script's shots are.
export function runNative(script, args = []) {
  const folder = makeFolder('velmora-native-');
  fs.cpSync(path.join(sourceDir, 'data'), path.join(folder, 'data'), {recursive: true});
  fs.writeFileSync(path.join(folder, 'run.script'), script.join('\n') + '\n');
  const run = spawnSync(scriptRunner, [...args, 'run.script'], {cwd: folder, encoding: 'utf8'});
  if (run.status !== 0) throw new Error(`velmora-script ended with ${run.status}: ${run.stderr}`);
  return folder;
}

// Where two RGBA frames of one size differ, outside and inside the boxes `ignore`: how many
// pixels, the sum inside of each pixel's largest channel difference, the largest difference.
export function compareFrames(a, b, ignore = []) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('frames of different sizes');
  const inside = (x, y) => ignore.some((r) => x >= r.left && x < r.right && y >= r.top && y < r.bottom);
  let differing = 0, differingInside = 0, sumInside = 0, largest = 0, largestOutside = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      const i = 4 * (y * a.width + x);
      let d = 0;
      for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(a.rgba[i + c] - b.rgba[i + c]));
      if (d === 0) continue;
      largest = Math.max(largest, d);
      if (inside(x, y)) {
        ++differingInside;
        sumInside += d;
      } else {
        ++differing;
        largestOutside = Math.max(largestOutside, d);
      }
    }
  }
  return {differing, differingInside, sumInside, largest, largestOutside};
}

// The frame as an uncompressed PNG-free image for a look: a PPM (most viewers open it).
export function writePpm(file, frame) {
  const header = Buffer.from(`P6\n${frame.width} ${frame.height}\n255\n`);
  const body = Buffer.alloc(frame.width * frame.height * 3);
  for (let i = 0, j = 0; i < frame.rgba.length; i += 4, j += 3) frame.rgba.copy(body, j, i, i + 3);
  fs.writeFileSync(file, Buffer.concat([header, body]));
}

// The centre of a button as data/properties.xml places it (read with the native velmora-props).
export function buttonCentre(screen, name) {
  const value = (key) => {
    const run = spawnSync(process.env.VELMORA_PROPS, [path.join(sourceDir, 'data', 'properties.xml'), screen + ':',
                                                      'GUIButton:' + name, '--int', key], {encoding: 'utf8'});
    if (run.status !== 0) throw new Error(`velmora-props: ${run.stderr}`);
    return Number(run.stdout);
  };
  return {x: value('DestX') + Math.trunc(value('Width') / 2), y: value('DestY') + Math.trunc(value('Height') / 2)};
}

// Plays one scripted line in the page as the native runner plays it.
const keyNames = {Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Escape: 'Escape',
                  Enter: 'Enter', Space: 'Space', Tab: 'Tab', P: 'KeyP', C: 'KeyC', R: 'KeyR', Alt: 'Alt'};
export async function playLine(page, line) {
  const [command, ...args] = line.split(' ');
  if (command === 'frames') return frames(page, Number(args[0]));
  if (command === 'mouse') return page.mouse.move(Number(args[0]) + 0.5, Number(args[1]) + 0.5);
  if (command === 'press') return page.mouse.down();
  if (command === 'release') return page.mouse.up();
  if (command === 'key') {
    const key = keyNames[args[0]];
    if (!key) throw new Error('no page key for ' + args[0]);
    return args[1] === 'down' ? page.keyboard.down(key) : page.keyboard.up(key);
  }
  if (command === 'pad') return page.evaluate(([what, how]) => window.velmoraTestPads.set(what, how), args);
  if (command === 'focus') return page.evaluate((on) => window.dispatchEvent(new Event(on ? 'focus' : 'blur')), args[0] === 'on');
  throw new Error('the page plays no ' + command);
}

// For a look at a failing comparison: both frames and where they differ, as PPM files.
export function writeDiff(prefix, a, b) {
  writePpm(prefix + '-web.ppm', a);
  writePpm(prefix + '-native.ppm', b);
  const diff = {width: a.width, height: a.height, rgba: Buffer.alloc(a.rgba.length)};
  for (let i = 0; i < a.rgba.length; i += 4) {
    const same = a.rgba[i] === b.rgba[i] && a.rgba[i + 1] === b.rgba[i + 1] && a.rgba[i + 2] === b.rgba[i + 2];
    diff.rgba.fill(same ? 0 : 255, i, i + 3);
  }
  writePpm(prefix + '-diff.ppm', diff);
}
