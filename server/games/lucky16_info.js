'use strict';
// Lucky 16's info screens on its own HTTP API, from the tickets and draws that lucky16.js
// keeps: the operator's latest tickets (GET "/api/lucky16/bet_history"), today's draws
// (GET "/api/lucky16/today_result", no user id), the report over a range of days
// (POST "/api/user-bets") and one ticket's bets for its preview (POST "/api/gameticket_detail").
// Days and the report's figures as in lib/ticket_books.js.
//
// Answers:
//   bet_history   {"success", "message", "result_count", "data": [{"period_no", "amount",
//                 "win_amount", "ticket_id", "ticket_time", "status"}]}, newest first, at most
//                 "limit" (50 when not given)
//   today_result  {"status": true, "message", "data": [result rows of today, newest first]}
//   user-bets     {"start_date", "end_date", "data": {"user_id", "name", "total_bet",
//                 "total_win", "claim", "unclaim", "end_amount", "commission", "ntp"} or null}:
//                 null when the range holds no ticket of the operator's, or no operator is
//                 named ("user_id" null)
//   gameticket_detail  {"success": true, "message", "data": {"bets": [{"game_id", "amount",
//                 "period_no", "ticket_id", "ticket_time"}]}}; "data" null for no such ticket
//
// Control: POST /control/lucky16/seed-tickets {"username", "count"?, "day"?, "status"?,
// "claimed"?, "amount"?, "win_amount"?} adds settled (or pending) tickets, each one bet on card
// 1 + i mod 16 (a lost one's draw another card), without touching the wallet.

const { json } = require('../lib/http');
const { isDay, ticketsInRange, pageArgs, reportFigures, seedRequest } = require('../lib/ticket_books');
const { localDay } = require('../lib/rounds');
const { KEY, CONTROL_PREFIX, CARDS } = require('./lucky16');

const HISTORY_LIMIT = 50;
const pad = (n) => String(n).padStart(2, '0');

function register(ctx) {
  const { apis, control, state } = ctx;
  const game = () => state[KEY];

  apis.lucky16.get('/api/lucky16/bet_history', (req) => {
    const account = state.byToken(req.query.user_id);
    if (!account) return json({ success: false, message: 'User not found' });
    const page = pageArgs(req.query.limit ?? HISTORY_LIMIT, 0);
    if (!page) return json({ success: false, message: 'Invalid limit' });
    const rows = game()
      .tickets.filter((t) => t.user_id === account.id)
      .reverse();
    return json({
      success: true,
      message: 'Bet history fetched successfully',
      result_count: rows.length,
      data: rows.slice(0, page.limit).map((t) => ({
        period_no: t.period_no,
        amount: t.amount,
        win_amount: t.win_amount,
        ticket_id: t.ticket_id,
        ticket_time: t.ticket_time,
        status: t.status,
      })),
    });
  });

  apis.lucky16.get('/api/lucky16/today_result', () => {
    const today = localDay();
    return json({
      status: true,
      message: 'Today result fetched successfully',
      data: game().results.filter((r) => r.time.slice(0, 10) === today),
    });
  });

  apis.lucky16.post('/api/user-bets', (req) => {
    const body = req.object();
    if (!isDay(body.start_date) || !isDay(body.end_date)) return json({ success: false, message: 'Invalid date' });
    const answer = { start_date: body.start_date, end_date: body.end_date, data: null };
    const account = state.byToken(body.user_id);
    const rows = account ? ticketsInRange(game().tickets, account, body.start_date, body.end_date) : [];
    // "name" is read as a text: an account seeded without one reports its user name.
    if (rows.length > 0) answer.data = { user_id: account.id, name: account.name ?? account.username, ...reportFigures(rows) };
    return json(answer);
  });

  apis.lucky16.post('/api/gameticket_detail', (req) => {
    const body = req.object();
    const id = typeof body.ticket_id === 'string' || Number.isInteger(body.ticket_id) ? String(body.ticket_id) : null;
    const ticket = game().tickets.find((t) => t.ticket_id === id);
    if (!ticket) return json({ success: false, message: 'Ticket not found', data: null });
    return json({
      success: true,
      message: 'Ticket details fetched successfully',
      data: {
        bets: ticket.bets.map((b) => ({
          game_id: b.game_id,
          amount: b.amount,
          period_no: ticket.period_no,
          ticket_id: ticket.ticket_id,
          ticket_time: ticket.ticket_time,
        })),
      },
    });
  });

  control.post(`${CONTROL_PREFIX}/seed-tickets`, (req) => {
    const { account, count, day, status, amount, winAmount, claimed } = seedRequest(state, req.object());
    const g = game();
    for (let i = 0; i < count; i++) {
      const card = 1 + (i % CARDS);
      const minute = pad(Math.floor(i / 60) % 60);
      g.tickets.push({
        id: g.tickets.length + 1,
        ticket_id: String(g.nextTicketId++),
        user_id: account.id,
        period_no: g.periodNo - count + i,
        draw_time: '10:00 AM',
        ticket_time: `${day}T09:${minute}:${pad(i % 60)}`,
        bets: [{ game_id: card, amount }],
        amount,
        status,
        win_number: status === 0 ? null : status === 1 ? card : 1 + (card % CARDS),
        win_amount: winAmount,
        claimed,
      });
    }
    return json({ success: true, tickets: g.tickets.length });
  });
}

module.exports = { register };
