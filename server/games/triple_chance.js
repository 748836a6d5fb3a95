'use strict';
// Triple Chance on the main game API: bets on "/api/triple_chance/bet", the winnings claim on
// "/api/triplechance/claim_winning" and the result pages on "/api/triple_chance/result"; its
// rounds on the lobby Socket.IO server under "mirunjockertriplechance" (the clock of
// lib/rounds.js, control routes under /control/triplechance). A new round number starts at
// (1, 120); bets are refused from the (1, 10) tick to the next round; at (2, 8) the draw is
// made (the newest result row) and the round's tickets are settled, just before that tick
// goes out.
//
// A draw is one number from 0 to 999, and all it shows follows from its digits. A wheel at
// rest index i shows the digit i (the wheel images are painted so):
//
//   wheel | ring   | digit    | "wheelN_index" | win number ("wheelNwin_result", "wheelN_result")
//   1     | outer  | units    | units          | single: the units digit, "7"
//   2     | middle | tens     | tens           | double: tens and units, two characters, "47"
//   3     | inner  | hundreds | hundreds       | triple: all three, three characters, "347"
//
// A bet entry {"game_id", "amount", "wheel_no", "cat_id"?} names its number as the terminal
// stores it: wheel 1 an integer 0-9, wheel 2 a text "00".."99", wheel 3 a text "000".."999";
// "cat_id", on three-digit bets placed inside a block only, is the label "000".."900" of the
// hundred that holds the number. An entry holds at most 10000, 5000 or 1000 points on wheels
// 1, 2 and 3. A hit pays the stake times 10, 100 or 1000, times the draw's multiplier.
//
// ctx.state.triplechance, read by triple_chance_info.js:
//   {
//     periodNo, timerBetTime, timerStatus, manual,
//     nextResult,        // {number?, jackpot?} for the next draw, or null
//     results: [         // newest first, the answer rows as sent
//       {id, games_no, wheel1_index, wheel1_result, wheel2_index, wheel2_result, wheel3_index,
//        wheel3_result, jackpot, status, time, wheel1win_result, wheel2win_result, wheel3win_result}
//     ],
//     tickets: [         // oldest first
//       {id, ticket_id (text of digits), user_id, period_no, drawtime, ticket_time,
//        bets: [{game_id, amount, wheel_no, cat_id?}], amount,   // amount: the bets' total
//        status,         // 0 pending, 1 won, 2 lost
//        win_number,     // the draw's triple text, null while pending
//        win_amount, wheel_wins: [single, double, triple],       // 0 while pending or lost
//        claimed}
//     ],
//   }
// Ticket and result times are local ISO 8601 texts, "yyyy-MM-ddTHH:mm:ss".

const { HttpError, json } = require('../lib/http');
const {
  BETTING_SECONDS,
  DRAW_SECONDS,
  makeRoundClock,
  localTime,
  randomInt,
  randomJackpot,
  isInteger,
} = require('../lib/rounds');

const KEY = 'triplechance';
const EVENT = 'mirunjockertriplechance';
const CONTROL_PREFIX = '/control/triplechance';
const PATHS = Object.freeze({
  bet: '/api/triple_chance/bet',
  claim: '/api/triplechance/claim_winning',
  result: '/api/triple_chance/result',
});
const FIRST_PERIOD_NO = 3000;
const FIRST_TICKET_ID = 300000001;
const DRAW_TICK = 8;
const CLOSES_BETTING_AT = 10;
const SEED_RESULTS = 10;

// Per wheel (index 0 is wheel 1): the digits of its numbers, its cap per entry, its payout.
const DIGITS = [1, 2, 3];
const CAPS = [10000, 5000, 1000];
const PAYOUTS = [10, 100, 1000];

const time = (date) => localTime(date, 'T');
const digitsText = (number, digits) => String(number).padStart(digits, '0');

// What a drawn number shows on each wheel, and its three win numbers.
function drawOf(number) {
  const triple = digitsText(number, 3);
  const wins = [triple.slice(2), triple.slice(1), triple];
  return {
    wheel1_index: number % 10,
    wheel1_result: wins[0],
    wheel2_index: Math.floor(number / 10) % 10,
    wheel2_result: wins[1],
    wheel3_index: Math.floor(number / 100),
    wheel3_result: wins[2],
    wheel1win_result: wins[0],
    wheel2win_result: wins[1],
    wheel3win_result: wins[2],
  };
}

// The bet's number as the win number of its wheel is written (wheel 1 too, as text).
const betNumberText = (bet) => (bet.wheel_no === 1 ? String(bet.game_id) : bet.game_id);

// Why a bet entry is refused, or null when it is well formed.
function badBet(b) {
  if (!b || typeof b !== 'object' || Array.isArray(b)) return 'Invalid bet';
  if (!DIGITS.includes(b.wheel_no)) return 'Invalid wheel';
  const wheel = b.wheel_no - 1;
  if (b.wheel_no === 1) {
    if (!isInteger(b.game_id) || b.game_id < 0 || b.game_id > 9) return 'Invalid number';
  } else if (typeof b.game_id !== 'string' || !new RegExp(`^\\d{${DIGITS[wheel]}}$`).test(b.game_id)) {
    return 'Invalid number';
  }
  if (!isInteger(b.amount) || b.amount <= 0) return 'Invalid amount';
  if (b.amount > CAPS[wheel]) return 'Bet limit exceeded';
  if (b.cat_id !== undefined) {
    const inBlock = typeof b.cat_id === 'string' && /^\d00$/.test(b.cat_id) && b.cat_id[0] === String(b.game_id)[0];
    if (b.wheel_no !== 3 || !inBlock) return 'Invalid block';
  }
  return null;
}

// {number?, jackpot?} from a next-result request; the number as an integer 0-999 or its
// three-digit text.
function nextResultFrom(body) {
  const next = {};
  if (body.win_number !== undefined) {
    const v = body.win_number;
    const number = typeof v === 'string' && /^\d{3}$/.test(v) ? Number(v) : v;
    if (!isInteger(number) || number < 0 || number > 999) {
      throw new HttpError(400, { success: false, message: '"win_number" must be 0 to 999 or "000" to "999"' });
    }
    next.number = number;
  }
  if (body.jackpot !== undefined) {
    if (!isInteger(body.jackpot) || body.jackpot < 1 || body.jackpot > 10) {
      throw new HttpError(400, { success: false, message: '"jackpot" must be an integer from 1 to 10' });
    }
    next.jackpot = body.jackpot;
  }
  return next;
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
  // Earlier draws, so that the first page of results is never empty.
  const now = Date.now();
  for (let i = SEED_RESULTS; i >= 1; i--) {
    const date = new Date(now - i * (BETTING_SECONDS + DRAW_SECONDS) * 1000);
    state.results.unshift(resultRow(state, state.periodNo - i, randomInt(0, 999), randomJackpot(), date));
  }
  return state;
}

function resultRow(g, periodNo, number, jackpot, date = new Date()) {
  const shown = drawOf(number);
  return {
    id: g.nextResultId++,
    games_no: periodNo,
    wheel1_index: shown.wheel1_index,
    wheel1_result: shown.wheel1_result,
    wheel2_index: shown.wheel2_index,
    wheel2_result: shown.wheel2_result,
    wheel3_index: shown.wheel3_index,
    wheel3_result: shown.wheel3_result,
    jackpot,
    status: 1,
    time: time(date),
    wheel1win_result: shown.wheel1win_result,
    wheel2win_result: shown.wheel2win_result,
    wheel3win_result: shown.wheel3win_result,
  };
}

// Settles a ticket against a draw row: what each wheel's bets won.
function settle(ticket, row) {
  const wins = [row.wheel1win_result, row.wheel2win_result, row.wheel3win_result];
  ticket.wheel_wins = [0, 0, 0];
  for (const b of ticket.bets) {
    const wheel = b.wheel_no - 1;
    if (betNumberText(b) === wins[wheel]) ticket.wheel_wins[wheel] += b.amount * PAYOUTS[wheel] * row.jackpot;
  }
  ticket.win_number = row.wheel3win_result;
  ticket.win_amount = ticket.wheel_wins.reduce((s, v) => s + v, 0);
  ticket.status = ticket.win_amount > 0 ? 1 : 2;
}

function register(ctx) {
  const { apis, control, state } = ctx;
  const game = () => state[KEY];

  function draw() {
    const g = game();
    const wanted = g.nextResult || {};
    g.nextResult = null;
    const row = resultRow(g, g.periodNo, wanted.number ?? randomInt(0, 999), wanted.jackpot ?? randomJackpot());
    g.results.unshift(row);
    for (const t of g.tickets) if (t.period_no === g.periodNo && t.status === 0) settle(t, row);
  }

  const clock = makeRoundClock(ctx, {
    event: EVENT,
    controlPrefix: CONTROL_PREFIX,
    game,
    effects(seconds, status) {
      if (status === 1 && seconds === BETTING_SECONDS) game().periodNo += 1;
      if (status === 2 && seconds === DRAW_TICK) draw();
    },
  });

  // A reset goes back to the seeded draws and to automatic rounds.
  state.onReset((s) => {
    s[KEY] = freshState();
    clock.restart();
  });

  const bettingClosed = (g) => g.timerStatus === 2 || (g.timerStatus === 1 && g.timerBetTime <= CLOSES_BETTING_AT);
  // The bet answer's numeric "status" is 200 for an accepted bet only.
  const refused = (message, status = 400) => json({ status, message });

  apis.main.post(PATHS.bet, (req) => {
    const body = req.object();
    const account = state.byToken(body.user_id);
    if (!account) return refused('User not found', 404);
    const bets = body.bets;
    if (!Array.isArray(bets) || bets.length === 0) return refused('No bets');
    for (const b of bets) {
      const why = badBet(b);
      if (why) return refused(why);
    }
    if (typeof body.drawtime !== 'string') return refused('Invalid draw time');
    const g = game();
    if (bettingClosed(g)) return refused('Betting is closed');
    const total = bets.reduce((s, b) => s + b.amount, 0);
    if (total > account.wallet) return refused('Insufficient balance');

    state.adjustWallet(account, -total);
    const ticket = {
      id: g.tickets.length + 1,
      ticket_id: String(g.nextTicketId++),
      user_id: account.id,
      period_no: g.periodNo,
      drawtime: body.drawtime,
      ticket_time: time(),
      bets: bets.map((b) => ({
        game_id: b.game_id,
        amount: b.amount,
        wheel_no: b.wheel_no,
        ...(b.cat_id !== undefined ? { cat_id: b.cat_id } : {}),
      })),
      amount: total,
      status: 0,
      win_number: null,
      win_amount: 0,
      wheel_wins: [0, 0, 0],
      claimed: false,
    };
    g.tickets.push(ticket);
    return json({
      status: 200,
      message: 'Bet placed successfully',
      period_no: ticket.period_no,
      ticket_id: ticket.ticket_id,
      ticket_time: ticket.ticket_time,
    });
  });

  apis.main.post(PATHS.claim, (req) => {
    const body = req.object();
    const account = state.byToken(body.user_id);
    if (!account) return json({ success: false, message: 'User not found' });
    const won = game().tickets.filter((t) => t.user_id === account.id && t.status === 1 && !t.claimed);
    if (won.length === 0) return json({ success: false, message: 'No winnings to claim' });
    const amount = won.reduce((s, t) => s + t.win_amount, 0);
    for (const t of won) t.claimed = true;
    state.adjustWallet(account, amount);
    return json({ success: true, message: 'Winnings claimed', amount });
  });

  // "win_amount" and the three wheel amounts are the operator's win in the newest draw of all,
  // whatever page or day was asked for: they announce the draw just made.
  apis.main.get(PATHS.result, (req) => {
    const account = state.byToken(req.query.user_id);
    if (!account) return json({ success: false, message: 'User not found' });
    const limit = Number(req.query.limit ?? 10);
    const offset = Number(req.query.offset ?? 0);
    if (!Number.isInteger(limit) || limit < 0 || !Number.isInteger(offset) || offset < 0) {
      return json({ success: false, message: 'Invalid page' });
    }
    const date = req.query.date ?? '';
    const g = game();
    const rows = g.results.filter((r) => date === '' || r.time.slice(0, 10) === date);
    const newest = g.results[0];
    const wins = [0, 0, 0];
    if (newest) {
      for (const t of g.tickets) {
        if (t.user_id !== account.id || t.period_no !== newest.games_no) continue;
        t.wheel_wins.forEach((v, i) => (wins[i] += v));
      }
    }
    return json({
      success: true,
      message: 'Result fetched successfully',
      win_amount: wins[0] + wins[1] + wins[2],
      first_wheel_amount: wins[0],
      second_wheel_amount: wins[1],
      third_wheel_amount: wins[2],
      result_triple_chance: rows.slice(offset, offset + limit),
    });
  });

  // {"win_number"?: 0-999 or "000"-"999", "jackpot"?: 1-10}: the next draw.
  control.post(`${CONTROL_PREFIX}/next-result`, (req) => {
    game().nextResult = nextResultFrom(req.object());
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

module.exports = { register, drawOf, KEY, EVENT, CONTROL_PREFIX, FIRST_PERIOD_NO, FIRST_TICKET_ID };
