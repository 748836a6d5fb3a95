#!/usr/bin/env node
'use strict';
// Stand-in game server: the three game HTTP APIs, the three Socket.IO servers and
// the control API for tests, all on loopback. Prints "stand-in server ready" once
// every port listens. With --tls-cert/--tls-key the game APIs and Socket.IO servers
// speak TLS (https, wss); the control API is always plain HTTP.
//
// Game modules (games/) get one ctx:
//   ctx.apis.main | lucky16 | spin        GameApi: .get/.post(pattern, handler)
//   ctx.realtime.lobby | lucky16 | spin   RealtimeServer: .emitJson(event, payload)
//   ctx.control                           ControlApi: .get/.post, .addStateSection
//   ctx.state                             accounts, onReset(hook), adjustWallet
//   ctx.faults, ctx.log, ctx.ports, ctx.options

const http = require('node:http');
const https = require('node:https');
const { HOST, parseArgs, portsFor, loadTls } = require('./lib/config');
const { State } = require('./lib/state');
const { FaultStore } = require('./lib/faults');
const { RequestLog } = require('./lib/request_log');
const { GameApi, ControlApi } = require('./lib/http');
const { RealtimeServer } = require('./lib/realtime');
const controlRoutes = require('./lib/control_routes');
const games = require('./games');

function listen(server, port, label) {
  return new Promise((resolve, reject) => {
    const onError = (err) => reject(new Error(`${label} cannot listen on ${HOST}:${port}: ${err.message}`));
    server.once('error', onError);
    server.listen(port, HOST, () => {
      server.off('error', onError);
      resolve();
    });
  });
}

// Delays past 30 s and requests that never get an answer must hold the socket
// open, so Node's own request and idle limits are switched off.
// tls: {cert, key} to serve https://, or null for http://.
function httpServerFor(handler, tls = null) {
  const onRequest = (req, res) => {
    handler(req, res).catch((err) => {
      console.error('request failed:', err);
      if (!res.headersSent) {
        res.writeHead(500, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify({ message: 'Server Error' }));
      }
    });
  };
  const server = tls ? https.createServer(tls, onRequest) : http.createServer(onRequest);
  server.requestTimeout = 0;
  server.headersTimeout = 0;
  server.timeout = 0;
  return server;
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (err) {
    console.error(err.message);
    process.exit(2);
  }

  const ports = portsFor(options.portOffset);
  let state;
  let tls;
  try {
    tls = loadTls(options);
    state = new State(options.seedFile);
  } catch (err) {
    console.error(err.message);
    process.exit(2);
  }
  const faults = new FaultStore();
  const log = new RequestLog();
  const shared = { log, faults };
  const ctx = {
    options,
    ports,
    state,
    faults,
    log,
    apis: {
      main: new GameApi('main', shared),
      lucky16: new GameApi('lucky16', shared),
      spin: new GameApi('spin', shared),
    },
    realtime: {
      lobby: new RealtimeServer('lobby', tls),
      lucky16: new RealtimeServer('lucky16', tls),
      spin: new RealtimeServer('spin', tls),
    },
    control: new ControlApi(),
  };
  controlRoutes.register(ctx);
  for (const game of games) game.register(ctx);

  const httpServers = [
    [httpServerFor((q, s) => ctx.apis.main.handle(q, s), tls), ports.main, 'main game API'],
    [httpServerFor((q, s) => ctx.apis.lucky16.handle(q, s), tls), ports.lucky16, 'Lucky 16 API'],
    [httpServerFor((q, s) => ctx.apis.spin.handle(q, s), tls), ports.spin, 'spin API'],
    [httpServerFor((q, s) => ctx.control.handle(q, s)), ports.control, 'control API'],
  ];
  const realtimeServers = [
    [ctx.realtime.lobby, ports.realtimeLobby],
    [ctx.realtime.lucky16, ports.realtimeLucky16],
    [ctx.realtime.spin, ports.realtimeSpin],
  ];

  let stopping = false;
  const stop = async (code) => {
    if (stopping) return;
    stopping = true;
    // Held and hung requests would keep close() waiting for ever.
    for (const [server] of httpServers) {
      server.close();
      server.closeAllConnections();
    }
    await Promise.all(realtimeServers.map(([rt]) => rt.close()));
    process.exit(code);
  };
  process.on('SIGTERM', () => stop(0));
  process.on('SIGINT', () => stop(0));
  if (options.exitOnStdinClose) {
    process.stdin.on('end', () => stop(0));
    process.stdin.on('error', () => stop(0));
    process.stdin.resume();
  }

  try {
    await Promise.all([
      ...httpServers.map(([server, port, label]) => listen(server, port, label)),
      ...realtimeServers.map(([rt, port]) => listen(rt.httpServer, port, `${rt.name} real-time server`)),
    ]);
  } catch (err) {
    console.error(err.message);
    await stop(1);
    return;
  }
  process.stdout.write('stand-in server ready\n');
}

main().catch((err) => {
  console.error(err.stack || String(err));
  process.exit(1);
});
