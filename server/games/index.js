'use strict';
// Each module adds its endpoints, control routes, rounds and reset hooks through
// register(ctx); see index.js for what ctx holds.

module.exports = [
  require('./shell'),
  require('./lucky12'),
  require('./lucky12_info'),
  require('./lucky_new'),
  require('./lucky_new_info'),
  require('./triple_chance'),
  require('./triple_chance_info'),
  require('./lucky16'),
  require('./lucky16_info'),
  require('./timer36'),
  require('./timer36_info'),
  require('./spin'),
];
