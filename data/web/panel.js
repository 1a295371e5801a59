// The station's remote control panel. It uses only the station's API: the
// status pushed over the WebSocket /api/events (GET /api/status while that
// is down) and the POST commands. The token comes from the page's fragment
// (#token=...), which the browser never sends to the server, or from the
// form; it is kept for this tab only.
'use strict';

const PRESETS = 32;
const JOG_RENEW_MS = 100;  // the station lets a jog go 300 ms after the last renewal
const $ = (id) => document.getElementById(id);

function takeToken() {
  const m = /(?:^|[#&])token=([^&]+)/.exec(location.hash);
  if (m) {
    sessionStorage.setItem('token', decodeURIComponent(m[1]));
    history.replaceState(null, '', location.pathname);  // out of the address bar and the history
  }
  return sessionStorage.getItem('token') || '';
}

let token = takeToken();
let socket = null;
let pollTimer = null;

function say(text) { $('message').textContent = text; }

async function post(path, body) {
  try {
    const r = await fetch(path, {
      method: 'POST',
      headers: { 'Authorization': 'Bearer ' + token, 'Content-Type': 'application/json' },
      body: body ? JSON.stringify(body) : '',
    });
    const answer = await r.json().catch(() => ({}));
    if (r.status === 401) askToken('The token was refused.');
    else if (!r.ok) say(answer.error || ('Refused: ' + r.status));
    else if (answer.queued && answer.queued !== 'jog') say('Sent: ' + answer.queued);
    return r.status;
  } catch (e) {
    say('The station does not answer.');
    return 0;
  }
}

function fixed(v) { return typeof v === 'number' ? v.toFixed(2) : '--'; }

const lampColours = {
  lightgrey: '#d3d3d3', green: '#00c000', yellow: '#ffff00', red: '#ff0000',
  darkred: '#800000', olive: '#808000', darkgreen: '#005000',
};

function show(s) {
  $('pan').textContent = fixed(s.position.pan);
  $('tilt').textContent = fixed(s.position.tilt);
  $('panDes').textContent = fixed(s.destination.pan);
  $('tiltDes').textContent = fixed(s.destination.tilt);
  $('unit').textContent = s.unit;
  $('tour').textContent = s.tour ? 'Tour ' + s.tour : 'none';
  const link = $('link');
  link.textContent = s.link + (s.executing ? ', executing' : '');
  link.className = 'link ' + s.link.replace(' ', '-');
  const lamps = $('lamps');
  for (const [name, colour] of Object.entries(s.lamps)) {
    let lamp = document.getElementById('lamp-' + name);
    if (!lamp) {
      lamp = document.createElement('span');
      lamp.id = 'lamp-' + name;
      lamp.className = 'lamp';
      lamp.textContent = name.replace(/Led$/, '');
      lamps.appendChild(lamp);
    }
    lamp.style.background = lampColours[colour] || colour;
    lamp.style.color = /^dark|^olive/.test(colour) ? '#ddd' : '#000';
    lamp.title = name + ': ' + colour;
  }
}

async function pollOnce() {
  try {
    const r = await fetch('/api/status', { headers: { 'Authorization': 'Bearer ' + token } });
    if (r.status === 401) { askToken('The token was refused.'); return; }
    if (r.ok) show(await r.json());
  } catch (e) { say('The station does not answer.'); }
}

function startPolling() {
  if (!pollTimer) pollTimer = setInterval(pollOnce, 500);
}

function connect() {
  if (socket) socket.close();
  const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
  socket = new WebSocket(scheme + location.host + '/api/events?token=' + encodeURIComponent(token));
  socket.onopen = () => { clearInterval(pollTimer); pollTimer = null; say(''); };
  socket.onmessage = (e) => {
    const m = JSON.parse(e.data);
    if (m.status) show(m.status);
  };
  socket.onclose = () => {
    socket = null;
    startPolling();
    setTimeout(() => { if (!socket && token) connect(); }, 2000);
  };
}

function askToken(why) {
  say(why || '');
  $('login').hidden = false;
  $('panel').hidden = !token;
}

$('login').addEventListener('submit', (e) => {
  e.preventDefault();
  token = $('token').value.trim();
  sessionStorage.setItem('token', token);
  $('login').hidden = true;
  $('panel').hidden = false;
  pollOnce();
  connect();
});

// --- commands ---------------------------------------------------------------

$('stop').addEventListener('click', () => { jogEnd(); post('/api/stop'); });
$('reset').addEventListener('click', () => post('/api/fault-reset'));
$('home').addEventListener('click', () => post('/api/home'));

for (let n = 0; n < PRESETS; ++n) {
  const b = document.createElement('button');
  b.id = 'preset-' + n;
  b.textContent = n;
  b.title = 'Go to preset ' + n;
  b.addEventListener('click', () => post('/api/preset/' + n + '/recall'));
  $('presets').appendChild(b);
}

// --- the jog pad: mouse, pen and touch alike --------------------------------

const pad = $('pad');
let jog = null;  // {pan, tilt} while the pad is held
let jogTimer = null;

function sendJog() { if (jog) post('/api/jog', jog); }

function jogAt(e) {
  const r = pad.getBoundingClientRect();
  const clamp = (v) => Math.max(-1, Math.min(1, v));
  const x = clamp((e.clientX - r.left) / (r.width / 2) - 1);
  const y = clamp((e.clientY - r.top) / (r.height / 2) - 1);
  jog = { pan: x, tilt: -y };
  $('knob').style.transform = `translate(${x * r.width / 2}px, ${y * r.height / 2}px)`;
}

function jogEnd() {
  if (!jog) return;
  jog = null;
  clearInterval(jogTimer);
  jogTimer = null;
  $('knob').style.transform = '';
  post('/api/jog', {});
}

pad.addEventListener('pointerdown', (e) => {
  pad.setPointerCapture(e.pointerId);
  jogAt(e);
  sendJog();
  jogTimer = setInterval(sendJog, JOG_RENEW_MS);
});
pad.addEventListener('pointermove', (e) => { if (jog) jogAt(e); });
for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) pad.addEventListener(end, jogEnd);
window.addEventListener('blur', jogEnd);

if (token) {
  $('login').hidden = true;
  pollOnce();
  connect();
} else {
  askToken('Enter the token shown under Link > Remote Control in the station.');
}
