// A person playing the page's tutorial with fingers on a touch screen: real touch events through
// Chromium's DevTools protocol, the left finger on the move stick, the right on the shoot stick,
// a third for the panels' buttons. It steers by what the page says each frame of where things are
// on the screen (`velkor-tutorial {...}`) and goes on until the tutorial's last step.

// How far a finger drags from where it landed, in CSS pixels: well inside a stick's disc.
const kDrag = 40;
// Frames of aim before a shot leaves.
const kAimFrames = 12;
// Closer than this (in arena units) the shoot stick is held to catch the ball.
const kCatchDistance = 9;

// The fingers on the page's touch screen, each sent as Chromium compares it with the last event.
class Fingers {
  constructor(cdp, box) {
    this.cdp = cdp;
    this.box = box;
    this.down = new Map();  // id -> {x, y}
  }
  // A fraction of the drawing, in the page's CSS pixels.
  at([fx, fy]) {
    return { x: this.box.x + fx * this.box.width, y: this.box.y + fy * this.box.height };
  }
  async send(type) {
    const touchPoints = type === 'touchEnd' ? [] : [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async press(id, point) {
    if (this.down.has(id)) return this.drag(id, point);
    this.down.set(id, point);
    await this.send('touchStart');
  }
  async drag(id, point) {
    const was = this.down.get(id);
    if (!was || (was.x === point.x && was.y === point.y)) return;
    this.down.set(id, point);
    await this.send('touchMove');
  }
  async lift(id) {
    if (!this.down.delete(id)) return;
    // The fingers still down stay; with none left, the touch sequence ends.
    await this.send(this.down.size ? 'touchMove' : 'touchEnd');
  }
}

const kMove = 1, kShoot = 2, kTap = 3;

// `from` moved `kDrag` pixels towards `to` (both in CSS pixels).
function towards(origin, from, to) {
  const dx = to.x - from.x, dy = to.y - from.y;
  const d = Math.hypot(dx, dy);
  return d > 0 ? { x: origin.x + (kDrag * dx) / d, y: origin.y + (kDrag * dy) / d } : origin;
}

function frameOf(line) {
  return JSON.parse(line.slice(line.indexOf(' ') + 1));
}

// Plays from the tutorial's first panel to its last step; resolves with the steps as the page
// entered them. `log` is the page's console (next(prefix, from, cap) and lines).
async function playTutorial(page, log, cap) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator('canvas').boundingBox();
  const fingers = new Fingers(cdp, box);
  const started = Date.now();
  const origin = {};  // where each stick's finger landed
  let aiming = 0;
  let tappedAt = -1;  // the frame line of the last tap on a panel's button
  let seen = 0;
  for (;;) {
    if (Date.now() - started > cap) throw new Error('the tutorial did not end in ' + cap + ' ms');
    // The newest frame, after what was done for the last one.
    const from = log.lines.length;
    await log.next('velkor-tutorial {', from);
    const line = log.lines.slice(from).reverse().find((l) => l.startsWith('velkor-tutorial {'));
    const s = frameOf(line);
    ++seen;
    if (s.step === 'End') break;

    const press = async (id, stick) => {
      if (!fingers.down.has(id)) origin[id] = fingers.at(stick);
      await fingers.press(id, fingers.down.get(id) || origin[id]);
    };
    if (s.button) {
      // A moment to read it; one tap, again only if it did not take.
      await fingers.lift(kMove);
      await fingers.lift(kShoot);
      if (tappedAt < 0 || seen - tappedAt > 60) {
        tappedAt = seen;
        await fingers.press(kTap, fingers.at(s.button));
        await fingers.lift(kTap);
      }
      continue;
    }
    tappedAt = -1;
    if (!s.ship) {
      await fingers.lift(kMove);
      await fingers.lift(kShoot);
      continue;
    }
    const ship = fingers.at(s.ship), ball = fingers.at(s.ball);
    if (s.holding) {
      // The ball held: the right finger aims it from the ball at what the step shows, then lets go.
      await fingers.lift(kMove);
      const practice = s.step === 'ShootRelease' || s.step === 'ShootReleaseTryAgain';
      const target = practice ? s.practiceShip : s.step.startsWith('Play') ? s.rival : null;
      if (!target || !fingers.down.has(kShoot)) {
        aiming = 0;
        continue;
      }
      await fingers.drag(kShoot, towards(origin[kShoot], ball, fingers.at(target)));
      if (++aiming > kAimFrames) {
        aiming = 0;
        await fingers.lift(kShoot);
      }
      continue;
    }
    aiming = 0;
    // The left finger flies the ship to the ball; close to it the right finger holds to catch it
    // (not before the step that asks for it).
    if (s.moveStick) {
      await press(kMove, s.moveStick);
      await fingers.drag(kMove, towards(origin[kMove], ship, ball));
    } else {
      await fingers.lift(kMove);
    }
    const mayCatch = s.shootStick && s.step !== 'ShootMove' && s.step !== 'Welcome2';
    if (mayCatch && s.ballDistance < kCatchDistance) await press(kShoot, s.shootStick);
    else await fingers.lift(kShoot);
  }
  await fingers.lift(kMove);
  await fingers.lift(kShoot);
  await cdp.detach();
  return log.lines.filter((l) => l.startsWith('velkor-tutorial-step ')).map((l) => l.split(' ')[1]);
}

module.exports = { playTutorial };
