'use strict';
// A twelve-card game's info screens on the main game API: the terminal's bet history, its
// report over a date range and its won tickets that still await a claim. They read the tickets
// that the game's own module keeps in ctx.state[config.key] (see card_game.js for the shape).
//
// Days, ranges, pages and the report's figures are lib/ticket_books.js's.
//
// Control: POST <controlPrefix>/seed-tickets {"username", "count", "day"?, "status"?,
// "claimed"?, "amount"?, "win_amount"?} adds settled (or pending) tickets for tests.
//
// config: key, controlPrefix, paths {betHistory, report, unclaimed}, firstPeriodNo,
// firstTicketId, timeSeparator (as in card_game.js).

const { json } = require('../lib/http');
const { isDay, ticketsInRange, pageArgs, endAmount, reportFigures, seedRequest } = require('../lib/ticket_books');

const USER_NOT_FOUND = { success: false, message: 'User not found' };
const pad = (n) => String(n).padStart(2, '0');

function makeCardGameInfo(config) {
  function register(ctx) {
    const { apis, control, state } = ctx;

    // The game module's world; an empty one until that module has set it up.
    const game = () => {
      if (!state[config.key]) {
        state[config.key] = {
          results: [],
          tickets: [],
          nextTicketId: config.firstTicketId,
          periodNo: config.firstPeriodNo,
        };
      }
      return state[config.key];
    };

    const ticketsOf = (account, from, to) => ticketsInRange(game().tickets, account, from, to);

    apis.main.get(config.paths.betHistory, (req) => {
      const q = req.query;
      const account = state.byToken(q.user_id);
      if (!account) return json(USER_NOT_FOUND);
      const page = pageArgs(q.limit ?? 10, q.offset ?? 0);
      if (!page) return json({ success: false, message: 'Invalid page' });
      if (!isDay(q.from_date) || !isDay(q.to_date)) return json({ success: false, message: 'Invalid date' });
      const rows = ticketsOf(account, q.from_date, q.to_date);
      return json({
        success: true,
        message: 'Bet history fetched successfully',
        result_count: rows.length,
        data: rows.slice(page.offset, page.offset + page.limit).map((t) => ({
          period_no: t.period_no,
          amount: t.amount,
          win_amount: t.win_amount,
          end_amount: endAmount(t),
          ticket_id: t.ticket_id,
          status: t.status,
          win_number: t.win_number,
          drawtime: t.drawtime,
          ticket_time: t.ticket_time,
        })),
      });
    });

    apis.main.post(config.paths.report, (req) => {
      const body = req.object();
      const account = state.byToken(body.user_id);
      if (!account) return json(USER_NOT_FOUND);
      if (!isDay(body.start_date) || !isDay(body.end_date)) {
        return json({ success: false, message: 'Invalid date' });
      }
      const rows = ticketsOf(account, body.start_date, body.end_date);
      if (rows.length === 0) return json({ start_date: body.start_date, end_date: body.end_date, data: null });
      return json({
        start_date: body.start_date,
        end_date: body.end_date,
        data: { user_id: account.id, name: account.name, ...reportFigures(rows) },
      });
    });

    apis.main.post(config.paths.unclaimed, (req) => {
      const body = req.object();
      const account = state.byToken(body.user_id);
      if (!account) return json(USER_NOT_FOUND);
      const page = pageArgs(body.limit ?? 10, body.offset ?? 0);
      if (!page) return json({ success: false, message: 'Invalid page' });
      if (!isDay(body.from_date) || !isDay(body.to_date)) return json({ success: false, message: 'Invalid date' });
      const rows = ticketsOf(account, body.from_date, body.to_date).filter((t) => t.status === 1 && !t.claimed);
      return json({
        success: true,
        message: 'Unclaimed tickets fetched successfully',
        result_count: rows.length,
        data: rows.slice(page.offset, page.offset + page.limit).map((t) => ({
          period_no: t.period_no,
          total_bet_amount: t.amount,
          total_win_amount: t.win_amount,
          end_amount: endAmount(t),
          ticket_id: t.ticket_id,
          status: t.status,
          win_number: t.win_number,
          drawtime: t.drawtime,
          ticket_time: t.ticket_time,
        })),
      });
    });

    control.post(`${config.controlPrefix}/seed-tickets`, (req) => {
      const body = req.object();
      const { account, count, day, status, amount, winAmount, claimed } = seedRequest(state, body);
      const g = game();
      for (let i = 0; i < count; i++) {
        const minute = pad(Math.floor(i / 60) % 60);
        const second = pad(i % 60);
        const periodNo = (g.periodNo || config.firstPeriodNo) - count + i;
        g.tickets.push({
          ticket_id: String(g.nextTicketId++),
          user_id: account.id,
          period_no: periodNo,
          drawtime: `${day} 10:${minute}:00`,
          ticket_time: `${day}${config.timeSeparator}09:${minute}:${second}`,
          bets: [{ game_id: 1, amount }],
          amount,
          status,
          win_number: status === 0 ? null : 1 + (i % 12),
          win_amount: winAmount,
          claimed,
        });
      }
      return json({ success: true, tickets: g.tickets.length });
    });
  }

  return { register };
}

module.exports = { makeCardGameInfo };
