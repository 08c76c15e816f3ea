// The browser's page against a real velkor server, in headless Chromium driven by playwright-core:
// it starts, a person goes through the first screens with touches, and after a reload the
// profile is there. Every wait is for a line the page writes to its console, never a fixed time.
//   node tests/web/page_test.js http://127.0.0.1:PORT/play/ OUT_DIR
const { chromium } = require('playwright-core');

const [url, outDir] = process.argv.slice(2);
const kWait = 60000;  // the longest any one event may take on a loaded machine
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
    next(prefix, from = 0) {
      const seen = lines.slice(from).find((l) => l.startsWith(prefix));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no "' + prefix + '" in ' + kWait + ' ms')), kWait);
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

async function stats(log) {
  const line = await log.next('velkor-stats', log.lines.length);
  return JSON.parse(line.slice('velkor-stats '.length));
}

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(url);
    await log.next('velkor-scene Title');
    figures.firstFrameMs = JSON.parse((await log.next('velkor-first-frame')).slice('velkor-first-frame '.length)).ms;
    await log.next('velkor-ready');
    figures.phoneTitle = await stats(log);  // some seconds of frames: the loading screen has faded
    await page.screenshot({ path: outDir + '/web-title-phone.png' });
    // The title's button, then the tutorial's "Skip tutorial" and the two unlock windows after it.
    await tapUntil(page, log, [195, 616], 'velkor-scene Tutorial');
    check(true, 'a tap on the title starts the tutorial');
    await tapUntil(page, log, [313, 812], 'velkor-scene NewMainMenu').catch(() => {});
    if (!log.lines.includes('velkor-scene NewMainMenu')) await tapUntil(page, log, [195, 562], 'velkor-scene NewMainMenu');
    check(true, 'skipping the tutorial reaches the menu');
    figures.phone = await stats(log);
    await page.screenshot({ path: outDir + '/web-menu-phone.png' });

    // The account's key is kept in the page's IndexedDB: after a reload the title leads straight to the menu.
    const before = log.lines.length;
    await page.reload();
    await log.next('velkor-scene Title', before);
    await tapUntil(page, log, [195, 616], 'velkor-scene NewMainMenu');
    check(!log.lines.slice(before).includes('velkor-scene Tutorial'), 'after a reload the profile is there (no tutorial again)');
    await context.close();

    const wide = await browser.newContext({ viewport: desktop });
    const widePage = await wide.newPage();
    const wideLog = watch(widePage);
    await widePage.goto(url);
    await wideLog.next('velkor-ready');
    figures.desktop = await stats(wideLog);
    await widePage.screenshot({ path: outDir + '/web-title-desktop.png' });
    await wide.close();
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
  }
  console.log('velkor-web-figures ' + JSON.stringify(figures));
  process.exit(failures.length ? 1 : 0);
})();
