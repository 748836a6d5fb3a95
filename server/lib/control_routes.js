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

  // {"server"?}: drops every real-time connection of that server.
  control.post('/control/drop-sockets', (req) => {
    const server = realtimeServer(ctx, req.object({ allowEmpty: true }).server);
    server.dropAll();
    return ok();
  });
}

module.exports = { register };
