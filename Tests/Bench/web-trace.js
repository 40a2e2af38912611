'use strict';
// Where a displayed frame's time goes in the page during a run on the first
// stage (headless Chromium, SwiftShader, a phone's pixels, as web-bench.js):
// a Chromium trace of two seconds, its events summed by thread and name (the
// animation frame's callback, the GL commands' wait, SwiftShader's work in
// the GPU process, the compositor). --hold waits that many seconds into the
// run before tracing, for a profiler to attach to the browser's processes;
// --query adds to the page's address.
//   node web-trace.js --server-bin BIN --site DIR --work DIR [--out FILE] [--top N] [--hold S] [--query ?...]
const fs = require('fs');
const path = require('path');
const {parseArguments, startServer, launchBrowser, openPhonePage, waitForLine} = require('../Web/browser.js');

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function scripted(browser, url, script) {
  const lines = [];
  const page = await openPhonePage(browser, lines);
  await page.setRequestInterception(true);
  page.on('request', request => new URL(request.url()).pathname === '/run.script'
    ? request.respond({status: 200, contentType: 'text/plain', body: script}) : request.continue());
  await page.goto(url.replace(/\?.*/, '') + '?script=/run.script&seed=7' + (url.includes('?') ? '&' + url.split('?')[1] : ''));
  const verdict = await waitForLine(lines, /^(SCRIPT PASSED|FAILED .*)$/, 120);
  if (verdict[1] !== 'SCRIPT PASSED') throw new Error(verdict[1]);
  return page;
}

async function main() {
  const options = parseArguments(process.argv);
  fs.rmSync(options.work, {recursive: true, force: true});
  const server = await startServer(options['server-bin'], options.site, options.work, ['--time-scale', '100000']);
  const browser = await launchBrowser(options.work);
  try {
    const first = await scripted(browser, server.url, 'wait-for First visible 20\ntype First/TextField はかる\n' +
                                 'tap First/BtnOk\ntap NameCheck/BtnOk\nwait-for Title visible 10\n');
    await first.close();
    const page = await scripted(browser, server.url + (options.query || ''), fs.readFileSync(path.join(__dirname, 'web-run.script'), 'utf8'));
    await sleep(500);
    if (options.hold) {
      console.log('holding ' + options.hold + ' s');
      await sleep(Number(options.hold) * 1000);
    }
    const out = options.out || path.join(options.work, 'trace.json');
    await page.tracing.start({path: out, categories: [
      'toplevel', 'benchmark', 'blink', 'cc', 'gpu', 'viz', 'devtools.timeline', 'v8', 'blink.user_timing',
      'disabled-by-default-devtools.timeline', 'disabled-by-default-devtools.timeline.frame', 'disabled-by-default-gpu.service',
      'disabled-by-default-viz.gpu_composite_time']});
    await sleep(2000);
    await page.tracing.stop();
    const events = JSON.parse(fs.readFileSync(out, 'utf8')).traceEvents;
    const threads = new Map();
    for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(e.pid + ':' + e.tid, e.args.name);
    // Complete events only, by thread and name: total and count.
    const sums = new Map();
    for (const e of events) {
      if (e.ph !== 'X' || typeof e.dur !== 'number') continue;
      const key = (threads.get(e.pid + ':' + e.tid) || e.tid) + ' | ' + e.name;
      const s = sums.get(key) || {dur: 0, count: 0, max: 0};
      s.dur += e.dur; s.count++; s.max = Math.max(s.max, e.dur);
      sums.set(key, s);
    }
    const rows = [...sums.entries()].sort((a, b) => b[1].dur - a[1].dur).slice(0, Number(options.top || 60));
    for (const [key, s] of rows) {
      console.log((s.dur / 1000).toFixed(1).padStart(8) + ' ms ' + String(s.count).padStart(5) + 'x mean ' +
                  (s.dur / s.count / 1000).toFixed(2).padStart(6) + ' max ' + (s.max / 1000).toFixed(1).padStart(6) + '  ' + key);
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch(error => { console.error('web-trace: ' + error.message); process.exit(1); });
