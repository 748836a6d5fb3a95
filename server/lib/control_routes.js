'use strict';
// Control endpoints that do not belong to one game: reset, faults, the request log,
// the state overview and raw real-time emits.

const { FaultError } = require('./faults');
const { HttpError, json } = require('./http');
const { REALTIME_SERVERS } = require('./realtime');

const ok = (extra = {}) => json({ success: true, ...extra });

function realtimeServer(ctx, name) {
  const key = name ?? 'lobby';
  if (!REALTIME_SERVERS.includes(key)) {
    throw new HttpError(400, { success: false, message: `"server" must be one of ${REALTIME_SERVERS.join(', ')}` });
  }
  return ctx.realtime[key];
}

function register(ctx) {
  const { control, state, faults, log } = ctx;

  control.post('/control/reset', () => {
    state.reset();
    for (const name of REALTIME_SERVERS) ctx.realtime[name].resetHeartbeat();
    faults.clear();
    log.clear();
    return ok();
  });

  control.post('/control/fault', (req) => {
    try {
      return ok({ id: faults.add(req.object()) });
    } catch (err) {
      if (err instanceof FaultError) throw new HttpError(400, { success: false, message: err.message });
      throw err;
    }
  });

  control.post('/control/clear-faults', () => {
    faults.clear();
    return ok();
  });

  control.get('/control/faults', () => json(faults.list()));

  control.get('/control/requests', () => json(log.list()));

  control.post('/control/clear-requests', () => {
    log.clear();
    return ok();
  });

  control.get('/control/state', () => {
    const realtime = {};
    for (const name of REALTIME_SERVERS) realtime[name] = { clients: ctx.realtime[name].clientCount() };
    const body = { accounts: state.summary(), realtime, faults: faults.list() };
    for (const [name, provider] of control.stateSections) body[name] = provider();
    return json(body);
  });

  // {"server"?, "event", "payload"}: payload an object (sent as JSON text) or a text.
  control.post('/control/emit', (req) => {
    const body = req.object();
    const server = realtimeServer(ctx, body.server);
    if (typeof body.event !== 'string' || body.event === '') {
      throw new HttpError(400, { success: false, message: '"event" must be a text' });
    }
    if (body.payload === undefined) throw new HttpError(400, { success: false, message: '"payload" is missing' });
    server.emitJson(body.event, body.payload);
    return ok({ clients: server.clientCount() });
  });

  // {"interval", "timeout"} in ms: the Socket.IO heartbeat of all three servers, for a test whose
  // clock runs faster than ours (its client would take our pings for late).
  control.post('/control/heartbeat', (req) => {
    const body = req.object();
    for (const key of ['interval', 'timeout']) {
      if (!Number.isInteger(body[key]) || body[key] < 100 || body[key] > 600000) {
        throw new HttpError(400, { success: false, message: `"${key}" must be an integer from 100 to 600000` });
      }
    }
    for (const name of REALTIME_SERVERS) ctx.realtime[name].setHeartbeat(body);
    return ok();
  });

  // {"server"?}: drops every real-time connection of that server.
  control.post('/control/drop-sockets', (req) => {
    const server = realtimeServer(ctx, req.object({ allowEmpty: true }).server);
    server.dropAll();
    return ok();
  });

  // {"server"?, "down"}: true closes that server's real-time connections and refuses new ones
  // until it is called again with false.
  control.post('/control/realtime-outage', async (req) => {
    const body = req.object();
    const server = realtimeServer(ctx, body.server);
    if (typeof body.down !== 'boolean') {
      throw new HttpError(400, { success: false, message: '"down" must be true or false' });
    }
    await server.setDown(body.down);
    return ok({ clients: server.clientCount() });
  });
}

module.exports = { register };
