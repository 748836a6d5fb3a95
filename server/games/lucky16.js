'use strict';
// Lucky 16 on its own HTTP API and real-time server: bets on "/api/lucky16/bet", the result
// list on "/api/lucky16/result" and the ticket check (the claim of one ticket) on
// "/api/lucky16/check-ticket"; its rounds on the Lucky 16 Socket.IO server under "qrvlucky16"
// (the clock of lib/rounds.js, control routes under /control/lucky16). Betting runs from 175
// down to 1, the draw phase from 15 down to 1. A round opens at (1, 175), once the round
// before it has been drawn; bets are refused from the (1, 10) tick to the next round; at
// (2, 8) the draw is made (the newest result row) and the round's tickets are settled, just
// before that tick goes out, once per round.
//
// The sixteen cards: board id = 4 x row + column + 1, rows by rank (0 ace, 1 king, 2 queen,
// 3 jack), columns by suit (0 hearts, 1 spades, 2 diamonds, 3 clubs). A result row names the
// drawn card three ways: "win_number" (its board id), "card_index" (its rank: 0 king, 1 ace,
// 2 jack, 3 queen) and "color_index" (its suit: 0 hearts, 1 clubs, 2 diamonds, 3 spades).
//
// A hit pays the stake on the drawn card x ODDS x the draw's multiplier ("jackpot" 2 to 10;
// any other value pays x 1).
//
// ctx.state.lucky16, read by lucky16_info.js:
//   {
//     periodNo, timerBetTime, timerStatus, manual,
//     nextResult,        // {win_number?, jackpot?} for the next draw, or null
//     results: [         // newest first, the answer rows as sent
//       {id, period_no, win_number, card_index, color_index, jackpot, status, time}
//     ],
//     tickets: [         // oldest first
//       {id, ticket_id (text of digits), user_id, period_no, draw_time, ticket_time,
//        bets: [{game_id, amount}], amount,   // amount: the bets' total
//        status,         // 0 pending, 1 won, 2 lost
//        win_number,     // the drawn card, null while pending
//        win_amount,     // 0 while pending or lost
//        claimed}        // credited by a ticket check
//     ],
//   }
// Ticket and result times are local ISO 8601 texts, "yyyy-MM-ddTHH:mm:ss".

const { HttpError, json } = require('../lib/http');
const { makeRoundClock, localTime, randomInt, randomJackpot, isInteger } = require('../lib/rounds');
const { pageArgs } = require('../lib/ticket_books');

const KEY = 'lucky16';
const EVENT = 'qrvlucky16';
const CONTROL_PREFIX = '/control/lucky16';
const BETTING_SECONDS = 175;
const DRAW_SECONDS = 15;
const DRAW_TICK = 8;
const CLOSES_BETTING_AT = 10;
const FIRST_PERIOD_NO = 1600;
const FIRST_TICKET_ID = 160000001;
const SEED_RESULTS = 10;
const ODDS = 14;
const CARDS = 16;
// "jackpot" values a next-result request may ask for, odd ones included for the terminal's tests.
const MAX_JACKPOT = 100;

// Board row -> "card_index" and board column -> "color_index"; each is its own inverse.
const RANK_INDEX = [1, 0, 3, 2];
const SUIT_INDEX = [0, 3, 2, 1];

const time = (date) => localTime(date, 'T');
const isCard = (v) => isInteger(v) && v >= 1 && v <= CARDS;
const multiplier = (jackpot) => (isInteger(jackpot) && jackpot >= 2 && jackpot <= 10 ? jackpot : 1);

function cardIndexes(winNumber) {
  const row = Math.floor((winNumber - 1) / 4);
  const column = (winNumber - 1) % 4;
  return { card_index: RANK_INDEX[row], color_index: SUIT_INDEX[column] };
}

function winNumberOf(cardIndex, colorIndex) {
  return 4 * RANK_INDEX[cardIndex] + SUIT_INDEX[colorIndex] + 1;
}

function resultRow(g, periodNo, winNumber, jackpot, date = new Date()) {
  return {
    id: g.nextResultId++,
    period_no: periodNo,
    win_number: winNumber,
    ...cardIndexes(winNumber),
    jackpot,
    status: 1,
    time: time(date),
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
    nextTicketId: FIRST_TICKET_ID,
    nextResultId: 1,
  };
  // Earlier draws, so that the result strip is never empty.
  const now = Date.now();
  for (let i = SEED_RESULTS; i >= 1; i--) {
    const date = new Date(now - i * (BETTING_SECONDS + DRAW_SECONDS) * 1000);
    state.results.unshift(resultRow(state, state.periodNo - i, randomInt(1, CARDS), randomJackpot(), date));
  }
  return state;
}

function settle(ticket, row) {
  const staked = ticket.bets.filter((b) => b.game_id === row.win_number).reduce((s, b) => s + b.amount, 0);
  ticket.win_number = row.win_number;
  ticket.win_amount = staked * ODDS * multiplier(row.jackpot);
  ticket.status = ticket.win_amount > 0 ? 1 : 2;
}

// Why a bet list is refused, or null when it is well formed.
function badBets(bets) {
  if (!Array.isArray(bets) || bets.length === 0) return 'No bets';
  for (const b of bets) {
    if (!b || typeof b !== 'object' || Array.isArray(b) || !isCard(b.game_id)) return 'Invalid card';
    if (!Number.isSafeInteger(b.amount) || b.amount <= 0) return 'Invalid amount';
  }
  return null;
}

// The ticket check's view of a settled ticket.
const checkData = (t) => ({
  ticket_id: t.ticket_id,
  win_number: t.win_number,
  draw_time: t.draw_time,
  win_amount: t.win_amount,
});

function register(ctx) {
  const { apis, control, state } = ctx;
  const game = () => state[KEY];
  const drawn = (g) => g.results.length > 0 && g.results[0].period_no === g.periodNo;

  function draw() {
    const g = game();
    if (drawn(g)) return; // a repeated draw tick draws nothing more
    const wanted = g.nextResult || {};
    g.nextResult = null;
    const row = resultRow(g, g.periodNo, wanted.win_number ?? randomInt(1, CARDS), wanted.jackpot ?? randomJackpot());
    g.results.unshift(row);
    for (const t of g.tickets) if (t.period_no === g.periodNo && t.status === 0) settle(t, row);
  }

  const clock = makeRoundClock(ctx, {
    event: EVENT,
    controlPrefix: CONTROL_PREFIX,
    game,
    server: 'lucky16',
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

  const bettingClosed = (g) =>
    drawn(g) || g.timerStatus === 2 || (g.timerStatus === 1 && g.timerBetTime <= CLOSES_BETTING_AT);
  const refused = (message) => json({ success: false, message });

  // {"user_id", "bets": [{"game_id": 1-16, "amount"}], "draw_time "}: the draw time's key ends
  // in a blank, as the terminal sends it.
  apis.lucky16.post('/api/lucky16/bet', (req) => {
    const body = req.object();
    const account = state.byToken(body.user_id);
    if (!account) return refused('User not found');
    const why = badBets(body.bets);
    if (why) return refused(why);
    const drawTime = body['draw_time '];
    if (typeof drawTime !== 'string') return refused('Invalid draw time');
    const g = game();
    if (bettingClosed(g)) return refused('Betting is closed');
    const total = body.bets.reduce((s, b) => s + b.amount, 0);
    if (total > account.wallet) return refused('Insufficient balance');

    state.adjustWallet(account, -total);
    const ticket = {
      id: g.tickets.length + 1,
      ticket_id: String(g.nextTicketId++),
      user_id: account.id,
      period_no: g.periodNo,
      draw_time: drawTime,
      ticket_time: time(),
      bets: body.bets.map((b) => ({ game_id: b.game_id, amount: b.amount })),
      amount: total,
      status: 0,
      win_number: null,
      win_amount: 0,
      claimed: false,
    };
    g.tickets.push(ticket);
    return json({
      success: true,
      message: 'Bet placed successfully',
      period_no: ticket.period_no,
      ticket_id: ticket.ticket_id,
      ticket_time: ticket.ticket_time,
    });
  });

  // Query "user_id", "limit"? (10), "offset"? (0). "win_amount" is the operator's win in the
  // newest draw.
  apis.lucky16.get('/api/lucky16/result', (req) => {
    const account = state.byToken(req.query.user_id);
    if (!account) return refused('User not found');
    const page = pageArgs(req.query.limit ?? 10, req.query.offset ?? 0);
    if (!page) return refused('Invalid page');
    const g = game();
    const newest = g.results[0];
    const winAmount = newest
      ? g.tickets
          .filter((t) => t.user_id === account.id && t.period_no === newest.period_no)
          .reduce((s, t) => s + t.win_amount, 0)
      : 0;
    return json({
      success: true,
      message: 'Result fetched successfully',
      win_amount: winAmount,
      result_16: g.results.slice(page.offset, page.offset + page.limit),
    });
  });

  // {"ticket_id", "user_id"}: one ticket of the operator's, its win credited at the first check.
  // No such ticket, or not drawn yet: "data" null. Lost: "data" with "win_amount" 0. Won:
  // "success" true and the wallet credited; checked again: "success" false, "data" as before.
  apis.lucky16.post('/api/lucky16/check-ticket', (req) => {
    const body = req.object();
    const none = (message) => json({ success: false, message, data: null });
    const account = state.byToken(body.user_id);
    if (!account) return none('User not found');
    const id = typeof body.ticket_id === 'string' || isInteger(body.ticket_id) ? String(body.ticket_id) : null;
    const ticket = game().tickets.find((t) => t.ticket_id === id && t.user_id === account.id);
    if (!ticket) return none('Ticket not found');
    if (ticket.status === 0) return none('Result not declared yet');
    if (ticket.status === 2) return json({ success: false, message: 'Better luck next time', data: checkData(ticket) });
    if (ticket.claimed) return json({ success: false, message: 'Ticket already claimed', data: checkData(ticket) });
    ticket.claimed = true;
    state.adjustWallet(account, ticket.win_amount);
    return json({ success: true, message: 'Winnings claimed', data: checkData(ticket) });
  });

  // {"win_number"?: 1-16 | "card_index"? and "color_index"?: 0-3, "jackpot"?: 0-100}: the next
  // draw.
  control.post(`${CONTROL_PREFIX}/next-result`, (req) => {
    const body = req.object();
    const next = {};
    const bad = (message) => new HttpError(400, { success: false, message });
    if (body.win_number !== undefined) {
      if (!isCard(body.win_number)) throw bad('"win_number" must be an integer from 1 to 16');
      next.win_number = body.win_number;
    } else if (body.card_index !== undefined || body.color_index !== undefined) {
      const index = (v) => isInteger(v) && v >= 0 && v <= 3;
      if (!index(body.card_index) || !index(body.color_index)) {
        throw bad('"card_index" and "color_index" must both be integers from 0 to 3');
      }
      next.win_number = winNumberOf(body.card_index, body.color_index);
    }
    if (body.jackpot !== undefined) {
      if (!isInteger(body.jackpot) || body.jackpot < 0 || body.jackpot > MAX_JACKPOT) {
        throw bad(`"jackpot" must be an integer from 0 to ${MAX_JACKPOT}`);
      }
      next.jackpot = body.jackpot;
    }
    game().nextResult = next;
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

module.exports = { register, cardIndexes, KEY, CONTROL_PREFIX, FIRST_PERIOD_NO, FIRST_TICKET_ID, CARDS };
