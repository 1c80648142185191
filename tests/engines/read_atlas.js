// Reads a texture atlas the way two game engines do, and prints what they built from it as one
// JSON object: { "pixi": { NAME: [x, y, w, h], ... }, "phaser": { TAG: [[FRAME, MS], ...], ... } }.
// Usage: node read_atlas.js ATLAS.json
"use strict";

const fs = require("fs");
const { JSDOM } = require("jsdom");

const atlas = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const width = atlas.meta.size.w;
const height = atlas.meta.size.h;

// Both engines expect a browser. jsdom gives the document; pictures and canvases are stood in
// for, since only the atlas description is under test.
const dom = new JSDOM("<!DOCTYPE html><body></body>", { pretendToBeVisual: true });
const context2d = new Proxy(
  {},
  {
    get: (target, prop) =>
      prop in target
        ? target[prop]
        : prop === "getImageData" || prop === "createImageData"
          ? () => ({ data: new Uint8ClampedArray(4) })
          : prop === "measureText"
            ? () => ({ width: 0 })
            : () => {},
    set: (target, prop, value) => {
      target[prop] = value;
      return true;
    },
  }
);
dom.window.HTMLCanvasElement.prototype.getContext = function (kind) {
  return kind === "2d" ? context2d : null;
};
dom.window.HTMLCanvasElement.prototype.toDataURL = () => "data:image/png;base64,";
// Pictures "load" at once, at the atlas's size.
class LoadedImage extends dom.window.EventTarget {
  constructor() {
    super();
    this.width = width;
    this.height = height;
    this.naturalWidth = width;
    this.naturalHeight = height;
    this.complete = true;
  }
  set src(value) {
    this._src = value;
    setTimeout(() => {
      if (this.onload) this.onload();
    }, 0);
  }
  get src() {
    return this._src;
  }
}
for (const name of ["window", "document", "navigator", "HTMLCanvasElement", "HTMLElement",
  "Element", "Node", "screen", "HTMLVideoElement", "HTMLImageElement", "Event",
  "EventTarget"]) {
  if (!(name in global) || name === "navigator") {
    Object.defineProperty(global, name, { value: dom.window[name], configurable: true, writable: true });
  }
}
global.Image = LoadedImage;
dom.window.Image = LoadedImage;
global.requestAnimationFrame = (f) => setTimeout(() => f(Date.now()), 1);
global.cancelAnimationFrame = (id) => clearTimeout(id);
dom.window.focus = () => {};

const result = {};

function readWithPixi() {
  const PIXI = require("pixi.js");
  const base = PIXI.BaseTexture.fromBuffer(new Uint8Array(width * height * 4), width, height);
  const sheet = new PIXI.Spritesheet(base, atlas);
  return sheet.parse().then(() => {
    const frames = {};
    for (const [name, texture] of Object.entries(sheet.textures)) {
      const f = texture.frame;
      frames[name] = [f.x, f.y, f.width, f.height];
    }
    result.pixi = frames;
  });
}

function readWithPhaser() {
  global.WEBGL_RENDERER = false;
  global.CANVAS_RENDERER = true;
  const Phaser = require("phaser/dist/phaser.js");
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("Phaser did not start")), 20000);
    // eslint-disable-next-line no-new
    new Phaser.Game({
      type: Phaser.HEADLESS,
      width: 8,
      height: 8,
      audio: { noAudio: true },
      banner: false,
      scene: {
        create() {
          clearTimeout(timer);
          this.cache.json.add("sheet", atlas);
          this.textures.addAtlas("sheet", new LoadedImage(), atlas);
          const anims = {};
          for (const anim of this.anims.createFromAseprite("sheet")) {
            anims[anim.key] = anim.frames.map((f) => [
              f.textureFrame,
              f.duration,
              this.textures.getFrame("sheet", f.textureFrame).cutX,
              this.textures.getFrame("sheet", f.textureFrame).cutY,
            ]);
          }
          result.phaser = anims;
          this.game.destroy(true, true);
          resolve();
        },
      },
    });
  });
}

readWithPixi()
  .then(readWithPhaser)
  .then(() => {
    process.stdout.write(JSON.stringify(result) + "\n");
    process.exit(0);
  })
  .catch((e) => {
    process.stderr.write(String(e && e.stack ? e.stack : e) + "\n");
    process.exit(1);
  });
