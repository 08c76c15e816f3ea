// The browser's page against a real velkor server, in headless Chromium driven by playwright-core:
// it starts, a person plays the tutorial through with touches on the sticks, and after a reload
// the profile is there. Meanwhile a second page, offline, skips the tutorial, plays a TeamSoccer
// match against computer players to its result and keeps it over a reload; the first then plays
// online on the server with two bot devices in its room. Every wait is for a line the page (or a
// bot) writes, never a fixed time.
//   node tests/web/page_test.js http://127.0.0.1:PORT/play/ OUT_DIR VELKOR_SERVER_BINARY
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const { playTutorial } = require('./tutorial_player');

const [url, outDir, serverBinary] = process.argv.slice(2);
const kWait = 60000;  // the longest any one event may take on a loaded machine
const kMatchWait = 600000;  // a whole match, a few minutes of play, on a loaded machine
const phone = { width: 390, height: 844 };
const desktop = { width: 1280, height: 720 };
const failures = [];
const figures = {};

function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

// The page's console, as lines to wait on.
function watch(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    for (const w of waiters.splice(0)) if (!w(text)) waiters.push(w);
  });
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return {
    lines,
    // Resolves with the first line (from `from` on) that starts with `prefix`.
    next(prefix, from = 0, cap = kWait) {
      const seen = lines.slice(from).find((l) => l.startsWith(prefix));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no "' + prefix + '" in ' + cap + ' ms')), cap);
        waiters.push((l) => (l.startsWith(prefix) ? (clearTimeout(timer), resolve(l), true) : false));
      });
    },
  };
}

// Taps `at` until the page says `prefix`: a screen may still be opening when the first tap lands.
async function tapUntil(page, log, at, prefix) {
  const from = log.lines.length;
  const done = log.next(prefix, from);
  let said = false;
  done.then(() => (said = true), () => {});
  for (let i = 0; i < 60 && !said; ++i) {
    await page.touchscreen.tap(at[0], at[1]);
    await Promise.race([done.catch(() => {}), new Promise((r) => setTimeout(r, 500))]);
  }
  return done;
}

// The JSON that follows a line's prefix.
function body(line) {
  return JSON.parse(line.slice(line.indexOf(' ') + 1));
}

async function stats(log) {
  return body(await log.next('velkor-stats', log.lines.length));
}

// The unlock windows after the tutorial, each closed with its button: the menu of a fresh profile.
function throughTheRewards(page, log) {
  return tapUntil(page, log, [195, 562], 'velkor-scene NewMainMenu');
}

// Where the page says the skip button is, in the page's pixels, once it shows.
async function skipButtonAt(page, log) {
  const box = await page.locator('canvas').boundingBox();
  for (;;) {
    const s = body(await log.next('velkor-tutorial {', log.lines.length));
    if (s.skip) return [box.x + s.skip[0] * box.width, box.y + s.skip[1] * box.height];
  }
}

// Title, tutorial skipped, the unlock windows after it.
async function skippingTheTutorial(page, log) {
  await tapUntil(page, log, [195, 616], 'velkor-scene Tutorial');
  await tapUntil(page, log, await skipButtonAt(page, log), 'velkor-scene NewMainMenu').catch(() => {});
  if (!log.lines.includes('velkor-scene NewMainMenu')) await throughTheRewards(page, log);
}

// The steps a person goes through in their order; the match at the end goes back and forth
// between its own as the ball does.
const kScripted = ['Welcome', 'Welcome2', 'ShootMove', 'ShootCapture1', 'ShootCapture2', 'ShootRelease', 'Ready', 'CountDown', 'PlayMove'];

// Whether `want` appears in `steps` in its order, each right after the one before, from the start
// (a miss may add a try-again before `Ready`).
function playedInOrder(steps, want) {
  const kept = steps.filter((s) => s !== 'ShootReleaseTryAgain');
  return want.every((s, i) => kept[i] === s);
}

// Title, the tutorial played through with fingers on the sticks, the unlock windows after it.
async function playingTheTutorial(page, log) {
  await tapUntil(page, log, [195, 616], 'velkor-scene Tutorial');
  const steps = await playTutorial(page, log, kMatchWait);
  const won = steps.slice(-2).join(' ') === 'Completed End' && steps.includes('Play');
  check(playedInOrder(steps, kScripted) && won, 'the tutorial played with touches, every step in its turn to the match won: ' + steps.join(' '));
  await throughTheRewards(page, log);
}

// The menu's TeamSoccer card: the first tap unlocks it, the next plays.
function playTeamSoccer(page, log) {
  return tapUntil(page, log, [195, 458], 'velkor-scene TeamSoccer');
}

// A result fits its score: the person's team won exactly when it scored more.
function resultFitsScore(r) {
  const mine = r.team === 'Blue' ? r.teamBlueScore : r.teamRedScore;
  const theirs = r.team === 'Blue' ? r.teamRedScore : r.teamBlueScore;
  return r.result === 'Win' ? mine > theirs : r.result === 'Defeated' && mine <= theirs;
}

// `velkor-server bot` devices, signed in and holding back their asks for a room until `ask()`:
// `signedIn` resolves once they are, `done` with their match lines once they have finished.
function startBots(count) {
  const server = 'ws://' + new URL(url).host;
  const bots = spawn(serverBinary, ['bot', '--server', server, '--mode', 'TeamSoccer', '--clients', String(count), '--matches', '1',
                                    '--seed', '3', '--ask-on-input']);
  let out = '';
  let said;
  const signedIn = new Promise((resolve, reject) => {
    said = resolve;
    setTimeout(() => reject(new Error('the bots did not sign in in ' + kWait + ' ms')), kWait);
  });
  bots.stdout.on('data', (d) => {
    out += d;
    if (out.includes('{"signedIn"')) said();
  });
  bots.stderr.on('data', (d) => process.stderr.write(d));
  const done = new Promise((resolve, reject) => {
    const timer = setTimeout(() => (bots.kill(), reject(new Error('the bots did not finish in ' + kMatchWait + ' ms'))), kMatchWait);
    bots.on('exit', (code) => {
      clearTimeout(timer);
      const lines = out.split('\n').filter((l) => l.startsWith('{"client"')).map((l) => JSON.parse(l));
      code === 0 ? resolve(lines) : reject(new Error('velkor-server bot exited with ' + code));
    });
  });
  done.catch(() => {});
  return { signedIn, done, ask: () => bots.stdin.write('\n') };
}

// Offline on a phone: a TeamSoccer match against computer players, left to itself, ends on its
// result screen; its figures at phone and at desktop size; the profile keeps it over a reload.
async function offlineMatch(browser) {
  // A touch screen, not a mobile browser's layout: the page keeps the viewport's size when turned to a desktop's.
  const context = await browser.newContext({ viewport: phone, hasTouch: true });
  const page = await context.newPage();
  const log = watch(page);
  await page.goto(url + '?offline');
  await log.next('velkor-ready');
  await skippingTheTutorial(page, log);
  await playTeamSoccer(page, log);
  // The first line holds frames of the menu too; the next, only the match's, past its countdown.
  await stats(log);
  figures.phoneMatch = await stats(log);
  await page.screenshot({ path: outDir + '/web-match-phone.png' });
  await page.setViewportSize(desktop);
  await stats(log);
  figures.desktopMatch = await stats(log);
  const stillPlaying = !log.lines.some((l) => l.startsWith('velkor-result'));
  check(stillPlaying && figures.desktopMatch.width === desktop.width && figures.desktopMatch.height === desktop.height,
        'the match goes on in the page turned to a desktop size: ' + JSON.stringify(figures.desktopMatch));
  await page.setViewportSize(phone);
  const result = body(await log.next('velkor-result', 0, kMatchWait));
  figures.offlineResult = result;
  check(result.mode === 'TeamSoccer' && resultFitsScore(result), 'an offline TeamSoccer match ends on its result: ' + JSON.stringify(result));
  await page.screenshot({ path: outDir + '/web-result-phone.png' });
  await stats(log);  // frames enough for the profile to reach IndexedDB
  const before = log.lines.length;
  await page.reload();
  const kept = body(await log.next('velkor-ready', before));
  check(kept.tutorial && kept.matches === 1 && kept.trophies > 0, 'after a reload the profile holds the match: ' + JSON.stringify(kept));
  await context.close();
}

// Online on a phone, on the server that served the page: the first screens, the profile over a
// reload, then a TeamSoccer match with two bot devices in the room.
async function onlineMatch(browser) {
  const context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const log = watch(page);
  await page.goto(url);
  await log.next('velkor-scene Title');
  figures.firstFrameMs = body(await log.next('velkor-first-frame')).ms;
  await log.next('velkor-ready');
  figures.phoneTitle = await stats(log);  // some seconds of frames: the loading screen has faded
  await page.screenshot({ path: outDir + '/web-title-phone.png' });
  await playingTheTutorial(page, log);
  check(log.lines.includes('velkor-scene NewMainMenu'), 'the tutorial leads to the menu');
  figures.phone = await stats(log);
  await page.screenshot({ path: outDir + '/web-menu-phone.png' });

  // The account's key is kept in the page's IndexedDB: after a reload the title leads straight to the menu.
  const before = log.lines.length;
  await page.reload();
  await log.next('velkor-scene Title', before);
  await tapUntil(page, log, [195, 616], 'velkor-scene NewMainMenu');
  check(!log.lines.slice(before).includes('velkor-scene Tutorial'), 'after a reload the profile is there (no tutorial again)');

  // The page looks for a room as its match scene opens. The bots, signed in already, ask the
  // moment it does: well within the seconds a room waits for people before computer players take
  // its last seats, however slow the machine is to start a process.
  const bots = startBots(2);
  await bots.signedIn;
  await playTeamSoccer(page, log);
  bots.ask();
  const [line, botLines] = await Promise.all([log.next('velkor-result', 0, kMatchWait), bots.done]);
  const result = body(line);
  figures.onlineResult = result;
  check(result.mode === 'TeamSoccer' && resultFitsScore(result) && result.room !== 'local_game_room_id', 'the online match ends on its result: ' + JSON.stringify(result));
  // Every device followed the same room's append-only events to its end: the same room and the
  // same number of events, and the bots finished it.
  const agree = botLines.length === 2 && botLines.every((b) => b.result === 'Finished' && b.room === result.room && b.events === result.events);
  check(agree, "the bots played in the page's room and saw its events: " + JSON.stringify(botLines));
  await context.close();
}

async function desktopTitle(browser) {
  const wide = await browser.newContext({ viewport: desktop });
  const widePage = await wide.newPage();
  const wideLog = watch(widePage);
  await widePage.goto(url);
  await wideLog.next('velkor-ready');
  figures.desktop = await stats(wideLog);
  await widePage.screenshot({ path: outDir + '/web-title-desktop.png' });
  await wide.close();
}

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required'],
  });
  // The two matches take minutes each: they play side by side.
  const runs = [onlineMatch, offlineMatch].map((run) => run(browser).catch((e) => check(false, run.name + ': ' + e.message)));
  await Promise.all(runs);
  await desktopTitle(browser).catch((e) => check(false, 'desktopTitle: ' + e.message));
  await browser.close();
  console.log('velkor-web-figures ' + JSON.stringify(figures));
  process.exit(failures.length ? 1 : 0);
})();
