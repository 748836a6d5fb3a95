'use strict';
// The round clock that every game with ticks runs on its Socket.IO server (the lobby's unless
// the game says otherwise), with its control routes, and the small helpers the games' draws share.
//
// Rounds: a betting phase (timerStatus 1) from BETTING_SECONDS down to 1 and a draw phase
// (timerStatus 2) from DRAW_SECONDS down to 1 (a game may give its own lengths), one tick a
// second, emitted as JSON text. Each tick's server-side effects (a new round number, the draw)
// run just before it goes out.
//
// Control routes under the game's prefix:
//   POST <prefix>/manual {"manual"}   true stops the clock; false starts a fresh round
//   POST <prefix>/tick {"timerBetTime", "timerStatus"}   emits that tick now, with its
//        effects; switches to manual mode
//   POST <prefix>/burst {"timerBetTime", "timerStatus", "count"} (count 1 to MAX_BURST): a
//        misbehaving server's storm of duplicates: the effects once, then the same tick count
//        times in one go; switches to manual mode

const { HttpError, json } = require('./http');

const BETTING_SECONDS = 120;
const DRAW_SECONDS = 15;
const MAX_BURST = 100000;

const pad = (n) => String(n).padStart(2, '0');
const localDay = (d = new Date()) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
function localTime(date = new Date(), separator = ' ') {
  return `${localDay(date)}${separator}${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}`;
}

const randomInt = (low, high) => low + Math.floor(Math.random() * (high - low + 1));
// Most draws carry no multiplier (1); one in five carries 2 to 10.
const randomJackpot = () => (Math.random() < 0.8 ? 1 : randomInt(2, 10));

const isInteger = (v) => typeof v === 'number' && Number.isInteger(v);

// options:
//   event          Socket.IO event of the ticks
//   controlPrefix  where the control routes go
//   game()         the game's state, whose timerBetTime, timerStatus and manual the clock keeps
//   effects(seconds, status)  what the tick does on the server before it is sent
//   server         the Socket.IO server of its ticks: 'lobby' (default), 'lucky16' or 'spin'
//   bettingSeconds, drawSeconds  the phases' lengths (BETTING_SECONDS, DRAW_SECONDS by default)
// Returns {restart}: a fresh round on the running clock (the game's reset hook calls it).
function makeRoundClock(ctx, { event, controlPrefix, game, effects, server = 'lobby',
  bettingSeconds = BETTING_SECONDS, drawSeconds = DRAW_SECONDS }) {
  const { control } = ctx;
  const realtime = ctx.realtime[server];
  let clock = null;
  let phase = { status: 1, seconds: bettingSeconds + 1 };

  function tick(seconds, status, copies = 1) {
    effects(seconds, status);
    const g = game();
    g.timerBetTime = seconds;
    g.timerStatus = status;
    for (let i = 0; i < copies; i++) realtime.emitJson(event, { timerBetTime: seconds, timerStatus: status });
  }

  function step() {
    phase.seconds -= 1;
    if (phase.seconds < 1) {
      phase = phase.status === 1 ? { status: 2, seconds: drawSeconds } : { status: 1, seconds: bettingSeconds };
    }
    tick(phase.seconds, phase.status);
  }

  function start() {
    if (clock) return;
    clock = setInterval(step, 1000);
    clock.unref();
  }

  function stop() {
    if (clock) clearInterval(clock);
    clock = null;
  }

  function restart() {
    phase = { status: 1, seconds: bettingSeconds + 1 };
    start();
  }

  const tickFrom = (body) => {
    if (!isInteger(body.timerBetTime) || !isInteger(body.timerStatus)) {
      throw new HttpError(400, { success: false, message: '"timerBetTime" and "timerStatus" must be integers' });
    }
    return [body.timerBetTime, body.timerStatus];
  };

  const manualTick = (seconds, status, copies) => {
    game().manual = true;
    stop();
    tick(seconds, status, copies);
    return json({ success: true, clients: realtime.clientCount() });
  };

  control.post(`${controlPrefix}/manual`, (req) => {
    const body = req.object();
    if (typeof body.manual !== 'boolean') {
      throw new HttpError(400, { success: false, message: '"manual" must be true or false' });
    }
    game().manual = body.manual;
    if (body.manual) stop();
    else restart();
    return json({ success: true });
  });

  control.post(`${controlPrefix}/tick`, (req) => manualTick(...tickFrom(req.object()), 1));

  control.post(`${controlPrefix}/burst`, (req) => {
    const body = req.object();
    const [seconds, status] = tickFrom(body);
    if (!isInteger(body.count) || body.count < 1 || body.count > MAX_BURST) {
      throw new HttpError(400, { success: false, message: `"count" must be an integer from 1 to ${MAX_BURST}` });
    }
    return manualTick(seconds, status, body.count);
  });

  return { restart };
}

module.exports = {
  BETTING_SECONDS,
  DRAW_SECONDS,
  makeRoundClock,
  localDay,
  localTime,
  randomInt,
  randomJackpot,
  isInteger,
};
