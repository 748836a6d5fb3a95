'use strict';
// Every request the game APIs receive, in arrival order, for tests to inspect.

class RequestLog {
  constructor() {
    this.entries = [];
  }

  add(entry) {
    this.entries.push(entry);
  }

  clear() {
    this.entries = [];
  }

  list() {
    return this.entries;
  }
}

module.exports = { RequestLog };
