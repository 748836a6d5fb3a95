'use strict';
// Timer 36 on the spin and timer API: bets on "/api/timer_36_bet", the last results on
// "/api/timer_36_last_result" and the operator's win in the newest draw on
// "/api/timer_36_win_amount"; its rounds on the spin Socket.IO server under "timer" (the clock
// of lib/rounds.js, control routes under /control/timer36). Betting runs from 60 down to 1,
// the draw phase from 15 down to 1, so the terminal's board, emptied 7 s after the (2, 8)
// tick, is empty before the next round opens.
//
// A round opens at (1, 60), once the round before it has been drawn. Bets name their round
// ("games_no", its number as decimal text) and are taken for the open round only, through the
// (1, 8) tick at which the terminal sends them. At (2, 8) the draw is made (the newest result
// row) and the round's tickets are settled and their wins credited, just before that tick goes
// out, once per round: the terminal has no claim and reads the balance after the result.
//
// Which numbers a bet id covers and what it pays: timer36_bets.js.
//
// ctx.state.timer36, read by timer36_info.js:
//   {
//     periodNo, timerBetTime, timerStatus, manual,
//     nextResult,        // {index} for the next draw, or null
//     results: [         // newest first, the answer rows as sent
//       {id, game_id, games_no, number, index, status, time}
//     ],
//     tickets: [         // one per accepted bet request, oldest first
//       {id, user_id, games_no, ticket_time,
//        bets: [{game_id, amount, win_amount}],  // win_amount 0 until settled
//        amount,          // the bets' total
//        status,          // 0 pending, 1 won, 2 lost
//        number,          // the drawn number, null while pending
//        win_amount}
//     ],
//   }

const { HttpError, json } = require('../lib/http');
const { makeRoundClock, localTime, randomInt, isInteger } = require('../lib/rounds');
const { WHEEL_ORDER, NUMBERS, MIN_OUTSIDE_STAKE, isBetId, isOutside, winOf, colourStatus } = require('./timer36_bets');

const KEY = 'timer36';
const EVENT = 'timer';
const CONTROL_PREFIX = '/control/timer36';
const BETTING_SECONDS = 60;
const DRAW_SECONDS = 15;
const DRAW_TICK = 8;
// The terminal sends its bets at this tick; later ones are refused.
const LAST_BET_TICK = 8;
const FIRST_PERIOD_NO = 3600;
const SEED_RESULTS = 10;
const RESULTS_SHOWN = 10;
const ROUND_TEXT = /^\d+$/;

const round2 = (v) => Math.round(v * 100) / 100;
const isIndex = (v) => isInteger(v) && v >= 0 && v < NUMBERS;

function resultRow(g, gamesNo, index, date = new Date()) {
  const number = WHEEL_ORDER[index];
  return {
    id: g.nextResultId++,
    game_id: number, // the straight bet that wins
    games_no: gamesNo,
    number,
    index,
    status: colourStatus(number),
    time: localTime(date),
  };
}

function freshState() {
  const state = {
    periodNo: FIRST_PERIOD_NO,
    timerBetTime: 0,
    timerStatus: 0,
    manual: false,
    nextResult: null,
    results: [],
    tickets: [],
    nextResultId: 1,
  };
  // Earlier draws, so that the column of last results is never empty.
  const now = Date.now();
  for (let i = SEED_RESULTS; i >= 1; i--) {
    const date = new Date(now - i * (BETTING_SECONDS + DRAW_SECONDS) * 1000);
    state.results.unshift(resultRow(state, state.periodNo - i, randomInt(0, NUMBERS - 1), date));
  }
  return state;
}

function settle(ticket, row) {
  for (const b of ticket.bets) b.win_amount = winOf(b.game_id, b.amount, row.number);
  ticket.number = row.number;
  ticket.win_amount = round2(ticket.bets.reduce((s, b) => s + b.win_amount, 0));
  ticket.status = ticket.win_amount > 0 ? 1 : 2;
}

// Why a bet list is refused, or null when it is well formed.
function badBets(bets) {
  if (!Array.isArray(bets) || bets.length === 0) return 'No bets';
  for (const b of bets) {
    if (!b || typeof b !== 'object' || Array.isArray(b) || !isInteger(b.game_id) || !isBetId(b.game_id)) {
      return 'Invalid bet';
    }
    if (!Number.isSafeInteger(b.amount) || b.amount <= 0) return 'Invalid amount';
    if (isOutside(b.game_id) && b.amount < MIN_OUTSIDE_STAKE) return `Minimum bet is ${MIN_OUTSIDE_STAKE}`;
  }
  return null;
}

function register(ctx) {
  const { apis, control, state } = ctx;
  const game = () => state[KEY];
  const drawn = (g) => g.results.length > 0 && g.results[0].games_no === g.periodNo;

  function draw() {
    const g = game();
    if (drawn(g)) return; // a repeated draw tick draws nothing more
    const wanted = g.nextResult || {};
    g.nextResult = null;
    const row = resultRow(g, g.periodNo, wanted.index ?? randomInt(0, NUMBERS - 1));
    g.results.unshift(row);
    for (const t of g.tickets) {
      if (t.games_no !== g.periodNo || t.status !== 0) continue;
      settle(t, row);
      const account = state.byToken(t.user_id);
      if (account && t.win_amount > 0) state.adjustWallet(account, t.win_amount);
    }
  }

  const clock = makeRoundClock(ctx, {
    event: EVENT,
    controlPrefix: CONTROL_PREFIX,
    game,
    server: 'spin',
    bettingSeconds: BETTING_SECONDS,
    drawSeconds: DRAW_SECONDS,
    effects(seconds, status) {
      if (status === 1 && seconds === BETTING_SECONDS && drawn(game())) game().periodNo += 1;
      if (status === 2 && seconds === DRAW_TICK) draw();
    },
  });

  // A reset goes back to the seeded draws and to automatic rounds.
  state.onReset((s) => {
    s[KEY] = freshState();
    clock.restart();
  });

  // Open before the first tick and in the betting phase through LAST_BET_TICK.
  const bettingOpen = (g) =>
    !drawn(g) && (g.timerStatus === 0 || (g.timerStatus === 1 && g.timerBetTime >= LAST_BET_TICK));
  const refused = (message) => json({ success: false, message });

  // {"user_id", "games_no": decimal text, "bets": [{"game_id", "amount"}]}
  apis.spin.post('/api/timer_36_bet', (req) => {
    const body = req.object();
    const account = state.byToken(body.user_id);
    if (!account) return refused('User not found');
    if (typeof body.games_no !== 'string' || !ROUND_TEXT.test(body.games_no)) return refused('Invalid round');
    const why = badBets(body.bets);
    if (why) return refused(why);
    const g = game();
    if (Number(body.games_no) !== g.periodNo) return refused('Wrong round');
    if (!bettingOpen(g)) return refused('Betting is closed');
    const total = body.bets.reduce((s, b) => s + b.amount, 0);
    if (total > account.wallet) return refused('Insufficient balance');

    state.adjustWallet(account, -total);
    g.tickets.push({
      id: g.tickets.length + 1,
      user_id: account.id,
      games_no: g.periodNo,
      ticket_time: localTime(),
      bets: body.bets.map((b) => ({ game_id: b.game_id, amount: b.amount, win_amount: 0 })),
      amount: total,
      status: 0,
      number: null,
      win_amount: 0,
    });
    return json({ success: true, message: 'Bet placed successfully' });
  });

  apis.spin.get('/api/timer_36_last_result', () =>
    json({ success: true, message: 'Result fetched successfully', data: game().results.slice(0, RESULTS_SHOWN) }),
  );

  // Query "user_id": the operator's win in the newest draw, in points.
  apis.spin.get('/api/timer_36_win_amount', (req) => {
    const account = state.byToken(req.query.user_id);
    if (!account) return refused('User not found');
    const g = game();
    const newest = g.results[0];
    const won = g.tickets
      .filter((t) => t.user_id === account.id && newest && t.games_no === newest.games_no)
      .reduce((s, t) => s + t.win_amount, 0);
    return json({ success: true, message: 'Win amount fetched successfully', win_amount: round2(won) });
  });

  // {"index"?: 0-36 | "number"?: 0-36}: the next draw, by its place on the wheel or its number.
  control.post(`${CONTROL_PREFIX}/next-result`, (req) => {
    const body = req.object();
    const bad = (message) => new HttpError(400, { success: false, message });
    let index;
    if (body.index !== undefined) {
      if (!isIndex(body.index)) throw bad(`"index" must be an integer from 0 to ${NUMBERS - 1}`);
      index = body.index;
    } else if (body.number !== undefined) {
      if (!isIndex(body.number)) throw bad(`"number" must be an integer from 0 to ${NUMBERS - 1}`);
      index = WHEEL_ORDER.indexOf(body.number);
    }
    game().nextResult = index === undefined ? null : { index };
    return json({ success: true });
  });

  control.addStateSection(KEY, () => {
    const g = game();
    return {
      periodNo: g.periodNo,
      timerBetTime: g.timerBetTime,
      timerStatus: g.timerStatus,
      manual: g.manual,
      nextResult: g.nextResult,
      results: g.results,
      tickets: g.tickets,
    };
  });
}

module.exports = { register, KEY, CONTROL_PREFIX, FIRST_PERIOD_NO };
