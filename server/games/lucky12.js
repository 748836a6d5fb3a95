'use strict';
// Lucky 12 on the main game API (bets, the winnings claim on the shared "/api/claim_winning",
// results) and its rounds on the lobby Socket.IO server under "mirunjocker12"; control routes
// under /control/lucky12. The mechanics are card_game.js's.

const { makeCardGame, cardIndexes } = require('./card_game');

const config = Object.freeze({
  key: 'lucky12',
  event: 'mirunjocker12',
  controlPrefix: '/control/lucky12',
  paths: { bet: '/api/lucky12/bet', claim: '/api/claim_winning', result: '/api/lucky12/result' },
  firstPeriodNo: 1000,
  firstTicketId: 100000001,
  timeSeparator: ' ',
  // Bets are taken until the draw starts.
  closesBettingAt: 0,
  winFromLatestDraw: false,
});

const game = makeCardGame(config);

module.exports = { register: game.register, cardIndexes, EVENT: config.event, config };
