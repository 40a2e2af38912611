'use strict';
// The web host's figures in headless Chromium with a phone emulated (2400 x
// 1080 pixels, SwiftShader's software WebGL): the time from opening the
// address to the first screen and, for a returning player, to the title;
// then the frame cost on stage 11 (reached by desktop-fps.script, as the
// desktop benchmark does); then a new player's first and second visit on
// loopback and on two throttled phone links.
//   node web-bench.js --server-bin BIN --site DIR --work DIR --frames N [--only visits]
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
        figures.push(visit + ' visit ' + counted.bytes + ' bytes, name screen after ' + (Date.now() - started) + ' ms');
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
