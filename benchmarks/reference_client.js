'use strict';
// The tick floor of ./bench: the reference socket.io-client receiving the same ticks as the
// terminal, doing what the terminal's controller does with each (read the JSON text, keep
// the latest tick). Driven over stdin/stdout by the bench, one line each way:
//   bench -> "arm <marker seconds>"   connect if needed; once connected answer "armed"
//   client -> "done <cpu us> <ticks>" the marker tick arrived: CPU (user + system) since
//                                      "armed" and the ticks received; then disconnect
// Usage: node reference_client.js <socket.io base url> <event>
const { io } = require('socket.io-client');
const readline = require('node:readline');

const [url, event] = process.argv.slice(2);
if (!url || !event) {
  console.error('usage: node reference_client.js <url> <event>');
  process.exit(2);
}

const socket = io(url, { transports: ['websocket'], autoConnect: false, reconnection: true });
let marker = null;
let since = null;
let ticks = 0;
let last = { timerBetTime: 0, timerStatus: 0 };

socket.on(event, (text) => {
  const tick = typeof text === 'string' ? JSON.parse(text) : text;
  if (!Number.isInteger(tick.timerBetTime) || !Number.isInteger(tick.timerStatus)) return;
  last = tick;
  if (since === null) return;
  ticks += 1;
  if (tick.timerBetTime === marker) {
    const used = process.cpuUsage(since);
    since = null;
    process.stdout.write(`done ${used.user + used.system} ${ticks}\n`);
    socket.disconnect();
  }
});

function armed() {
  ticks = 0;
  since = process.cpuUsage();
  process.stdout.write('armed\n');
}

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const [command, value] = line.trim().split(/\s+/);
  if (command !== 'arm') return;
  marker = Number(value);
  if (socket.connected) {
    armed();
  } else {
    socket.once('connect', armed);
    socket.connect();
  }
}).on('close', () => process.exit(0));

process.stdout.write('ready\n');
