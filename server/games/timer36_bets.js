'use strict';
// Timer 36's bet ids: which numbers each one covers and what it pays. The terminal sends ids
// only; everything below is the server's.
//
// The board: column k (0 to 11) holds 34 - 3k, 35 - 3k and 36 - 3k from row 1 down to row 3,
// so row 1 reads 34, 31, ..., 1 and the 0 lies beyond 1, 2 and 3.
//
//   0-36      that number
//   37-39     the "2 to 1" columns beside rows 1, 2 and 3 (1, 4, ..., 34; 2, ..., 35; 3, ..., 36)
//   40-42     the dozens 1-12, 13-24, 25-36
//   43-48     19 to 36, odd, red, black, even, 1 to 18
//   101-112   splits along row 1 (number and the one to its right; 1 with 0)
//   136-147   the same along row 2 (2 with 0); 171-182 along row 3 (3 with 0)
//   113-135   on the line between rows 1 and 2: even offsets split the two numbers of one
//             column, odd offsets the corner of two columns
//   148-170   the same between rows 2 and 3
//   183-205   on the outer edge of row 3: even offsets a column's street, odd offsets the
//             six-line of two columns
//   206-209   the neighbour areas, as sections of the wheel (below)
//
// Payout, per 10 points staked (what the player gets, the stake included): the outside bets
// 30 (columns, dozens) or 58.30 (the even-money and colour bets); every other id 350 shared by
// the numbers it covers, cut to tenths: 350, 175, 116.60, 87.50, 58.30, and for a neighbour
// area of n numbers 350 / n the same way.

const NUMBERS = 37;
const RED = [1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36];

// The single-zero wheel read anticlockwise from 0; a result's "index" is a place in it.
const WHEEL_ORDER = [
  0, 26, 3, 35, 12, 28, 7, 29, 18, 22, 9, 31, 14, 20, 1, 33, 16, 24, 5, 10, 23, 8, 30, 11, 36, 13, 27, 6, 34, 17,
  25, 2, 21, 4, 19, 15, 32,
];

// The neighbour areas from the left of their dialog: the zero's neighbours, the third of the
// wheel opposite the zero, the orphans (the two arcs left between those) and the zero game.
const NEIGHBOURS = {
  206: [22, 18, 29, 7, 28, 12, 35, 3, 26, 0, 32, 15, 19, 4, 21, 2, 25],
  207: [27, 13, 36, 11, 30, 8, 23, 10, 5, 24, 16, 33],
  208: [17, 34, 6, 1, 20, 14, 31, 9],
  209: [12, 35, 3, 26, 0, 32, 15],
};

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
const ALL = range(1, 36);
// Column k's number in row r (1 to 3).
const cell = (k, r) => 33 + r - 3 * k;

function buildCoverage() {
  const cover = new Map();
  for (let n = 0; n < NUMBERS; n++) cover.set(n, [n]);
  for (let r = 1; r <= 3; r++) cover.set(36 + r, ALL.filter((n) => (n - r) % 3 === 0));
  for (let d = 0; d < 3; d++) cover.set(40 + d, range(12 * d + 1, 12 * d + 12));
  cover.set(43, range(19, 36));
  cover.set(44, ALL.filter((n) => n % 2 === 1));
  cover.set(45, RED);
  cover.set(46, ALL.filter((n) => !RED.includes(n)));
  cover.set(47, ALL.filter((n) => n % 2 === 0));
  cover.set(48, range(1, 18));

  // Splits along a row: a number and its right-hand neighbour, the last column's with 0.
  const rowSplitBase = { 1: 101, 2: 136, 3: 171 };
  for (let r = 1; r <= 3; r++) {
    for (let k = 0; k < 12; k++) cover.set(rowSplitBase[r] + k, [cell(k, r), k < 11 ? cell(k + 1, r) : 0]);
  }
  // On a line between two rows: a column's split, or the corner of two columns.
  const lineBase = { 1: 113, 2: 148 };
  for (const upper of [1, 2]) {
    for (let j = 0; j <= 22; j++) {
      const k = Math.floor(j / 2);
      const column = [cell(k, upper), cell(k, upper + 1)];
      cover.set(lineBase[upper] + j, j % 2 === 0 ? column : [...column, cell(k + 1, upper), cell(k + 1, upper + 1)]);
    }
  }
  // The outer edge of row 3: a column's street, or the six-line of two columns.
  for (let j = 0; j <= 22; j++) {
    const k = Math.floor(j / 2);
    const street = (c) => [cell(c, 1), cell(c, 2), cell(c, 3)];
    cover.set(183 + j, j % 2 === 0 ? street(k) : [...street(k), ...street(k + 1)]);
  }
  for (const [id, numbers] of Object.entries(NEIGHBOURS)) cover.set(Number(id), numbers);
  return cover;
}

const COVERAGE = buildCoverage();

const isOutside = (id) => id >= 37 && id <= 48;
const MIN_OUTSIDE_STAKE = 10;

// What 10 points on the id pay, in tenths of a point.
function tenthsPerTen(id) {
  if (id >= 37 && id <= 42) return 300;
  if (id >= 43 && id <= 48) return 583;
  return Math.floor(3500 / COVERAGE.get(id).length);
}

const isBetId = (id) => COVERAGE.has(id);
const covers = (id, number) => COVERAGE.get(id).includes(number);

// The win of amount points on id when number is drawn: 0 or the payout, exact to the cent.
function winOf(id, amount, number) {
  if (!covers(id, number)) return 0;
  return (amount * tenthsPerTen(id)) / 100;
}

// "status" of a result row: 0 red, 1 black, 2 the zero.
const colourStatus = (number) => (number === 0 ? 2 : RED.includes(number) ? 0 : 1);

module.exports = {
  NUMBERS,
  WHEEL_ORDER,
  COVERAGE,
  MIN_OUTSIDE_STAKE,
  isBetId,
  isOutside,
  covers,
  winOf,
  colourStatus,
};
