// The page's side of the compositor (web_compositor.cpp), linked into the module with
// --js-library: the canvas the page hands the module (Module.canvas) drawn in WebGL (rasters as
// textures of premultiplied colour, drawn as quads with premultiplied blending, as the window's
// GPU compositor does) or in canvas 2D (rasters as canvases of their own, drawn with
// drawImage), or given whole frames drawn in software. WebGL where the browser draws it on a
// GPU, else canvas 2D; Module.compose ('webgl', '2d' or 'pixels') asks for one (WebGL then even
// in software); each falls back to the next where the browser has none.

mergeInto(LibraryManager.library, {
  $ReelCompositor: {
    canvas: null,
    kind: 0,  // 0 none, 1 WebGL, 2 canvas 2D, 3 pixels (see WebComposite)
    gl: null,
    ctx: null,
    generation: 0,  // counts the contexts made; 0 while lost
    made: 0,
    textures: null,  // id -> {source (WebGL texture or canvas), width, height}
    frame: null,  // WebGL: the texture of frames put as pixels
    frameSize: [0, 0],
    program: null,
    at: null,  // the program's uniform locations

    size: function(width, height) {
      var canvas = ReelCompositor.canvas;
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    },

    // `software`: take WebGL even where it is drawn in software (asked for by name): by default
    // a software WebGL is refused, and canvas 2D, drawn on the processor without emulating a
    // GPU, is used instead.
    startGl: function(canvas, software) {
      if (!software && ReelCompositor.drawnInSoftware()) return false;
      var options = {alpha: false, antialias: false, depth: false, stencil: false,
                     premultipliedAlpha: true, preserveDrawingBuffer: false,
                     failIfMajorPerformanceCaveat: !software};
      var gl = null;
      try {
        gl = canvas.getContext('webgl2', options) || canvas.getContext('webgl', options) ||
             canvas.getContext('experimental-webgl', options);
      } catch (e) {
        gl = null;
      }
      if (!gl) return false;
      ReelCompositor.gl = gl;
      canvas.addEventListener('webglcontextlost', function(event) {
        event.preventDefault();  // so that it may be restored
        ReelCompositor.generation = 0;
        ReelCompositor.textures.clear();
        ReelCompositor.frame = null;
      });
      canvas.addEventListener('webglcontextrestored', function() {
        if (ReelCompositor.setUpGl()) ReelCompositor.generation = ++ReelCompositor.made;
      });
      return ReelCompositor.setUpGl();
    },

    // Whether the browser's WebGL is drawn in software (no GPU, or one it will not use): asked
    // of a canvas of its own, so that the page's canvas can still take canvas 2D.
    drawnInSoftware: function() {
      try {
        var probe = document.createElement('canvas');
        var gl = probe.getContext('webgl', {failIfMajorPerformanceCaveat: true});
        if (!gl) return true;
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        var renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
        return /SwiftShader|llvmpipe|softpipe|Software|Basic Render/i.test(renderer);
      } catch (e) {
        return true;
      }
    },

    setUpGl: function() {
      var gl = ReelCompositor.gl;
      var vertex = [
        'attribute vec2 corner;',
        'uniform vec3 row0;',  // the texture's pixels to the canvas's: x = dot(row0, (u, v, 1))
        'uniform vec3 row1;',
        'uniform vec2 size;',  // the texture's, in pixels
        'uniform vec2 canvasSize;',  // the canvas's, in pixels
        'varying vec2 uv;',
        'void main() {',
        '  vec3 p = vec3(corner * size, 1.0);',
        '  vec2 o = vec2(dot(row0, p), dot(row1, p));',
        '  uv = corner;',
        '  gl_Position = vec4(o.x / canvasSize.x * 2.0 - 1.0, 1.0 - o.y / canvasSize.y * 2.0, 0.0, 1.0);',
        '}'].join('\n');
      // Texels are premultiplied B, G, R, A bytes (cairo's words in memory).
      var fragment = [
        '#ifdef GL_FRAGMENT_PRECISION_HIGH',
        'precision highp float;',
        '#else',
        'precision mediump float;',
        '#endif',
        'uniform sampler2D picture;',
        'uniform float alpha;',
        'varying vec2 uv;',
        'void main() { gl_FragColor = texture2D(picture, uv).bgra * alpha; }'].join('\n');
      function shader(type, text) {
        var s = gl.createShader(type);
        gl.shaderSource(s, text);
        gl.compileShader(s);
        return s;
      }
      var program = gl.createProgram();
      gl.attachShader(program, shader(gl.VERTEX_SHADER, vertex));
      gl.attachShader(program, shader(gl.FRAGMENT_SHADER, fragment));
      gl.bindAttribLocation(program, 0, 'corner');
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        if (!gl.isContextLost()) {
          console.warn('kidney-web: the WebGL compositor does not build: ' +
                       gl.getProgramInfoLog(program));
        }
        return false;
      }
      gl.useProgram(program);
      var at = {};
      ['row0', 'row1', 'size', 'canvasSize', 'picture', 'alpha'].forEach(function(name) {
        at[name] = gl.getUniformLocation(program, name);
      });
      gl.uniform1i(at.picture, 0);
      var corners = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, corners);
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), gl.STATIC_DRAW);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
      gl.activeTexture(gl.TEXTURE0);
      ReelCompositor.program = program;
      ReelCompositor.at = at;
      ReelCompositor.maxSide = gl.getParameter(gl.MAX_TEXTURE_SIZE);
      return true;
    },

    newTexture: function(width, height, pixels) {
      var gl = ReelCompositor.gl;
      var texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      return texture;
    },

    quadGl: function(texture, width, height, a, b, c, d, tx, ty, alpha, nearest) {
      var gl = ReelCompositor.gl, at = ReelCompositor.at;
      gl.bindTexture(gl.TEXTURE_2D, texture);
      var filter = nearest ? gl.NEAREST : gl.LINEAR;
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filter);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filter);
      gl.uniform3f(at.row0, a, c, tx);
      gl.uniform3f(at.row1, b, d, ty);
      gl.uniform2f(at.size, width, height);
      gl.uniform1f(at.alpha, alpha);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    },

    rgb: function(color) {
      return [(color >> 16 & 255) / 255, (color >> 8 & 255) / 255, (color & 255) / 255];
    },

    css: function(color) {
      return '#' + (0x1000000 + (color & 0xFFFFFF)).toString(16).slice(1);
    },

    // A view of `bytes` bytes of the module's memory at `pointer` (valid until it grows).
    heap: function(pointer, bytes) {
      return HEAPU8.subarray(pointer, pointer + bytes);
    },
  },
  $ReelCompositor__postset: 'ReelCompositor.textures = new Map();',

  // Takes Module.canvas and makes its context: the kind had (0 when there is no canvas).
  reel_compose_start__deps: ['$ReelCompositor'],
  reel_compose_start: function(wanted) {
    var canvas = Module['canvas'];
    var asked = {webgl: 1, '2d': 2, pixels: 3}[Module['compose']] || wanted;
    ReelCompositor.canvas = canvas || null;
    ReelCompositor.textures.clear();
    ReelCompositor.kind = 0;
    ReelCompositor.generation = 0;
    if (!canvas) return 0;
    if (asked <= 1 && ReelCompositor.startGl(canvas, Module['compose'] === 'webgl')) {
      ReelCompositor.kind = 1;
    } else {
      var ctx = null;
      try {
        ctx = canvas.getContext('2d', {alpha: false});
      } catch (e) {
        ctx = null;
      }
      if (!ctx) return 0;
      ReelCompositor.ctx = ctx;
      ReelCompositor.kind = asked <= 2 ? 2 : 3;
    }
    ReelCompositor.generation = ++ReelCompositor.made;
    return ReelCompositor.kind;
  },

  reel_compose_generation__deps: ['$ReelCompositor'],
  reel_compose_generation: function() {
    if (ReelCompositor.kind === 1 && ReelCompositor.gl.isContextLost()) return 0;
    return ReelCompositor.generation;
  },

  // A texture of width x height pixels: premultiplied B, G, R, A bytes for WebGL, straight
  // R, G, B, A for canvas 2D. 0 when refused.
  reel_compose_texture__deps: ['$ReelCompositor'],
  reel_compose_texture: function(id, pixels, width, height) {
    var bytes = width * height * 4;
    if (ReelCompositor.kind === 1) {
      if (width > ReelCompositor.maxSide || height > ReelCompositor.maxSide) return 0;
      var texture = ReelCompositor.newTexture(width, height, ReelCompositor.heap(pixels, bytes));
      ReelCompositor.textures.set(id, {source: texture, width: width, height: height});
      return 1;
    }
    if (ReelCompositor.kind === 2) {
      // An ImageBitmap where the browser can make one at once (an offscreen canvas's pixels,
      // handed over without a copy): a canvas drawn from is copied anew at the page's every
      // frame, a bitmap is not.
      var offscreen = typeof OffscreenCanvas !== 'undefined';
      var canvas = offscreen ? new OffscreenCanvas(width, height) : document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      var ctx = canvas.getContext('2d');
      if (!ctx) return 0;
      var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, bytes);
      ctx.putImageData(new ImageData(data, width, height), 0, 0);
      var source = offscreen && canvas.transferToImageBitmap ? canvas.transferToImageBitmap() : canvas;
      ReelCompositor.textures.set(id, {source: source, width: width, height: height});
      return 1;
    }
    return 0;
  },

  reel_compose_drop__deps: ['$ReelCompositor'],
  reel_compose_drop: function(id) {
    var entry = ReelCompositor.textures.get(id);
    if (!entry) return;
    ReelCompositor.textures.delete(id);
    if (ReelCompositor.kind === 1) {
      ReelCompositor.gl.deleteTexture(entry.source);
    } else if (entry.source.close) {
      entry.source.close();  // its pixels go now, not at collection
    } else {
      entry.source.width = entry.source.height = 0;
    }
  },

  // A frame begins: the canvas at width x height, the bars' colour over all of it, the stage's
  // background (unless `stage` is -1: covered) over the stage's rectangle, which clips what
  // follows. 0 when the context is lost.
  reel_compose_begin__deps: ['$ReelCompositor'],
  reel_compose_begin: function(width, height, bar, stage, left, top, stageWidth, stageHeight) {
    ReelCompositor.size(width, height);
    if (ReelCompositor.kind === 1) {
      var gl = ReelCompositor.gl;
      if (gl.isContextLost()) return 0;
      gl.viewport(0, 0, width, height);
      gl.uniform2f(ReelCompositor.at.canvasSize, width, height);
      gl.disable(gl.SCISSOR_TEST);
      var c = ReelCompositor.rgb(bar);
      gl.clearColor(c[0], c[1], c[2], 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.enable(gl.SCISSOR_TEST);
      gl.scissor(left, height - top - stageHeight, stageWidth, stageHeight);
      if (stage >= 0) {
        c = ReelCompositor.rgb(stage);
        gl.clearColor(c[0], c[1], c[2], 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
      }
      gl.enable(gl.BLEND);
      return 1;
    }
    var ctx = ReelCompositor.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = ReelCompositor.css(bar);
    ctx.fillRect(0, 0, width, height);
    if (stage >= 0) {
      ctx.fillStyle = ReelCompositor.css(stage);
      ctx.fillRect(left, top, stageWidth, stageHeight);
    }
    ctx.save();
    ctx.beginPath();
    ctx.rect(left, top, stageWidth, stageHeight);
    ctx.clip();
    return 1;
  },

  // Texture `id` through the matrix from its pixels to the canvas's, with `alpha`; `nearest`
  // when it lands on whole pixels at its own scale.
  reel_compose_quad__deps: ['$ReelCompositor'],
  reel_compose_quad: function(id, a, b, c, d, tx, ty, alpha, nearest) {
    var entry = ReelCompositor.textures.get(id);
    if (!entry) return;
    if (ReelCompositor.kind === 1) {
      ReelCompositor.quadGl(entry.source, entry.width, entry.height, a, b, c, d, tx, ty, alpha,
                            nearest);
      return;
    }
    var ctx = ReelCompositor.ctx;
    ctx.setTransform(a, b, c, d, tx, ty);
    ctx.globalAlpha = alpha;
    ctx.imageSmoothingEnabled = !nearest;
    ctx.drawImage(entry.source, 0, 0);
  },

  reel_compose_end__deps: ['$ReelCompositor'],
  reel_compose_end: function() {
    if (ReelCompositor.kind === 1) {
      ReelCompositor.gl.disable(ReelCompositor.gl.BLEND);
    } else if (ReelCompositor.ctx) {
      ReelCompositor.ctx.restore();
    }
  },

  // The pixels (left, top, boxWidth, boxHeight) of an opaque frame of width x height drawn in
  // software, packed: B, G, R, A bytes for WebGL, R, G, B, A for canvas 2D; the rest of the canvas
  // keeps what it shows. 0 when the context is lost.
  reel_compose_put__deps: ['$ReelCompositor'],
  reel_compose_put: function(pixels, width, height, left, top, boxWidth, boxHeight) {
    var bytes = boxWidth * boxHeight * 4;
    ReelCompositor.size(width, height);
    if (ReelCompositor.kind === 1) {
      var gl = ReelCompositor.gl;
      if (gl.isContextLost()) return 0;
      var size = ReelCompositor.frameSize;
      if (!ReelCompositor.frame || size[0] !== width || size[1] !== height) {
        if (ReelCompositor.frame) gl.deleteTexture(ReelCompositor.frame);
        ReelCompositor.frame = ReelCompositor.newTexture(width, height, null);
        ReelCompositor.frameSize = [width, height];
      }
      gl.bindTexture(gl.TEXTURE_2D, ReelCompositor.frame);
      if (bytes > 0) {
        gl.texSubImage2D(gl.TEXTURE_2D, 0, left, top, boxWidth, boxHeight, gl.RGBA,
                         gl.UNSIGNED_BYTE, ReelCompositor.heap(pixels, bytes));
      }
      // Drawn whole: a WebGL canvas keeps nothing of the frame before.
      gl.viewport(0, 0, width, height);
      gl.uniform2f(ReelCompositor.at.canvasSize, width, height);
      gl.disable(gl.SCISSOR_TEST);
      gl.disable(gl.BLEND);
      ReelCompositor.quadGl(ReelCompositor.frame, width, height, 1, 0, 0, 1, 0, 0, 1, true);
      return 1;
    }
    if (!ReelCompositor.ctx) return 0;
    if (bytes > 0) {
      var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, bytes);
      ReelCompositor.ctx.putImageData(new ImageData(data, boxWidth, boxHeight), left, top);
    }
    return 1;
  },
});
