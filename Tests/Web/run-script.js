'use strict';
// Runs one group of the headless acceptance scripts in the page, in headless
// Chromium with a phone emulated, against a fresh server that also serves
// the page: GROUP.script, or GROUP.1.script, GROUP.2.script, ... in order,
// each one a new load of the page with the same browser storage (a restart
// of the game between them).
//   node run-script.js --server-bin BIN --site DIR --work DIR --group PATH [--host-option OPTION]...
const fs = require('fs');
const path = require('path');
const {parseArguments, replayOptions, startServer, launchBrowser, openPhonePage, waitForLine} =
    require('./browser.js');

function scriptsOf(group) {
  if (fs.existsSync(group + '.script')) return [group + '.script'];
  const folder = path.dirname(group);
  const base = path.basename(group);
  return fs.readdirSync(folder)
      .map(name => /^(.*)\.(\d+)\.script$/.exec(name))
      .filter(match => match && match[1] === base)
      .sort((a, b) => Number(a[2]) - Number(b[2]))
      .map(match => path.join(folder, match[0]));
}

async function main() {
  const options = parseArguments(process.argv);
  const scripts = scriptsOf(options.group);
  if (scripts.length === 0) throw new Error('no scripts for ' + options.group);
  fs.rmSync(options.work, {recursive: true, force: true});
  fs.mkdirSync(options.work, {recursive: true});
  // Scripts run on a virtual clock far faster than real time; the push rules
  // count time as the headless runs do.
  const server = await startServer(options['server-bin'], options.site, options.work,
                                   ['--time-scale', '100000', '--session-seconds', '3600',
                                    ...replayOptions(options)]);
  const browser = await launchBrowser(options.work);
  let failed = false;
  try {
    for (const script of scripts) {
      console.log('== ' + path.basename(script));
      const text = fs.readFileSync(script, 'utf8');
      // "# host: OPTIONS" as for the other hosts; @WORK@ is a folder of the page.
      const hostLine = /^# host: (.*)$/m.exec(text);
      const args = [hostLine ? hostLine[1].replace(/@WORK@/g, '/work') : '', ...(options['host-option'] || [])]
          .filter(arg => arg !== '').join(' ');
      const lines = [];
      const page = await openPhonePage(browser, lines);
      await page.setRequestInterception(true);
      page.on('request', request => {
        if (new URL(request.url()).pathname === '/test-script.txt') {
          request.respond({status: 200, contentType: 'text/plain; charset=utf-8', body: text});
        } else {
          request.continue();
        }
      });
      const query = new URLSearchParams({script: '/test-script.txt', seed: '7', args});
      await page.goto(server.url + '?' + query.toString());
      const match = await waitForLine(lines, /^(SCRIPT PASSED|FAILED .*)$/, 600);
      await page.close();
      if (match[1] !== 'SCRIPT PASSED') {
        console.log(match[1]);
        failed = true;
        break;
      }
    }
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(failed ? 1 : 0);
}

main().catch(error => { console.error('run-script: ' + error.message); process.exit(1); });
