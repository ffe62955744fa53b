// page.js: the page's side of the web front end (src/front/host_web.cpp): the canvas,
// sleeping and waking, the directory kept in IndexedDB, the beep, the title, and the
// controls around the canvas. It runs inside talven.js, before the program starts.
(function () {
  var Dir = '/talven'; // the program's current directory at start: C:\talven
  var State = '/state'; // what outlives a page, out of the user's sight: the recovery copy
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var upload = document.getElementById('upload');
  var download = document.getElementById('download');
  var status = document.getElementById('status');
  Module.canvas = canvas; // mouse events are measured from it

  // The program goes on from a sleep; its end (File, Exit) comes back as an exception
  // that the runtime takes as the end it is.
  function resume(wakeUp, value) {
    callUserCallback(function () { wakeUp(value); });
  }

  // ---- picture ----------------------------------------------------------------------
  Module.talvenPresent = function (rgba, top, bottom) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 350 * 4);
    context.putImageData(new ImageData(pixels, 640, 350), 0, 0, 0, top, 640, bottom - top);
    if (!Module.talvenShown) {
      Module.talvenShown = true;
      performance.mark('talven first picture');
    }
  };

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

  // Chosen or dropped circuit files go into the program's current directory.
  function putFiles(files) {
    var dir = FS.cwd();
    var circuits = Array.from(files).filter(function (f) { return /\.(cir|ndt)$/i.test(f.name); });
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
  upload.addEventListener('change', function () {
    putFiles(upload.files).then(function () {
      upload.value = '';
      canvas.focus();
    });
  });

  // A .cir dropped on the canvas is opened as the window opens one.
  function openDropped(name) {
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    Module._WebDropped(text);
    _free(text);
  }
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault(); // never the browser's own: it would leave the page
    if (e.target !== canvas) return;
    putFiles(e.dataTransfer.files).then(function (names) {
      var circuit = names.find(function (n) { return /\.cir$/i.test(n); });
      if (circuit) openDropped(circuit);
    });
  });

  // ---- title and download -----------------------------------------------------------
  Module.talvenTitle = function (title) {
    document.title = title;
  };
  // The circuit's element file ("" for none), and whether leaving would lose changes.
  var circuitFile = '';
  var circuitUnsaved = false;
  Module.talvenCircuit = function (file, unsaved) {
    circuitFile = file;
    circuitUnsaved = unsaved;
    download.disabled = !circuitFile;
  };
  // Both files of the circuit as last saved, as the directory holds them.
  download.addEventListener('click', function () {
    var dir = FS.cwd();
    var names = FS.readdir(dir);
    var stem = circuitFile.replace(/\.[^.]*$/, '');
    [circuitFile, stem + '.ndt'].forEach(function (wanted) {
      var name = names.find(function (n) { return n.toLowerCase() == wanted.toLowerCase(); });
      if (name)
        saveAs(new Blob([FS.readFile(dir + '/' + name)], {type: 'application/octet-stream'}), name);
    });
    canvas.focus();
  });

  // ---- the circuit's drawing and the run's chart --------------------------------------
  // Ctrl+P and the print button give the circuit's A4 sheets to the browser's own print;
  // the drawing and the chart download as SVG. With nothing to show, the page beeps.
  function stem() { return circuitFile ? circuitFile.replace(/\.[^.]*$/, '') : 'talven'; }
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
             stem() + (what == 'export' ? '.svg' : '-chart.svg'));
    }
    canvas.focus();
  };
  ['print', 'export', 'chart'].forEach(function (what) {
    document.getElementById(what).addEventListener('click', function () {
      Module.talvenPicture(what);
    });
  });

  // ---- screen, sound, leaving ---------------------------------------------------------
  var shots = 0;
  Module.talvenScreenshot = function () {
    var name = 'talven-' + String(++shots).padStart(4, '0') + '.png';
    canvas.toBlob(function (png) { saveAs(png, name); });
  };
  Module.talvenFullScreen = function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('frame').requestFullscreen();
  };
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // A square wave like a PC speaker's, 0.1 s at 800 Hz, faded over 2 ms against clicks;
  // beeps pile up no further than half a second ahead.
  var audio = null, beepsEnd = 0;
  function audioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) audio = new Context();
    return audio;
  }
  ['mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      var a = audioContext(); // sound may start only after the user's first gesture
      if (a && a.state == 'suspended') a.resume();
    }, true);
  });
  Module.talvenBeep = function () {
    var a = audioContext();
    if (!a) return;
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
  };

  // Each busy run on the performance timeline, with its polls (two an item scanned).
  Module.talvenRunEnded = function (startMs, polls) {
    performance.measure('talven run', {start: startMs, end: performance.now(), detail: {polls: polls}});
  };

  window.addEventListener('beforeunload', function (e) {
    if (circuitUnsaved) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
})();
