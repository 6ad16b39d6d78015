// The page's first script, small so that it runs at once: it picks the one
// script of the game and the one module this browser runs, and asks for the
// module before that script arrives, so the module comes and compiles (off
// the main thread, as it arrives) while the script loads and the page lays
// out. The game's script (web_library.js) takes both from self.amoriStart.
// The page loads it last, async and first in line: it runs as soon as it
// comes, every element of the page already there, never waiting for the
// style sheet as a script that holds the parser up does. The page's parsing
// may so end before its style sheet comes, which is why its markup has no
// text field (the game's script adds it): a text field has the browser lay
// the page out as the parsing ends, style sheet or not.
//
// Invariants:
// - A page isolated across origins, where shared memory is given, runs the
//   game with threads (the draw on every core); any other page, and one
//   whose script with threads cannot be had (offline with it never kept, a
//   load that fails, a body that does not run), runs it on one thread. Only
//   one of the game's scripts ever starts.
// - The module with vectors where the browser runs WebAssembly's 128-bit
//   vectors, the plain one elsewhere: the service worker (sw.js) makes the
//   same test.
// - Each module is asked for once, here; the game's script tells every way
//   it can fail from what failed, and asks afresh itself.
// - Every refusal by the site's policy from now on is noted by its address,
//   so that the game's script tells a refusal of its own files from an
//   unrelated one.
// - Where the site's policy requires Trusted Types for scripts, every URL of
//   a script given to the browser (the game's script, the draw's workers',
//   the service worker) comes through the default policy, which vouches for
//   the site's own scripts alone (same origin, .js) and for nothing else.
'use strict';
(function() {
  var start = self.amoriStart = {script: '', module: '', asked: null, compiled: null, refused: []};
  document.addEventListener('securitypolicyviolation', function(event) {
    start.refused.push(event.blockedURI);
  });

  // Emscripten's glue starts the draw's workers with plain strings, which
  // the default policy is the one way to reach.
  if (self.trustedTypes && !self.trustedTypes.defaultPolicy) {
    try {
      self.trustedTypes.createPolicy('default', {
        createScriptURL: function(url) {
          var parsed = new URL(url, location.href);
          return parsed.origin === location.origin && /\.js$/.test(parsed.pathname) ? parsed.href : null;
        },
      });
    } catch (e) {
      // the site's policy names the policies it allows, and not this one
    }
  }

  // Whether this browser runs WebAssembly's 128-bit vectors: a module of one
  // function that uses them (i8x16.splat, i8x16.popcnt) validates.
  var vectors = (function() {
    try {
      return WebAssembly.validate(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1,
                                                  0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]));
    } catch (e) {
      return false;
    }
  })();

  // The game's script and module, with threads or on one thread.
  var files = function(threads) {
    var name = 'amoricompatibilimetro' + (threads ? '-threads' : '') + (vectors ? '' : '-plain');
    return {script: threads ? name + '.js' : 'amoricompatibilimetro.js', module: name + '.wasm'};
  };

  // Asks for the module and, where the server names it as one, compiles it
  // as it arrives. A copy of the answer is kept to tell, should the compile
  // fail, a broken module from another body in its place.
  var run = function(chosen, onFailure) {
    start.script = chosen.script;
    start.module = chosen.module;
    start.asked = fetch(chosen.module, {credentials: 'same-origin', priority: 'high'});
    start.compiled = start.asked.then(function(response) {
      var type = response.headers.get('Content-Type') || '';
      if (!response.ok || !WebAssembly.compileStreaming || !/^application\/wasm\b/.test(type)) return null;
      return {copy: response.clone(), module: WebAssembly.compileStreaming(response)};
    }, function() {
      return null;
    });
    // Each failure is told by the game's script, when it takes them up.
    start.asked.catch(function() {});
    start.compiled.then(function(streamed) {
      if (streamed) streamed.module.catch(function() {});
    });
    var script = document.createElement('script');
    script.fetchPriority = 'high';  // not held back behind the style sheet as a script added late is
    script.src = chosen.script;
    if (onFailure) {
      script.onerror = onFailure;
      // Loaded but not run (another body in its place, a file cut short):
      // the game's script marks the page as soon as it runs.
      script.onload = function() {
        if (!document.documentElement.hasAttribute('data-script')) onFailure();
      };
    }
    document.body.appendChild(script);
  };

  var oneThread = function() {
    run(files(false), null);
  };
  if (!self.crossOriginIsolated || typeof SharedArrayBuffer !== 'function') return oneThread();
  var threads = files(true);
  // With no network, only where a visit before has kept those files, the
  // draw's workers' script too (asked for once a game starts), so nothing
  // is asked for that cannot come.
  var worker = threads.script.replace(/\.js$/, '.worker.js');
  var kept = navigator.onLine === false && self.caches ? Promise.all([threads.script, threads.module, worker].map(function(file) {
    return caches.match(new URL(file, location.href).href);
  })).then(function(hits) {
    return hits.every(Boolean);
  }) : Promise.resolve(true);
  kept.then(function(have) {
    if (!have) return oneThread();
    // The script with threads refused, missing or broken: its module is
    // left unused, and the game plays on one thread.
    run(threads, oneThread);
  }, oneThread);
})();
