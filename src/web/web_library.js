// The browser's side of the web page display, linked into the page's script
// (em++ --js-library). The game calls the amori_web_* functions; the page's
// keydown handler calls the game's amori_web_key while the game sleeps, and
// wakes a game that waits for a key.
//
// Invariants: the page is in one of three states, shown as body[data-state]:
// "loading" until the game opens its display, "playing", then "over" once
// the game has ended. Keys typed while loading are kept (up to the PC's
// fifteen-key buffer) and handed over when the display opens, so an early key
// reaches the setup screen as type-ahead. Keys are kept from the browser only
// while loading or when the game takes them, never once the game is over.
var AmoriWebLibrary = {
  $AmoriWeb__postset: 'AmoriWeb.install();',
  $AmoriWeb: {
    state: 'loading',
    canvas: null,
    context: null,
    early: [],
    wake: null,
    audio: null,
    loadStartedAt: 0,
    firstPictureAt: -1,
    presents: 0,
    rowsCopied: 0,
    beeps: 0,

    install: function() {
      if (typeof document === 'undefined') return;
      AmoriWeb.loadStartedAt = performance.now();
      AmoriWeb.canvas = document.getElementById('screen');
      AmoriWeb.context = AmoriWeb.canvas.getContext('2d', {alpha: false});
      AmoriWeb.setState('loading');
      window.addEventListener('keydown', AmoriWeb.onKeyDown, true);
      var full = document.getElementById('fullscreen');
      if (full) full.addEventListener('click', AmoriWeb.toggleFullscreen);
      var again = document.getElementById('again');
      if (again) again.addEventListener('click', function() { location.reload(); });
      Module['onAbort'] = function() { AmoriWeb.cannotStart(); };
      Module['instantiateWasm'] = AmoriWeb.instantiate;
      window.amoriPage = AmoriWeb;  // read by the page's tests
    },

    // Whether this browser runs WebAssembly's 128-bit vectors: a module of
    // one function that uses them (i8x16.splat, i8x16.popcnt) validates.
    hasWasmSimd: function() {
      try {
        return WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1,
                                                    0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]));
      } catch (e) {
        return false;
      }
    },

    // Fetches and starts the game's WebAssembly, or says why it cannot: the
    // module built with vectors where the browser runs them, the plain one
    // elsewhere (the same game, the same JavaScript).
    instantiate: function(imports, receiveInstance) {
      var file = AmoriWeb.hasWasmSimd() ? wasmBinaryFile : wasmBinaryFile.replace(/\.wasm$/, '-plain.wasm');
      fetch(file, {credentials: 'same-origin'}).then(function(response) {
        if (!response.ok) throw new Error(file + ': ' + response.status);
        return response.arrayBuffer();
      }).catch(function() {
        return AmoriWeb.readLocally(file);  // file:// where fetch() refuses it
      }).then(function(bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function(result) {
        receiveInstance(result.instance);
      }, function() {
        AmoriWeb.cannotStart();
      });
      return {};
    },

    readLocally: function(file) {
      return new Promise(function(resolve, reject) {
        var request = new XMLHttpRequest();
        request.open('GET', file, true);
        request.responseType = 'arraybuffer';
        request.onload = function() {
          if (request.response && (request.status === 200 || request.status === 0)) resolve(request.response);
          else reject(new Error(file));
        };
        request.onerror = reject;
        request.send(null);
      });
    },

    // The game could not start, or stopped on a fault. Most browsers do not
    // let a page opened as a file read the file next to it (the .wasm);
    // served by any web server it works.
    cannotStart: function() {
      if (AmoriWeb.state === 'playing') {
        AmoriWeb.context.fillStyle = '#000';
        AmoriWeb.context.fillRect(0, 0, AmoriWeb.canvas.width, AmoriWeb.canvas.height);
        AmoriWeb.gameOver('La partita si è interrotta per un errore.');
        return;
      }
      AmoriWeb.gameOver(location.protocol === 'file:'
          ? 'Questo browser non avvia il gioco da un file. Servite la cartella del gioco, per ' +
            'esempio con "python3 -m http.server", e aprite http://localhost:8000/'
          : 'Il gioco non è partito: ricaricate la pagina.');
    },

    setState: function(state) {
      AmoriWeb.state = state;
      document.body.setAttribute('data-state', state);
    },

    // KeyboardEvent modifiers as the game's bits: Shift 1, Ctrl 2, Alt 4,
    // AltGr 8, Meta 16.
    modifiers: function(event) {
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
             (altGraph ? 8 : 0) | (event.metaKey ? 16 : 0);
    },

    onStack: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var where = stackAlloc(size);
      stringToUTF8(text, where, size);
      return where;
    },

    deliver: function(key, code, modifiers) {
      var top = stackSave();
      var taken = _amori_web_key(AmoriWeb.onStack(key), AmoriWeb.onStack(code), modifiers);
      stackRestore(top);
      return taken !== 0;
    },

    onKeyDown: function(event) {
      AmoriWeb.startAudio();
      if (event.isComposing || AmoriWeb.state === 'over') return;
      var lone = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
                  'ScrollLock', 'Dead', 'Unidentified', 'Process'];
      if (lone.indexOf(event.key) >= 0 || event.metaKey) return;
      if (AmoriWeb.state === 'loading') {
        event.preventDefault();
        if (AmoriWeb.early.length < 15) {
          AmoriWeb.early.push([event.key, event.code, AmoriWeb.modifiers(event)]);
        }
        return;
      }
      if (!AmoriWeb.deliver(event.key, event.code, AmoriWeb.modifiers(event))) return;
      event.preventDefault();
      var wake = AmoriWeb.wake;
      AmoriWeb.wake = null;
      if (wake) wake();
    },

    // Browsers allow sound only after a user gesture: the first key press.
    startAudio: function() {
      if (AmoriWeb.audio) {
        if (AmoriWeb.audio.state === 'suspended') AmoriWeb.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        AmoriWeb.audio = new Context();
      } catch (e) {
        AmoriWeb.audio = null;
      }
    },

    toggleFullscreen: function(event) {
      if (event && event.currentTarget) event.currentTarget.blur();  // Enter and space stay the game's
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      var stage = document.getElementById('stage');
      var request = stage.requestFullscreen || stage.webkitRequestFullscreen;
      if (!request) return;
      var done = request.call(stage);
      // Where the browser allows it, ESC stays the game's key in full screen
      // (holding it leaves full screen).
      if (done && done.then && navigator.keyboard && navigator.keyboard.lock) {
        done.then(function() { return navigator.keyboard.lock(['Escape']); }).catch(function() {});
      }
    },

    gameOver: function(message) {
      if (AmoriWeb.state === 'over') return;
      AmoriWeb.setState('over');
      var text = document.getElementById('over-text');
      if (text && message) text.textContent = message;
      var over = document.getElementById('over');
      if (over) over.hidden = false;
      var again = document.getElementById('again');
      if (again) again.focus();
    },
  },

  amori_web_open__deps: ['$AmoriWeb'],
  amori_web_open: function() {
    AmoriWeb.setState('playing');
    var early = AmoriWeb.early;
    AmoriWeb.early = [];
    for (var i = 0; i < early.length; ++i) AmoriWeb.deliver(early[i][0], early[i][1], early[i][2]);
  },

  amori_web_close__deps: ['$AmoriWeb'],
  amori_web_close: function() {
    var context = AmoriWeb.context;
    context.fillStyle = '#000';
    context.fillRect(0, 0, AmoriWeb.canvas.width, AmoriWeb.canvas.height);
  },

  amori_web_show__deps: ['$AmoriWeb'],
  amori_web_show: function(pixels, rowMask) {
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 640 * 200 * 4), 640, 200);
    var row = 0;
    while (row < 25) {
      if ((rowMask & (1 << row)) === 0) {
        ++row;
        continue;
      }
      var first = row;
      while (row < 25 && (rowMask & (1 << row)) !== 0) ++row;
      AmoriWeb.context.putImageData(image, 0, 0, 0, first * 8, 640, (row - first) * 8);
      AmoriWeb.rowsCopied += row - first;
    }
    ++AmoriWeb.presents;
    if (AmoriWeb.firstPictureAt < 0) AmoriWeb.firstPictureAt = performance.now();
  },

  amori_web_wait_for_key__deps: ['$AmoriWeb'],
  amori_web_wait_for_key: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      AmoriWeb.wake = function() {
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
      if (milliseconds >= 0) {
        timer = setTimeout(function() {
          AmoriWeb.wake = null;
          wakeUp();
        }, milliseconds);
      }
    });
  },

  amori_web_centiseconds_since_midnight: function() {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
           Math.floor(now.getMilliseconds() / 10);
  },

  amori_web_beep__deps: ['$AmoriWeb'],
  amori_web_beep: function() {
    var audio = AmoriWeb.audio;
    if (!audio) return;
    var tone = audio.createOscillator();
    var level = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    level.gain.value = 0.05;
    tone.connect(level);
    level.connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.25);  // a quarter of a second, as in the window
    ++AmoriWeb.beeps;
  },

  amori_web_finished__deps: ['$AmoriWeb'],
  amori_web_finished: function(status, problem) {
    var text = UTF8ToString(problem);
    AmoriWeb.gameOver(text ? 'La partita si è interrotta: ' + text + '.' : '');
  },
};

mergeInto(LibraryManager.library, AmoriWebLibrary);
