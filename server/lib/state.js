'use strict';
// The server's mutable world: accounts (from the seed file) and whatever the game
// modules keep. reset() goes back to the seed; modules register their own reset hooks.

const fs = require('node:fs');

const PROFILE_DEFAULTS = Object.freeze({
  name: null,
  mobile: null,
  email: null,
  email_verified_at: null,
  parent_id: null,
  role_id: null,
  revenue: 0,
  status: 1,
  created_at: null,
  updated_at: null,
  device_id: null,
});

function loadSeed(file) {
  let seed;
  try {
    seed = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (err) {
    throw new Error(`cannot read seed file ${file}: ${err.message}`);
  }
  if (!seed || typeof seed !== 'object' || !Array.isArray(seed.accounts)) {
    throw new Error(`seed file ${file} must hold an object with an "accounts" list`);
  }
  const seen = new Set();
  for (const [i, a] of seed.accounts.entries()) {
    const where = `seed file ${file}, account ${i}`;
    if (typeof a.username !== 'string' || a.username === '') throw new Error(`${where}: "username" must be a text`);
    if (typeof a.password !== 'string') throw new Error(`${where}: "password" must be a text`);
    if (!Number.isInteger(a.id)) throw new Error(`${where}: "id" must be an integer`);
    if (typeof a.wallet !== 'number') throw new Error(`${where}: "wallet" must be a number`);
    for (const key of [`u:${a.username}`, `i:${a.id}`]) {
      if (seen.has(key)) throw new Error(`${where}: duplicate ${key.startsWith('u') ? 'username' : 'id'}`);
      seen.add(key);
    }
  }
  return seed;
}

// Keeps two decimals so repeated debits and credits of decimal wallets stay exact.
function roundPoints(value) {
  return Math.round(value * 100) / 100;
}

class State {
  constructor(seedFile) {
    this.seed = loadSeed(seedFile);
    this.resetHooks = [];
    this.accounts = [];
    this.reset();
  }

  // Hooks run after the accounts are back to the seed, in registration order.
  onReset(hook) {
    this.resetHooks.push(hook);
    hook(this);
  }

  reset() {
    this.accounts = this.seed.accounts.map((a) => ({
      ...PROFILE_DEFAULTS,
      ...structuredClone(a),
      blocked: false,
      device_name: null,
      game_status: null,
    }));
    for (const hook of this.resetHooks) hook(this);
  }

  byUsername(username) {
    return this.accounts.find((a) => a.username === username) || null;
  }

  // The session token is the user id in text form.
  byToken(token) {
    if (token === null || token === undefined) return null;
    const text = String(token);
    return this.accounts.find((a) => String(a.id) === text) || null;
  }

  adjustWallet(account, delta) {
    account.wallet = roundPoints(account.wallet + delta);
    return account.wallet;
  }

  summary() {
    return this.accounts.map((a) => ({
      id: a.id,
      username: a.username,
      wallet: a.wallet,
      blocked: a.blocked,
      device_id: a.device_id,
      device_name: a.device_name,
      game_status: a.game_status,
    }));
  }
}

module.exports = { State, roundPoints };
