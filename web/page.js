// The page around the program: it reads the link's settings, loads the
// program (kinemax.js, or kinemax-el.js for the Greek texts), shows its
// picture in the canvas scaled by whole multiples, draws the cursor over
// it, and keeps the user's files: the folder /lab, kept in the browser's
// storage (IndexedDB), where the program runs and where the examples are
// put as shipped at every start.
'use strict';

(function () {
  var params = new URLSearchParams(window.location.search);
  var canvas = document.getElementById('canvas');
  var cursorCanvas = document.getElementById('cursor');
  var stage = document.getElementById('stage');
  var message = document.getElementById('message');
  var fixedScale = parseInt(params.get('scale') || '0', 10);
  var greek = params.get('lang') === 'el';
  var LAB = '/lab';
  var EXAMPLES = LAB + '/examples';
  // Files of the program's own that are no user's download.
  var START_FILE = 'kinema.srt';
  var DEFAULT_MODEL = 'orbit.kmx';

  var page = {
    state: 'loading',   // then 'running', 'ended' or 'failed'
    exitStatus: null,
    shots: {},          // a script's screenshots, as the canvas showed them
    output: [],
    fresh: {},          // files written in this visit, newest last
  };
  window.KinemaxPage = page;

  if (fixedScale > 0)
    document.body.classList.add('alone');

  function say(text, ended) {
    message.textContent = text;
    message.className = ended ? 'ended' : '';
    message.style.display = 'block';
  }

  function fail(why) {
    if (page.state === 'failed')
      return;
    page.state = 'failed';
    canvas.style.display = 'none';
    say('KINEMAX could not start: ' + why + '\nReload the page to try again.');
  }

  // --- the picture -------------------------------------------------------

  var context = canvas.getContext('2d');
  var image = context.createImageData(640, 480);
  var scale = 1;

  // The largest whole multiple of device pixels that fits, so that every
  // screen pixel is a sharp square; ?scale=N fixes N CSS pixels instead.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var cssScale;
    if (fixedScale > 0) {
      cssScale = fixedScale;
    } else {
      var panel = document.getElementById('panel').offsetHeight + 24;
      var across = Math.floor(window.innerWidth * ratio / 640);
      var down = Math.floor(Math.max(window.innerHeight - panel, 240) * ratio / 480);
      cssScale = Math.max(1, Math.min(across, down)) / ratio;
    }
    scale = cssScale;
    canvas.style.width = (640 * cssScale) + 'px';
    canvas.style.height = (480 * cssScale) + 'px';
    stage.style.width = (640 * cssScale) + 'px';
    cursorCanvas.style.width = (12 * cssScale) + 'px';
    cursorCanvas.style.height = (17 * cssScale) + 'px';
  }
  window.addEventListener('resize', layout);
  layout();

  page.show = function (pixels, width, height) {
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
  };
  page.setCursor = function (pixels, width, height) {
    cursorCanvas.width = width;
    cursorCanvas.height = height;
    var c = cursorCanvas.getContext('2d');
    var arrow = c.createImageData(width, height);
    arrow.data.set(pixels);
    c.putImageData(arrow, 0, 0);
    layout();
  };
  page.cursor = function (x, y, shown) {
    cursorCanvas.style.display = shown ? 'block' : 'none';
    cursorCanvas.style.transform = 'translate(' + (x * scale) + 'px,' + (y * scale) + 'px)';
  };
  // Counts for the speed figures (bench/web-speed.js).
  page.frames = 0;
  page.passes = 0;
  page.frame = function (passes, drawn) {
    page.passes += passes;
    page.frames += drawn;
  };
  page.screenPixel = function (clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((clientX - r.left) * 640 / (r.width || 640)),
            Math.floor((clientY - r.top) * 480 / (r.height || 480))];
  };
  page.shot = function (path) {
    page.shots[path.replace(/^.*\//, '')] = canvas.toDataURL('image/png');
  };
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });

  // --- the files ---------------------------------------------------------

  var FS = null;
  var dirty = false;
  var syncing = false;

  function persist() {
    if (!FS || syncing || !dirty)
      return;
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err)
        dirty = true;
    });
  }
  setInterval(persist, 500);
  // True once everything written is in the browser's storage.
  page.stored = function () { return FS !== null && !dirty && !syncing; };
  window.addEventListener('pagehide', persist);

  function inLab(path) {
    return path && path.indexOf(LAB + '/') === 0 && path.indexOf(EXAMPLES + '/') !== 0;
  }

  // A finished file in the lab folder: a model saved (written beside and
  // renamed into place) or a data file closed.
  function written(path) {
    if (!inLab(path))
      return;
    dirty = true;
    var name = path.substring(LAB.length + 1);
    if (name === START_FILE || name.charAt(0) === '.' || name.indexOf('/') >= 0)
      return;
    page.fresh[name] = Date.now();
    showFiles(name);
  }

  function hookFiles() {
    var close = FS.close;
    FS.close = function (stream) {
      var writing = stream && (stream.flags & 3) !== 0;
      var path = stream && stream.path;
      var r = close.apply(this, arguments);
      if (writing)
        written(path);
      return r;
    };
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      dirty = true;
      written(FS.lookupPath(to).path);
      return r;
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var r = unlink.apply(this, arguments);
      dirty = true;
      showFiles();
      return r;
    };
  }

  function userFiles() {
    var names = [];
    FS.readdir(LAB).forEach(function (n) {
      if (n === '.' || n === '..' || n.charAt(0) === '.')
        return;
      var st = FS.stat(LAB + '/' + n);
      if (FS.isFile(st.mode))
        names.push(n);
    });
    return names.sort();
  }

  function download(name) {
    var bytes = FS.readFile(LAB + '/' + name);
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = name;
    a.textContent = 'download';
    return a;
  }

  function showFiles(justSaved) {
    if (!FS)
      return;
    var list = document.getElementById('files');
    list.textContent = '';
    userFiles().forEach(function (name) {
      var li = document.createElement('li');
      li.textContent = name;
      if (page.fresh[name])
        li.className = 'fresh';
      li.appendChild(download(name));
      list.appendChild(li);
    });
    var notice = document.getElementById('notice');
    if (justSaved) {
      notice.textContent = justSaved + ' was saved. ';
      notice.appendChild(download(justSaved));
    }
  }

  // A file from the computer lands in the lab folder under its own name
  // (any directory part dropped), where the file dialogs show it.
  function bringIn(files) {
    var pending = files.length;
    Array.prototype.forEach.call(files, function (file) {
      var reader = new FileReader();
      reader.onload = function () {
        var name = file.name.replace(/^.*[\\/]/, '').replace(/^\.+/, '');
        if (name && FS) {
          FS.writeFile(LAB + '/' + name, new Uint8Array(reader.result));
          dirty = true;
          document.getElementById('notice').textContent = name + ' is in the lab folder.';
        }
        if (--pending === 0) {
          showFiles();
          persist();
        }
      };
      reader.readAsArrayBuffer(file);
    });
  }
  document.getElementById('upload').addEventListener('change', function (e) {
    bringIn(e.target.files);
    e.target.value = '';
  });
  document.addEventListener('dragover', function (e) {
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function () {
    document.body.classList.remove('dropping');
  });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    document.body.classList.remove('dropping');
    if (e.dataTransfer && e.dataTransfer.files.length)
      bringIn(e.dataTransfer.files);
  });
  document.getElementById('clear').addEventListener('click', function () {
    if (!FS || !window.confirm('Delete all your files kept in this browser?'))
      return;
    userFiles().forEach(function (n) { FS.unlink(LAB + '/' + n); });
    page.fresh = {};
    dirty = true;
    persist();
    document.getElementById('notice').textContent = 'Your files were deleted.';
    showFiles();
  });

  // The examples as the site ships them, read-only, at every start: a model
  // saved over one would be lost at the next visit, so the program refuses
  // it ("read-only") and the user saves it in the lab folder instead.
  function putExamples() {
    try { FS.mkdir(EXAMPLES); } catch (e) { /* kept from the last visit */ }
    FS.readdir('/data/examples').forEach(function (n) {
      if (n === '.' || n === '..')
        return;
      var to = EXAMPLES + '/' + n;
      try { FS.chmod(to, 420); } catch (e) { /* new */ }
      FS.writeFile(to, FS.readFile('/data/examples/' + n));
      FS.chmod(to, 292);
    });
  }

  // ?model=NAME: a file of the lab folder, else an example, as the command
  // line's MODEL; ?script=NAME: a script shipped with the site (the
  // program says so when there is none of that name); ?pace=N: N passes
  // per second (0: as many as the frames allow, as scripts run by
  // default).
  var script = params.get('script');
  function commandLine(args) {
    var pace = params.get('pace');
    if (pace && /^[0-9]+$/.test(pace))
      args.push('--passes-per-second', pace);
    if (script)
      args.push('--script', '/data/scripts/' + script);
    // A first visit shows the lab with the orbit example, as the desktop's
    // first sight does; ?model= with no name gives the empty lab.
    var model = params.has('model') ? params.get('model') : DEFAULT_MODEL;
    if (model) {
      if (!FS.analyzePath(LAB + '/' + model).exists &&
          FS.analyzePath(EXAMPLES + '/' + model).exists)
        model = 'examples/' + model;
      args.push(model);
    }
  }

  // --- the program -------------------------------------------------------

  var args = [];
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { page.output.push(text); console.log(text); },
    printErr: function (text) { page.output.push(text); console.warn(text); },
    preRun: [function () {
      FS = window.Module.FS;
      page.FS = FS;
      FS.mkdir(LAB);
      FS.mount(window.Module.IDBFS, {}, LAB);
      window.Module.addRunDependency('lab');
      FS.syncfs(true, function (err) {
        if (err)
          console.warn('the files kept in this browser could not be read: ' + err);
        window.Module.removeRunDependency('lab');
      });
    }],
    onRuntimeInitialized: function () {
      putExamples();
      FS.chdir(LAB);
      hookFiles();
      showFiles();
      commandLine(args);
      page.state = 'running';
      page.startedAt = performance.now();
      message.style.display = 'none';
      canvas.focus();
    },
    // The program ended before its loop ran (a start-up it refused).
    onExit: function (status) {
      if (page.state !== 'ended')
        page.ended(status);
    },
    onAbort: function (what) { fail(String(what || 'the program stopped')); },
    // Emscripten's progress while the program and its data arrive.
    setStatus: function (text) {
      if (page.state !== 'loading')
        return;
      if (text && !/^Running/.test(text))
        say('Loading KINEMAX... ' + text.replace(/^Downloading data\.\.\. */, ''), true);
      else
        message.style.display = 'none';
    },
    monitorRunDependencies: function () {},
  };

  page.ended = function (status) {
    page.state = 'ended';
    page.endedAt = performance.now();
    page.exitStatus = status;
    dirty = true;
    persist();
    var last = page.output.length ? '\n' + page.output.slice(-3).join('\n') : '';
    say('KINEMAX has ended (status ' + status + ').' + last +
        '\nYour files are kept. Reload the page to start again.', true);
  };

  window.addEventListener('error', function (e) {
    if (page.state === 'loading')
      fail(e.message || 'an error while loading');
  });

  if (script && !/^[A-Za-z0-9_.-]+$/.test(script)) {
    fail('a script is named by its name alone, e.g. ?script=run.script');
    return;
  }
  if (!window.WebAssembly) {
    fail('this browser has no WebAssembly');
    return;
  }
  document.getElementById('language').innerHTML = greek
    ? '<a href="?lang=en" style="color:#8cf">English</a>'
    : '<a href="?lang=el" style="color:#8cf">Ελληνικά</a>';
  var program = document.createElement('script');
  program.src = greek ? 'kinemax-el.js' : 'kinemax.js';
  program.onerror = function () { fail('the program (' + program.src + ') could not be loaded'); };
  document.body.appendChild(program);
})();
