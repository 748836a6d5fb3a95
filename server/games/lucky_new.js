'use strict';
// Lucky Card New on the main game API under "/api/luckycard/" (bet, claim_winning, result)
// and its rounds on the lobby Socket.IO server under "vortamirunluckycards"; control routes
// under /control/luckycard. The mechanics are card_game.js's, with these differences: ticket
// and result times are ISO 8601 ("yyyy-MM-ddTHH:mm:ss", local time), betting closes at the
// (1, 10) tick, when the terminal drops its unsent bets, and the result answer's "win_amount"
// is always the operator's win in the newest draw, whatever page was asked for.

const { makeCardGame, cardIndexes } = require('./card_game');

const config = Object.freeze({
  key: 'luckycard',
  event: 'vortamirunluckycards',
  controlPrefix: '/control/luckycard',
  paths: { bet: '/api/luckycard/bet', claim: '/api/luckycard/claim_winning', result: '/api/luckycard/result' },
  firstPeriodNo: 5000,
  firstTicketId: 500000001,
  timeSeparator: 'T',
  closesBettingAt: 10,
  winFromLatestDraw: true,
});

const game = makeCardGame(config);

module.exports = { register: game.register, cardIndexes, EVENT: config.event, config };
