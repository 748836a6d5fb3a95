'use strict';
// Triple Chance's info screens on the main game API, from the tickets that triple_chance.js
// keeps: the bet history (GET "/api/triple_chance/bet_history"), the won tickets that await a
// claim (POST "/api/triplechance_uncailm_history", spelt so) and the report over a range of
// days (POST "/api/triple_chance/user-bets"). Days, ranges and pages as in lib/ticket_books.js.
//
// Both ticket lists answer {"success", "message", "result_count", "history_triplechance":
// [{"games_no", "ticket_id", "ticket_time", "drawtime", "wheel_no", "win_number", "total_bet",
// "total_win", "last_id", "claim_status", "status", "end_amount"}]}. "wheel_no" lists the
// ticket's wheels ("1,3"), "win_number" is the draw's three-digit number (absent while
// pending), "last_id" the ticket's record id, "claim_status" 1 once claimed. The report answers
// {"start_date", "end_date", "data"?}, without "data" when the range holds no ticket.
//
// Control: POST /control/triplechance/seed-tickets {"username", "count"?, "day"?, "status"?,
// "claimed"?, "amount"?, "win_amount"?} adds settled (or pending) tickets, each one single bet
// on wheel 1 (a won one's win on that wheel), without touching the wallet.

const { json } = require('../lib/http');
const { isDay, ticketsInRange, pageArgs, endAmount, reportFigures, seedRequest } = require('../lib/ticket_books');
const { KEY, CONTROL_PREFIX, drawOf } = require('./triple_chance');

const USER_NOT_FOUND = { success: false, message: 'User not found' };
const pad = (n) => String(n).padStart(2, '0');

function historyRow(t) {
  return {
    games_no: t.period_no,
    ticket_id: t.ticket_id,
    ticket_time: t.ticket_time,
    drawtime: t.drawtime,
    wheel_no: [...new Set(t.bets.map((b) => b.wheel_no))].sort().join(','),
    ...(t.win_number !== null ? { win_number: t.win_number } : {}),
    total_bet: t.amount,
    total_win: t.win_amount,
    last_id: t.id,
    claim_status: t.claimed ? 1 : 0,
    status: t.status,
    end_amount: endAmount(t),
  };
}

function register(ctx) {
  const { apis, control, state } = ctx;
  const game = () => state[KEY];

  // One page of the account's tickets in [from, to] that pass `keep`, or a refusal.
  function ticketPage(q, keep, message) {
    const account = state.byToken(q.user_id);
    if (!account) return json(USER_NOT_FOUND);
    const page = pageArgs(q.limit ?? 10, q.offset ?? 0);
    if (!page) return json({ success: false, message: 'Invalid page' });
    if (!isDay(q.from_date) || !isDay(q.to_date)) return json({ success: false, message: 'Invalid date' });
    const rows = ticketsInRange(game().tickets, account, q.from_date, q.to_date).filter(keep);
    return json({
      success: true,
      message,
      result_count: rows.length,
      history_triplechance: rows.slice(page.offset, page.offset + page.limit).map(historyRow),
    });
  }

  apis.main.get('/api/triple_chance/bet_history', (req) =>
    ticketPage(req.query, () => true, 'Bet history fetched successfully'),
  );

  apis.main.post('/api/triplechance_uncailm_history', (req) =>
    ticketPage(req.object(), (t) => t.status === 1 && !t.claimed, 'Unclaimed tickets fetched successfully'),
  );

  apis.main.post('/api/triple_chance/user-bets', (req) => {
    const body = req.object();
    const account = state.byToken(body.user_id);
    if (!account) return json(USER_NOT_FOUND);
    if (!isDay(body.start_date) || !isDay(body.end_date)) return json({ success: false, message: 'Invalid date' });
    const rows = ticketsInRange(game().tickets, account, body.start_date, body.end_date);
    const answer = { start_date: body.start_date, end_date: body.end_date };
    // "name" is read as a text: an account seeded without one reports its user name.
    const name = account.name ?? account.username;
    if (rows.length > 0) answer.data = { user_id: account.id, name, ...reportFigures(rows) };
    return json(answer);
  });

  control.post(`${CONTROL_PREFIX}/seed-tickets`, (req) => {
    const { account, count, day, status, amount, winAmount, claimed } = seedRequest(state, req.object());
    const g = game();
    for (let i = 0; i < count; i++) {
      const minute = pad(Math.floor(i / 60) % 60);
      const number = (i * 37) % 1000;
      g.tickets.push({
        id: g.tickets.length + 1,
        ticket_id: String(g.nextTicketId++),
        user_id: account.id,
        period_no: g.periodNo - count + i,
        drawtime: '10:00 AM',
        ticket_time: `${day}T09:${minute}:${pad(i % 60)}`,
        bets: [{ game_id: number % 10, amount, wheel_no: 1 }],
        amount,
        status,
        win_number: status === 0 ? null : drawOf(number).wheel3win_result,
        win_amount: winAmount,
        wheel_wins: [winAmount, 0, 0],
        claimed,
      });
    }
    return json({ success: true, tickets: g.tickets.length });
  });
}

module.exports = { register };
