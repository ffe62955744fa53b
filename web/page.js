// page.js: the page's side of the web front end (src/front/host_web.cpp): the canvas and
// its size, sleeping and waking, a finger's taps, slides and presses with the loupe under
// it, the text field for a touch screen's keyboard, the directory kept in IndexedDB, the
// beep, the title, the controls around the canvas (Undo and Redo among them), and the
// service worker that keeps the page for offline visits. It runs inside talven.js,
// before the program starts.
(function () {
  var Dir = '/talven'; // the program's current directory at start: C:\talven
  var Config = '/home/web_user/.config'; // the settings file's folder, $HOME/.config
  var State = '/state'; // what outlives a page, out of the user's sight: the recovery copy
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var upload = document.getElementById('upload');
  var download = document.getElementById('download');
  var status = document.getElementById('status');
  var controls = document.getElementById('controls');
  var keys = document.getElementById('keys');
  var held = document.getElementById('held');
  Module.canvas = canvas; // mouse events are measured from it

  // The program goes on from a sleep; its end (File, Exit) comes back as an exception
  // that the runtime takes as the end it is.
  function resume(wakeUp, value) {
    callUserCallback(function () { wakeUp(value); });
  }

  // A call of the program's with a text, given as a C string for the call's length.
  function withText(text, call) {
    var size = lengthBytesUTF8(text) + 1;
    var bytes = _malloc(size);
    stringToUTF8(text, bytes, size);
    var result = call(bytes);
    _free(bytes);
    return result;
  }

  // ---- picture ----------------------------------------------------------------------
  Module.talvenPresent = function (rgba, top, bottom) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 350 * 4);
    context.putImageData(new ImageData(pixels, 640, 350), 0, 0, 0, top, 640, bottom - top);
    if (finger) showLoupe(); // the picture under the finger changed
    if (!Module.talvenShown) {
      Module.talvenShown = true;
      performance.mark('talven first picture');
    }
  };

  // ---- size ---------------------------------------------------------------------------
  // Lying down, the largest 4:3 picture that leaves the controls in view below it;
  // standing up, the whole width, the controls under it. Full screen, the whole screen.
  function fit() {
    var w = document.documentElement.clientWidth, h = window.innerHeight;
    var full = !!document.fullscreenElement;
    var height = w * 3 / 4;
    if (full || w >= h)
      height = Math.min(height, h - (full ? 0 : controls.offsetHeight));
    height = Math.max(Math.floor(height), 1);
    canvas.style.height = height + 'px';
    canvas.style.width = Math.floor(height * 4 / 3) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // ---- sleeping -------------------------------------------------------------------------
  // One sleep at a time: the program's. A zero sleep is a message to ourselves, which
  // the browser delivers after its waiting tasks, without the clamping of timers.
  var sleeping = null;
  var channel = new MessageChannel();
  function wake() {
    var s = sleeping;
    if (!s) return;
    sleeping = null;
    clearTimeout(s.timer);
    resume(s.wakeUp);
  }
  channel.port1.onmessage = wake;
  Module.talvenSleep = function (ms, wakeUp) {
    sleeping = {wakeUp: wakeUp, timer: 0};
    if (ms > 0) sleeping.timer = setTimeout(wake, ms);
    else channel.port2.postMessage(0);
  };
  // An event's handler has queued input: the program takes it once the handler is over.
  Module.talvenWakeSoon = function () {
    if (sleeping) queueMicrotask(wake);
  };

  // ---- touch ----------------------------------------------------------------------------
  // One finger on the canvas. The pointer goes to the finger as it touches, before any
  // button, so that the program frames the cell under it as under a mouse, and follows it
  // while it slides, shown three times as large in the loupe above it: the left click is
  // given where the finger comes to rest and lets go, so that a finger that landed beside
  // an item slides onto it first. Held still for HoldMs where it landed, it is a right
  // click, shown by a ring; landed on a menu title (the program says where one is) and
  // moved further than SlopPx, it drags with the left button down, into the menu. Once
  // it has let go, the program moves the pointer where it covers nothing.
  var HoldMs = 500, SlopPx = 10, StillPx = 6;
  // {id, x0, y0 where it landed, x, y where it is, title, timer,
  //  state: 'still', 'slid', 'drag' or 'held'}
  var finger = null;
  var touched = false; // the latest press was a finger's: the text field may take focus
  var KeyWaitNone = 0, KeyWaitAny = 1, KeyWaitText = 2; // HostKeyWait
  var keyWait = KeyWaitNone;
  function point(x, y, buttons) { Module._WebTouch(x, y, buttons); }
  function ours(e) {
    if (!finger) return null;
    return Array.from(e.changedTouches).find(function (t) { return t.identifier == finger.id; });
  }
  function showHeld(x, y) {
    var r = canvas.getBoundingClientRect();
    held.style.left = (x - r.left) + 'px';
    held.style.top = (y - r.top) + 'px';
    held.classList.remove('shown');
    void held.offsetWidth; // starts the animation again
    held.classList.add('shown');
    if (navigator.vibrate) navigator.vibrate(30);
  }
  function longPress() {
    finger.state = 'held';
    point(finger.x, finger.y, 2);
    point(finger.x, finger.y, 0);
    showHeld(finger.x, finger.y);
  }
  canvas.addEventListener('touchstart', function (e) {
    e.preventDefault(); // no mouse events made up from it, no scrolling, no zoom
    touched = true;
    if (finger || !Module.calledRun) return;
    var t = e.changedTouches[0];
    finger = {id: t.identifier, x0: t.clientX, y0: t.clientY, x: t.clientX, y: t.clientY,
              title: !!Module._WebOnMenuTitle(t.clientX, t.clientY), state: 'still', timer: 0};
    if (keyWait != KeyWaitAny) point(t.clientX, t.clientY, 0);
    finger.timer = setTimeout(longPress, HoldMs);
    showLoupe();
  }, {passive: false});
  canvas.addEventListener('touchmove', function (e) {
    var t = ours(e);
    if (!t) return;
    e.preventDefault();
    finger.x = t.clientX;
    finger.y = t.clientY;
    var moved = Math.hypot(finger.x - finger.x0, finger.y - finger.y0);
    if (finger.state == 'still' && moved > StillPx) {
      clearTimeout(finger.timer);
      finger.state = 'slid';
    }
    if (finger.state == 'slid' && finger.title && moved > SlopPx) {
      finger.state = 'drag';
      point(finger.x0, finger.y0, 1);
    }
    if (keyWait != KeyWaitAny && finger.state != 'held')
      point(finger.x, finger.y, finger.state == 'drag' ? 1 : 0);
    showLoupe();
  }, {passive: false});
  function lift(e) {
    var t = ours(e);
    if (!t) return;
    e.preventDefault();
    clearTimeout(finger.timer);
    hideLoupe();
    var click = finger.state == 'still' || finger.state == 'slid';
    if (click && keyWait == KeyWaitAny) {
      typed(' '); // the title's key
    } else if (click && e.type == 'touchend') {
      point(finger.x, finger.y, 1);
      point(finger.x, finger.y, 0);
    } else if (finger.state == 'drag') {
      point(finger.x, finger.y, 0);
    }
    if (keyWait != KeyWaitAny) Module._WebFingerLifted();
    finger = null;
  }
  canvas.addEventListener('touchend', lift, {passive: false});
  canvas.addEventListener('touchcancel', lift, {passive: false});
  canvas.addEventListener('mousedown', function () { touched = false; });

  // ---- the loupe --------------------------------------------------------------------------
  // While a finger is down, the picture around it three times as large, in a round
  // window above it (beside it near the top), with the program's pointer at its centre.
  var loupe = document.getElementById('loupe');
  var LoupeZoom = 3;
  function showLoupe() {
    if (!finger) return;
    var size = loupe.offsetWidth || 120;
    var r = canvas.getBoundingClientRect();
    var scale = window.devicePixelRatio || 1;
    if (loupe.width != Math.round(size * scale)) {
      loupe.width = loupe.height = Math.round(size * scale);
    }
    // The part of the picture the loupe shows, in the canvas's own pixels.
    var across = size / LoupeZoom;
    var w = across * canvas.width / r.width, h = across * canvas.height / r.height;
    var cx = (finger.x - r.left) * canvas.width / r.width;
    var cy = (finger.y - r.top) * canvas.height / r.height;
    var lens = loupe.getContext('2d', {alpha: false});
    lens.imageSmoothingEnabled = false;
    lens.fillStyle = '#000';
    lens.fillRect(0, 0, loupe.width, loupe.height);
    lens.drawImage(canvas, cx - w / 2, cy - h / 2, w, h, 0, 0, loupe.width, loupe.height);
    var gap = 24, left = finger.x - size / 2, top = finger.y - size - gap;
    if (top < 0) {
      top = Math.max(0, finger.y - size / 2);
      left = finger.x + gap + size <= window.innerWidth ? finger.x + gap : finger.x - gap - size;
    }
    loupe.style.left = Math.max(0, Math.min(left, window.innerWidth - size)) + 'px';
    loupe.style.top = top + 'px';
    loupe.classList.add('shown');
  }
  function hideLoupe() {
    loupe.classList.remove('shown');
  }

  // ---- the text field -----------------------------------------------------------------
  // While the program waits for typed text, a finger's user gets the field's focus, so
  // that the touch screen shows its keyboard; what is typed there goes to the program as
  // keys. It holds one space, so that Backspace always has something to take back.
  function typed(text) {
    withText(text, Module._WebTyped);
  }
  function resetField() {
    keys.value = ' ';
    keys.setSelectionRange(1, 1);
  }
  Module.talvenKeyboard = function (wait) {
    keyWait = wait;
    if (wait == KeyWaitText && touched) {
      resetField();
      keys.focus({preventScroll: true});
    } else if (document.activeElement === keys) {
      keys.blur(); // the touch screen's keyboard goes away
    }
  };
  keys.addEventListener('beforeinput', function (e) {
    e.preventDefault();
    if (e.inputType == 'insertText' && e.data) typed(e.data);
    else if (e.inputType == 'deleteContentBackward') typed('\b');
    resetField();
  });
  // A keyboard's characters and Backspace come as input; its other keys (Enter, Escape,
  // the shortcuts) go on to the page's key handler as they do from the canvas.
  keys.addEventListener('keydown', function (e) {
    var character = e.key.length == 1 || e.key == 'Backspace';
    if (character && !e.ctrlKey && !e.metaKey && !e.altKey) e.stopPropagation();
  });

  // ---- files --------------------------------------------------------------------------
  var stored = false; // the directory is kept in IndexedDB
  var storing = Promise.resolve(true);
  function store() {
    storing = storing.then(function () {
      return new Promise(function (done) {
        FS.syncfs(false, function (error) { done(!error); });
      });
    });
    return storing;
  }
  // The end of each file change of a Save waits here until the directory is stored.
  Module.talvenStore = function (wakeUp) {
    if (!stored) {
      resume(wakeUp, 1); // nothing to keep the files in: they live as long as the page
      return;
    }
    store().then(function (ok) {
      status.textContent = ok ? '' : 'The browser did not store the files.';
      resume(wakeUp, ok ? 1 : 0);
    });
  };
  Module.talvenLoadFiles = function (wakeUp) {
    // The browser may clear a site's storage when it runs short, unless asked to keep it.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    FS.mkdir(Dir);
    FS.mount(IDBFS, {}, Dir);
    FS.mkdirTree(Config);
    FS.mount(IDBFS, {}, Config);
    holdState(function () {
      FS.syncfs(true, function (error) {
        stored = !error;
        if (!stored)
          status.textContent = 'This browser keeps no files: they last as long as the page.';
        var added = false;
        FS.readdir('/examples').forEach(function (name) {
          if (name == '.' || name == '..' || FS.analyzePath(Dir + '/' + name).exists) return;
          FS.writeFile(Dir + '/' + name, FS.readFile('/examples/' + name));
          added = true;
        });
        FS.chdir(Dir);
        if (added && stored) store().then(function () { resume(wakeUp); });
        else resume(wakeUp);
      });
    });
  };
  // The two settings: the program shows what its file holds and keeps each change there.
  var settingBoxes = {'live-marks': document.getElementById('live-marks'),
                      'momentary': document.getElementById('momentary')};
  Object.keys(settingBoxes).forEach(function (name) {
    settingBoxes[name].addEventListener('change', function () {
      withText(name, function (text) { Module._WebSetting(text, settingBoxes[name].checked ? 1 : 0); });
    });
  });
  Module.talvenSettings = function (liveMarks, momentary) {
    settingBoxes['live-marks'].checked = liveMarks;
    settingBoxes['momentary'].checked = momentary;
  };

  // The recovery copy's folder is one page's at a time: the first page open holds it
  // with a Web Lock, which goes with the page, and one opened beside it mounts no
  // /state, keeps no copy and so never stores over the other's. Without Web Locks (a
  // page served without https) the folder is mounted all the same.
  function holdState(then) {
    function mount() {
      FS.mkdir(State);
      FS.mount(IDBFS, {}, State);
    }
    if (!navigator.locks) {
      mount();
      then();
      return;
    }
    navigator.locks.request('talven-recovery', {ifAvailable: true}, function (lock) {
      if (lock) mount();
      then();
      return lock ? new Promise(function () {}) : null; // held while the page lives
    });
  }

  function saveAs(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }

  function sameBytes(a, b) {
    if (a.length != b.length) return false;
    for (var i = 0; i < a.length; i++)
      if (a[i] != b[i]) return false;
    return true;
  }
  // Another file of the same name in the directory is a circuit of the user's: it is
  // replaced only when the user says so.
  function mayReplace(path, bytes) {
    if (!FS.analyzePath(path).exists) return true;
    if (sameBytes(FS.readFile(path), bytes)) return true;
    return window.confirm('Replace ' + path.replace(/^.*\//, '') + ' in the directory?');
  }

  // Chosen or dropped circuit files, checks and faults, as the program tells them (1 an
  // element file, 2 a node file, 3 a check, 4 an exercise's faults), go into the
  // program's current directory.
  function fileKind(name) { return withText(name, Module._WebFileKind); }
  function putFiles(files) {
    var dir = FS.cwd();
    var circuits = Array.from(files).filter(function (f) { return fileKind(f.name) != 0; });
    return Promise.all(circuits.map(function (f) {
      return f.arrayBuffer().then(function (buffer) {
        var path = dir + '/' + f.name, bytes = new Uint8Array(buffer);
        if (!mayReplace(path, bytes)) return null;
        FS.writeFile(path, bytes);
        return f.name;
      });
    })).then(function (names) {
      names = names.filter(function (n) { return n !== null; });
      return (stored ? store() : Promise.resolve(true)).then(function () { return names; });
    });
  }
  // An uploaded circuit whose node file is not in the directory opens without its
  // wires: the page says so. The program names the file it would read. The word goes
  // with the next upload that needs none; the page's other words stay.
  var missingTold = '';
  function tellMissingNodeFiles(names) {
    var told = names.map(function (name) {
      return UTF8ToString(withText(name, Module._WebMissingNodeFile));
    }).filter(function (node) { return node; }).map(function (node) {
      return node + ' was not uploaded: the circuit opens without its wires';
    }).join('; ');
    if (told || status.textContent == missingTold) status.textContent = told;
    missingTold = told;
  }
  document.getElementById('put').addEventListener('click', function () { upload.click(); });
  upload.addEventListener('change', function () {
    putFiles(upload.files).then(function (names) {
      tellMissingNodeFiles(names);
      upload.value = '';
      canvas.focus();
      runCheck(names);
    });
  });

  // An element file dropped on the canvas is opened as the window opens one; a check put
  // or dropped there runs on the drawing, after the circuit that came with it opens.
  function openDropped(name) {
    withText(name, Module._WebDropped);
  }
  function runCheck(names) {
    var check = names.find(function (n) { return fileKind(n) == 3; });
    if (check) withText(check, Module._WebCheck);
  }
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault(); // never the browser's own: it would leave the page
    if (e.target !== canvas) return;
    putFiles(e.dataTransfer.files).then(function (names) {
      tellMissingNodeFiles(names);
      var circuit = names.find(function (n) { return fileKind(n) == 1; });
      if (circuit) openDropped(circuit);
      runCheck(names);
    });
  });

  // ---- undo and redo ------------------------------------------------------------------
  // Buttons for a touch screen, which has no Ctrl+Z and Ctrl+Y: the program takes them as
  // it takes those keys.
  ['undo', 'redo'].forEach(function (which, redo) {
    document.getElementById(which).addEventListener('click', function () {
      Module._WebHistoryButton(redo);
      canvas.focus();
    });
  });

  // ---- title and download -----------------------------------------------------------
  Module.talvenTitle = function (title) {
    document.title = title;
  };
  // The circuit's element file as the program names it ("" for none), and whether leaving
  // would lose changes. Its node file comes with it; the download asks the program for
  // every file of the circuit.
  var circuitFile = '';
  var circuitUnsaved = false;
  Module.talvenCircuit = function (file, nodes, unsaved) {
    circuitFile = file;
    circuitUnsaved = unsaved;
    download.disabled = !circuitFile;
    // An exercise's run keys, for a finger, only while the drawing is an exercise.
    var exercise = Module._WebExercise() == 1;
    document.getElementById('tester').hidden = !exercise;
    document.getElementById('name-fault').hidden = !exercise;
  };
  // The circuit's files as last saved, as the directory holds them (an exercise's faults
  // and result too): with changes in the drawing that they lack, only when the user says
  // so.
  download.addEventListener('click', function () {
    if (circuitUnsaved &&
        !window.confirm('The drawing has changes that are not saved. ' +
                        'Download the circuit as last saved?'))
      return;
    var dir = FS.cwd();
    var names = FS.readdir(dir);
    UTF8ToString(Module._WebCircuitFiles()).split('\n').forEach(function (wanted) {
      var name = names.find(function (n) { return n.toLowerCase() == wanted.toLowerCase(); });
      if (name)
        saveAs(new Blob([FS.readFile(dir + '/' + name)], {type: 'application/octet-stream'}), name);
    });
    canvas.focus();
  });

  // ---- the circuit's drawing and the run's chart --------------------------------------
  // Ctrl+P and the print button give the circuit's A4 sheets to the browser's own print;
  // the drawing and the chart download as SVG. With nothing to show, the page beeps.
  Module.talvenPicture = function (what) {
    var text = UTF8ToString(what == 'print' ? Module._WebPrintSheets()
                            : what == 'export' ? Module._WebCircuitSvg() : Module._WebChartSvg());
    if (!text) {
      Module.talvenBeep();
    } else if (what == 'print') {
      var frame = document.createElement('iframe');
      frame.style.cssText = 'position: fixed; width: 0; height: 0; border: 0';
      frame.onload = function () {
        frame.contentWindow.print();
        setTimeout(function () { frame.remove(); }, 60000);
      };
      frame.srcdoc = text;
      document.body.appendChild(frame);
    } else {
      saveAs(new Blob([text], {type: 'image/svg+xml'}),
             UTF8ToString(Module._WebPictureName(what == 'chart' ? 1 : 0)));
    }
    canvas.focus();
  };
  ['print', 'export', 'chart'].forEach(function (what) {
    document.getElementById(what).addEventListener('click', function () {
      Module.talvenPicture(what);
    });
  });

  // ---- an exercise's keys ---------------------------------------------------------------
  // A finger has no keyboard during a run: the two buttons type the run's own keys.
  [['tester', 't'], ['name-fault', 'f']].forEach(function (button) {
    document.getElementById(button[0]).addEventListener('click', function () {
      typed(button[1]);
      canvas.focus();
    });
  });

  // ---- screen, sound, leaving ---------------------------------------------------------
  var shots = 0;
  Module.talvenScreenshot = function () {
    var name = 'talven-' + String(++shots).padStart(4, '0') + '.png';
    canvas.toBlob(function (png) { saveAs(png, name); });
  };
  Module.talvenGuide = function () {
    window.open('guide/talven.html', '_blank');
  };
  Module.talvenFullScreen = function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('frame').requestFullscreen();
  };
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // A square wave like a PC speaker's, 0.1 s at 800 Hz, faded over 2 ms against clicks;
  // beeps pile up no further than half a second ahead. The sound device runs only while
  // there is something to sound: a second after the last beep it is let go, since a
  // running audio context costs processor time even in silence. Sound may start only
  // once the user has touched the page; a beep before that is not heard.
  var audio = null, beepsEnd = 0, quiet = 0;
  Module.talvenBeep = function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) audio = new Context();
    var a = audio;
    if (!a) return;
    if (a.state == 'suspended') a.resume();
    var start = Math.max(a.currentTime, beepsEnd);
    if (start - a.currentTime > 0.5) return;
    var tone = a.createOscillator(), level = a.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    level.gain.setValueAtTime(0, start);
    level.gain.linearRampToValueAtTime(0.12, start + 0.002);
    level.gain.setValueAtTime(0.12, start + 0.098);
    level.gain.linearRampToValueAtTime(0, start + 0.1);
    tone.connect(level).connect(a.destination);
    tone.start(start);
    tone.stop(start + 0.1);
    beepsEnd = start + 0.1;
    clearTimeout(quiet);
    quiet = setTimeout(function () { a.suspend(); }, (beepsEnd - a.currentTime) * 1000 + 1000);
  };

  // Each busy run on the performance timeline, with its polls (two an item scanned).
  Module.talvenRunEnded = function (startMs, polls) {
    performance.measure('talven run', {start: startMs, end: performance.now(), detail: {polls: polls}});
  };

  // The page's files kept for a visit without the network (sw.js).
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');

  window.addEventListener('beforeunload', function (e) {
    if (circuitUnsaved) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
})();
