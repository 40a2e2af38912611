'use strict';
// The web host's figures in headless Chromium with a phone emulated (2400 x
// 1080 pixels, SwiftShader's software WebGL): the time from opening the
// address to the first screen and, for a returning player, to the title;
// then the frame cost on stage 11 (reached by desktop-fps.script, as the
// desktop benchmark does); then, on the real clock during a run, frame
// pacing and tap-to-motion, also with the CPU slowed four times; then a new
// player's first and second visit on loopback and on two throttled phone
// links.
//   node web-bench.js --server-bin BIN --site DIR --work DIR --frames N [--runs N] [--only visits|runs]
const fs = require('fs');
const path = require('path');
const {parseArguments, startServer, launchBrowser, openPhonePage, waitForLine} = require('../Web/browser.js');

async function state(page, nodePath) {
  return page.evaluate(p => typeof Module !== 'undefined' && Module.calledRun
    ? JSON.parse(Module.query('brindlemoorDescribeNode', p)).state : 'absent', nodePath);
}

async function timeTo(page, url, nodePath) {
  const started = Date.now();
  await page.goto(url);
  while ((await state(page, nodePath)) !== 'visible') await new Promise(resolve => setTimeout(resolve, 20));
  return Date.now() - started;
}

// The links a phone meets, as DevTools throttles them (bytes a second).
const LINKS = [
  {name: 'loopback', latency: 0, downloadThroughput: -1, uploadThroughput: -1},
  {name: '20 ms / 9 Mbit/s', latency: 20, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8},
  {name: '400 ms / 400 kbit/s', latency: 400, downloadThroughput: 4e5 / 8, uploadThroughput: 4e5 / 8},
];

// Bytes that came over the network to the page (as sent, compressed), not
// from its service worker or the browser's cache.
function countNetworkBytes(session) {
  const counted = {bytes: 0};
  const local = new Set();
  session.on('Network.responseReceived', event => {
    if (event.response.fromServiceWorker || event.response.fromDiskCache) local.add(event.requestId);
  });
  session.on('Network.loadingFinished', event => {
    if (!local.has(event.requestId)) counted.bytes += event.encodedDataLength;
  });
  return counted;
}

// A new player's first visit and the next one (the service worker holding
// the version) on each link, in a fresh browser each: bytes over the network
// and the time from opening the address to the name screen.
async function visitFigures(options, server) {
  for (const link of LINKS) {
    const browser = await launchBrowser(options.work);
    try {
      const page = await openPhonePage(browser, []);
      const session = await page.target().createCDPSession();
      await session.send('Network.enable');
      const {name, ...conditions} = link;
      await session.send('Network.emulateNetworkConditions', {offline: false, ...conditions});
      const figures = [];
      for (const visit of ['first', 'second']) {
        const counted = countNetworkBytes(session);
        const started = Date.now();
        await page.goto(server.url, {timeout: 300000});
        while ((await state(page, 'First').catch(() => 'absent')) !== 'visible') {
          await new Promise(resolve => setTimeout(resolve, 20));
        }
        const ms = Date.now() - started;
        // The game starts before its whole package is in: the visit's bytes
        // are counted once it is.
        while (!(await page.evaluate(() => Module.packageArriving !== true).catch(() => false))) {
          await new Promise(resolve => setTimeout(resolve, 50));
        }
        figures.push(visit + ' visit ' + counted.bytes + ' bytes, name screen after ' + ms + ' ms');
        session.removeAllListeners('Network.responseReceived');
        session.removeAllListeners('Network.loadingFinished');
        // The next visit once the worker keeps the version.
        await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      }
      console.log(name + ': ' + figures.join('; '));
    } finally {
      await browser.close();
    }
  }
}

// The value at share p of a sorted list.
function at(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]; }

// Frame pacing from a trail of drawn frames (brindlemoorFrameTrail): the
// intervals between frames and the hero's movement through the world per
// frame where he runs on flat ground (his height unchanged over the frame).
function pacingFigures(trail) {
  const intervals = [], moves = [], speeds = [];
  for (let i = 1; i < trail.t.length; ++i) {
    const dt = trail.t[i] - trail.t[i - 1];
    intervals.push(dt);
    const dx = trail.x[i] - trail.x[i - 1];
    if (Math.abs(trail.y[i] - trail.y[i - 1]) < 0.01 && dx > 0) {
      moves.push(dx);
      speeds.push(dx / dt);
    }
  }
  intervals.sort((a, b) => a - b);
  const mean = moves.reduce((a, b) => a + b, 0) / Math.max(1, moves.length);
  const deviations = moves.map(dx => Math.abs(dx - mean) / mean).sort((a, b) => a - b);
  // Movement over the time between the frames: even when each frame shows
  // the hero where the clock says, however uneven the frames come.
  const meanSpeed = speeds.reduce((a, b) => a + b, 0) / Math.max(1, speeds.length);
  const speedDeviations = speeds.map(v => Math.abs(v - meanSpeed) / meanSpeed).sort((a, b) => a - b);
  return {frames: trail.t.length, seconds: (trail.t[trail.t.length - 1] - trail.t[0]) / 1000,
          median: at(intervals, 0.5), p95: at(intervals, 0.95), longest: intervals[intervals.length - 1],
          moves: moves.length, meanMove: mean, p95Deviation: at(deviations, 0.95),
          worstDeviation: deviations[deviations.length - 1],
          within10: deviations.filter(d => d <= 0.1).length / Math.max(1, deviations.length),
          p95SpeedDeviation: at(speedDeviations, 0.95)};
}

// A run started by web-run.script on a fresh page; resolves with the page and
// its DevTools session once the run goes on by itself.
async function startRun(browser, url, script = fs.readFileSync(path.join(__dirname, 'web-run.script'), 'utf8')) {
  const lines = [];
  const page = await openPhonePage(browser, lines);
  await page.setRequestInterception(true);
  page.on('request', request => new URL(request.url()).pathname === '/run.script'
    ? request.respond({status: 200, contentType: 'text/plain', body: script}) : request.continue());
  await page.goto(url + '?script=/run.script&seed=7');
  const verdict = await waitForLine(lines, /^(SCRIPT PASSED|FAILED .*)$/, 120).catch(error => {
    throw new Error(error.message + ': ' + lines.slice(-5).join(' / '));
  });
  if (verdict[1] !== 'SCRIPT PASSED') throw new Error(verdict[1]);
  return {page, session: await page.target().createCDPSession()};
}

const query = (page, name, argument) => page.evaluate((n, a) => Module.query(n, a), name, argument);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// A touch on the jump button through the browser's input, and the page's
// latency probe's figures: from the touch's release (on which the game acts)
// and from its press to the first frame drawn with the hero moved, each from
// the time the browser gives its event, and how long the browser took to
// hand the release to the page.
async function tapToMotion(page, session) {
  const box = JSON.parse(await query(page, 'brindlemoorDescribeNode', 'ImageJump'));
  if (box.state !== 'visible') return {ms: -1, fromPressMs: -1, deliveryMs: 0};
  await query(page, 'brindlemoorLatency', 'watch Hero');
  const point = {x: box.x + box.w / 2, y: box.y + box.h / 2};
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  for (const end = Date.now() + 2000; Date.now() < end; await sleep(20)) {
    const figures = JSON.parse(await query(page, 'brindlemoorLatency', ''));
    if (figures.ms >= 0) return figures;
  }
  return {ms: -1, fromPressMs: -1, deliveryMs: 0};
}

// Pacing and tap-to-motion during runs on the first stage, with the CPU at
// each rate: per run one tap at the start (on flat ground), then two seconds
// of frames.
async function runFigures(browser, url, cpuRate, runs) {
  const figures = [], taps = [];
  for (let run = 0; run < runs; ++run) {
    const {page, session} = await startRun(browser, url);
    await session.send('Emulation.setCPUThrottlingRate', {rate: cpuRate});
    await sleep(300);
    taps.push(await tapToMotion(page, session));
    await query(page, 'brindlemoorFrameTrail', 'watch Hero');
    await sleep(2000);
    // Each run apart: the reload between two is no frame interval.
    figures.push(pacingFigures(JSON.parse(await query(page, 'brindlemoorFrameTrail', 'stop'))));
    await page.close();
  }
  const ms = x => x.toFixed(1);
  for (const [i, f] of figures.entries()) {
    // The hero may be in the air, or fallen, for the whole trail.
    const moves = f.moves === 0 ? 'no frame with the hero on flat ground'
      : 'hero per frame on flat ground ' + f.meanMove.toFixed(2) + ' points (' + f.moves + ' frames), p95 off the mean ' +
        (100 * f.p95Deviation).toFixed(1) + ' %, worst ' + (100 * f.worstDeviation).toFixed(1) + ' %, ' +
        (100 * f.within10).toFixed(0) + ' % within 10 %; per ms between frames p95 off the mean ' +
        (100 * f.p95SpeedDeviation).toFixed(1) + ' %';
    console.log('pacing, CPU /' + cpuRate + ', run ' + (i + 1) + ': ' + f.frames + ' frames in ' + f.seconds.toFixed(2) +
                ' s (' + Math.round((f.frames - 1) / f.seconds) + ' a second), interval median ' + ms(f.median) +
                ' ms, p95 ' + ms(f.p95) + ' ms, longest ' + ms(f.longest) + ' ms; ' + moves);
  }
  const line = (figures, name) => {
    const sorted = figures.slice().sort((a, b) => a - b);
    return figures.map(ms).join(', ') + ' ms ' + name + ' (median ' + ms(at(sorted, 0.5)) + ')';
  };
  console.log('tap-to-motion, CPU /' + cpuRate + ': ' + line(taps.map(tap => tap.ms), 'from the release') + '; ' +
              line(taps.map(tap => tap.ms - tap.deliveryMs), 'from the page\'s touch event (release)') + '; ' +
              line(taps.map(tap => tap.fromPressMs), 'from the press') + ' (-1: the hero did not move)');
}

async function main() {
  const options = parseArguments(process.argv);
  fs.rmSync(options.work, {recursive: true, force: true});
  const server = await startServer(options['server-bin'], options.site, options.work, ['--time-scale', '100000']);
  if (options.only === 'visits') {
    try {
      await visitFigures(options, server);
    } finally {
      server.stop();
    }
    return;
  }
  const browser = await launchBrowser(options.work);
  if (options.only === 'runs') {
    try {
      // A returning player, as the full run's stage 11 leaves one.
      const {page} = await startRun(browser, server.url, 'wait-for First visible 20\ntype First/TextField はかる\n' +
                                    'tap First/BtnOk\ntap NameCheck/BtnOk\nwait-for Title visible 10\n');
      await page.close();
      for (const rate of [1, 4]) await runFigures(browser, server.url, rate, Number(options.runs || 3));
    } finally {
      await browser.close();
      server.stop();
    }
    return;
  }
  try {
    const lines = [];
    const page = await openPhonePage(browser, lines);
    const script = fs.readFileSync(path.join(__dirname, 'desktop-fps.script'), 'utf8');
    await page.setRequestInterception(true);
    page.on('request', request => new URL(request.url()).pathname === '/bench.script'
      ? request.respond({status: 200, contentType: 'text/plain', body: script}) : request.continue());
    console.log('first screen (new player): ' + await timeTo(page, server.url, 'First') + ' ms');
    await page.goto(server.url + '?script=/bench.script&seed=7');
    const verdict = await waitForLine(lines, /^(SCRIPT PASSED|FAILED .*)$/, 900);
    if (verdict[1] !== 'SCRIPT PASSED') throw new Error(verdict[1]);
    const figures = JSON.parse(await page.evaluate(n => Module.query('brindlemoorMeasureFrames', n),
                                                   Number(options.frames || 150)));
    console.log('stage 11 at ' + figures.width + ' x ' + figures.height + ': ' + figures.frameMs.toFixed(2) +
                ' ms a frame (step ' + figures.stepMs.toFixed(2) + ' ms, drawing ' + figures.drawMs.toFixed(2) + ' ms, ' +
                figures.quads + ' quads), ' + Math.round(1000 / figures.frameMs) + ' fps possible');
    const times = [];
    for (let i = 0; i < 3; ++i) times.push(await timeTo(page, server.url, 'Title'));
    console.log('title (returning player, cached page): ' + times.join(', ') + ' ms');
    // One page of the game at a time: a second waits for the first's save.
    await page.close();
    for (const rate of [1, 4]) await runFigures(browser, server.url, rate, Number(options.runs || 3));
  } finally {
    await browser.close();
  }
  try {
    await visitFigures(options, server);
  } finally {
    server.stop();
  }
}

main().catch(error => { console.error('web-bench: ' + error.message); process.exit(1); });
