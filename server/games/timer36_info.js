'use strict';
// Timer 36's bet history on the spin and timer API: GET "/api/timer_36_bet_history" (query
// "user_id", "limit" (5 when absent), "offset"? (0)). One row per bet of the operator's
// tickets, newest ticket first and each ticket's bets in their order:
//   {"games_no", "number", "game_id", "amount", "win_amount"}
// "games_no" and "number" (the drawn number) are integers; "game_id", "amount" and
// "win_amount" texts. A bet still waiting for its draw has neither "number" nor "win_amount".

const { json } = require('../lib/http');
const { pageArgs } = require('../lib/ticket_books');
const { KEY } = require('./timer36');

const DEFAULT_LIMIT = 5;

function historyRows(ticket) {
  return ticket.bets.map((b) => {
    const row = { games_no: ticket.games_no };
    if (ticket.status !== 0) row.number = ticket.number;
    row.game_id = String(b.game_id);
    row.amount = String(b.amount);
    if (ticket.status !== 0) row.win_amount = String(b.win_amount);
    return row;
  });
}

function register(ctx) {
  const { apis, state } = ctx;

  apis.spin.get('/api/timer_36_bet_history', (req) => {
    const account = state.byToken(req.query.user_id);
    if (!account) return json({ success: false, message: 'User not found', result_count: 0, data: [] });
    const page = pageArgs(req.query.limit ?? DEFAULT_LIMIT, req.query.offset ?? 0);
    if (!page) return json({ success: false, message: 'Invalid page', result_count: 0, data: [] });
    const rows = state[KEY].tickets
      .filter((t) => t.user_id === account.id)
      .reverse()
      .flatMap(historyRows);
    return json({
      success: true,
      message: 'History fetched successfully',
      result_count: rows.length,
      data: rows.slice(page.offset, page.offset + page.limit),
    });
  });
}

module.exports = { register };
