// The remote control panel in a real browser: the station (with its
// simulated unit) runs with remote control on, headless Chromium loads the
// panel, which must show the platform's position, recall a preset and stop,
// each checked in the frames the station wrote to the line (its frame log).
//
//   VANTELOR_BIN=build/release/app/vantelor node --test panel.test.mjs
// Optional: CHROMIUM (default /usr/bin/chromium), PANEL_SCREENSHOT (a PNG path).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, existsSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const bin = process.env.VANTELOR_BIN && resolve(process.env.VANTELOR_BIN);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const token = 'panelTestToken-' + Math.random().toString(36).slice(2);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function freePort() {
  return new Promise((resolve) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Bounded: polls cond every 50 ms for at most ms.
async function waitFor(what, cond, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await cond();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

// The payloads of the frames the station sent, from the frame log: after STX
// and the address, without LRC and ETX, with the stuffing (1B, then the byte
// with bit 7 set) undone.
function sentPayloads(logPath) {
  if (!existsSync(logPath)) return [];
  const out = [];
  for (const line of readFileSync(logPath, 'latin1').split('\n')) {
    const t = line.trim().split(' ');
    if (t[1] !== 'TX') continue;
    const raw = t.slice(2).map((h) => parseInt(h, 16));
    const bytes = [];
    for (let i = 0; i < raw.length; ++i) bytes.push(raw[i] === 0x1b ? raw[++i] & 0x7f : raw[i]);
    out.push(bytes.slice(2, -2));
  }
  return out;
}

test('the panel shows the position, recalls a preset and stops', { timeout: 90000 }, async (t) => {
  assert.ok(bin && existsSync(bin), 'VANTELOR_BIN names the station');
  const dir = mkdtempSync(join(tmpdir(), 'vantelor-panel-'));
  writeFileSync(join(dir, 'VANTELOR.INI'), `[Remote]\nToken=${token}\n`);
  const port = await freePort();
  const log = join(dir, 'frames.log');
  const station = spawn(bin, ['--simulate', '--connect', '--no-gamepad', '--log', log, '--remote', `127.0.0.1:${port}`], {
    cwd: dir,
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  const profile = mkdtempSync(join(tmpdir(), 'vantelor-chromium-'));
  let browser;
  t.after(async () => {
    if (browser) await browser.close();
    station.kill('SIGKILL');
    rmSync(profile, { recursive: true, force: true });
    rmSync(dir, { recursive: true, force: true });
  });

  const base = `http://127.0.0.1:${port}`;
  const status = async () => {
    try {
      const r = await fetch(base + '/api/status', { headers: { Authorization: 'Bearer ' + token } });
      return r.ok ? await r.json() : null;
    } catch {
      return null;
    }
  };
  const online = await waitFor('the station online', async () => {
    const s = await status();
    return s && s.link === 'answering' ? s : null;
  }, 30000);

  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: false, args, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 820 });
  await page.goto(`${base}/#token=${token}`);

  // The position the station reports, as the panel shows it.
  const shown = await waitFor('the position on the panel', async () => {
    const text = await page.$eval('#pan', (e) => e.textContent);
    return text !== '--' ? text : null;
  });
  assert.equal(shown, online.position.pan.toFixed(2));
  assert.equal(await page.$eval('#link', (e) => e.textContent), 'answering');
  // The token left the address bar.
  assert.ok(!page.url().includes(token));

  const before = sentPayloads(log).length;
  await page.click('#preset-3');
  await waitFor('32 03 on the line', () =>
    sentPayloads(log).slice(before).some((p) => p.length === 2 && p[0] === 0x32 && p[1] === 3));

  const beforeStop = sentPayloads(log).length;
  await page.click('#stop');
  // The stop bit (1) in the poll's control flags.
  await waitFor('a poll with the stop bit', () =>
    sentPayloads(log).slice(beforeStop).some((p) => p[0] === 0x31 && (p[1] & 0x02)));

  if (process.env.PANEL_SCREENSHOT) {
    await sleep(500);
    await page.screenshot({ path: process.env.PANEL_SCREENSHOT });
  }
});
