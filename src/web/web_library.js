// The browser's side of the web page display, linked into the page's script
// (em++ --js-library). The game calls the amori_web_* functions; the page's
// handlers call the game's amori_web_key (keys from the keyboard, the touch
// keys and text typed through the device's keyboard or an input method) and
// amori_web_resize (the picture's area in device pixels) while the game
// sleeps, and wake a game that waits for a key.
//
// Invariants: the page is in one of three states, shown as body[data-state]:
// "loading" until the game opens its display, "playing", then "over" once
// the game has ended. Keys typed while loading are kept as typed and handed
// over in order when the display opens, so an early key reaches the setup
// screen as type-ahead; the game's own key buffer then keeps them by its one
// rule (how many wait, ESC never dropped), which the page does not repeat. The browser's own keys (reload,
// navigation, address bar, zoom, tabs, full screen, developer tools) always
// stay the browser's; other keys are kept from the browser only when the
// game takes them, never once the game is over. From the first key the game
// takes to the end, a game is in progress: the screen is kept on and leaving
// the page asks first. A new version of the page, once its service worker
// has taken over, is announced in one line (#update) on the setup screen
// and the end page, never while a game is in progress. A game that cannot
// start says its one cause (problems: a missing file, another body in the
// module's place, a broken module, another program's module, files of two
// builds, a policy refusing the request or WebAssembly, the network), each
// told from what failed, never from an unrelated earlier event; files that
// came wrong are asked for afresh once before the page says so. The page's
// loader (loader.js) has picked this script and asked for its module; before
// the first picture shows, nothing but the picture holds the page up
// (whenShown).
var AmoriWebLibrary = {
  $AmoriWeb__postset: 'AmoriWeb.install();',
#if USE_PTHREADS
  $AmoriWeb__deps: ['$PThread'],
#endif
  $AmoriWeb: {
    state: 'loading',
    canvas: null,
    context: null,
    early: [],
    wake: null,
    audio: null,
    sounding: 0,
    inGame: false,
    screenLock: null,
    lockPending: false,
    area: null,
    picture: [0, 0, 0, 0],
    policyRefused: false,
    refused: [],  // the addresses the site's policy refused
    threads: false,
    firstPictureAt: -1,
    afterFirstPicture: [],
    presents: 0,
    bands: [],
    lastBands: [],
    beeps: 0,
    worker: null,
    updateReady: false,
    keyLayout: null,
    keySizes: '',
    keySheet: null,

    install: function() {
      if (typeof document === 'undefined') return;  // a worker of the module with threads
      AmoriWeb.start();
    },

#if USE_PTHREADS
    // The draw's workers, one for each core the browser reports but the
    // page's own. They serve the game's one draw (a page plays one game:
    // "Nuova partita" loads it afresh), so they are started once, when the
    // game takes its first key, and ended when the game is over: a page
    // merely opened or one showing its end page holds none, and the next
    // load of the page does not wait for the browser to end them. Between
    // the first key and the draw come at least two names, far longer than
    // the workers take to load. They count (web_library's
    // emscripten_num_logical_cores) once every one has the module, so a
    // draw never takes one still loading (the glue hands out the workers in
    // its own order, loaded or not), and from then on they are the draw's:
    // one short draw on all of them at once (amori_web_warm_draw), so the
    // game's first draw runs the browser's optimised code on each. A draw
    // before that, or after the game is over, runs on the page's thread.
    loadedWorkers: 0,
    warmDrawMs: -1,  // how long that took, for the page's tests and benchmark

    startWorkers: function() {
      if (AmoriWeb.state !== 'playing') return;  // the game ended before they were asked for
      var wanted = (navigator.hardwareConcurrency || 1) - 1, loaded = 0;
      for (var i = 0; i < wanted; ++i) {
        PThread.allocateUnusedWorker();
        PThread.loadWasmModuleToWorker(PThread.unusedWorkers[PThread.unusedWorkers.length - 1], function() {
          if (++loaded === wanted) setTimeout(function() { AmoriWeb.warmDraw(wanted); }, 0);
        });
      }
    },

    endWorkers: function() {
      AmoriWeb.loadedWorkers = 0;
      PThread.terminateAllThreads();  // none, where the game never started them
    },

    warmDraw: function(workers) {
      if (AmoriWeb.state !== 'playing') return;  // the game ended while they loaded
      var start = performance.now();
      AmoriWeb.loadedWorkers = workers;
      _amori_web_warm_draw();
      AmoriWeb.warmDrawMs = performance.now() - start;
    },
#endif

    start: function() {
      document.documentElement.setAttribute('data-script', 'ran');
#if USE_PTHREADS
      AmoriWeb.threads = true;
#endif
      AmoriWeb.canvas = document.getElementById('screen');
      AmoriWeb.context = AmoriWeb.canvas.getContext('2d', {alpha: false});
      AmoriWeb.setState('loading');
      var loading = document.getElementById('loading');
      if (loading) loading.hidden = false;
      window.addEventListener('keydown', AmoriWeb.onKeyDown, true);
      window.addEventListener('beforeunload', AmoriWeb.onBeforeUnload);
      document.addEventListener('visibilitychange', AmoriWeb.holdScreen);
      // The page's loader (loader.js) notes each refusal from its start.
      if (self.amoriStart) AmoriWeb.refused = self.amoriStart.refused;
      AmoriWeb.policyRefused = AmoriWeb.refused.length > 0;
      document.addEventListener('securitypolicyviolation', function(event) {
        AmoriWeb.policyRefused = true;
        if (!self.amoriStart) AmoriWeb.refused.push(event.blockedURI);
      });
      AmoriWeb.listen('fullscreen', 'click', AmoriWeb.toggleFullscreen);
      AmoriWeb.listen('keys-toggle', 'click', AmoriWeb.toggleKeys);
      AmoriWeb.listen('again', 'click', AmoriWeb.newGame);
      AmoriWeb.installTouchKeys();
      AmoriWeb.installTyping();
      AmoriWeb.watchArea();
      Module['onAbort'] = function() { AmoriWeb.cannotStart(''); };
      Module['instantiateWasm'] = AmoriWeb.instantiate;
      window.amoriPage = AmoriWeb;  // read by the page's tests
    },

    // The service worker (sw.js), registered once the game's first picture
    // shows, so that it finds every file the page ran in the HTTP cache and
    // fetches none of them again, and takes nothing from that picture. A
    // change of controller after the first is a new build's worker taking
    // over: a new version is ready.
    registerWorker: function() {
      if (AmoriWeb.worker || !('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
      var container = navigator.serviceWorker;
      var updating = !!container.controller;  // a worker of an earlier visit runs this page
      container.addEventListener('controllerchange', function() {
        if (updating) {
          AmoriWeb.updateReady = true;
          AmoriWeb.showUpdate();
        }
        updating = true;
      });
      AmoriWeb.worker = container.register('sw.js').catch(function() { return null; });
    },

    // Asks for a new build now, as a page left open for hours never
    // navigates, which is when the browser asks by itself.
    // Settles once a new build's worker found so has taken over, or once
    // there is none (what "Nuova partita" waits for).
    updated: null,

    checkForUpdate: function() {
      if (!AmoriWeb.worker) return;
      AmoriWeb.updated = AmoriWeb.worker.then(function(registration) {
        return registration && registration.update().then(function() {
          var worker = registration.installing || registration.waiting;
          if (!worker) return;
          return new Promise(function(resolve) {
            var settled = function() {
              if (worker.state === 'activated' || worker.state === 'redundant') resolve();
            };
            worker.addEventListener('statechange', settled);
            settled();
          });
        });
      }).catch(function() {});
    },

    updateTexts: {
      playing: 'Nuova versione: ricaricate la pagina.',
      over: 'Nuova versione: premete «Nuova partita».',
    },

    showUpdate: function() {
      var line = document.getElementById('update');
      if (!line) return;
      var shown = AmoriWeb.updateReady && !AmoriWeb.inGame && AmoriWeb.state !== 'loading';
      if (shown) line.textContent = AmoriWeb.updateTexts[AmoriWeb.state];
      line.hidden = !shown;
    },

    listen: function(id, type, handler) {
      var element = document.getElementById(id);
      if (element) element.addEventListener(type, handler);
    },

    // Starts the game's WebAssembly, or says why it cannot: the module the
    // page's loader (loader.js) chose and asked for, compiled as it arrives
    // where the server names it as one, off the main thread, while this
    // script loads and the page lays out; the others (file://, a server that
    // names it otherwise) once they are whole. A page without the loader is
    // of another build than this script.
    instantiate: function(imports, receiveInstance) {
      var start = self.amoriStart;
      var file = start ? start.module : wasmBinaryFile;
      // Not a WebAssembly module at all (an error page served in its place,
      // a file cut short): the wrong files, not a refusal.
      var isModule = function(bytes) {
        var head = new Uint8Array(bytes, 0, Math.min(4, bytes.byteLength));
        return head.length === 4 && head[0] === 0 && head[1] === 0x61 && head[2] === 0x73 && head[3] === 0x6d;
      };
      var fromBytes = function(bytes) {
        return isModule(bytes) ? WebAssembly.instantiate(bytes, imports) : Promise.reject({notModule: true});
      };
      var failed = function(problem) {
        AmoriWeb.whyNot(problem, file).then(function(cause) {
          // Files that are not this build's: asked for afresh once, past
          // every cache, before the page says so.
          if (AmoriWeb.wrongFiles.indexOf(cause) >= 0 && AmoriWeb.askAfresh(file)) return;
          AmoriWeb.cannotStart(cause);
        });
      };
      if (!start || !start.compiled) {
        failed({twoBuilds: true});
        return {};
      }
      var asked = start.asked, compiled = start.compiled;
      start.asked = start.compiled = null;  // taken once
      compiled.then(function(streamed) {
        if (!streamed) {
          return asked.then(function(response) {
            if (!response.ok) return Promise.reject({missing: response.status});
            return response.arrayBuffer().then(fromBytes);
          }, function() {
            // file:// where fetch() refuses it, or no network
            return AmoriWeb.readLocally(file).then(fromBytes);
          });
        }
        return streamed.module.then(function(module) {
          return WebAssembly.instantiate(module, imports).then(function(instance) {
            return {module: module, instance: instance};
          });
        }, function(problem) {
          return streamed.copy.arrayBuffer().then(function(bytes) {
            return Promise.reject(isModule(bytes) ? problem : {notModule: true});
          });
        });
      }).then(function(result) {
        if (!AmoriWeb.isGame(result.module)) return Promise.reject({foreign: true});
        return result;
      }).then(function(result) {
        try {
          receiveInstance(result.instance, result.module);  // the module, for the workers of threads
        } catch (problem) {
          failed({foreign: true});  // its exports are not what this script expects
          throw problem;
        }
      }, failed);
      return {};
    },

    // The causes that mean the files came wrong, not that they were refused.
    wrongFiles: ['notModule', 'broken', 'mismatch', 'foreign'],

    // The exports the page's script calls: a module without them is another
    // program's, however valid.
    isGame: function(module) {
      var names = WebAssembly.Module.exports(module).map(function(entry) { return entry.name; });
      return ['main', 'amori_web_key', 'amori_web_resize', 'amori_web_grid_text'].every(function(name) {
        return names.indexOf(name) >= 0;
      });
    },

    // Why the module did not start, as one of the problems' names. A module
    // that does not compile is a broken file unless the site's policy
    // forbids WebAssembly itself, which the smallest module then tells; a
    // request that failed is a refusal only where the policy refused that
    // very file, otherwise the network.
    whyNot: function(problem, file) {
      if (problem && problem.missing) return Promise.resolve('missing');
      if (problem && problem.notModule) return Promise.resolve('notModule');
      if (problem && problem.foreign) return Promise.resolve('foreign');
      if (problem && problem.twoBuilds) return Promise.resolve('mismatch');
      if (problem instanceof WebAssembly.LinkError) return Promise.resolve('mismatch');
      if (problem instanceof WebAssembly.CompileError) {
        return WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])).then(function() {
          return 'broken';
        }, function() {
          return 'policy';
        });
      }
      var url = new URL(file, location.href).href;
      // The report of a refusal comes as a task of its own, after the
      // failure itself.
      return new Promise(function(resolve) { setTimeout(resolve, 200); }).then(function() {
        return AmoriWeb.refused.indexOf(url) >= 0 ? 'policyFetch' : 'network';
      });
    },

    // Drops the page's script and module from the service worker's caches
    // and asks the server for them past the HTTP cache, then loads the page
    // again; once a session until the game starts, so a server that keeps
    // sending the wrong files gets its message.
    askAfresh: function(file) {
      try {
        if (sessionStorage.getItem('amori-afresh')) return false;
        sessionStorage.setItem('amori-afresh', '1');
      } catch (e) {
        return false;  // no memory across the reload: it could never stop
      }
      var files = [new URL(file, location.href).href];
      for (var i = 0; i < document.scripts.length; ++i) {
        if (document.scripts[i].src) files.push(document.scripts[i].src);
      }
      var dropped = !self.caches ? Promise.resolve() : caches.keys().then(function(names) {
        return Promise.all(names.filter(function(name) { return name.indexOf('amoricompatibilimetro-') === 0; })
          .map(function(name) {
            return caches.open(name).then(function(cache) {
              return Promise.all(files.map(function(url) { return cache.delete(url); }));
            });
          }));
      });
      dropped.catch(function() {}).then(function() {
        return Promise.all(files.map(function(url) {
          return fetch(url, {cache: 'reload', credentials: 'same-origin'}).then(function(response) {
            return response.arrayBuffer();
          }).catch(function() {});
        }));
      }).then(function() { location.reload(); });
      return true;
    },

    readLocally: function(file) {
      return new Promise(function(resolve, reject) {
        var request = new XMLHttpRequest();
        request.open('GET', file, true);
        request.responseType = 'arraybuffer';
        request.onload = function() {
          if (request.response && (request.status === 200 || request.status === 0)) resolve(request.response);
          else reject(request.status ? {missing: request.status} : new Error(file));
        };
        request.onerror = reject;
        request.send(null);
      });
    },

    // What the page says when the game cannot start, by cause.
    problems: {
      file: 'Questo browser non avvia il gioco da un file. Servite la cartella del gioco, per ' +
            'esempio con "python3 -m http.server", e aprite http://localhost:8000/',
      missing: 'Sul server manca un file .wasm del gioco: copiate sul server tutta la cartella ' +
               'del gioco, poi ricaricate la pagina.',
      policy: 'Il browser non lascia partire il gioco: le regole di sicurezza del sito ' +
              '(Content-Security-Policy) vietano il suo WebAssembly. Chi gestisce il sito deve ' +
              'aggiungere \'wasm-unsafe-eval\' a script-src.',
      policyFetch: 'Il browser non lascia scaricare il gioco: le regole di sicurezza del sito ' +
                   '(Content-Security-Policy) vietano di leggere il suo file .wasm. Chi gestisce il sito ' +
                   'deve permettere \'self\' in connect-src.',
      notModule: 'Al posto del file .wasm del gioco il server manda un\'altra cosa (forse una pagina di ' +
                 'errore): copiate sul server tutta la cartella del gioco, poi ricaricate la pagina.',
      broken: 'Il file .wasm del gioco arriva rovinato (incompleto o danneggiato): copiatelo di nuovo ' +
              'sul server, poi ricaricate la pagina.',
      foreign: 'Il file .wasm sul server non è quello di questo gioco: copiate di nuovo tutta la ' +
               'cartella del gioco, poi ricaricate la pagina.',
      mismatch: 'I file del gioco sul server non sono della stessa versione: copiate di nuovo tutta ' +
                'la cartella del gioco, poi ricaricate la pagina.',
      network: 'Il gioco non si è caricato: la rete non risponde. Controllate la connessione, poi ' +
               'ricaricate la pagina.',
    },

    // The game could not start, or stopped on a fault.
    cannotStart: function(cause) {
      if (AmoriWeb.state === 'playing') {
        AmoriWeb.context.fillStyle = '#000';
        AmoriWeb.context.fillRect(0, 0, AmoriWeb.canvas.width, AmoriWeb.canvas.height);
        AmoriWeb.gameOver('La partita si è interrotta per un errore.');
        return;
      }
      if (location.protocol === 'file:') cause = 'file';
      AmoriWeb.gameOver(AmoriWeb.problems[cause] || AmoriWeb.problems.network);
    },

    setState: function(state) {
      AmoriWeb.state = state;
      document.body.setAttribute('data-state', state);
    },

    // KeyboardEvent modifiers as the game's bits: Shift 1, Ctrl 2, Alt 4,
    // AltGr 8, Meta 16.
    modifiers: function(event) {
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
             (AmoriWeb.altGraph(event) ? 8 : 0) | (event.metaKey ? 16 : 0);
    },

    altGraph: function(event) {
      return !!(event.getModifierState && event.getModifierState('AltGraph'));
    },

    // The keys that stay the browser's: reload (F5, Ctrl+R), the address bar
    // (F6, Ctrl+L, Alt+D), full screen (F11), developer tools (F12,
    // Ctrl+Shift+I), moving the focus (Tab), going back and forth and the
    // menus (Alt), tabs and zoom (Ctrl with a digit, a sign, Page Up or Down)
    // and everything with Meta. AltGr types characters, so it stays the
    // game's; so do Ctrl with the other letters, Enter, Backspace and the
    // extended keys.
    browserKey: function(event) {
      var key = event.key;
      if (key === 'F5' || key === 'F6' || key === 'F11' || key === 'F12' || key === 'Tab') return true;
      if (event.metaKey) return true;
      if (AmoriWeb.altGraph(event)) return false;
      if (event.altKey) return true;
      if (!event.ctrlKey) return false;
      if (event.shiftKey || event.code === 'KeyR' || event.code === 'KeyL') return true;
      if (key === 'PageUp' || key === 'PageDown') return true;
      return key.length === 1 && !/^Key[A-Z]$/.test(event.code) && !/^[a-z]$/i.test(key);
    },

    onStack: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var where = stackAlloc(size);
      stringToUTF8(text, where, size);
      return where;
    },

    // One key for the game, by its KeyboardEvent key and code names: queued
    // while loading, handed over while playing. True when the game takes it.
    sendKey: function(key, code, modifiers) {
      if (AmoriWeb.state === 'over') return false;
      if (AmoriWeb.state === 'loading') {
        // The game is not running yet to say what it keeps: every key is
        // kept until the display opens, a handful while a page loads.
        AmoriWeb.early.push([key, code, modifiers]);
        return true;
      }
      var top = stackSave();
      var taken = _amori_web_key(AmoriWeb.onStack(key), AmoriWeb.onStack(code), modifiers) !== 0;
      stackRestore(top);
      if (!taken) return false;
      AmoriWeb.gameStarted();
      var wake = AmoriWeb.wake;
      AmoriWeb.wake = null;
      if (wake) wake();
      return true;
    },

    onKeyDown: function(event) {
      AmoriWeb.startAudio();
      if (event.isComposing || AmoriWeb.state === 'over') return;
      var lone = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
                  'ScrollLock', 'Dead', 'Unidentified', 'Process'];
      if (lone.indexOf(event.key) >= 0 || AmoriWeb.browserKey(event)) return;
      // Enter and the space press a focused button (full screen, a touch key).
      var target = event.target;
      if (target && target.tagName === 'BUTTON' && (event.key === 'Enter' || event.key === ' ')) return;
      if (AmoriWeb.sendKey(event.key, event.code, AmoriWeb.modifiers(event))) event.preventDefault();
    },

    // The touch keys: a tap sends the key named by the button's data-key
    // as the keyboard would. A press keeps the focus where it was, so the
    // keyboard's Enter and space never press a touch key by accident.
    installTouchKeys: function() {
      var keys = document.getElementById('keys');
      if (!keys) return;
      var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
      // Laid out by the observer below with the page's first layout, which
      // laying them out now would force while the page's script runs.
      AmoriWeb.showKeys(coarse, !!window.ResizeObserver);
      keys.addEventListener('pointerdown', function(event) {
        var button = event.target.closest('button');
        if (!button) return;
        event.preventDefault();
        button.classList.add('down');
        AmoriWeb.startAudio();
      });
      var lift = function(event) {
        var button = event.target.closest && event.target.closest('button');
        if (button) button.classList.remove('down');
      };
      keys.addEventListener('pointerup', lift);
      keys.addEventListener('pointercancel', lift);
      keys.addEventListener('pointerleave', lift, true);
      keys.addEventListener('click', function(event) {
        var button = event.target.closest('button');
        if (!button) return;
        AmoriWeb.startAudio();
        var page = button.getAttribute('data-key-page');
        if (page) AmoriWeb.showKeyPage(page);
        else AmoriWeb.sendKey(button.getAttribute('data-key'), '', 0);
      });
      // Laid out again when the room inside the safe-area insets changes
      // (the insets change without a resize) or the bar's height does (a
      // line in it, or it wraps).
      var bar = document.getElementById('bar');
      if (window.ResizeObserver) {
        var sizes = '';
        var observer = new ResizeObserver(function() {
          var body = document.body.getBoundingClientRect(), style = getComputedStyle(document.body);
          var now = [body.width, body.height, style.paddingTop, style.paddingRight, style.paddingBottom,
                     style.paddingLeft, bar ? bar.getBoundingClientRect().height : 0].join(' ');
          if (now === sizes) return;
          sizes = now;
          AmoriWeb.layoutKeys();
        });
        observer.observe(document.body);
        if (bar) observer.observe(bar);
      }
    },

    showKeys: function(on, observed) {
      document.body.setAttribute('data-keys', on ? 'on' : 'off');
      var toggle = document.getElementById('keys-toggle');
      if (toggle) toggle.setAttribute('aria-pressed', on ? 'true' : 'false');
      if (!observed) AmoriWeb.layoutKeys();
    },

    // A tap on a key-page switch shows that page; it sends nothing.
    showKeyPage: function(name) {
      var keys = document.getElementById('keys');
      if (!keys) return;
      keys.setAttribute('data-page', name);
      // The switch just hidden never hears its finger lift.
      var down = keys.querySelectorAll('button.down');
      for (var i = 0; i < down.length; ++i) down[i].classList.remove('down');
    },

    // The keys' arrangement for a screen of width x height CSS pixels
    // inside its safe-area insets, with a bar of barHeight under the
    // picture, for keys of which one page holds `one` and the larger of two
    // pages `two`: the keys under the picture or beside it, on one page or
    // two, whichever leaves the widest picture (one page when it costs the
    // picture nothing). Every key at least 44 x 44 CSS pixels and at most
    // 64 tall, 4 apart, the group padded by 4; at most 12 columns under
    // the picture. Pure, so the page's tests can walk it over many screens.
    chooseLayout: function(width, height, barHeight, one, two) {
      var KEY = 44, TALL = 64, GAP = 4, PAD = 4, MOST = 12;
      var span = function(count, size) { return count * size + (count - 1) * GAP + 2 * PAD; };
      var fit = function(room) {  // how many keys of the smallest size fit in a row
        return Math.max(1, Math.floor((room - 2 * PAD + GAP) / (KEY + GAP)));
      };
      var tall = function(room, rows) {
        return Math.max(KEY, Math.min(TALL, Math.floor((room - 2 * PAD - (rows - 1) * GAP) / rows)));
      };
      var widest = 4 / 3 * (height - barHeight);  // the picture's width the height allows
      var best = null;
      [['one', one], ['two', two]].forEach(function(pages) {
        var cells = pages[1];
        // Under: as many columns as the width takes, the keys as tall as
        // the room under a picture as wide as the screen allows.
        var columns = Math.min(MOST, fit(width));
        var rows = Math.ceil(cells / columns);
        var keyHeight = tall(height - 0.75 * width - barHeight, rows);
        var under = {arrange: 'under', pages: pages[0], columns: columns, side: 0, keyHeight: keyHeight,
                     picture: Math.min(width, 4 / 3 * (height - barHeight - span(rows, keyHeight)))};
        // Beside: the fewest columns whose rows fit the height, more where
        // the height keeps the picture narrower anyway.
        columns = Math.max(Math.ceil(cells / fit(height)), Math.min(MOST, fit(width - widest)));
        rows = Math.ceil(cells / columns);
        var side = span(columns, KEY);
        var beside = {arrange: 'beside', pages: pages[0], columns: columns, side: side,
                      keyHeight: tall(height, rows), picture: Math.min(width - side, widest)};
        [under, beside].forEach(function(layout) {
          if (!best || layout.picture > best.picture + 0.5) best = layout;
        });
      });
      return best;
    },

    // Lays the touch keys out for the screen as it is now; again whenever
    // the screen or the bar changes size.
    layoutKeys: function() {
      var body = document.body, keys = document.getElementById('keys'), bar = document.getElementById('bar');
      if (!keys || body.getAttribute('data-keys') !== 'on') return;
      var style = getComputedStyle(body);
      var inset = function(side) { return parseFloat(style['padding' + side]) || 0; };
      var root = document.documentElement;
      var width = root.clientWidth - inset('Left') - inset('Right');
      var height = root.clientHeight - inset('Top') - inset('Bottom');
      var pages = keys.querySelectorAll('.key-page');
      var two = 0;
      for (var i = 0; i < pages.length; ++i) two = Math.max(two, pages[i].querySelectorAll('button').length);
      var one = keys.querySelectorAll('button[data-key]:not(.again)').length;
      var layout = AmoriWeb.chooseLayout(width, height, bar ? bar.getBoundingClientRect().height : 0, one, two);
      AmoriWeb.keyLayout = layout;
      body.setAttribute('data-arrange', layout.arrange);
      body.setAttribute('data-pages', layout.pages);
      var sizes = ':root { --columns: ' + layout.columns + '; --side: ' + layout.side + 'px; --key-height: ' +
                  layout.keyHeight + 'px; }';
      if (AmoriWeb.keySizes === sizes) return;
      AmoriWeb.keySizes = sizes;
      // A style sheet of the script's own, not a style attribute, so that
      // a strict content security policy lets it through.
      if (!AmoriWeb.keySheet && typeof CSSStyleSheet === 'function' && 'adoptedStyleSheets' in document) {
        try {
          AmoriWeb.keySheet = new CSSStyleSheet();
          document.adoptedStyleSheets = document.adoptedStyleSheets.concat([AmoriWeb.keySheet]);
        } catch (e) {
          AmoriWeb.keySheet = null;
        }
      }
      if (AmoriWeb.keySheet) {
        AmoriWeb.keySheet.replaceSync(sizes);
      } else {
        root.style.setProperty('--columns', String(layout.columns));
        root.style.setProperty('--side', layout.side + 'px');
        root.style.setProperty('--key-height', layout.keyHeight + 'px');
      }
    },

    toggleKeys: function(event) {
      if (event && event.currentTarget) event.currentTarget.blur();  // Enter and space stay the game's
      AmoriWeb.showKeys(document.body.getAttribute('data-keys') !== 'on');
    },

    // Text from the device's own keyboard or an input method lands in a
    // hidden text field: what it commits goes to the game as keys typed, one
    // character at a time, through the same filter; Backspace on a soft
    // keyboard that sends no key event comes as a deletion. A tap on the
    // picture focuses the field, which brings up the device's keyboard.
    installTyping: function() {
      // Made here, not in the page: a text field in the page's markup has
      // the browser lay the page out as soon as it is parsed (looking for
      // forms to fill), before its style sheet has come.
      var typing = document.createElement('textarea');
      typing.id = 'typing';
      typing.className = 'unseen';
      typing.setAttribute('aria-label', 'Scrivete qui con la tastiera del dispositivo');
      typing.setAttribute('autocomplete', 'off');
      typing.setAttribute('autocapitalize', 'off');
      typing.setAttribute('spellcheck', 'false');
      document.body.appendChild(typing);
      var flush = function() {
        var text = typing.value;
        typing.value = '';
        for (var i = 0; i < text.length;) {
          var ch = String.fromCodePoint(text.codePointAt(i));
          i += ch.length;
          if (ch === '\n' || ch === '\r') AmoriWeb.sendKey('Enter', 'Enter', 0);
          else AmoriWeb.sendKey(ch, '', 0);
        }
      };
      typing.addEventListener('beforeinput', function(event) {
        if (event.inputType === 'deleteContentBackward' && !event.isComposing && typing.value === '') {
          event.preventDefault();
          AmoriWeb.sendKey('Backspace', 'Backspace', 0);
        }
      });
      typing.addEventListener('input', function(event) {
        if (!event.isComposing) flush();
      });
      typing.addEventListener('compositionend', flush);
      AmoriWeb.canvas.addEventListener('click', function() { typing.focus(); });
      // Where a keyboard is at hand, focused once the first picture shows,
      // so that no layout is forced before it.
      if (!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches)) {
        AmoriWeb.whenShown(function() { typing.focus({preventScroll: true}); });
      }
    },

    // Work that can wait for the first picture (the screen's text and the
    // announcements for screen readers, the text field's focus, the service
    // worker's registration, the note that the files came whole): done in
    // order once the frame that shows it is over, and at once from then
    // on, so that before it nothing but the picture holds the main thread
    // up or lays the page out.
    whenShown: function(work) {
      if (AmoriWeb.afterFirstPicture) AmoriWeb.afterFirstPicture.push(work);
      else work();
    },

    firstPictureShown: function() {
      var waiting = AmoriWeb.afterFirstPicture;
      AmoriWeb.afterFirstPicture = null;
      for (var i = 0; i < waiting.length; ++i) waiting[i]();
    },

    // The picture's area in whole device pixels, followed as it changes
    // (window size, rotation, zoom, moving to a screen of another density).
    watchArea: function() {
      var stage = document.getElementById('stage');
      // The browser's own count of device pixels where it gives one that
      // matches the page's ratio (an emulated ratio may not), otherwise the
      // CSS size in device pixels, rounded down so the canvas fits.
      // The observer's report gives the CSS size too, which reading the
      // stage's would lay the page out again for, once an observer before
      // this one changed it (the touch keys').
      var measure = function(entry) {
        var ratio = window.devicePixelRatio || 1;
        var css = entry ? [Math.round(entry.contentRect.width), Math.round(entry.contentRect.height)]
                        : [stage.clientWidth, stage.clientHeight];
        var width = Math.floor(css[0] * ratio + 0.001);
        var height = Math.floor(css[1] * ratio + 0.001);
        var size = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (size && Math.abs(size.inlineSize - css[0] * ratio) <= 1 && Math.abs(size.blockSize - css[1] * ratio) <= 1) {
          width = size.inlineSize;
          height = size.blockSize;
        }
        AmoriWeb.area = [width, height];
        AmoriWeb.applyArea();
      };
      if (window.ResizeObserver) {
        var observer = new ResizeObserver(function(entries) { measure(entries[entries.length - 1]); });
        try {
          observer.observe(stage, {box: 'device-pixel-content-box'});
        } catch (e) {
          observer.observe(stage);
        }
      }
      window.addEventListener('resize', function() {
        AmoriWeb.layoutKeys();
        measure(null);
      });
      // A new pixel ratio with the same CSS size (zoom, another screen).
      var watchRatio = function() {
        if (!window.matchMedia) return;
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        var changed = function() {
          query.removeEventListener('change', changed);
          measure(null);
          watchRatio();
        };
        query.addEventListener('change', changed);
      };
      watchRatio();
      // The observer's first report comes with the first layout, before the
      // first frame is painted; measuring here would force that layout
      // while the page's script still runs.
      if (!window.ResizeObserver) measure(null);
    },

    applyArea: function() {
      if (AmoriWeb.state !== 'playing' || !AmoriWeb.area) return;
      _amori_web_resize(AmoriWeb.area[0], AmoriWeb.area[1]);
    },

    // Browsers allow sound only after a user gesture: the first key or tap.
    // The context sleeps between beeps, so it keeps no audio service busy.
    startAudio: function() {
      if (AmoriWeb.audio) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        AmoriWeb.audio = new Context();
        AmoriWeb.audio.suspend();
      } catch (e) {
        AmoriWeb.audio = null;
      }
    },

    // The beep: a quarter of a second of an 800 Hz square wave, quietly.
    beepGraph: function(audio, when) {
      var tone = audio.createOscillator();
      var level = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 800;
      level.gain.value = 0.05;
      tone.connect(level);
      level.connect(audio.destination);
      tone.start(when);
      tone.stop(when + 0.25);
      return tone;
    },

    beep: function() {
      var audio = AmoriWeb.audio;
      if (!audio) return;
      ++AmoriWeb.sounding;
      audio.resume().then(function() {
        var tone = AmoriWeb.beepGraph(audio, audio.currentTime);
        tone.onended = function() {
          if (--AmoriWeb.sounding === 0) audio.suspend();
        };
      }, function() {
        --AmoriWeb.sounding;
      });
    },

    gameStarted: function() {
      if (AmoriWeb.inGame) return;
      AmoriWeb.inGame = true;
      AmoriWeb.showUpdate();
      AmoriWeb.holdScreen();
#if USE_PTHREADS
      // Not before the first picture shows (the game takes the keys typed
      // while the page loaded as it opens), nor inside the key's handler.
      AmoriWeb.whenShown(function() { setTimeout(AmoriWeb.startWorkers, 0); });
#endif
    },

    // The screen stays on while a game is in progress and the page is
    // seen; the browser drops the lock when the page is hidden, so it is
    // taken again when the page shows.
    holdScreen: function() {
      if (!AmoriWeb.inGame || AmoriWeb.screenLock || AmoriWeb.lockPending) return;
      if (document.visibilityState !== 'visible' || !navigator.wakeLock) return;
      AmoriWeb.lockPending = true;
      navigator.wakeLock.request('screen').then(function(lock) {
        AmoriWeb.lockPending = false;
        if (!AmoriWeb.inGame) {
          lock.release();
          return;
        }
        AmoriWeb.screenLock = lock;
        lock.addEventListener('release', function() {
          if (AmoriWeb.screenLock === lock) AmoriWeb.screenLock = null;
        });
      }, function() {
        AmoriWeb.lockPending = false;
      });
    },

    onBeforeUnload: function(event) {
      if (!AmoriWeb.inGame) return;
      event.preventDefault();
      event.returnValue = '';  // older browsers ask only when a text is set
    },

    toggleFullscreen: function(event) {
      if (event && event.currentTarget) event.currentTarget.blur();  // Enter and space stay the game's
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      var root = document.documentElement;
      var request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (!request) return;
      var done = request.call(root);
      // Where the browser allows it, ESC stays the game's key in full screen
      // (holding it leaves full screen).
      if (done && done.then && navigator.keyboard && navigator.keyboard.lock) {
        done.then(function() { return navigator.keyboard.lock(['Escape']); }).catch(function() {});
      }
    },

    // "Nuova partita" takes a new build found as the game ended once its
    // service worker holds the new files (it takes over the page and drops
    // the old build's cache); a slow network holds the new game up for ten
    // seconds at most, and without one the page keeps the build it has.
    newGame: function() {
      var reload = function() { location.reload(); };
      if (!AmoriWeb.updated) return reload();
      // A slow network holds the new game up for ten seconds at most.
      Promise.race([AmoriWeb.updated, new Promise(function(done) { setTimeout(done, 10000); })]).then(reload);
    },

    gameOver: function(message) {
      if (AmoriWeb.state === 'over') return;
      AmoriWeb.setState('over');
      AmoriWeb.inGame = false;
#if USE_PTHREADS
      AmoriWeb.endWorkers();
#endif
      if (AmoriWeb.screenLock) AmoriWeb.screenLock.release();
      AmoriWeb.screenLock = null;
      var text = document.getElementById('over-text');
      if (text && message) text.textContent = message;
      var over = document.getElementById('over');
      if (over) over.hidden = false;
      var again = document.getElementById('again');
      if (again) again.focus();
      AmoriWeb.showUpdate();
      AmoriWeb.checkForUpdate();
    },

    // Characters (code points) as rows of text without trailing blanks.
    rowsOf: function(codes, rows) {
      var lines = [];
      for (var r = 0; r < rows; ++r) {
        var line = '';
        for (var c = 0; c < 80; ++c) line += String.fromCodePoint(codes[r * 80 + c]);
        lines.push(line.replace(/\s+$/, ''));
      }
      return lines.join('\n');
    },

    // The game's rows of characters at `characters`, copied out of its
    // memory, which the next screen writes over.
    codesOf: function(characters, rows) {
      return HEAPU32.slice(characters >> 2, (characters >> 2) + rows * 80);
    },

    // The grid the game shows, as grid text, for the page's tests.
    gridText: function() {
      return UTF8ToString(_amori_web_grid_text());
    },
  },

#if USE_PTHREADS
  // The cores the draw may use: the calling thread and the workers loaded.
  emscripten_num_logical_cores__deps: ['$AmoriWeb'],
  emscripten_num_logical_cores: function() {
    return 1 + AmoriWeb.loadedWorkers;
  },

  // The page's thread blocks in the draw (and its warm-up) alone, until the
  // workers it has given their stretches finish them; those are loaded and
  // ask nothing of the page's thread, so the glue's warning against blocking
  // it (written for waits on the page's own events) has nothing to warn of.
  emscripten_check_blocking_allowed: function() {},

#endif
  amori_web_open__deps: ['$AmoriWeb'],
  amori_web_open: function() {
    AmoriWeb.whenShown(function() {
      try {
        sessionStorage.removeItem('amori-afresh');  // this build's files came whole
      } catch (e) {
      }
    });
    AmoriWeb.setState('playing');
    AmoriWeb.applyArea();
    AmoriWeb.whenShown(AmoriWeb.registerWorker);
    AmoriWeb.showUpdate();
    var early = AmoriWeb.early;
    AmoriWeb.early = [];
    for (var i = 0; i < early.length; ++i) AmoriWeb.sendKey(early[i][0], early[i][1], early[i][2]);
  },

  amori_web_close__deps: ['$AmoriWeb'],
  amori_web_close: function() {
    var context = AmoriWeb.context;
    context.fillStyle = '#000';
    context.fillRect(0, 0, AmoriWeb.canvas.width, AmoriWeb.canvas.height);
    AmoriWeb.whenShown(function() {
      var text = document.getElementById('screen-text');
      if (text) text.textContent = '';
    });
  },

  amori_web_place__deps: ['$AmoriWeb'],
  amori_web_place: function(x, y, width, height) {
    // The canvas covers the whole area from its top left corner, the
    // picture at (x, y) in it and black bars around: its corner is the
    // area's, a whole device pixel at any ratio, so no edge of it falls
    // between device pixels.
    var canvas = AmoriWeb.canvas;
    var ratio = window.devicePixelRatio || 1;
    var area = AmoriWeb.area;
    if (canvas.width !== area[0]) canvas.width = area[0];
    if (canvas.height !== area[1]) canvas.height = area[1];
    canvas.style.width = area[0] / ratio + 'px';
    canvas.style.height = area[1] / ratio + 'px';
    AmoriWeb.picture = [x, y, width, height];
    AmoriWeb.context.fillStyle = '#000';
    AmoriWeb.context.fillRect(0, 0, area[0], area[1]);
  },

  amori_web_show__deps: ['$AmoriWeb'],
  amori_web_show: function(pixels, firstLine, endLine) {
    var place = AmoriWeb.picture;
    var width = place[2];
    var lines = endLine - firstLine;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels + firstLine * width * 4, lines * width * 4);
    // A picture takes no view of shared memory (the module with threads):
    // those lines are copied out first.
    if (typeof SharedArrayBuffer !== 'undefined' && HEAPU8.buffer instanceof SharedArrayBuffer) bytes = bytes.slice();
    AmoriWeb.context.putImageData(new ImageData(bytes, width, lines), place[0], place[1] + firstLine);
    AmoriWeb.bands.push([firstLine, endLine]);  // the lines copied since the last text
    if (AmoriWeb.firstPictureAt < 0) {
      AmoriWeb.firstPictureAt = performance.now();
      requestAnimationFrame(function() { setTimeout(AmoriWeb.firstPictureShown, 0); });
    }
  },

  amori_web_text__deps: ['$AmoriWeb'],
  amori_web_text: function(characters) {
    ++AmoriWeb.presents;
    AmoriWeb.lastBands = AmoriWeb.bands;
    AmoriWeb.bands = [];
    var codes = AmoriWeb.codesOf(characters, 25);
    AmoriWeb.whenShown(function() {
      var text = document.getElementById('screen-text');
      if (text) text.textContent = AmoriWeb.rowsOf(codes, 25);
    });
  },

  amori_web_announce__deps: ['$AmoriWeb'],
  amori_web_announce: function(characters, rows) {
    var codes = AmoriWeb.codesOf(characters, rows);
    AmoriWeb.whenShown(function() {
      // Only the words: the frames and shade blocks would be read out one
      // by one.
      var words = AmoriWeb.rowsOf(codes, rows).replace(/[\u2500-\u259f]/g, ' ').split('\n')
          .map(function(line) { return line.replace(/\s+/g, ' ').trim(); })
          .filter(function(line) { return line !== ''; });
      var said = document.getElementById('announce');
      if (said && words.length) said.textContent = words.join('\n');
    });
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
    ++AmoriWeb.beeps;
    AmoriWeb.beep();
  },

  amori_web_finished__deps: ['$AmoriWeb'],
  amori_web_finished: function(status, problem) {
    var text = UTF8ToString(problem);
    AmoriWeb.gameOver(text ? 'La partita si è interrotta: ' + text + '.' : '');
  },
};

mergeInto(LibraryManager.library, AmoriWebLibrary);
