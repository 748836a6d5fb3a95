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

  close() {
    return new Promise((resolve) => this.io.close(() => resolve()));
  }
}

module.exports = { RealtimeServer, REALTIME_SERVERS: ['lobby', 'lucky16', 'spin'] };
