'use strict';
// The twelve-card lobby games (Lucky 12, Lucky Card New) on the main game API: bets, the
// winnings claim and the result pages, plus their rounds on the lobby Socket.IO server.
// makeCardGame(config) builds one such game; the games differ only in the config below.
//
// Rounds run on the shared clock of lib/rounds.js (its manual, tick and burst control routes
// under <controlPrefix>): a new round number starts at (1, 120); the draw's result becomes the
// newest row at (2, 8), just before that tick goes out, and the round's tickets are settled then.
//
// ctx.state[config.key], read by the game's info module (history, report, unclaimed tickets):
//   {
//     periodNo,          // round number of the current (or last) round
//     timerBetTime, timerStatus,  // the last tick sent (0, 0 before the first)
//     manual,            // manual tick mode
//     nextResult,        // {win_number?, jackpot?} for the next draw, or null
//     results: [         // newest first
//       {id, period_no, win_number, card_index, color_index, jackpot, status, time}
//     ],
//     tickets: [         // oldest first
//       {ticket_id,      // text of digits, e.g. "100000001"
//        user_id,        // account id (integer)
//        period_no, drawtime, ticket_time,
//        bets: [{game_id, amount}], amount,  // amount: the bets' total
//        status,         // 0 pending, 1 won, 2 lost
//        win_number,     // null while pending
//        win_amount,     // 0 while pending or lost
//        claimed}        // the win has been credited by a claim
//     ],
//   }
// Times are local "yyyy-MM-dd HH:mm:ss" texts, or "yyyy-MM-ddTHH:mm:ss" (ISO 8601) for a
// game whose config says timeSeparator 'T'.

const { HttpError, json } = require('../lib/http');
const {
  BETTING_SECONDS,
  DRAW_SECONDS,
  makeRoundClock,
  localDay,
  localTime,
  randomInt,
  randomJackpot,
  isInteger,
} = require('../lib/rounds');

const DRAW_TICK = 8;
const PAYOUT = 10; // points won per point on the drawn card, times the draw's multiplier
const SEED_RESULTS = 10;

// Card ids: kings 1-4, queens 5-8, jacks 9-12, each rank hearts, spades, diamonds, clubs.
// The wheels' indexes: rank 0 queen, 1 king, 2 jack; suit 0 clubs, 1 diamonds, 2 spades, 3 hearts.
const RANK_INDEX = [1, 0, 2];
const SUIT_INDEX = [3, 2, 1, 0];

function cardIndexes(winNumber) {
  const rank = Math.floor((winNumber - 1) / 4);
  const suit = (winNumber - 1) % 4;
  return { card_index: RANK_INDEX[rank], color_index: SUIT_INDEX[suit] };
}

// config:
//   key            ctx.state key, GET /control/state section
//   event          Socket.IO event of its ticks on the lobby server
//   controlPrefix  its control routes: <prefix>/manual, /tick, /next-result
//   paths          {bet, claim, result} on the main game API
//   firstPeriodNo, firstTicketId
//   timeSeparator  ' ' or 'T' between the day and the time of day in its times
//   closesBettingAt  seconds of the betting phase from which bets are refused (0: only the draw)
//   winFromLatestDraw  the result answer's "win_amount" is the operator's win in the newest draw
//                      of all, rather than in the newest draw of the page asked for
function makeCardGame(config) {
  const time = (date) => localTime(date, config.timeSeparator);

  function freshState() {
    const state = {
      periodNo: config.firstPeriodNo,
      timerBetTime: 0,
      timerStatus: 0,
      manual: false,
      nextResult: null,
      results: [],
      tickets: [],
      nextTicketId: config.firstTicketId,
      nextResultId: 1,
    };
    // Earlier draws, so that the first page of results is never empty.
    const now = Date.now();
    for (let i = SEED_RESULTS; i >= 1; i--) {
      const winNumber = randomInt(1, 12);
      state.results.unshift({
        id: state.nextResultId++,
        period_no: state.periodNo - i,
        win_number: winNumber,
        ...cardIndexes(winNumber),
        jackpot: randomJackpot(),
        status: 1,
        time: time(new Date(now - i * (BETTING_SECONDS + DRAW_SECONDS) * 1000)),
      });
    }
    return state;
  }

  function register(ctx) {
    const { apis, control, state } = ctx;

    const game = () => state[config.key];

    function draw() {
      const g = game();
      const wanted = g.nextResult || {};
      g.nextResult = null;
      const winNumber = wanted.win_number ?? randomInt(1, 12);
      const jackpot = wanted.jackpot ?? randomJackpot();
      const row = {
        id: g.nextResultId++,
        period_no: g.periodNo,
        win_number: winNumber,
        ...cardIndexes(winNumber),
        jackpot,
        status: 1,
        time: time(),
      };
      g.results.unshift(row);
      for (const t of g.tickets) {
        if (t.period_no !== g.periodNo || t.status !== 0) continue;
        const staked = t.bets.filter((b) => b.game_id === winNumber).reduce((s, b) => s + b.amount, 0);
        t.win_number = winNumber;
        t.win_amount = staked * PAYOUT * jackpot;
        t.status = t.win_amount > 0 ? 1 : 2;
      }
    }

    const clock = makeRoundClock(ctx, {
      event: config.event,
      controlPrefix: config.controlPrefix,
      game,
      effects(seconds, status) {
        if (status === 1 && seconds === BETTING_SECONDS) game().periodNo += 1;
        if (status === 2 && seconds === DRAW_TICK) draw();
      },
    });

    // A reset goes back to the seeded draws and to automatic rounds.
    state.onReset((s) => {
      s[config.key] = freshState();
      clock.restart();
    });

    const bettingClosed = (g) =>
      g.timerStatus === 2 || (g.timerStatus === 1 && g.timerBetTime <= (config.closesBettingAt ?? 0));

    const accountOf = (userId) => state.byToken(userId);
    const USER_NOT_FOUND = { success: false, message: 'User not found' };

    apis.main.post(config.paths.bet, (req) => {
      const body = req.object();
      const account = accountOf(body.user_id);
      if (!account) return json(USER_NOT_FOUND);
      const bets = body.bets;
      if (!Array.isArray(bets) || bets.length === 0) return json({ success: false, message: 'No bets' });
      for (const b of bets) {
        if (!b || typeof b !== 'object' || !isInteger(b.game_id) || b.game_id < 1 || b.game_id > 12) {
          return json({ success: false, message: 'Invalid card' });
        }
        if (!isInteger(b.amount) || b.amount <= 0) return json({ success: false, message: 'Invalid amount' });
      }
      if (typeof body.drawtime !== 'string') return json({ success: false, message: 'Invalid draw time' });
      const g = game();
      if (bettingClosed(g)) return json({ success: false, message: 'Betting is closed' });
      const total = bets.reduce((s, b) => s + b.amount, 0);
      if (total > account.wallet) return json({ success: false, message: 'Insufficient balance' });

      state.adjustWallet(account, -total);
      const ticket = {
        ticket_id: String(g.nextTicketId++),
        user_id: account.id,
        period_no: g.periodNo,
        drawtime: body.drawtime,
        ticket_time: time(),
        bets: bets.map((b) => ({ game_id: b.game_id, amount: b.amount })),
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

    apis.main.post(config.paths.claim, (req) => {
      const body = req.object();
      const account = accountOf(body.user_id);
      if (!account) return json(USER_NOT_FOUND);
      const won = game().tickets.filter((t) => t.user_id === account.id && t.status === 1 && !t.claimed);
      if (won.length === 0) return json({ success: false, message: 'No winnings to claim' });
      const amount = won.reduce((s, t) => s + t.win_amount, 0);
      for (const t of won) t.claimed = true;
      state.adjustWallet(account, amount);
      return json({ success: true, message: 'Winnings claimed', amount });
    });

    apis.main.get(config.paths.result, (req) => {
      const account = accountOf(req.query.user_id);
      if (!account) return json(USER_NOT_FOUND);
      const limit = Number(req.query.limit ?? 10);
      const offset = Number(req.query.offset ?? 0);
      if (!Number.isInteger(limit) || limit < 0 || !Number.isInteger(offset) || offset < 0) {
        return json({ success: false, message: 'Invalid page' });
      }
      const date = req.query.date ?? '';
      const g = game();
      const rows = g.results.filter((r) => date === '' || r.time.slice(0, 10) === date);
      const page = rows.slice(offset, offset + limit);
      const draw = config.winFromLatestDraw ? g.results[0] : page[0];
      const winAmount = draw
        ? g.tickets
            .filter((t) => t.user_id === account.id && t.period_no === draw.period_no)
            .reduce((s, t) => s + t.win_amount, 0)
        : 0;
      return json({ success: true, message: 'Result fetched successfully', win_amount: winAmount, result_16: page });
    });

    // {"win_number"?, "jackpot"?}: the next draw's card (1-12) and multiplier.
    control.post(`${config.controlPrefix}/next-result`, (req) => {
      const body = req.object();
      const next = {};
      if (body.win_number !== undefined) {
        if (!isInteger(body.win_number) || body.win_number < 1 || body.win_number > 12) {
          throw new HttpError(400, { success: false, message: '"win_number" must be an integer from 1 to 12' });
        }
        next.win_number = body.win_number;
      }
      if (body.jackpot !== undefined) {
        if (!isInteger(body.jackpot) || body.jackpot < 1 || body.jackpot > 10) {
          throw new HttpError(400, { success: false, message: '"jackpot" must be an integer from 1 to 10' });
        }
        next.jackpot = body.jackpot;
      }
      game().nextResult = next;
      return json({ success: true });
    });

    control.addStateSection(config.key, () => {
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

  return { register, event: config.event, config };
}

module.exports = { makeCardGame, cardIndexes, localTime, localDay };
