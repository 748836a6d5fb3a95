'use strict';
// Lucky Card New's info screens on the main game API: "/api/luckycard/bet_history",
// "/api/luckycard/user-bets" and "/api/luckycard/unclaimd_history";
// POST /control/luckycard/seed-tickets. See card_game_info.js.

const { makeCardGameInfo } = require('./card_game_info');
const { config } = require('./lucky_new');

module.exports = makeCardGameInfo({
  ...config,
  paths: {
    betHistory: '/api/luckycard/bet_history',
    report: '/api/luckycard/user-bets',
    unclaimed: '/api/luckycard/unclaimd_history',
  },
});
