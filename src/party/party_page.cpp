// The phone page's files. The page is in Italian and in the game's look: the
// PC's black, its cyan for the men and magenta for the women, a square
// monospace face. Every text that comes from the game or another phone is
// put in with textContent, never as markup.
#include "party/party_page.h"

#include <array>

namespace {

// Holds the page the players open on their phones, as three texts built into the program, and
// finds each by its request path. The markup loads the style and the script. The script opens a
// WebSocket back to the same host, sends short text commands such as "key 2", and redraws from
// each JSON view it receives. It doesn't show or hide parts itself: it writes the view's state
// into data attributes on the body, and the style's selectors choose what is visible. The three
// texts therefore share element ids and attribute names, and a change to one of these must be made
// in each text that uses it.
constexpr std::string_view kIndex = R"PAGE(<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>AMORICOMPATIBILIMETRO</title>
<link rel="stylesheet" href="page.css">
<script src="page.js" defer></script>
</head>
<body data-state="loading">
<h1 id="title">AMORICOMPATIBILIMETRO</h1>
<p id="msg" role="status"></p>
<section id="join">
  <p>Chi sei?</p>
  <div class="pair">
    <button type="button" id="man" class="men">Uomo</button>
    <button type="button" id="woman" class="women">Donna</button>
  </div>
  <label for="name">Il tuo nome</label>
  <input id="name" maxlength="40" autocomplete="off" autocapitalize="characters" spellcheck="false">
  <button type="button" id="enter">Entra</button>
</section>
<section id="seated">
  <p id="you"></p>
  <p id="status"></p>
  <div id="turn">
    <p id="mine">Tocca a te</p>
    <p id="question"></p>
    <div id="options"></div>
    <div id="number">
      <p>Quante domande a testa? (<span id="least"></span>-<span id="most"></span>)</p>
      <div class="pair">
        <button type="button" id="less">-</button>
        <output id="count"></output>
        <button type="button" id="more">+</button>
      </div>
      <button type="button" id="countok">OK</button>
    </div>
    <button type="button" id="go">Via!</button>
  </div>
  <ol id="lines"></ol>
  <button type="button" id="start">Iniziamo</button>
  <button type="button" id="end">Fine</button>
  <div id="players"><ul id="menlist" class="men"></ul><ul id="womenlist" class="women"></ul></div>
</section>
</body>
</html>
)PAGE";

// What is visible hangs on the body's data attributes. The sections start hidden, and the first
// state, "loading", matches no rule, so only the title and the message line show until the script
// sets "join" or "seated". The parts of a turn lie inside #turn, which is hidden too, so a rule
// must show both the block and the part: data-turn "number" shows #turn and #number, while #mine
// stays hidden. An empty data-turn hides the whole block. The start button needs two conditions at
// once, data-first "true" and data-phase "joining".
constexpr std::string_view kStyle = R"PAGE(html { background: #000; }
body { margin: 0; padding: 1em; color: #aaa; background: #000;
  font: 20px/1.4 "DejaVu Sans Mono", "Liberation Mono", monospace; text-align: center; }
h1 { color: #a00; font-size: 1.1em; letter-spacing: .05em; margin: .2em 0 .8em; }
#msg { color: #ff5; min-height: 1.4em; }
section { display: none; }
body[data-state="join"] #join, body[data-state="seated"] #seated { display: block; }
button { font: inherit; color: #fff; background: #00a; border: 3px solid #aaa; padding: .5em 1em;
  margin: .3em; min-height: 3em; }
button:active { background: #a00; }
.men { color: #5ff; } .women { color: #f5f; }
button.men, button.women { color: #fff; min-width: 7em; }
button.men { background: #0aa; } button.women { background: #a0a; }
button[aria-pressed="true"] { border-color: #fff; outline: 3px solid #ff5; }
input { font: inherit; width: 80%; padding: .4em; background: #000; color: #fff;
  border: 3px solid #aaa; text-transform: uppercase; }
label { display: block; margin: 1em 0 .3em; }
#you { color: #fff; }
#mine { color: #ff5; font-size: 1.6em; margin: .4em 0; }
#question { color: #aaa; }
#options button { display: block; width: 100%; text-align: left; font-size: 1.1em; margin: .5em 0; }
#turn, #mine, #question, #options, #number, #go, #start, #end, #lines { display: none; }
body[data-turn="option"] #turn, body[data-turn="option"] #mine, body[data-turn="option"] #question,
body[data-turn="option"] #options { display: block; }
body[data-turn="anykey"] #turn, body[data-turn="anykey"] #mine, body[data-turn="anykey"] #go { display: block; }
body[data-turn="number"] #turn, body[data-turn="number"] #number { display: block; }
body[data-first="true"][data-phase="joining"] #start { display: inline-block; }
body[data-first="true"][data-results="true"] #end { display: inline-block; }
body[data-results="true"] #lines { display: table; }
#go { font-size: 1.6em; width: 100%; }
#lines { text-align: left; white-space: pre; padding: 0; list-style: none; margin: 1em auto; }
#players { display: flex; justify-content: space-around; text-align: left; }
#players ul { padding: 0; list-style: none; }
output { display: inline-block; min-width: 3em; font-size: 1.6em; color: #fff; }
)PAGE";

// The game's code comes from the link's fragment, which browsers leave out of the page request, so
// the script passes it on in the socket's address. The seat's token is stored under that code, and
// after a reload or a lost connection "back" and the token go out first. A tap on an answer clears
// data-turn, which hides the buttons until the next view, so a second tap can't send another key.
// Empty options are skipped but keep their number: of A, empty, C the buttons are 1 and 3. A lost
// connection is retried after 1.5 seconds; five attempts in a row that never open end the retries.
constexpr std::string_view kScript = R"PAGE('use strict';
// The phone: joins a seat, then shows what the game waits for and types the
// player's keys. Every text from the game or another phone goes in as
// textContent, never as markup.
(function () {
  const $ = (id) => document.getElementById(id);
  const code = location.hash.slice(1);
  const store = 'amori-seat-' + code;
  let token = null;
  try { token = localStorage.getItem(store); } catch (e) { token = null; }
  let ws = null, side = -1, over = false, failures = 0, wasMine = false, count = 10, least = 3, most = 21;

  function say(text) { $('msg').textContent = text || ''; }
  function send(text) { if (ws && ws.readyState === 1) ws.send(text); }
  function state(name) { document.body.dataset.state = name; }

  function list(el, names) {
    el.replaceChildren();
    for (const n of names) { const li = document.createElement('li'); li.textContent = n; el.appendChild(li); }
  }

  function show(v) {
    const body = document.body;
    body.dataset.phase = v.phase;
    if (v.you) { state('seated'); $('you').textContent = 'Sei ' + v.you.name; body.dataset.first = v.you.first; }
    else if (v.phase === 'joining' && !token) state('join');
    else { state('seated'); $('you').textContent = 'Guardi la partita'; body.dataset.first = 'false'; }
    list($('menlist'), v.players.filter((p) => p.side === 0).map((p) => p.name));
    list($('womenlist'), v.players.filter((p) => p.side === 1).map((p) => p.name));
    const t = v.turn;
    const results = v.lines.length > 0 || t.asked === 'results';
    body.dataset.results = results;
    // The game's fixed-width lines, their wide gaps narrowed to fit a phone.
    list($('lines'), v.lines.map((l) => l.trim().replace(/ {3,}/g, '  ')));
    $('lines').className = v.you && v.you.side === 1 ? 'women' : 'men';
    body.dataset.turn = t.mine ? t.asked : '';
    if (t.mine && !wasMine && navigator.vibrate) navigator.vibrate(200);
    wasMine = t.mine;
    let status = '';
    if (v.phase === 'joining') status = 'Aspettiamo gli altri...';
    else if (v.phase === 'over') status = 'Fine del gioco.';
    else if (results) status = 'I risultati scorrono sul televisore.';
    else if (t.mine) status = '';
    else if (t.who) status = 'Tocca a ' + t.who;
    else status = 'Guardate il televisore.';
    $('status').textContent = status;
    if (t.mine && t.asked === 'option') {
      $('question').textContent = t.question;
      const box = $('options');
      box.replaceChildren();
      t.options.forEach((o, i) => {
        if (!o) return;
        const b = document.createElement('button');
        b.type = 'button';
        b.dataset.key = String(i + 1);
        b.textContent = (i + 1) + '  ' + o;
        b.addEventListener('click', () => { send('key ' + (i + 1)); body.dataset.turn = ''; });
        box.appendChild(b);
      });
    }
    if (t.mine && t.asked === 'number') {
      least = t.least; most = t.most; count = t.preset;
      $('least').textContent = least; $('most').textContent = most; $('count').textContent = count;
    }
    if (v.phase === 'over') { over = true; say('Fine del gioco.'); }
  }

  function connect() {
    if (!code) { say('Apri il link che mostra il televisore.'); state('seated'); return; }
    const url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws?c=' + encodeURIComponent(code);
    let opened = false;
    ws = new WebSocket(url);
    ws.onopen = () => { opened = true; failures = 0; if (token) send('back ' + token); };
    ws.onmessage = (e) => {
      let m;
      try { m = JSON.parse(e.data); } catch (err) { return; }
      if (m.t === 'seat') { token = m.token; try { localStorage.setItem(store, token); } catch (err) {} say(''); }
      else if (m.t === 'no') say(m.why);
      else if (m.t === 'view') show(m);
    };
    ws.onclose = () => {
      if (over) return;
      if (!opened && ++failures >= 5) { say('Non riesco a entrare: controlla il link del televisore.'); return; }
      say('Riconnessione...');
      setTimeout(connect, 1500);
    };
  }

  $('man').addEventListener('click', () => { side = 0; $('man').setAttribute('aria-pressed', 'true'); $('woman').setAttribute('aria-pressed', 'false'); });
  $('woman').addEventListener('click', () => { side = 1; $('woman').setAttribute('aria-pressed', 'true'); $('man').setAttribute('aria-pressed', 'false'); });
  $('enter').addEventListener('click', () => {
    if (side < 0) { say('Scegli Uomo o Donna.'); return; }
    send('join ' + (side === 0 ? 'M' : 'F') + ' ' + $('name').value);
  });
  $('go').addEventListener('click', () => { send('go'); document.body.dataset.turn = ''; });
  $('less').addEventListener('click', () => { if (count > least) $('count').textContent = --count; });
  $('more').addEventListener('click', () => { if (count < most) $('count').textContent = ++count; });
  $('countok').addEventListener('click', () => { send('count ' + count); document.body.dataset.turn = ''; });
  $('start').addEventListener('click', () => send('start'));
  $('end').addEventListener('click', () => send('end'));
  setInterval(() => send('ping'), 30000);
  connect();
})();
)PAGE";

// Each row is a path, the content type to send with it, and the text. The markup names its files
// relatively, so from "/" the browser asks for "/page.css" and "/page.js", and these paths must
// match exactly. The types matter as well, since a browser in standards mode refuses a stylesheet
// sent under another type. The size is written out: a fourth row without raising it does not
// compile, and a row removed without lowering it leaves an empty one at the end, which the span
// and the search would still cover.
constexpr std::array<PageFile, 3> kFiles{{
    {"/", "text/html; charset=utf-8", kIndex},
    {"/page.css", "text/css; charset=utf-8", kStyle},
    {"/page.js", "text/javascript; charset=utf-8", kScript},
}};

}  // namespace

// The span looks straight into the constant table, so nothing is copied and it stays valid for the
// whole run.
std::span<const PageFile> pageFiles() { return kFiles; }

// The whole path must match, letter case included: "/page.css" is found, while "/page.css?v=1",
// "/Page.css" and "/index.html" are not, so a query has to be off the path before the call. The
// result points into the constant table; the caller neither frees it nor needs to copy it.
const PageFile* findPageFile(std::string_view path) {
    // The loop variable has to be a reference, because its address is what is returned: with a
    // copy, the pointer would outlive the row it points to.
    for (const PageFile& f : kFiles)
        if (f.path == path) return &f;
    // Null is the ordinary answer for a path without a row, "/ws" among them, so the result must
    // be checked before use.
    return nullptr;
}
