'use strict';
// What the browser tests share: a game server on loopback serving the built
// page, and headless Chromium emulating a phone held sideways.
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// Without the built page or the node modules the browser tests are skipped
// (exit 77), with the command that provides them.
function requireSetUp(site) {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.log('skipped: no web page in ' + site + ' (scripts/build-web.sh ' + site + ' builds it)');
    process.exit(77);
  }
  try {
    return require('puppeteer-core');
  } catch (error) {
    console.log('skipped: puppeteer-core is not installed (npm ci in Tests/Web; scripts/setup.sh does it)');
    process.exit(77);
  }
}
let puppeteer = null;

// A phone of 2400 x 1080 pixels at a pixel ratio of 2.75, with touch.
const PHONE = {width: 873, height: 393, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true, isLandscape: true};

function parseArguments(argv) {
  const options = {};
  for (let i = 2; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--')) throw new Error('unexpected argument ' + argv[i]);
    const key = argv[i].substring(2);
    // --host-option may come again: one more option of the game each time.
    if (key === 'host-option') {
      (options[key] = options[key] || []).push(argv[i + 1]);
    } else {
      options[key] = argv[i + 1];
    }
  }
  return options;
}

// With --replays PROGRAM the server plays every pushed run natively and
// takes only those that play to their numbers: a run recorded in the
// browser must give the same numbers on this machine's build.
function replayOptions(options) {
  return options.replays ? ['--replays', options.replays, '--require-replays'] : [];
}

// Starts brindlemoor-server --http --web SITE on a free loopback port with a
// fresh database in work (and more server options); resolves with its
// address and a stop function.
function startServer(serverBin, site, work, options = []) {
  puppeteer = requireSetUp(site);
  fs.mkdirSync(work, {recursive: true});
  const child = spawn(serverBin,
                      ['--http', '--port', '0', '--db', path.join(work, 'server.sqlite'), '--web', site, ...options],
                      {stdio: ['ignore', 'pipe', 'pipe']});
  let errors = '';
  child.stderr.on('data', data => { errors += data; });
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + errors)), 10000);
    child.stdout.on('data', data => {
      out += data;
      const match = /listening on (\S+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve({url: match[1], stop: () => { child.kill('SIGTERM'); }, process: child});
      }
    });
    child.on('exit', code => { clearTimeout(timer); reject(new Error('the server ended (' + code + '): ' + errors)); });
  });
}

async function launchBrowser(work) {
  const profile = fs.mkdtempSync(path.join(work || os.tmpdir(), 'chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                          args,
                                          protocolTimeout: 600000});
  return browser;
}

// A new page with the phone emulated; console lines go to log and lines.
async function openPhonePage(browser, lines) {
  const page = await browser.newPage();
  await page.emulate({viewport: PHONE, userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36'});
  page.on('console', message => {
    const text = message.text();
    lines.push(text);
    if (process.env.BROWSER_LOG !== '0') console.log('[page] ' + text);
  });
  page.on('pageerror', error => { lines.push('PAGE ERROR ' + error.message); console.log('[page error] ' + error.message); });
  return page;
}

// Waits until a console line matches; resolves with the match.
function waitForLine(lines, pattern, seconds) {
  const end = Date.now() + seconds * 1000;
  return new Promise((resolve, reject) => {
    const check = () => {
      for (const line of lines) {
        const match = pattern.exec(line);
        if (match) { resolve(match); return; }
      }
      if (Date.now() > end) { reject(new Error('no line like ' + pattern + ' within ' + seconds + ' s')); return; }
      setTimeout(check, 50);
    };
    check();
  });
}

module.exports = {PHONE, parseArguments, replayOptions, startServer, launchBrowser, openPhonePage, waitForLine};
