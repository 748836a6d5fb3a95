'use strict';
// What the games' info endpoints share: a terminal's tickets over a range of days, pages,
// the report's figures and the seed-tickets control request.
//
// A ticket counts for a day by the first ten characters of its "ticket_time" (local time);
// ranges include both ends. Pages are newest first.

const { HttpError } = require('./http');
const { localDay } = require('./rounds');

const DAY = /^\d{4}-\d{2}-\d{2}$/;
// The terminal's commission on the points played.
const COMMISSION_RATE = 0.05;

const round2 = (v) => Math.round(v * 100) / 100;
const isDay = (v) => typeof v === 'string' && DAY.test(v);
const dayOf = (ticket) => String(ticket.ticket_time || '').slice(0, 10);

// The account's tickets in [from, to], newest first.
function ticketsInRange(tickets, account, from, to) {
  return tickets
    .filter((t) => t.user_id === account.id && dayOf(t) >= from && dayOf(t) <= to)
    .reverse();
}

// {limit, offset} from request values, or null when either is not a whole number of 0 or more.
function pageArgs(limit, offset) {
  const l = Number(limit);
  const o = Number(offset);
  if (!Number.isInteger(l) || l < 0 || !Number.isInteger(o) || o < 0) return null;
  return { limit: l, offset: o };
}

// A ticket's end points: played minus won.
const endAmount = (t) => round2((t.amount || 0) - (t.win_amount || 0));

// The report's figures over some tickets.
function reportFigures(rows) {
  const sum = (f) => round2(rows.reduce((s, t) => s + f(t), 0));
  const totalBet = sum((t) => t.amount || 0);
  const totalWin = sum((t) => t.win_amount || 0);
  const claim = sum((t) => (t.claimed ? t.win_amount || 0 : 0));
  const end = round2(totalBet - totalWin);
  const commission = round2(totalBet * COMMISSION_RATE);
  return {
    total_bet: totalBet,
    total_win: totalWin,
    claim,
    unclaim: round2(totalWin - claim),
    end_amount: end,
    commission,
    ntp: round2(end - commission),
  };
}

// The seed-tickets body {"username", "count"?, "day"?, "status"?, "claimed"?, "amount"?,
// "win_amount"?} checked, with its defaults: one lost ticket of 10 points today.
function seedRequest(state, body) {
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
  const claimed = body.claimed === true;
  return { account, count, day, status, amount, winAmount: status === 1 ? winAmount : 0, claimed };
}

module.exports = { round2, isDay, ticketsInRange, pageArgs, endAmount, reportFigures, seedRequest };
