'use strict';
// Lucky 12's info screens on the main game API: "/api/lucky12/bet_history", the report on
// "/api/user-bets" and "/api/lucky12/unclaimd_history"; POST /control/lucky12/seed-tickets.
// See card_game_info.js.

const { makeCardGameInfo } = require('./card_game_info');
const { config } = require('./lucky12');

module.exports = makeCardGameInfo({
  ...config,
  paths: {
    betHistory: '/api/lucky12/bet_history',
    report: '/api/user-bets',
    unclaimed: '/api/lucky12/unclaimd_history',
  },
});
