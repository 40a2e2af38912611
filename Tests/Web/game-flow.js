'use strict';
// A new player on a phone, with real touches and the page's own text input:
// a Japanese name (the box keeps eight characters), the title, the first
// hero, a run until the game is over, the best score sent to the ranking and
// the rank shown; the music switched off; then a reload keeps the account
// (the title comes without the name screen) and the setting. Pictures of
// the canvas are checked on the way: game pixels drawn, text drawn, every
// control inside the screen; portrait shows the "turn your phone" notice.
//   node game-flow.js --server-bin BIN --site DIR --work DIR
const fs = require('fs');
const path = require('path');
const {PHONE, parseArguments, replayOptions, startServer, launchBrowser, openPhonePage} = require('./browser.js');

const NAME_TYPED = 'ぶりんどるもあのゆうしゃ';
const NAME_KEPT = 'ぶりんどるもあの';

function check(condition, message) {
  if (!condition) throw new Error(message);
  console.log('ok: ' + message);
}

async function node(page, nodePath) {
  return JSON.parse(await page.evaluate(p => Module.query('brindlemoorDescribeNode', p), nodePath));
}

// The seconds are the game's; a loaded machine (software WebGL at phone
// pixels beside other tests) may draw far fewer frames, so the wait allows
// several times as long.
async function waitFor(page, nodePath, state, seconds) {
  const end = Date.now() + seconds * 4000;
  for (;;) {
    const ready = await page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true);
    if (ready && (await node(page, nodePath)).state === state) return;
    if (Date.now() > end) throw new Error(nodePath + ' not ' + state + ' within ' + seconds + ' s');
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

// A finger on the middle of the node.
async function touch(page, nodePath) {
  const box = await node(page, nodePath);
  if (box.state !== 'visible') throw new Error('cannot touch ' + nodePath + ': ' + box.state);
  await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h / 2);
}

// Pixel figures of the canvas (what the game drew), whole or in a CSS box:
// read in an animation frame just after the game's own, while its drawing
// is still in the canvas (the browser clears it once the frame is shown).
async function canvasFigures(page, box) {
  return page.evaluate(box => new Promise(resolve => requestAnimationFrame(() => {
    const canvas = document.getElementById('canvas');
    const ratio = canvas.width / canvas.clientWidth;
    const area = box ? {x: Math.round(box.x * ratio), y: Math.round(box.y * ratio), w: Math.max(1, Math.round(box.w * ratio)),
                        h: Math.max(1, Math.round(box.h * ratio))}
                     : {x: 0, y: 0, w: canvas.width, h: canvas.height};
    const copy = document.createElement('canvas');
    copy.width = area.w;
    copy.height = area.h;
    const context = copy.getContext('2d');
    context.drawImage(canvas, area.x, area.y, area.w, area.h, 0, 0, area.w, area.h);
    const data = context.getImageData(0, 0, area.w, area.h).data;
    const colours = new Set();
    let black = 0, darkest = 255, lightest = 0;
    for (let i = 0; i < data.length; i += 4) {
      colours.add((data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | data[i + 2] >> 3);
      if (data[i] + data[i + 1] + data[i + 2] < 12) ++black;
      const light = (data[i] * 3 + data[i + 1] * 6 + data[i + 2]) / 10;
      darkest = Math.min(darkest, light);
      lightest = Math.max(lightest, light);
    }
    resolve({width: canvas.width, height: canvas.height, colours: colours.size, blackShare: black / (data.length / 4),
             contrast: lightest - darkest});
  })), box || null);
}

async function checkScreen(page, work, name, textPath) {
  await page.screenshot({path: path.join(work, name + '.png')});
  const whole = await canvasFigures(page);
  check(Math.abs(whole.width - 2400) <= 1 && Math.abs(whole.height - 1080) <= 1, name + ': the canvas has the phone\'s pixels (' + whole.width +
        ' x ' + whole.height + ')');
  check(whole.colours > 200 && whole.blackShare < 0.5, name + ': game pixels drawn (' + whole.colours + ' colours, ' +
        Math.round(whole.blackShare * 100) + '% black)');
  if (textPath) {
    const text = await canvasFigures(page, await node(page, textPath));
    check(text.contrast > 80, name + ': text drawn in ' + textPath + ' (contrast ' + Math.round(text.contrast) + ')');
  }
  const controls = JSON.parse(await page.evaluate(() => Module.query('brindlemoorDescribeControls')));
  const outside = controls.filter(c => c.w > 0 && (c.x < -1 || c.y < -1 || c.x + c.w > PHONE_W + 1 || c.y + c.h > PHONE_H + 1));
  check(controls.length > 0 && outside.length === 0, name + ': ' + controls.length + ' controls inside the screen' +
        (outside.length ? ', outside: ' + JSON.stringify(outside) : ''));
}
const PHONE_W = PHONE.width, PHONE_H = PHONE.height;

async function saveWritten(page) {
  const end = Date.now() + 10000;
  while (!(await page.evaluate(() => Module.saveSync && Module.saveSync.count > 0 && !Module.saveSync.busy))) {
    if (Date.now() > end) throw new Error('the save data was not written to the browser');
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}

async function main() {
  const options = parseArguments(process.argv);
  fs.rmSync(options.work, {recursive: true, force: true});
  fs.mkdirSync(options.work, {recursive: true});
  const server = await startServer(options['server-bin'], options.site, options.work, replayOptions(options));
  const browser = await launchBrowser(options.work);
  try {
    const page = await openPhonePage(browser, []);
    let started = Date.now();
    await page.goto(server.url);
    await waitFor(page, 'First', 'visible', 60);
    console.log('figure: first screen after ' + (Date.now() - started) + ' ms');

    // The name, typed into the page's input over the box.
    await touch(page, 'First/TextField');
    const input = await page.evaluate(() => {
      const e = document.getElementById('entry');
      const r = e.getBoundingClientRect();
      return {shown: getComputedStyle(e).display !== 'none', focused: document.activeElement === e, x: r.x, y: r.y, w: r.width, h: r.height};
    });
    const field = await node(page, 'First/TextField');
    check(input.shown && input.focused, 'a touch on the name box opens a focused text input');
    check(Math.abs(input.x - field.x) < 2 && Math.abs(input.y - field.y) < 2 && Math.abs(input.w - field.w) < 2,
          'the input lies over the box');
    await page.keyboard.sendCharacter(NAME_TYPED);
    check(await page.evaluate(() => document.getElementById('entry').value) === NAME_KEPT, 'the input keeps eight characters');
    await page.keyboard.press('Enter');
    check(!(await page.evaluate(() => getComputedStyle(document.getElementById('entry')).display !== 'none')),
          'Enter closes the input');
    check((await node(page, 'First/TextField')).text === NAME_KEPT, 'the box holds the name');
    await checkScreen(page, options.work, 'name', 'First/TextField');
    await touch(page, 'First/BtnOk');
    await waitFor(page, 'NameCheck/BtnOk', 'visible', 10);
    await touch(page, 'NameCheck/BtnOk');
    await waitFor(page, 'Title', 'visible', 20);
    await checkScreen(page, options.work, 'title');
    // The first touches started the sound, and the browser decoded the game's.
    const sound = await page.evaluate(() => ({
      state: Module.webAudio.context ? Module.webAudio.context.state : 'none',
      decoded: Object.values(Module.webAudio.buffers).filter(buffer => buffer).length,
    }));
    check(sound.state === 'running' && sound.decoded > 0,
          'sound runs after the first touch (' + sound.state + ', ' + sound.decoded + ' sounds decoded)');

    // A turn to portrait shows the notice instead of the game.
    await page.setViewport({...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false});
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
          'portrait shows the turn-your-phone notice');
    await page.setViewport(PHONE);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
          'landscape hides it');

    // The first hero and a run until the game is over.
    await touch(page, 'Title/Animation');
    await waitFor(page, 'Select', 'visible', 10);
    await waitFor(page, 'Spinner', 'hidden', 10);
    await checkScreen(page, options.work, 'select');
    await touch(page, 'Yuusya1/Animation');
    await waitFor(page, 'HowTo/BtnClose', 'visible', 20);
    await touch(page, 'HowTo/BtnClose');
    await new Promise(resolve => setTimeout(resolve, 500));
    for (let i = 0; i < 3; ++i) {
      await touch(page, 'ImageJump');
      await new Promise(resolve => setTimeout(resolve, 600));
    }
    await checkScreen(page, options.work, 'run');
    await waitFor(page, 'GameOver/BtnEnd', 'visible', 180);
    await touch(page, 'GameOver/BtnEnd');
    await waitFor(page, 'Result', 'visible', 20);
    await waitFor(page, 'Spinner', 'hidden', 10);
    await waitFor(page, 'BestScore/BtnYes', 'visible', 10);
    // The record is saved and sent as the popup comes up.
    await waitFor(page, 'Spinner', 'hidden', 10);
    await checkScreen(page, options.work, 'result');
    const score = (await node(page, 'Result/ScoreNum')).text;

    // The best score to the ranking, and the rank.
    await touch(page, 'BestScore/BtnYes');
    await waitFor(page, 'BestScore', 'hidden', 10);
    await waitFor(page, 'Spinner', 'hidden', 10);
    await touch(page, 'Result/BtnRanking');
    await waitFor(page, 'Ranking', 'visible', 10);
    await waitFor(page, 'Spinner', 'hidden', 10);
    check((await node(page, 'MyInfo/Rank')).text === '現在 1 位', 'the ranking shows rank 1');
    check((await node(page, 'ListViewRecord/Panel1/Name')).text === NAME_KEPT, 'the first row has the name');
    check((await node(page, 'ListViewRecord/Panel1/Score')).text === score, 'and the run\'s score ' + score);
    await checkScreen(page, options.work, 'ranking', 'MyInfo/Rank');
    await touch(page, 'Ranking/BtnBack');
    await waitFor(page, 'Ranking', 'absent', 10);

    // The music off.
    await touch(page, 'Result/BtnOption');
    await waitFor(page, 'Option', 'visible', 10);
    await touch(page, 'MusicOn');
    await waitFor(page, 'MusicOff', 'visible', 5);
    await touch(page, 'Option/BtnBack');
    await waitFor(page, 'Option', 'absent', 10);
    await saveWritten(page);

    // A reload: straight to the title, the setting kept.
    started = Date.now();
    await page.reload();
    await waitFor(page, 'Title', 'visible', 60);
    console.log('figure: title after a reload ' + (Date.now() - started) + ' ms');
    check((await node(page, 'First')).state === 'absent', 'after a reload the account is kept (no name screen)');
    await touch(page, 'Title/Animation');
    await waitFor(page, 'Select', 'visible', 10);
    await waitFor(page, 'Spinner', 'hidden', 10);
    await touch(page, 'Select/BtnOption');
    await waitFor(page, 'Option', 'visible', 10);
    check((await node(page, 'MusicOff')).state === 'visible', 'and the music stays off');
    await touch(page, 'Option/BtnBack');
    await touch(page, 'Select/BtnStatus');
    await waitFor(page, 'Status', 'visible', 10);
    await waitFor(page, 'Spinner', 'hidden', 10);
    check((await node(page, 'MyInfo/HighScoreNum')).text === score, 'the status shows the best score from the server');
    console.log('GAME FLOW PASSED');
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch(error => { console.error('game-flow: ' + error.message); process.exit(1); });
