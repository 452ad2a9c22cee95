// The page's side of the runtime's browser seams, linked into the module with --js-library:
// pictures drawn by the browser's own SVG rendering (svg_document_web.cpp) and movie files
// fetched over HTTP into the module's file system (package_load_web.cpp).
//
// Pictures: a picture is decoded once for all the documents that hold the same text; a
// document drawn before its picture is decoded draws nothing, so a load is delivered only
// once every picture it made is decoded (reel_svg_when_decoded).

mergeInto(LibraryManager.library, {
  $ReelPictures: {
    next: 1,
    byHandle: null,  // handle -> entry (the maps are made in the postset below)
    byText: null,    // SVG text -> entry
    canvas: null,
    context: null,

    // An entry: {text, refs, state (0 decoding, 1 decoded, 2 cannot be decoded), image, done}.
    entryFor: function(text) {
      var entry = ReelPictures.byText.get(text);
      if (entry) {
        entry.refs++;
        return entry;
      }
      entry = {text: text, refs: 1, state: 0, image: null, url: null, done: null};
      ReelPictures.byText.set(text, entry);
      if (typeof Image === 'undefined' || typeof Blob === 'undefined') {
        // No browser (a check of the runner under node): movies load, pictures draw nothing.
        entry.state = 1;
        entry.done = Promise.resolve();
        return entry;
      }
      entry.url = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
      entry.image = new Image();
      entry.image.src = entry.url;
      entry.done = entry.image.decode().then(
          function() { entry.state = 1; }, function() { entry.state = 2; });
      return entry;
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

  reel_svg_create__deps: ['$ReelPictures'],
  reel_svg_create: function(bytes, length) {
    var text = new TextDecoder().decode(HEAPU8.subarray(bytes, bytes + length));
    if (typeof DOMParser !== 'undefined') {
      var xml = new DOMParser().parseFromString(text, 'image/svg+xml');
      if (xml.getElementsByTagName('parsererror').length) return 0;
    }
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
  // it) into out: outWidth x outHeight pixels, premultiplied, in cairo's ARGB32 byte order.
  reel_svg_draw__deps: ['$ReelPictures'],
  reel_svg_draw: function(handle, width, height, matrix, outWidth, outHeight, out) {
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
    } catch (e) {
      return 0;
    }
    var dst = HEAPU8;
    for (var i = 0, n = rgba.length; i < n; i += 4) {
      var a = rgba[i + 3];
      if (a === 255) {
        dst[out + i] = rgba[i + 2];
        dst[out + i + 1] = rgba[i + 1];
        dst[out + i + 2] = rgba[i];
        dst[out + i + 3] = 255;
      } else if (a === 0) {
        dst[out + i] = dst[out + i + 1] = dst[out + i + 2] = dst[out + i + 3] = 0;
      } else {
        dst[out + i] = (rgba[i + 2] * a + 127) / 255 | 0;
        dst[out + i + 1] = (rgba[i + 1] * a + 127) / 255 | 0;
        dst[out + i + 2] = (rgba[i] * a + 127) / 255 | 0;
        dst[out + i + 3] = a;
      }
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
      if (entry.url) URL.revokeObjectURL(entry.url);
    }
  },

  // Calls _reel_web_pictures_decoded(id) once no picture is decoding (never synchronously).
  reel_svg_when_decoded__deps: ['$ReelPictures'],
  reel_svg_when_decoded: function(id) {
    ReelPictures.allDecoded().then(function() {
      Module['_reel_web_pictures_decoded'](id);
    });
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
