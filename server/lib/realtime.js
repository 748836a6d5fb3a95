'use strict';
// The three Socket.IO servers. Games emit their ticks as JSON text (a string
// argument, not an object), e.g. 42["event","{\"timerBetTime\":120,\"timerStatus\":1}"].

const http = require('node:http');
const https = require('node:https');
const { Server } = require('socket.io');

class RealtimeServer {
  // tls: {cert, key} to serve wss://, or null for ws://.
  constructor(name, tls = null) {
    this.name = name;
    // Anything that is not the Socket.IO path gets a plain 404 rather than hanging.
    const notFound = (req, res) => {
      res.writeHead(404, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify({ message: 'Not Found' }));
    };
    this.httpServer = tls ? https.createServer(tls, notFound) : http.createServer(notFound);
    this.io = new Server(this.httpServer, { serveClient: false });
    this.defaultHeartbeat = { interval: this.io.engine.opts.pingInterval, timeout: this.io.engine.opts.pingTimeout };
  }

  // The ping interval and the time a client has to answer, in ms. Connections opened from now on
  // are told them in their handshake; open ones get their next ping at the new interval.
  setHeartbeat({ interval, timeout }) {
    this.io.engine.opts.pingInterval = interval;
    this.io.engine.opts.pingTimeout = timeout;
  }

  resetHeartbeat() {
    this.setHeartbeat(this.defaultHeartbeat);
  }

  // payload: an object (sent as its JSON text) or a text sent as is.
  emitJson(event, payload) {
    const text = typeof payload === 'string' ? payload : JSON.stringify(payload);
    this.io.emit(event, text);
  }

  clientCount() {
    return this.io.engine.clientsCount;
  }

  // Closes every client's connection, as a lost network would; clients may reconnect.
  dropAll() {
    this.io.disconnectSockets(true);
  }

  // An outage, as a network drop or a restart of the server would make one: down closes every
  // connection and refuses new ones (the port stops listening); up listens again on the same
  // port. Ticks emitted meanwhile reach nobody.
  setDown(down) {
    if (down === this.isDown()) return Promise.resolve();
    if (down) {
      this.downAddress = this.httpServer.address();
      this.httpServer.close();
      this.dropAll();
      return Promise.resolve();
    }
    const { address, port } = this.downAddress;
    this.downAddress = null;
    return new Promise((resolve, reject) => {
      this.httpServer.once('error', reject);
      this.httpServer.listen(port, address, () => {
        this.httpServer.off('error', reject);
        resolve();
      });
    });
  }

  isDown() {
    return Boolean(this.downAddress);
  }

  close() {
    if (this.isDown()) return Promise.resolve();
    return new Promise((resolve) => this.io.close(() => resolve()));
  }
}

module.exports = { RealtimeServer, REALTIME_SERVERS: ['lobby', 'lucky16', 'spin'] };
