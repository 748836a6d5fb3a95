'use strict';
// A twelve-card game's info screens on the main game API: the terminal's bet history, its
// report over a date range and its won tickets that still await a claim. They read the tickets
// that the game's own module keeps in ctx.state[config.key] (see card_game.js for the shape).
//
// A ticket counts for a day by the first ten characters of its "ticket_time" (local time);
// ranges include both ends. Pages are newest first.
//
// Control: POST <controlPrefix>/seed-tickets {"username", "count", "day"?, "status"?,
// "claimed"?, "amount"?, "win_amount"?} adds settled (or pending) tickets for tests.
//
// config: key, controlPrefix, paths {betHistory, report, unclaimed}, firstPeriodNo,
// firstTicketId, timeSeparator (as in card_game.js).

const { HttpError, json } = require('../lib/http');
const { localDay } = require('./card_game');

const USER_NOT_FOUND = { success: false, message: 'User not found' };
const DAY = /^\d{4}-\d{2}-\d{2}$/;
// The terminal's commission on the points played.
const COMMISSION_RATE = 0.05;

const round2 = (v) => Math.round(v * 100) / 100;
const pad = (n) => String(n).padStart(2, '0');
const isDay = (v) => typeof v === 'string' && DAY.test(v);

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

    const dayOf = (ticket) => String(ticket.ticket_time || '').slice(0, 10);

    // The account's tickets in [from, to], newest first.
    function ticketsOf(account, from, to) {
      return game()
        .tickets.filter((t) => t.user_id === account.id)
        .filter((t) => dayOf(t) >= from && dayOf(t) <= to)
        .slice()
        .reverse();
    }

    function pageArgs(limit, offset) {
      const l = Number(limit);
      const o = Number(offset);
      if (!Number.isInteger(l) || l < 0 || !Number.isInteger(o) || o < 0) return null;
      return { limit: l, offset: o };
    }

    const endAmount = (t) => round2((t.amount || 0) - (t.win_amount || 0));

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
      const sum = (f) => round2(rows.reduce((s, t) => s + f(t), 0));
      const totalBet = sum((t) => t.amount || 0);
      const totalWin = sum((t) => t.win_amount || 0);
      const claim = sum((t) => (t.claimed ? t.win_amount || 0 : 0));
      const end = round2(totalBet - totalWin);
      const commission = round2(totalBet * COMMISSION_RATE);
      return json({
        start_date: body.start_date,
        end_date: body.end_date,
        data: {
          user_id: account.id,
          name: account.name,
          total_bet: totalBet,
          total_win: totalWin,
          claim,
          unclaim: round2(totalWin - claim),
          end_amount: end,
          commission,
          ntp: round2(end - commission),
        },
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
      const account = typeof body.username === 'string' ? state.byUsername(body.username) : null;
      if (!account) throw new HttpError(404, { success: false, message: 'No such account' });
      const count = body.count ?? 1;
      if (!Number.isInteger(count) || count < 0 || count > 1000) {
        throw new HttpError(400, { success: false, message: '"count" must be an integer from 0 to 1000' });
      }
      const day = body.day ?? localDay();
      if (!isDay(day)) throw new HttpError(400, { success: false, message: '"day" must be "yyyy-MM-dd"' });
      const status = body.status ?? 2;
      if (![0, 1, 2].includes(status)) {
        throw new HttpError(400, { success: false, message: '"status" must be 0, 1 or 2' });
      }
      const amount = body.amount ?? 10;
      const winAmount = body.win_amount ?? (status === 1 ? 100 : 0);
      if (typeof amount !== 'number' || typeof winAmount !== 'number') {
        throw new HttpError(400, { success: false, message: '"amount" and "win_amount" must be numbers' });
      }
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
          win_amount: status === 1 ? winAmount : 0,
          claimed: body.claimed === true,
        });
      }
      return json({ success: true, tickets: g.tickets.length });
    });
  }

  return { register };
}

module.exports = { makeCardGameInfo };
