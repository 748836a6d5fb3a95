'use strict';
// Sign-in, profile and game-status posts on the main game API, plus the account
// switches tests use (blocked, another terminal's login, wallet).

const { HttpError, json } = require('../lib/http');

const USER_NOT_FOUND = { success: false, message: 'User not found' };

function profileData(account) {
  return {
    id: account.id,
    username: account.username,
    name: account.name,
    mobile: account.mobile,
    email: account.email,
    email_verified_at: account.email_verified_at,
    parent_id: account.parent_id,
    role_id: account.role_id,
    revenue: account.revenue,
    status: account.blocked ? 0 : account.status,
    created_at: account.created_at,
    updated_at: account.updated_at,
    wallet: account.wallet,
    device_id: account.device_id,
  };
}

const textOrNull = (value) => (value === undefined || value === null ? null : String(value));

function register(ctx) {
  const { apis, control, state } = ctx;

  // The latest login binds the account to its device; an earlier terminal loses the session.
  apis.main.post('/api/login', (req) => {
    const body = req.object();
    const account = typeof body.username === 'string' ? state.byUsername(body.username) : null;
    if (!account || typeof body.password !== 'string' || body.password !== account.password) {
      return json({ success: false, message: 'Invalid username or password' });
    }
    account.device_id = textOrNull(body.device_id);
    account.device_name = textOrNull(body.device_name);
    return json({ success: true, message: 'Login successful', id: account.id });
  });

  apis.main.get('/api/profile/:token', (req) => {
    const account = state.byToken(req.params.token);
    if (!account) return json(USER_NOT_FOUND);
    return json({ success: true, message: 'Profile fetched successfully', data: profileData(account) });
  });

  // The game-status post: "1" when the terminal enters a game, "0" when it leaves one.
  apis.main.post('/api/logout', (req) => {
    const body = req.object();
    const account = state.byToken(body.user_id);
    if (!account) return json(USER_NOT_FOUND);
    account.game_status = textOrNull(body.status);
    return json({ success: true, message: 'Status updated' });
  });

  const accountFrom = (body) => {
    if (typeof body.username !== 'string') {
      throw new HttpError(400, { success: false, message: '"username" must be a text' });
    }
    const account = state.byUsername(body.username);
    if (!account) throw new HttpError(404, { success: false, message: `No account "${body.username}"` });
    return account;
  };

  control.post('/control/blocked', (req) => {
    const body = req.object();
    const account = accountFrom(body);
    if (typeof body.blocked !== 'boolean') {
      throw new HttpError(400, { success: false, message: '"blocked" must be true or false' });
    }
    account.blocked = body.blocked;
    return json({ success: true });
  });

  control.post('/control/login-elsewhere', (req) => {
    const body = req.object();
    const account = accountFrom(body);
    if (typeof body.device_id !== 'string') {
      throw new HttpError(400, { success: false, message: '"device_id" must be a text' });
    }
    account.device_id = body.device_id;
    account.device_name = null;
    return json({ success: true });
  });

  control.post('/control/account', (req) => {
    const body = req.object();
    const account = accountFrom(body);
    if (body.wallet !== undefined) {
      if (typeof body.wallet !== 'number' || !Number.isFinite(body.wallet)) {
        throw new HttpError(400, { success: false, message: '"wallet" must be a number' });
      }
      account.wallet = body.wallet;
    }
    return json({ success: true, account: state.summary().find((a) => a.id === account.id) });
  });
}

module.exports = { register };
