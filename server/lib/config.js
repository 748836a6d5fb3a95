'use strict';
// Command line and the fixed port plan. Every port moves by --port-offset so several
// servers can run side by side (one per test process).

const path = require('node:path');

const BASE_PORTS = Object.freeze({
  main: 8101,
  lucky16: 8102,
  spin: 8103,
  realtimeLobby: 8111,
  realtimeLucky16: 8112,
  realtimeSpin: 8113,
  control: 8199,
});

const HOST = '127.0.0.1';

function usage() {
  return 'usage: node index.js [--port-offset N] [--seed FILE] [--exit-on-stdin-close]';
}

function parseArgs(argv) {
  const options = {
    portOffset: 0,
    seedFile: path.join(__dirname, '..', 'seed', 'accounts.json'),
    exitOnStdinClose: false,
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const [name, inline] = arg.includes('=') ? arg.split(/=(.*)/s, 2) : [arg, undefined];
    const value = () => {
      if (inline !== undefined) return inline;
      if (i + 1 >= argv.length) throw new Error(`${name} needs a value\n${usage()}`);
      return argv[++i];
    };
    switch (name) {
      case '--port-offset': {
        const text = value();
        const n = Number(text);
        if (!Number.isInteger(n) || n < 0 || n + BASE_PORTS.control > 65535) {
          throw new Error(`--port-offset must be an integer from 0 to ${65535 - BASE_PORTS.control}, got "${text}"`);
        }
        options.portOffset = n;
        break;
      }
      case '--seed':
        options.seedFile = path.resolve(value());
        break;
      // A test process that dies without stopping us closes our stdin; leaving then frees its ports.
      case '--exit-on-stdin-close':
        options.exitOnStdinClose = true;
        break;
      case '--help':
      case '-h':
        throw new Error(usage());
      default:
        throw new Error(`unknown argument "${arg}"\n${usage()}`);
    }
  }
  return options;
}

function portsFor(offset) {
  const ports = {};
  for (const [name, port] of Object.entries(BASE_PORTS)) ports[name] = port + offset;
  return ports;
}

module.exports = { BASE_PORTS, HOST, parseArgs, portsFor };
