'use strict';
// The page as an app on a phone, one case a run (--case NAME):
//   offline   installable; after one visit it opens with no network, shows the
//             game's connection-error popup at login, and goes on once the
//             network is back
//   update    a new version replaces the old whole
//   slow      a first visit at 400 ms / 400 kbit/s reaches the name screen
//   cut       a package download cut in the middle goes on where it stopped
//   phone     fullscreen and the landscape lock on the first touch, the screen
//             kept awake during a run, back and portrait pause the run
//   tabs      a second tab on the same save waits, writes nothing, and goes
//             on with the first tab's save once that one is closed
//   result    a reload the moment the result screen shows keeps the run
//   touch     every control a player meets takes touches over at least
//             44 CSS px a side on a 640x360 phone
// Networks are throttled with the DevTools protocol.
//   node web-app.js --server-bin BIN --site DIR --work DIR --case NAME
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const {parseArguments, startServer, launchBrowser, openPhonePage} = require('./browser.js');

function check(condition, message) {
  if (!condition) throw new Error(message);
  console.log('ok: ' + message);
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function state(page, nodePath) {
  return page.evaluate(p => typeof Module !== 'undefined' && Module.calledRun === true
    ? JSON.parse(Module.query('brindlemoorDescribeNode', p)).state : 'absent', nodePath).catch(() => 'absent');
}

async function waitFor(page, nodePath, wanted, seconds) {
  const end = Date.now() + seconds * 1000;
  while ((await state(page, nodePath)) !== wanted) {
    if (Date.now() > end) throw new Error(nodePath + ' not ' + wanted + ' within ' + seconds + ' s');
    await sleep(100);
  }
}

async function waitUntil(page, what, test, seconds, argument) {
  const end = Date.now() + seconds * 1000;
  while (!(await page.evaluate(test, argument).catch(() => false))) {
    if (Date.now() > end) throw new Error(what + ' not within ' + seconds + ' s');
    await sleep(100);
  }
}

async function touch(page, nodePath) {
  const box = JSON.parse(await page.evaluate(p => Module.query('brindlemoorDescribeNode', p), nodePath));
  if (box.state !== 'visible') throw new Error('cannot touch ' + nodePath + ': ' + box.state);
  await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h / 2);
}

// A new player's name, up to the title.
async function signUp(page) {
  await waitFor(page, 'First', 'visible', 120);
  await touch(page, 'First/TextField');
  await page.keyboard.sendCharacter('たびびと');
  await page.keyboard.press('Enter');
  await touch(page, 'First/BtnOk');
  await waitFor(page, 'NameCheck/BtnOk', 'visible', 20);
  await touch(page, 'NameCheck/BtnOk');
  await waitFor(page, 'Title', 'visible', 30);
}

async function network(page, conditions) {
  const session = await page.target().createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions',
                     {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1, ...conditions});
  return session;
}

// Bytes the page took over the network, as sent (compressed), by address.
function countBytes(session) {
  const urls = new Map();
  const bytes = new Map();
  session.on('Network.requestWillBeSent', event => urls.set(event.requestId, event.request.url));
  session.on('Network.loadingFinished', event => {
    const url = urls.get(event.requestId) || '?';
    bytes.set(url, (bytes.get(url) || 0) + event.encodedDataLength);
  });
  return bytes;
}

function copySite(from, to) {
  fs.rmSync(to, {recursive: true, force: true});
  fs.cpSync(from, to, {recursive: true});
}

// A new version of the site: another page and another package stream, and
// the worker written for them, as a build would.
function newVersion(site) {
  const page = path.join(site, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', '<!-- second version -->\n</body>'));
  const manifestPath = path.join(site, 'package.json');
  const manifest = JSON.parse(fs.readFileSync(manifestPath, 'utf8'));
  const pack = 'brindlemoor-00000000feed.pack';
  fs.renameSync(path.join(site, manifest.pack), path.join(site, pack));
  manifest.pack = pack;
  fs.writeFileSync(manifestPath, JSON.stringify(manifest));
  for (const name of fs.readdirSync(site)) {
    if (name.endsWith('.gz') || name.endsWith('.br')) fs.rmSync(path.join(site, name));
  }
  execFileSync('python3', [path.join(__dirname, '../../Hosts/Web/make-worker.py'),
                           path.join(__dirname, '../../Hosts/Web/sw.js'), site]);
  return pack;
}

async function offlineCase(options) {
  const site = path.join(options.work, 'site');
  copySite(options.site, site);
  const server = await startServer(options['server-bin'], site, options.work);
  const browser = await launchBrowser(options.work);
  try {
    const page = await openPhonePage(browser, []);
    const session = await network(page, {});
    await page.goto(server.url);
    await signUp(page);
    await waitUntil(page, 'the service worker', () => navigator.serviceWorker.controller !== null ||
                    navigator.serviceWorker.ready.then(() => true), 60);
    const installability = await session.send('Page.getInstallabilityErrors');
    check(installability.installabilityErrors.length === 0,
          'installable (' + JSON.stringify(installability.installabilityErrors) + ')');

    // No network: the kept version opens, and the login fails as the game shows.
    await session.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await page.reload();
    await waitFor(page, 'ErrorPopUp', 'visible', 60);
    check(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'offline the page comes from its worker');
    check((await state(page, 'LabelError')) === 'visible', 'offline the login shows the connection-error popup');
    await session.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    await touch(page, 'ErrorPopUp/BtnOk');
    await waitFor(page, 'Title', 'visible', 60);
    check(true, 'back online, the retry goes on to the title');

  } finally {
    await browser.close();
    server.stop();
  }
}

// Chromium puts a worker's update check off until the browser has started,
// which it takes to be once the first page shown has loaded and gone quiet,
// or a minute after it loaded: the game draws all the time and is never
// quiet. A player's browser has long started; this one is brought there on a
// quiet page of another origin of the same server, whose worker's update
// check ends once the browser has started.
async function finishBrowserStart(page, url) {
  await page.goto(url.replace('127.0.0.1', 'localhost') + 'manifest.webmanifest');
  const started = Date.now();
  await page.evaluate(() => navigator.serviceWorker.register('sw.js').then(registration => registration.update()));
  console.log('figure: the browser counted as started after ' + (Date.now() - started) + ' ms more');
}

const pageVersion = page => page.evaluate(() => document.querySelector('meta[name="brindlemoor-version"]').content);

async function updateCase(options) {
  const site = path.join(options.work, 'site');
  copySite(options.site, site);
  const server = await startServer(options['server-bin'], site, options.work);
  const browser = await launchBrowser(options.work);
  try {
    const page = await openPhonePage(browser, []);
    await finishBrowserStart(page, server.url);
    await page.goto(server.url);
    await signUp(page);
    await waitUntil(page, 'the service worker', () => navigator.serviceWorker.ready.then(() => true), 60);
    // A new version: found on a start, taken over whole on the next.
    const oldCaches = await page.evaluate(() => caches.keys());
    const oldVersion = await pageVersion(page);
    const oldPack = JSON.parse(fs.readFileSync(path.join(site, 'package.json'), 'utf8')).pack;
    const pack = newVersion(site);
    await page.reload();
    const asked = Date.now();
    await waitUntil(page, 'the new version installed', async () =>
      !!(await navigator.serviceWorker.getRegistration()).waiting, 60).catch(async error => {
      console.log('workers: ' + await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const s = w => w ? w.state + ' ' + w.scriptURL : 'none';
        return [s(r.installing), s(r.waiting), s(r.active), await caches.keys()].join(' | ');
      }));
      throw error;
    });
    console.log('figure: the new version installed ' + (Date.now() - asked) + ' ms after the start that found it');
    // The page of the next start hands over to the new version and starts again.
    await page.reload();
    await waitUntil(page, 'the new page', () => document.documentElement.innerHTML.includes('second version'), 60);
    await waitFor(page, 'Title', 'visible', 60);
    const version = await pageVersion(page);
    check(version !== oldVersion && version === await page.evaluate(() => new Promise(resolve => {
      const channel = new MessageChannel();
      channel.port1.onmessage = event => resolve(event.data);
      navigator.serviceWorker.controller.postMessage('version', [channel.port2]);
    })), 'the new page (' + version + ') runs under the new version\'s worker');
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      const files = (await cache.keys()).map(request => new URL(request.url).pathname);
      const page = await (await cache.match('index.html')).text();
      return {names, files, isNewPage: page.includes('second version')};
    });
    check(kept.names.length === 1 && !oldCaches.includes(kept.names[0]), 'one cache, the new version\'s (' +
          oldCaches + ' -> ' + kept.names + ')');
    check(kept.isNewPage && kept.files.includes('/' + pack), 'it holds the new page and the new package');
    const read = await page.evaluate(() => performance.getEntriesByType('resource').map(e => e.name));
    check(read.some(name => name.endsWith(pack)) && !read.some(name => name.endsWith(oldPack)),
          'the page read the new package and not the old');
  } finally {
    await browser.close();
    server.stop();
  }
}

async function slowCase(options) {
  const server = await startServer(options['server-bin'], options.site, options.work);
  const browser = await launchBrowser(options.work);
  try {
    const page = await openPhonePage(browser, []);
    const session = await network(page, {latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8});
    const bytes = countBytes(session);
    const started = Date.now();
    await page.goto(server.url, {timeout: 300000});
    const shares = [];
    const end = Date.now() + 300000;
    while ((await state(page, 'First')) !== 'visible') {
      if (Date.now() > end) throw new Error('no name screen within 300 s');
      const share = await page.evaluate(() => parseFloat(document.getElementById('fill').style.width) || 0).catch(() => 0);
      shares.push(share);
      await sleep(1000);
    }
    const total = [...bytes.values()].reduce((a, b) => a + b, 0);
    console.log('figure: name screen after ' + (Date.now() - started) + ' ms at 400 ms / 400 kbit/s, ' + total + ' bytes');
    check(shares.some(s => s > 40 && s < 90), 'the bar showed the download on the way');
    check(shares.every((s, i) => i === 0 || s >= shares[i - 1]), 'and never went back');
  } finally {
    await browser.close();
    server.stop();
  }
}

// Between the page and the server: the first answer with the package is cut
// after CUT bytes, as a phone losing its network would see it, once the page
// has read some of them (read() resolves): bytes that came but were not yet
// read when a connection fails are lost to the page, which then has to ask
// for them again.
function cuttingProxy(target, cut, read) {
  const seen = [];
  const proxy = http.createServer((request, response) => {
    const isPack = /\.pack$/.test(request.url.split('?')[0]);
    if (isPack) seen.push(request.headers.range || '');
    const upstream = http.request(new URL(request.url, target), {method: request.method, headers: request.headers}, answer => {
      response.writeHead(answer.statusCode, answer.headers);
      let sent = 0;
      const isCut = isPack && seen.length === 1;
      let isCutting = false;
      answer.on('data', chunk => {
        if (isCutting) return;
        sent += chunk.length;
        if (isCut && sent > cut) {
          isCutting = true;
          answer.pause();
          read().then(() => { response.socket.destroy(); answer.destroy(); });
          return;
        }
        response.write(chunk);
      });
      answer.on('end', () => response.end());
    });
    request.pipe(upstream);
  });
  return new Promise(resolve => proxy.listen(0, '127.0.0.1', () =>
    resolve({url: 'http://127.0.0.1:' + proxy.address().port + '/', seen, close: () => proxy.close()})));
}

async function cutCase(options) {
  const server = await startServer(options['server-bin'], options.site, options.work);
  let page = null;
  const proxy = await cuttingProxy(server.url, 600 * 1024, () => waitUntil(page, 'the first bytes read',
    () => parseFloat(document.getElementById('fill').style.width) > 0, 30));
  const browser = await launchBrowser(options.work);
  try {
    page = await openPhonePage(browser, []);
    await page.goto(proxy.url);
    await waitFor(page, 'First', 'visible', 120);
    const requests = await page.evaluate(() => Module.packageRequests);
    console.log('package requests: ' + JSON.stringify(requests) + ', ranges asked: ' + JSON.stringify(proxy.seen));
    check(requests.length >= 2 && requests[0].from === 0, 'the cut download was asked again');
    check(requests[1].from > 0 && requests[1].status === 206 && /^bytes=\d+-$/.test(proxy.seen[1]),
          'from where it stopped (' + requests[1].from + ' bytes), with a range');
  } finally {
    await browser.close();
    proxy.close();
    server.stop();
  }
}

const SMALL_PHONE = {width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true};

async function phoneCase(options) {
  const server = await startServer(options['server-bin'], options.site, options.work, ['--time-scale', '100000']);
  const browser = await launchBrowser(options.work);
  try {
    const page = await openPhonePage(browser, []);
    // What the page asks of the browser, recorded (headless has no screen to take).
    await page.evaluateOnNewDocument(() => {
      window.askedOf = {fullscreen: 0, lock: 0, wakeLock: 0, released: 0};
      Element.prototype.requestFullscreen = function () { window.askedOf.fullscreen++; return Promise.resolve(); };
      if (screen.orientation) screen.orientation.lock = () => { window.askedOf.lock++; return Promise.resolve(); };
      Object.defineProperty(navigator, 'wakeLock', {value: {request: () => {
        window.askedOf.wakeLock++;
        const listeners = [];
        return Promise.resolve({addEventListener: (n, f) => listeners.push(f),
                                release: () => { window.askedOf.released++; listeners.forEach(f => f()); return Promise.resolve(); }});
      }}});
    });
    await page.goto(server.url);
    await signUp(page);
    const asked = await page.evaluate(() => window.askedOf);
    check(asked.fullscreen === 1 && asked.lock === 1, 'the first touch asks for fullscreen and the landscape lock');
    check(asked.wakeLock === 0, 'no wake lock outside a run');
    await touch(page, 'Title/Animation');
    await waitFor(page, 'Select', 'visible', 20);
    await waitFor(page, 'Spinner', 'hidden', 20);
    await touch(page, 'Yuusya1/Animation');
    await waitFor(page, 'HowTo/BtnClose', 'visible', 30);
    // Back on a popup closes it, as its own button does.
    await page.goBack();
    await waitUntil(page, 'the how-to gone', () => JSON.parse(Module.query('brindlemoorDescribeNode', 'HowTo')).state !== 'visible', 10);
    check(true, 'back closes the how-to popup');
    // The hero runs on unguided into the first hole: what follows comes at
    // once, each step once the page is ready for it.
    await waitFor(page, 'BtnPause', 'visible', 20);
    await waitUntil(page, 'the back held again', () => history.state !== null && history.state.brindlemoor === true, 5);
    await page.goBack();
    await waitFor(page, 'Pause', 'visible', 10);
    check(page.url().startsWith(server.url), 'back during a run opens the pause overlay and stays in the game');
    check((await state(page, 'GameOver')) !== 'visible', 'with the run still going');
    await waitUntil(page, 'the wake lock', () => window.askedOf.wakeLock === 1, 10);
    check(true, 'a run keeps the screen awake');
    await touch(page, 'Pause/BtnRevival');
    await waitFor(page, 'Pause', 'hidden', 10);
    await page.setViewport({...SMALL_PHONE, width: 360, height: 640, isLandscape: false});
    await waitFor(page, 'Pause', 'visible', 10);
    check((await state(page, 'GameOver')) !== 'visible', 'turned upright, the run pauses');
    await page.setViewport(SMALL_PHONE);
    await sleep(500);
    check((await state(page, 'Pause')) === 'visible', 'and turned back it waits paused');
  } finally {
    await browser.close();
    server.stop();
  }
}

const FINGER = 44;

// Each shown control's touch area is a fingertip at least, and a touch half a
// fingertip from its centre reaches it, a control inside it (a row of a
// list), or a neighbour whose centre is nearer. Measured in one turn of the
// page's loop: no frame moves a control in between.
async function checkTouchAreas(page, screen, viewport) {
  const {shown, faults} = await page.evaluate((finger, width, height) => {
    const centre = box => ({x: box.x + box.w / 2, y: box.y + box.h / 2});
    const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
    const within = (inner, outer) => inner.x >= outer.x - 0.1 && inner.y >= outer.y - 0.1 &&
      inner.x + inner.w <= outer.x + outer.w + 0.1 && inner.y + inner.h <= outer.y + outer.h + 0.1;
    const shown = JSON.parse(Module.query('brindlemoorDescribeControls', ''));
    const faults = [];
    for (const control of shown) {
      if (control.touch.w < finger - 0.1 || control.touch.h < finger - 0.1) {
        faults.push(control.name + ' ' + control.touch.w + 'x' + control.touch.h);
      }
      const middle = centre(control);
      for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) {
        const point = {x: middle.x + dx * (finger / 2 - 0.5), y: middle.y + dy * (finger / 2 - 0.5)};
        if (point.x < 0 || point.y < 0 || point.x > width || point.y > height) continue;
        const target = JSON.parse(Module.query('brindlemoorAimTouch', point.x + ' ' + point.y));
        if (target.name === undefined || !(within(target, control) || distance(point, centre(target)) < distance(point, middle))) {
          faults.push(control.name + ' at ' + point.x.toFixed(1) + ',' + point.y.toFixed(1) + ' goes to ' +
                      (target.name || 'nothing'));
        }
      }
    }
    return {shown, faults};
  }, FINGER, viewport.width, viewport.height);
  console.log(screen + ': ' + shown.map(c => (c.name || '(box)') + ' ' + c.w.toFixed(0) + 'x' + c.h.toFixed(0) + ' -> ' +
                                        c.touch.w.toFixed(0) + 'x' + c.touch.h.toFixed(0)).join(', '));
  check(shown.length > 0 && faults.length === 0, screen + ': ' + shown.length + ' controls, each reached over ' +
        FINGER + ' CSS px' + (faults.length ? ' (not: ' + faults.join('; ') + ')' : ''));
}

async function touchCase(options) {
  const server = await startServer(options['server-bin'], options.site, options.work);
  const browser = await launchBrowser(options.work);
  try {
    const page = await openPhonePage(browser, []);
    await page.setViewport(SMALL_PHONE);
    await page.goto(server.url);
    await waitFor(page, 'First', 'visible', 120);
    await checkTouchAreas(page, 'the name screen', SMALL_PHONE);
    await signUp(page);
    await waitFor(page, 'Spinner', 'hidden', 20).catch(() => {});
    await checkTouchAreas(page, 'the title', SMALL_PHONE);
    await touch(page, 'Title/Animation');
    await waitFor(page, 'Select', 'visible', 20);
    await waitFor(page, 'Spinner', 'hidden', 20);
    await checkTouchAreas(page, 'the select screen', SMALL_PHONE);
    await touch(page, 'Select/BtnOption');
    await waitFor(page, 'Option', 'visible', 10);
    await checkTouchAreas(page, 'the options', SMALL_PHONE);
    // A real touch outside the switch as drawn, within its area, works it.
    const music = JSON.parse(await page.evaluate(() => Module.query('brindlemoorDescribeNode', 'MusicOn')));
    const below = music.y + music.h / 2 + FINGER / 2 - 1;
    check(below > music.y + music.h, 'the music switch is drawn lower than a fingertip (' + music.h + ' CSS px)');
    await page.touchscreen.tap(music.x + music.w / 2, below);
    await waitFor(page, 'MusicOff', 'visible', 5);
    check(true, 'a touch just below the music switch as drawn turns it');
    await touch(page, 'Option/BtnBack');
    await waitFor(page, 'Option', 'absent', 10);
    await touch(page, 'Select/BtnRanking');
    await waitFor(page, 'Ranking', 'visible', 10);
    await waitFor(page, 'Spinner', 'hidden', 20);
    await checkTouchAreas(page, 'the ranking', SMALL_PHONE);
  } finally {
    await browser.close();
    server.stop();
  }
}

async function tabsCase(options) {
  const server = await startServer(options['server-bin'], options.site, options.work);
  const browser = await launchBrowser(options.work);
  try {
    const first = await openPhonePage(browser, []);
    await first.goto(server.url);
    await waitFor(first, 'First', 'visible', 120);
    const second = await openPhonePage(browser, []);
    await second.goto(server.url);
    await waitUntil(second, 'the notice', () => getComputedStyle(document.getElementById('elsewhere')).display !== 'none', 60);
    check(await second.evaluate(() => document.getElementById('elsewhere').textContent.includes('open in another tab')),
          'a second tab says the game is open elsewhere');
    await first.bringToFront();
    await signUp(first);
    await waitUntil(first, 'the save written', () => Module.saveSync && Module.saveSync.count > 0 && !Module.saveSync.busy, 20);
    check((await state(second, 'First')) === 'absent' && (await state(second, 'Title')) === 'absent',
          'and starts no game meanwhile');
    await first.close();
    await waitFor(second, 'Title', 'visible', 120);
    check((await state(second, 'First')) === 'absent', 'with the first closed it goes on with the first tab\'s account');
  } finally {
    await browser.close();
    server.stop();
  }
}

// The save folder's files as the module sees them, by name.
function saveFiles(page) {
  return page.evaluate(() => {
    const files = {};
    for (const name of Module.FS.readdir('/save')) {
      const path = '/save/' + name;
      if (Module.FS.isFile(Module.FS.stat(path).mode)) files[name] = Module.FS.readFile(path, {encoding: 'utf8'});
    }
    return files;
  });
}

async function resultCase(options) {
  const server = await startServer(options['server-bin'], options.site, options.work);
  const browser = await launchBrowser(options.work);
  try {
    const page = await openPhonePage(browser, []);
    await page.goto(server.url);
    await signUp(page);
    await touch(page, 'Title/Animation');
    await waitFor(page, 'Select', 'visible', 20);
    await waitFor(page, 'Spinner', 'hidden', 20);
    await touch(page, 'Yuusya1/Animation');
    await waitFor(page, 'HowTo/BtnClose', 'visible', 30);
    await touch(page, 'HowTo/BtnClose');
    await waitFor(page, 'GameOver/BtnEnd', 'visible', 180);
    // The moment the result can be seen (looked for at each turn of the
    // page's event loop: there, and the module not waiting, so drawn), the
    // page goes: the run must be in what the browser keeps.
    await page.evaluate(() => {
      const look = () => {
        if (Module.isWaiting() || JSON.parse(Module.query('brindlemoorDescribeNode', 'Result')).state !== 'visible') {
          setTimeout(look, 0);
          return;
        }
        const score = JSON.parse(Module.query('brindlemoorDescribeNode', 'Result/ScoreNum')).text;
        sessionStorage.setItem('score', score);
        location.reload();
      };
      look();
    });
    const navigated = page.waitForNavigation({timeout: 30000});
    await touch(page, 'GameOver/BtnEnd');
    await navigated;
    const score = await page.evaluate(() => sessionStorage.getItem('score'));
    await waitFor(page, 'Title', 'visible', 60);
    const kept = await saveFiles(page);
    const record = JSON.parse(JSON.parse(kept['UserDefault.json']).values.E.value);
    check(record.ranking.length === 1 && String(record.ranking[0].score1) === score && String(record.score_max) === score,
          'after a reload the moment the result showed, the save holds the run (best ' + record.score_max +
          ', the result said ' + score + ')');
  } finally {
    await browser.close();
    server.stop();
  }
}

const CASES = {offline: offlineCase, update: updateCase, slow: slowCase, cut: cutCase, phone: phoneCase, tabs: tabsCase, result: resultCase,
               touch: touchCase};

async function main() {
  const options = parseArguments(process.argv);
  fs.rmSync(options.work, {recursive: true, force: true});
  fs.mkdirSync(options.work, {recursive: true});
  await CASES[options.case](options);
  console.log('WEB APP ' + options.case.toUpperCase() + ' PASSED');
}

main().catch(error => { console.error('web-app: ' + error.message); process.exit(1); });
