// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build measured in headless Chromium (bench/web_play.sh sets it up): what the page
// downloads, the time from the page's start to its first picture, and what a play frame costs
// in the page (from the end of one wait for the browser's next frame to the start of the next:
// input, advance, draw, the frame handed to the canvas) over seconds of play, the pointer
// sweeping the field so the rabbit hops and catches. Prints one table; with SHOT=path it also
// saves a screenshot of the game in play.
import fs from 'node:fs';
import path from 'node:path';
import * as h from '../web/tests/harness.mjs';

const seconds = Number(process.env.PLAY_SECONDS || 20);
const starts = Number(process.env.STARTS || 5);

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

const server = await h.serve();
const browser = await h.launch();
try {
  const files = ['index.html', 'page.js', 'page.css', 'velmora.js', 'velmora.wasm', 'velmora.data'];
  const sizes = Object.fromEntries(files.map((f) => [f, fs.statSync(path.join(h.site, f)).size]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);

  // Each start in a fresh context: nothing cached, as a first visit.
  const firsts = [];
  for (let i = 0; i < starts; ++i) {
    const {page, context} = await h.openPage(browser, server.url);
    await h.waitForPicture(page);
    firsts.push(await page.evaluate(() => Module.velmoraPage.firstPictureMs));
    await context.close();
  }
  firsts.sort((a, b) => a - b);

  const {page, context, problems} = await h.openPage(browser, server.url);
  await h.waitForPicture(page);
  const start = h.buttonCentre('StartScreen', 'Start');
  await page.mouse.move(start.x, start.y);
  await page.waitForTimeout(200);
  await page.mouse.down();
  await page.mouse.up();
  await page.waitForTimeout(4500);  // the level's intro
  await page.evaluate(() => { Module.velmoraPage.frameCosts.length = 0; });
  const began = Date.now();
  let shot = false;
  for (let step = 0; Date.now() - began < seconds * 1000; ++step) {
    const x = 32 + Math.abs(((step * 7) % 1152) - 576);  // back and forth across the lanes
    await page.mouse.move(x, 300);
    await page.waitForTimeout(16);
    if (process.env.SHOT && !shot && Date.now() - began > seconds * 500) {
      await page.screenshot({path: process.env.SHOT});
      shot = true;
    }
  }
  const costs = (await page.evaluate(() => Module.velmoraPage.frameCosts.slice())).sort((a, b) => a - b);
  const elapsed = (Date.now() - began) / 1000;
  await context.close();

  const ms = (v) => v.toFixed(3);
  console.log('| measure | value |');
  console.log('|---|---|');
  console.log(`| download: velmora.wasm / velmora.data / velmora.js / page | ${sizes['velmora.wasm']} / ${sizes['velmora.data']} / ${sizes['velmora.js']} / ${sizes['index.html'] + sizes['page.js'] + sizes['page.css']} bytes |`);
  console.log(`| download in all | ${(total / 1e6).toFixed(2)} MB |`);
  console.log(`| page start to first picture, ${starts} fresh starts | median ${ms(quantile(firsts, 0.5))} ms, slowest ${ms(firsts[firsts.length - 1])} ms |`);
  console.log(`| play frame in the page, ${costs.length} frames over ${elapsed.toFixed(1)} s | median ${ms(quantile(costs, 0.5))} ms, p95 ${ms(quantile(costs, 0.95))} ms |`);
  if (problems.length) console.log('console errors:', problems);
} finally {
  await browser.close();
  server.stop();
}
