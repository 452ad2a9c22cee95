// The page's side of the runtime's browser seams, linked into the module with --js-library:
// pictures drawn by the browser's own SVG rendering (svg_document_web.cpp), movie files
// fetched over HTTP into the module's file system, and the page's idle slices in which a load
// is prepared step by step (package_load_web.cpp).
//
// Pictures: a picture is decoded once for all the documents that hold the same text; a
// document drawn before its picture is decoded draws nothing, so a load is delivered only
// once every picture it made is decoded (reel_svg_when_decoded). A picture the browser cannot
// read fails its decoding, and so its load.

mergeInto(LibraryManager.library, {
  $ReelPictures__deps: ['$ReelSlices'],
  $ReelPictures: {
    next: 1,
    byHandle: null,  // handle -> entry (the maps are made in the postset below)
    byText: null,    // SVG text -> entry
    canvas: null,
    context: null,

    // Pictures wait to start decoding here. A data: address is read as it is given, in the
    // same task: while the app plays, each start is a piece of the page's idle slices (of an
    // estimated cost, by the picture's size), a few decoding at a time.
    waiting: [],
    decoding: 0,
    together: 2,
    starting: 0,  // starts asked of the slices and not yet run
    msPerKilobyte: 0.1,  // what reading a picture is seen to cost here

    // An entry: {text, refs, state (0 decoding, 1 decoded, 2 cannot be decoded), image, done (a
    // promise: decoded or not)}.
    entryFor: function(text) {
      var entry = ReelPictures.byText.get(text);
      if (entry) {
        entry.refs++;
        return entry;
      }
      entry = {text: text, refs: 1, state: 0, image: null, done: null, settle: null};
      ReelPictures.byText.set(text, entry);
      if (typeof Image === 'undefined' || typeof Blob === 'undefined') {
        // No browser (a check of the runner under node): movies load, pictures draw nothing.
        entry.state = 1;
        entry.done = Promise.resolve();
        return entry;
      }
      entry.done = new Promise(function(resolve) { entry.settle = resolve; });
      ReelPictures.waiting.push(entry);
      ReelPictures.pump();
      return entry;
    },

    // Starts decoding what waits, as many as may decode together: each in a slice where the
    // app plays, all at once where it does not (the runner in the page).
    pump: function() {
      var playing = !!Module['reelIdleUntil'];
      var together = playing ? ReelPictures.together : Infinity;
      while (ReelPictures.starting < ReelPictures.waiting.length &&
             ReelPictures.decoding + ReelPictures.starting < together) {
        if (!playing) {
          ReelPictures.start(ReelPictures.waiting.shift());
          continue;
        }
        var next = ReelPictures.waiting[ReelPictures.starting];
        ReelPictures.starting++;
        var run = function() {
          ReelPictures.starting--;
          var entry = ReelPictures.waiting.shift();
          if (entry) ReelPictures.start(entry);
        };
        run.what = 'picture';
        ReelSlices.add(run, next.text.length / 1024 * ReelPictures.msPerKilobyte, 0);
      }
    },

    start: function(entry) {
      ReelPictures.decoding++;
      var began = performance.now();
      // Its load (the document read) is all a canvas needs to draw it: decode() would wait for
      // the browser's own next frames besides.
      var settled = function(state) {
        if (entry.state !== 0) return;
        entry.state = state;
        ReelPictures.decoding--;
        entry.settle();
        ReelPictures.pump();
      };
      var image = new Image();
      image.onload = function() { settled(1); };
      image.onerror = function() { settled(2); };
      entry.image = image;
      image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(entry.text);
      var kilobytes = entry.text.length / 1024;
      if (kilobytes > 8) {
        var ms = (performance.now() - began) / kilobytes;
        ReelPictures.msPerKilobyte = 0.7 * ReelPictures.msPerKilobyte + 0.3 * ms;
      }
    },

    drawingContext: function(width, height) {
      if (!ReelPictures.context) {
        ReelPictures.canvas = typeof OffscreenCanvas !== 'undefined' ?
            new OffscreenCanvas(width, height) : document.createElement('canvas');
        ReelPictures.context =
            ReelPictures.canvas.getContext('2d', {willReadFrequently: true});
      }
      var canvas = ReelPictures.canvas;
      if (canvas.width < width || canvas.height < height) {
        canvas.width = Math.max(canvas.width, width);
        canvas.height = Math.max(canvas.height, height);
      }
      return ReelPictures.context;
    },

    // Resolves once no picture made so far is still decoding.
    allDecoded: function() {
      var pending = [];
      ReelPictures.byText.forEach(function(entry) {
        if (entry.state === 0) pending.push(entry.done);
      });
      return pending.length ? Promise.all(pending).then(ReelPictures.allDecoded) :
                              Promise.resolve();
    },
  },

  // For the page: a promise that resolves once no picture made so far is decoding.
  $ReelPictures__postset: 'ReelPictures.byHandle = new Map();' +
      'ReelPictures.byText = new Map();' +
      'Module["reelPicturesDecoded"] = function() { return ReelPictures.allDecoded(); };',

  reel_svg_create__deps: ['$ReelPictures', '$ReelSlices'],
  reel_svg_create: function(bytes, length) {
    var text = new TextDecoder().decode(HEAPU8.subarray(bytes, bytes + length));
    var handle = ReelPictures.next++;
    ReelPictures.byHandle.set(handle, ReelPictures.entryFor(text));
    return handle;
  },

  reel_svg_state__deps: ['$ReelPictures'],
  reel_svg_state: function(handle) {
    var entry = ReelPictures.byHandle.get(handle);
    return entry ? entry.state : 2;
  },

  // Draws the picture at width x height through matrix (a, b, c, d, e, f as a canvas takes
  // it) into out: outWidth x outHeight pixels of straight R, G, B, A bytes, rows outStride bytes
  // apart, as the canvas has them (svg_document_web.cpp converts them).
  reel_svg_draw__deps: ['$ReelPictures'],
  reel_svg_draw: function(handle, width, height, matrix, outWidth, outHeight, out, outStride) {
    var entry = ReelPictures.byHandle.get(handle);
    if (!entry || entry.state !== 1 || !entry.image) return 0;
    var m = HEAPF64.subarray(matrix >> 3, (matrix >> 3) + 6);
    try {
      var ctx = ReelPictures.drawingContext(outWidth, outHeight);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, outWidth, outHeight);
      ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
      ctx.drawImage(entry.image, 0, 0, width, height);
      var rgba = ctx.getImageData(0, 0, outWidth, outHeight).data;
      var row = outWidth * 4;
      if (outStride === row) {
        HEAPU8.set(rgba, out);
      } else {
        for (var y = 0; y < outHeight; ++y) {
          HEAPU8.set(rgba.subarray(y * row, (y + 1) * row), out + y * outStride);
        }
      }
    } catch (e) {
      return 0;
    }
    return 1;
  },

  reel_svg_release__deps: ['$ReelPictures'],
  reel_svg_release: function(handle) {
    var entry = ReelPictures.byHandle.get(handle);
    if (!entry) return;
    ReelPictures.byHandle.delete(handle);
    if (--entry.refs === 0) {
      ReelPictures.byText.delete(entry.text);
      var at = ReelPictures.waiting.indexOf(entry);
      if (at >= ReelPictures.starting) {
        ReelPictures.waiting.splice(at, 1);
        entry.state = 2;  // never decoded now: whoever waits for it goes on
        entry.settle();
      }
    }
  },

  // Calls _reel_web_pictures_decoded(id) once no picture is decoding (never synchronously).
  reel_svg_when_decoded__deps: ['$ReelPictures'],
  reel_svg_when_decoded: function(id) {
    ReelPictures.allDecoded().then(function() {
      Module['_reel_web_pictures_decoded'](id);
    });
  },

  // Calls _reel_web_slice(id) in an idle slice once picture `handle` is decoded, or cannot be
  // (never synchronously); `estimate`: the ms of the work it then does.
  reel_svg_when_one_decoded__deps: ['$ReelPictures', '$ReelSlices'],
  reel_svg_when_one_decoded: function(handle, id, estimate) {
    var entry = ReelPictures.byHandle.get(handle);
    var done = entry ? entry.done : Promise.resolve();
    done.then(function() {
      var run = function() { Module['_reel_web_slice'](id); };
      run.what = 'first-frame raster';
      ReelSlices.add(run, estimate, 0);
    });
  },

  // The page's idle time, shared out in slices between its animation frames: work queued
  // here runs in tasks of its own, each piece while it fits before the next tick is due
  // (Module.reelIdleUntil() says when, on performance.now()'s clock, or 0 when no tick is
  // due), and one that fits nowhere in the first slice after a tick (Module.reelTicks()
  // counts them), which has the most idle time there is; every slice may take a few
  // milliseconds at least. Where no tick is due (no app yet, a manual clock, a hidden page),
  // every slice runs at least one piece.
  $ReelSlices: {
    queue: [],  // {run, estimate (ms), priority (0 first)}, by priority
    posted: false,
    waiting: false,
    channel: null,
    ticks: -1,  // the tick count at the last slice
    ends: Infinity,  // when the slice running now is spent (Infinity between slices)
    share: 6,  // the least a slice may take, in milliseconds

    add: function(run, estimate, priority) {
      var queue = ReelSlices.queue;
      var at = queue.length;
      while (at > 0 && queue[at - 1].priority > priority) --at;
      queue.splice(at, 0, {run: run, estimate: estimate, priority: priority});
      ReelSlices.post();
    },

    // When the slice that starts now ends; 0 when no tick is due.
    until: function() {
      return Module['reelIdleUntil'] ? Module['reelIdleUntil']() : 0;
    },

    post: function() {
      if (ReelSlices.posted || !ReelSlices.queue.length) return;
      ReelSlices.posted = true;
      if (!ReelSlices.channel) {
        ReelSlices.channel = new MessageChannel();
        ReelSlices.channel.port1.onmessage = ReelSlices.run;
      }
      ReelSlices.channel.port2.postMessage(0);
    },

    // After the next animation frame (whose work is then done), a slice.
    afterFrame: function() {
      if (ReelSlices.waiting) return;
      ReelSlices.waiting = true;
      var frame = typeof requestAnimationFrame === 'function' ? requestAnimationFrame :
                                                                 function(f) { setTimeout(f, 16); };
      frame(function() {
        ReelSlices.waiting = false;
        ReelSlices.post();
      });
    },

    run: function() {
      ReelSlices.posted = false;
      var until = ReelSlices.until();
      var ticks = Module['reelTicks'] ? Module['reelTicks']() : 0;
      var free = until <= 0;
      var now = performance.now();
      var fresh = free || (ticks !== ReelSlices.ticks && now < until);
      // A few milliseconds a slice whatever the ticks: where frames come late (a busy or slow
      // device, whose ticks are always due) the work would otherwise wait for a tick each piece.
      until = Math.max(until, now + (free ? 12 : ReelSlices.share));
      ReelSlices.ticks = ticks;
      ReelSlices.ends = until;
      var ran = 0;
      while (ReelSlices.queue.length) {
        var next = ReelSlices.queue[0];
        if (performance.now() + next.estimate > until && !(fresh && ran === 0)) break;
        ReelSlices.queue.shift();
        ++ran;
        var log = Module['reelSliceLog'];
        var started = log ? performance.now() : 0;
        next.run();
        if (log) log.push([started, performance.now() - started, next.run.what || '', next.estimate]);
      }
      ReelSlices.ends = Infinity;
      if (!ReelSlices.queue.length) return;
      if (free) {
        ReelSlices.post();  // no frame to wait for (nor any while the page is hidden)
      } else {
        ReelSlices.afterFrame();
      }
    },
  },

  // A slice of the page's idle time for the next of the worker pools' jobs (worker_pool.cpp),
  // after any load's steps; and whether the slice running now is spent.
  reel_web_idle__deps: ['$ReelSlices'],
  reel_web_idle: function(estimate) {
    var run = function() { Module['_reel_web_idle_job'](); };
    run.what = 'ahead';
    ReelSlices.add(run, estimate, 1);
  },
  reel_web_time_up__deps: ['$ReelSlices'],
  reel_web_time_up: function() {
    return performance.now() >= ReelSlices.ends ? 1 : 0;
  },

  // Runs _reel_web_slice(id) in one of the page's idle slices; `estimate`: its milliseconds,
  // as far as they can be told.
  reel_web_later__deps: ['$ReelSlices'],
  reel_web_later: function(id, estimate, what) {
    var run = function() { Module['_reel_web_slice'](id); };
    run.what = UTF8ToString(what);
    ReelSlices.add(run, estimate, 0);
  },

  // Fetches url (relative to Module.reelPackageUrl, by default "package/") into the file
  // system at path, then calls _reel_web_file_arrived(id, 0) when the file is there, or
  // _reel_web_file_failed(id, why) with the cause. Where the page gives Module.reelFetch
  // (web/boot.js: downloads checked against the site's list of files), it does the fetching:
  // reelFetch(url) resolves to the bytes or rejects with the cause.
  reel_fetch_file__deps: ['$FS', 'malloc', 'free'],
  reel_fetch_file: function(id, url, path) {
    var address = UTF8ToString(url);
    var file = UTF8ToString(path);
    var base = Module['reelPackageUrl'] || 'package/';
    var fetched = Module['reelFetch'] ? Module['reelFetch'](address) :
        fetch(base + address).then(function(response) {
          if (!response.ok) throw new Error('the server answered ' + response.status);
          return response.arrayBuffer().then(function(body) { return new Uint8Array(body); });
        }, function() {
          throw new Error('the network failed');
        });
    fetched.then(function(bytes) {
      var dir = file.substring(0, file.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(file, bytes);
      Module['_reel_web_file_arrived'](id, 0);
    }).catch(function(error) {
      var why = String(error && error.message ? error.message : error);
      var size = lengthBytesUTF8(why) + 1;
      var text = _malloc(size);
      stringToUTF8(why, text, size);
      Module['_reel_web_file_failed'](id, text);
      _free(text);
    });
  },
});
