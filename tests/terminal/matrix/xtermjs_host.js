// The terminal engine of xterm.js, headless, as the terminal of a program run on a
// pseudo-terminal by pty_host. Commands come one a line on standard input:
//   key NAME    a key, as the engine's keyboard sends it (Enter, Escape, Up, Down,
//               Left, Right, Home, End, PageUp, PageDown, Tab, BSpace)
//   text HEX    text typed, as UTF-8 bytes in hex
//   dump        the screen, once all the program wrote has been parsed: a line
//               "cursor ROW COLUMN VISIBLE", one line a row of cells
//               "HEXCHARS,FG,BG,FLAGS" apart by spaces (FG, BG: d the default, pN
//               palette colour N, r a direct colour; FLAGS of b bold, r reverse,
//               u underline, k blink), then "end"
// The end of standard input hangs the terminal up and ends the engine once the
// program has ended.
//
//   node xtermjs_host.js MODULES COLUMNS ROWS PTY_HOST STATUS_FILE PROGRAM [ARGUMENT...]
'use strict';

const path = require('path');
const readline = require('readline');
const { spawn } = require('child_process');

const [modules, columns, rows, ptyHost, statusFile, ...program] = process.argv.slice(2);
const { Terminal } = require(path.join(modules, '@xterm', 'headless'));

const terminal = new Terminal({ cols: Number(columns), rows: Number(rows), allowProposedApi: true });
const host = spawn(ptyHost, [columns, rows, statusFile, ...program], { stdio: ['pipe', 'pipe', 'inherit'] });
host.stdout.on('data', (bytes) => terminal.write(bytes));
// Replies the engine gives the program (cursor reports and the like) go back as a
// terminal's would, with the keys.
terminal.onData((data) => host.stdin.write(data));
// Its screen can still be read once the program has ended: the engine ends when
// its input does.
let ended = false;
let inputClosed = false;
host.on('exit', () => {
  ended = true;
  if (inputClosed) process.exit(0);
});
host.stdin.on('error', () => {});

// As xterm.js's keyboard sends them; the cursor keys follow the application mode.
function KeyBytes(name) {
  const application = terminal.modes.applicationCursorKeysMode;
  const cursor = (final) => (application ? '\x1bO' : '\x1b[') + final;
  const keys = {
    Enter: '\r', Escape: '\x1b', Tab: '\t', BSpace: '\x7f',
    Up: cursor('A'), Down: cursor('B'), Right: cursor('C'), Left: cursor('D'),
    Home: cursor('H'), End: cursor('F'), PageUp: '\x1b[5~', PageDown: '\x1b[6~',
  };
  return keys[name];
}

function Colour(mode, isDefault, isRgb, value) {
  if (isDefault) return 'd';
  if (isRgb) return 'r';
  return 'p' + value;
}

function Dump() {
  const buffer = terminal.buffer.active;
  const hidden = terminal._core.coreService.isCursorHidden;
  const lines = [`cursor ${buffer.cursorY + 1} ${buffer.cursorX + 1} ${hidden ? 0 : 1}`];
  const cell = buffer.getNullCell();
  for (let y = 0; y < terminal.rows; ++y) {
    const line = buffer.getLine(buffer.viewportY + y);
    const cells = [];
    for (let x = 0; x < terminal.cols; ++x) {
      line.getCell(x, cell);
      const flags = (cell.isBold() ? 'b' : '') + (cell.isInverse() ? 'r' : '') + (cell.isUnderline() ? 'u' : '') +
                    (cell.isBlink() ? 'k' : '');
      cells.push([
        Buffer.from(cell.getChars() || ' ', 'utf8').toString('hex'),
        Colour(cell.getFgColorMode(), cell.isFgDefault(), cell.isFgRGB(), cell.getFgColor()),
        Colour(cell.getBgColorMode(), cell.isBgDefault(), cell.isBgRGB(), cell.getBgColor()),
        flags || '-',
      ].join(','));
    }
    lines.push(cells.join(' '));
  }
  lines.push('end');
  process.stdout.write(lines.join('\n') + '\n');
}

const commands = readline.createInterface({ input: process.stdin });
commands.on('line', (line) => {
  const [command, argument] = line.split(' ');
  if (command === 'key') {
    const bytes = KeyBytes(argument);
    if (bytes !== undefined) terminal.input(bytes, true);
  } else if (command === 'text') {
    terminal.input(Buffer.from(argument || '', 'hex').toString('utf8'), true);
  } else if (command === 'dump') {
    // Parsed to the last byte that has come.
    terminal.write('', Dump);
  }
});
commands.on('close', () => {
  inputClosed = true;
  if (ended) process.exit(0);
  host.stdin.end();
});
