'use strict';
// Spin to Win on the spin and timer API: bets on "/api/spin/bet", the draws and the operator's
// win in the newest one on "/api/spin/result", the operator's tickets on "/api/spin/bet_history";
// its rounds on the spin Socket.IO server under "qrv_spin" (the clock of lib/rounds.js, its own,
// control routes under /control/spin). Betting runs from 40 down to 1, the draw phase from 15
// down to 1; the terminal sends its bets at (1, 5), starts its wheel at (2, 15) and asks for the
// result at (2, 13).
//
// A round opens at (1, 40), once the round before it has been drawn. Bets carry no round
// number: they are taken for the open round until its draw. The draw is made just before the
// (2, 13) tick goes out, once per round, and the round's tickets are settled and their wins
// credited to the wallet then (there is no claim: the terminal reads the balance after the
// result).
//
// A draw is a wheel index 0-9; its number is the wheel's at that index, as the terminal's wheel
// image shows it (src/games/common/wheel_layouts.h, spinToWinWheel): 0, 8, 3, 6, 1, 9, 4, 7, 2, 5.
// A hit pays the stake x 9 x the draw's jackpot (10 chips win 90, with 2X 180, with 3X 270).
//
// ctx.state.spin:
//   {
//     periodNo, timerBetTime, timerStatus, manual,
//     nextResult,        // {win_index, jackpot?} for the next draw, or null
//     results: [         // newest first, the answer rows as sent
//       {id, period_no, win_number, win_index, jackpot}
//     ],
//     tickets: [         // one per accepted bet request, oldest first
//       {id, user_id, period_no, ticket_time,
//        bets: [{game_id, amount, win_amount}],  // win_amount 0 until settled
//        amount, status (0 pending, 1 won, 2 lost), win_number (null while pending), win_amount}
//     ],
//   }

const { HttpError, json } = require('../lib/http');
const { makeRoundClock, localTime, randomInt, randomJackpot, isInteger } = require('../lib/rounds');

const KEY = 'spin';
const EVENT = 'qrv_spin';
const CONTROL_PREFIX = '/control/spin';
const BETTING_SECONDS = 40;
const DRAW_SECONDS = 15;
const DRAW_TICK = 13;
const FIRST_PERIOD_NO = 7000;
const SEED_RESULTS = 10;
const RESULTS_SHOWN = 10;
const HISTORY_LIMIT = 10;
const PAYOUT = 9; // per point staked, before the jackpot
// What the wheel shows at each index.
const WHEEL = [0, 8, 3, 6, 1, 9, 4, 7, 2, 5];

const isIndex = (v) => isInteger(v) && v >= 0 && v < WHEEL.length;

function resultRow(g, periodNo, winIndex, jackpot) {
  return { id: g.nextResultId++, period_no: periodNo, win_number: WHEEL[winIndex], win_index: winIndex, jackpot };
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
  // Earlier draws, so that the result strip is never empty.
  for (let i = SEED_RESULTS; i >= 1; i--) {
    state.results.unshift(resultRow(state, state.periodNo - i, randomInt(0, WHEEL.length - 1), randomJackpot()));
  }
  return state;
}

function settle(ticket, row) {
  for (const b of ticket.bets) b.win_amount = b.game_id === row.win_number ? b.amount * PAYOUT * row.jackpot : 0;
  ticket.win_number = row.win_number;
  ticket.win_amount = ticket.bets.reduce((s, b) => s + b.win_amount, 0);
  ticket.status = ticket.win_amount > 0 ? 1 : 2;
}

// Why a bet list is refused, or null when it is well formed.
function badBets(bets) {
  if (!Array.isArray(bets) || bets.length === 0) return 'No bets';
  for (const b of bets) {
    if (!b || typeof b !== 'object' || Array.isArray(b) || !isInteger(b.game_id) || b.game_id < 0 || b.game_id > 9) {
      return 'Invalid bet';
    }
    if (!Number.isSafeInteger(b.amount) || b.amount <= 0) return 'Invalid amount';
  }
  return null;
}

function register(ctx) {
  const { apis, control, state } = ctx;
  const game = () => state[KEY];
  const drawn = (g) => g.results.length > 0 && g.results[0].period_no === g.periodNo;

  function draw() {
    const g = game();
    if (drawn(g)) return; // a repeated draw tick draws nothing more
    const wanted = g.nextResult || {};
    g.nextResult = null;
    const row = resultRow(g, g.periodNo, wanted.win_index ?? randomInt(0, WHEEL.length - 1),
      wanted.jackpot ?? randomJackpot());
    g.results.unshift(row);
    for (const t of g.tickets) {
      if (t.period_no !== g.periodNo || t.status !== 0) continue;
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

  state.onReset((s) => {
    s[KEY] = freshState();
    clock.restart();
  });

  const refused = (message) => json({ success: false, message });

  // {"user_id", "bets": [{"game_id": 0-9, "amount"}]}: for the open round, until its draw.
  apis.spin.post('/api/spin/bet', (req) => {
    const body = req.object();
    const account = state.byToken(body.user_id);
    if (!account) return refused('User not found');
    const why = badBets(body.bets);
    if (why) return refused(why);
    const g = game();
    if (drawn(g)) return refused('Betting is closed');
    const total = body.bets.reduce((s, b) => s + b.amount, 0);
    if (total > account.wallet) return refused('Insufficient balance');

    state.adjustWallet(account, -total);
    g.tickets.push({
      id: g.tickets.length + 1,
      user_id: account.id,
      period_no: g.periodNo,
      ticket_time: localTime(),
      bets: body.bets.map((b) => ({ game_id: b.game_id, amount: b.amount, win_amount: 0 })),
      amount: total,
      status: 0,
      win_number: null,
      win_amount: 0,
    });
    return json({ success: true, message: 'Bet placed successfully' });
  });

  // Query "user_id": the newest draws and that operator's win in the newest one (0 for an
  // unknown operator).
  apis.spin.get('/api/spin/result', (req) => {
    const g = game();
    const account = state.byToken(req.query.user_id);
    const newest = g.results[0];
    const won = account && newest
      ? g.tickets
        .filter((t) => t.user_id === account.id && t.period_no === newest.period_no)
        .reduce((s, t) => s + t.win_amount, 0)
      : 0;
    return json({
      success: true,
      message: 'Result fetched successfully',
      win_amount: won,
      data: g.results.slice(0, RESULTS_SHOWN),
    });
  });

  // Query "user_id", "limit" (10 when absent): the operator's tickets, newest first; a ticket
  // waiting for its draw has no "win_amount".
  apis.spin.get('/api/spin/bet_history', (req) => {
    const account = state.byToken(req.query.user_id);
    if (!account) return json({ success: false, message: 'User not found', result_count: 0, data: [] });
    const limit = req.query.limit === undefined ? HISTORY_LIMIT : Number(req.query.limit);
    if (!Number.isInteger(limit) || limit < 1) {
      return json({ success: false, message: 'Invalid limit', result_count: 0, data: [] });
    }
    const mine = game().tickets.filter((t) => t.user_id === account.id).reverse();
    const rows = mine.slice(0, limit).map((t) => {
      const row = { period_no: t.period_no, amount: t.amount };
      if (t.status !== 0) row.win_amount = t.win_amount;
      return row;
    });
    return json({ success: true, message: 'History fetched successfully', result_count: mine.length, data: rows });
  });

  // {"win_index"?: 0-9 | "win_number"?: 0-9, "jackpot"?: 1-10}: the next draw.
  control.post(`${CONTROL_PREFIX}/next-result`, (req) => {
    const body = req.object();
    const bad = (message) => new HttpError(400, { success: false, message });
    let winIndex;
    if (body.win_index !== undefined) {
      if (!isIndex(body.win_index)) throw bad('"win_index" must be an integer from 0 to 9');
      winIndex = body.win_index;
    } else if (body.win_number !== undefined) {
      if (!isIndex(body.win_number)) throw bad('"win_number" must be an integer from 0 to 9');
      winIndex = WHEEL.indexOf(body.win_number);
    }
    if (body.jackpot !== undefined && (!isInteger(body.jackpot) || body.jackpot < 1 || body.jackpot > 10)) {
      throw bad('"jackpot" must be an integer from 1 to 10');
    }
    if (winIndex === undefined && body.jackpot === undefined) {
      game().nextResult = null;
    } else {
      game().nextResult = {
        win_index: winIndex ?? randomInt(0, WHEEL.length - 1),
        jackpot: body.jackpot,
      };
    }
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

module.exports = { register, KEY, CONTROL_PREFIX, FIRST_PERIOD_NO, WHEEL };
