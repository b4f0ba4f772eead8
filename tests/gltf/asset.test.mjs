// One program's glTF assets, written by kendo_gltf (node per piece, skinned, and placed for an
// engine), checked against what the program itself draws (recorded in process by
// gltf_reference_<program>, in world coordinates): Khronos's validator finds nothing to report;
// three.js loads each asset and, played with its AnimationMixer to the time of each key press,
// draws every triangle the program draws after the same presses and no other (corners,
// normals, texture coordinates within 1e-4; the program's quads cut along their first and third
// corner, those with two corners at one place left out); and the stage, lights, camera,
// materials, images, names and the geometry's cleanliness are checked.
//   node asset.test.mjs PROGRAM KENDO_GLTF GLTF_REFERENCE NODE_MODULES
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import {pathToFileURL} from 'node:url';

const [program, tool, reference, modules] = process.argv.slice(2);
const validator = createRequire(path.join(modules, '/'))('gltf-validator');
const three = (file) => import(pathToFileURL(path.join(modules, 'three', file)).href);
const THREE = await three('build/three.module.js');
const {GLTFLoader} = await three('examples/jsm/loaders/GLTFLoader.js');

const TOLERANCE = 1e-4;
const PRESSES_PER_SECOND = 25;
const HEIGHT = 1.75;
const work = fs.mkdtempSync(path.join(os.tmpdir(), `gltf-${program}-`));
process.on('exit', () => fs.rmSync(work, {recursive: true, force: true}));

// The loader decodes images in a browser; here an image stays its PNG bytes, which the texture
// test decodes with ImageMagick.
globalThis.self = globalThis;
globalThis.createImageBitmap = async (blob) => {
  const png = Buffer.from(await blob.arrayBuffer());
  return {png, width: png.readUInt32BE(16), height: png.readUInt32BE(20), close() {}};
};

function kendoGltf(args, cwd = work) {
  return spawnSync(tool, args, {cwd, encoding: 'utf8'});
}

// A key script for each program: the camera, the figure's place and heading (kendo_scene's
// run ends against the dojo's wall, where a press is drawn and then taken back) and pose.
const KEYS = {
  kendo_scene: 'z*3 s*2 b*4 h*60 j*5 n*3',
  kendo_plain: 'x*2 a*3 m*5 n*20 h*7 j*9',
  kendo_poser: 'h h h y y y y u u z*5 a*2 space*3 n m',
}[program];

// What the program draws: the frames' blocks and lights, each vertex as position, normal and
// texture coordinate, and the images it uploads; from its start, and after the key script.
function record(name, ...keys) {
  execFileSync(reference, [path.join(work, name), ...keys]);
  const json = JSON.parse(fs.readFileSync(path.join(work, `${name}.json`), 'utf8'));
  const bin = fs.readFileSync(path.join(work, `${name}.bin`));
  const vertices = new Float32Array(bin.buffer, bin.byteOffset, json.vertexBytes / 4);
  for (const frame of json.frames) frame.vertices = vertices;
  return {...json, texels: bin.subarray(json.vertexBytes)};
}
const ref = record('reference');
const refKeyed = record('keyed', KEYS);
const start = ref.frames[0];
// The recording each asset is checked against, and the frame it stands in unanimated.
const recordingOf = (name) => (name.startsWith('keys') ? refKeyed : ref);
const firstOf = (name) => (name.startsWith('keys') ? refKeyed.frames[refKeyed.keyed] : start);

// The assets, by the options that make them.
const options = {
  glb: [],
  gltf: ['-o', `${program}.gltf`],
  figure: ['--no-stage', '-o', 'figure.glb'],
  skin: ['--skin', '-o', 'skin.glb'],
  engine: ['--skin', '--height', `${HEIGHT}`, '--floor', '--in-place', '-o', 'engine.glb'],
  placed: ['--height', `${HEIGHT}`, '--floor', '--in-place', '-o', 'placed.glb'],
  keys: ['--keys', KEYS, '-o', 'keys.glb'],
  keysEngine: ['--skin', '--height', `${HEIGHT}`, '--floor', '--in-place', '--keys', KEYS, '-o',
               'keys-engine.glb'],
};
// Those placed for an engine.
const ENGINE = ['engine', 'placed', 'keysEngine'];
const written = {};
for (const [name, args] of Object.entries(options)) {
  const run = kendoGltf([program, ...args]);
  assert.equal(run.status, 0, run.stderr);
  written[name] = fs.readFileSync(path.join(work, name === 'glb' ? `${program}.glb` : args.at(-1)));
}

async function load(bytes) {
  const ab = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return new GLTFLoader().parseAsync(ab, '');
}
const loaded = {};
// The .gltf is the .glb's asset (a test below), which three.js would fetch from its data URI.
for (const name of Object.keys(written)) if (name !== 'gltf') loaded[name] = await load(written[name]);

const linear = (c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]];
// three.js keeps a node's own name in userData.name (its object names drop dots and spaces).
function byName(scene, name) {
  let found = null;
  scene.traverse((o) => { if (!found && o.userData.name === name) found = o; });
  return found;
}
const near = (a, b, tolerance = TOLERANCE) => a.every((x, i) => Math.abs(x - b[i]) <= tolerance);

function close(got, want, what, tolerance = TOLERANCE) {
  if (!near([...got], [...want], tolerance))
    assert.fail(`${what}: [${[...got].join(', ')}] is not [${[...want].join(', ')}]`);
}

// Every triangle the scene draws, in world coordinates: positions as three.js places, morphs
// and skins them, normals morphed, skinned and normalised as a renderer does.
function trianglesOf(scene) {
  scene.updateMatrixWorld(true);
  const out = [];
  const p = new THREE.Vector3(), q = new THREE.Vector3(), d = new THREE.Vector3();
  const skinMatrix = new THREE.Matrix4(), m = new THREE.Matrix4();
  scene.traverse((o) => {
    if (!o.isMesh) return;
    const g = o.geometry;
    const n = g.attributes.position.count;
    const normalMatrix = new THREE.Matrix3().getNormalMatrix(o.matrixWorld);
    const corners = [];
    for (let i = 0; i < n; ++i) {
      o.getVertexPosition(i, p).applyMatrix4(o.matrixWorld);
      q.fromBufferAttribute(g.attributes.normal, i);
      (g.morphAttributes.normal || []).forEach((target, k) =>
        q.add(d.fromBufferAttribute(target, i).multiplyScalar(o.morphTargetInfluences[k])));
      if (o.isSkinnedMesh) {
        // Each vertex hangs on one joint with weight 1.
        const joint = g.attributes.skinIndex.getX(i);
        assert.equal(g.attributes.skinWeight.getX(i), 1, `${o.name}: vertex ${i}'s weight`);
        skinMatrix.multiplyMatrices(o.skeleton.bones[joint].matrixWorld,
                                    o.skeleton.boneInverses[joint]);
        q.transformDirection(m.multiplyMatrices(o.bindMatrixInverse, skinMatrix)
                               .multiply(o.bindMatrix));
      }
      const uv = g.attributes.uv;
      corners.push({p: p.toArray(), n: q.applyMatrix3(normalMatrix).normalize().toArray(),
                    uv: uv ? [uv.getX(i), uv.getY(i)] : null});
    }
    const index = g.index.array;
    for (let t = 0; t < index.length; t += 3)
      out.push({object: o, vertices: [index[t], index[t + 1], index[t + 2]],
                corners: [corners[index[t]], corners[index[t + 1]], corners[index[t + 2]]]});
  });
  return out;
}

// The program's triangles in a frame: each quad along its first and third corner, the corners
// taken to the asset's coordinates by place(block, position). A triangle with two corners at
// one place is optional: the asset leaves out the triangles that stay so.
function frameTriangles(frame, place) {
  const out = [];
  frame.blocks.forEach((b, block) => {
    const corner = (i) => {
      const at = (b.first + i) * 8;
      const v = frame.vertices.subarray(at, at + 8);
      return {p: place(block, [...v.subarray(0, 3)]), n: [...v.subarray(3, 6)], uv: [v[6], v[7]]};
    };
    for (let q = 0; q + 3 < b.count; q += 4)
      for (const [i, j, k] of [[q, q + 1, q + 2], [q, q + 2, q + 3]]) {
        const c = [corner(i), corner(j), corner(k)];
        const optional = [[0, 1], [1, 2], [2, 0]].some(([x, y]) => near(c[x].p, c[y].p));
        out.push({block, corners: c, optional});
      }
  });
  return out;
}

// The largest difference of a corner's coordinate from the program's, met so far.
let worst = 0;
const ORDERS = [[0, 1, 2], [1, 2, 0], [2, 0, 1], [0, 2, 1], [2, 1, 0], [1, 0, 2]];
function sameTriangle(a, b, withUv) {
  const order = ORDERS.find((o) => o.every((k, i) => {
    const x = a.corners[i], y = b.corners[k];
    return near(x.p, y.p) && near(x.n, y.n) && (!withUv || near(x.uv, y.uv, 0));
  }));
  if (order)
    order.forEach((k, i) => a.corners[i].p.forEach((v, c) =>
      worst = Math.max(worst, Math.abs(v - b.corners[k].p[c]))));
  return Boolean(order);
}

// Pairs each of the asset's triangles with one of the frame's and every triangle of the frame
// that is not optional with one of the asset's; returns the pairs.
function match(frame, asset, what) {
  const key = (t, dx, dy, dz) => {
    const c = [0, 1, 2].map((k) => (t.corners[0].p[k] + t.corners[1].p[k] + t.corners[2].p[k]) / 3);
    return `${Math.floor(c[0] * 1000) + dx},${Math.floor(c[1] * 1000) + dy},${Math.floor(c[2] * 1000) + dz}`;
  };
  const cells = new Map();
  asset.forEach((t, i) => {
    const k = key(t, 0, 0, 0);
    if (!cells.has(k)) cells.set(k, []);
    cells.get(k).push(i);
  });
  const used = new Array(asset.length).fill(false);
  const pairs = [];
  for (const f of frame) {
    let found = -1;
    for (let dx = -1; dx <= 1 && found < 0; ++dx)
      for (let dy = -1; dy <= 1 && found < 0; ++dy)
        for (let dz = -1; dz <= 1 && found < 0; ++dz)
          for (const i of cells.get(key(f, dx, dy, dz)) || [])
            if (!used[i] && sameTriangle(asset[i], f, Boolean(asset[i].corners[0].uv))) {
              found = i;
              break;
            }
    if (found < 0) {
      if (f.optional) continue;
      const c = f.corners.map((x) => `(${x.p.map((v) => v.toFixed(5)).join(', ')})`).join(' ');
      assert.fail(`${what}: the program's triangle ${c} of block ${f.block} is not in the asset`);
    }
    used[found] = true;
    pairs.push({frame: f, asset: asset[found]});
  }
  const left = asset.filter((t, i) => !used[i]);
  assert.equal(left.length, 0, `${what}: ${left.length} triangles of the asset the program does ` +
               `not draw, the first in ${left[0]?.object.name}`);
  return pairs;
}

// Which of the first frame's blocks draw the figure, and of those which the sword: from the
// default asset's own nodes, once it matches the frame.
const nodeNames = (o) => {
  const n = [];
  for (let x = o; x; x = x.parent) n.push(x.userData.name);
  return n;
};
const kinds = (() => {
  const pairs = match(frameTriangles(start, (b, p) => p), trianglesOf(loaded.glb.scene), 'kinds');
  const figure = new Set(), sword = new Set();
  for (const {frame, asset} of pairs) {
    const names = nodeNames(asset.object);
    if (names.includes('swordsman')) figure.add(frame.block);
    if (names.includes('sword')) sword.add(frame.block);
  }
  return {figure, sword};
})();

// The program's world in an asset written with --height and --floor: scaled so that the figure
// standing in the first frame, his sword left out, is HEIGHT tall, and raised so that the floor
// (the stage's named floor, or the room's lowest point) is at y = 0.
const placement = (() => {
  let lo = Infinity, hi = -Infinity, floor = Infinity, lowest = Infinity;
  for (const t of frameTriangles(start, (b, p) => p))
    for (const c of t.corners)
      if (kinds.figure.has(t.block) && !kinds.sword.has(t.block))
        lo = Math.min(lo, c.p[1]), hi = Math.max(hi, c.p[1]);
      else if (!kinds.figure.has(t.block)) lowest = Math.min(lowest, c.p[1]);
  loaded.glb.scene.traverse((o) => {
    if (o.isMesh && ['dojo floor', 'floor'].includes(o.userData.name))
      floor = o.geometry.attributes.position.getY(0);
  });
  const scale = HEIGHT / (hi - lo);
  return {scale, lift: -scale * (Number.isFinite(floor) ? floor : lowest)};
})();

// Program coordinates to an asset's: `at` the figure's position in the frame, whose horizontal
// part an asset written with --in-place leaves out of its animations.
function placer(name, frame, animated) {
  if (!ENGINE.includes(name)) return (b, p) => p;
  const {scale, lift} = placement;
  return (b, p) => {
    const off = animated && kinds.figure.has(b) ? [frame.at[0], 0, frame.at[2]] : [0, 0, 0];
    return [scale * (p[0] - off[0]), scale * (p[1] - off[1]) + lift, scale * (p[2] - off[2])];
  };
}

function checkFrame(name, gltf, frame, animated, what) {
  return match(frameTriangles(frame, placer(name, frame, animated)), trianglesOf(gltf.scene), what);
}

function blocksOf(pairs, object) {
  return [...new Set(pairs.filter((p) => p.asset.object === object).map((p) => p.frame.block))];
}

test(`${program}: the reference validator reports nothing on any asset the tool writes`, async () => {
  for (const [name, bytes] of Object.entries(written)) {
    const report = await validator.validateBytes(new Uint8Array(bytes));
    const found = report.issues.messages.map((m) => `${m.code} ${m.message} ${m.pointer || ''}`);
    assert.deepEqual(found, [], `${name}: ${found.join('; ')}`);
  }
});

test(`${program}: the .gltf holds the .glb's asset with every buffer inline`, () => {
  const glb = written.glb;
  const jsonLength = glb.readUInt32LE(12);
  const glbJson = JSON.parse(glb.subarray(20, 20 + jsonLength).toString('utf8'));
  const bin = glb.subarray(20 + jsonLength + 8);
  const text = JSON.parse(written.gltf.toString('utf8'));
  const uris = [];
  JSON.stringify(text, (key, value) => (key === 'uri' && uris.push(value), value));
  const prefix = 'data:application/octet-stream;base64,';
  assert.equal(uris.length, 1, 'one buffer, images in it');
  assert.ok(uris[0].startsWith(prefix));
  assert.deepEqual(Buffer.from(uris[0].slice(prefix.length), 'base64'), bin);
  delete text.buffers[0].uri;
  assert.deepEqual(text, glbJson);
});

test(`${program}: the first frame, unanimated, in every asset: every triangle, its normals, ` +
     'texture coordinates and colours', () => {
  // The ambient light: GL's light model's (0.2, which no program changes) and every lamp's.
  assert.equal(ref.lightModelCalls, 0);
  const lamps = Object.values(start.lights).filter((l) => l.enabled);
  const ambient = [0, 1, 2].map((i) => lamps.reduce((s, l) => s + (l.ambient?.[i] ?? 0), 0.2));
  for (const name of ['glb', 'skin', 'engine', 'placed', 'keys', 'keysEngine']) {
    const first = firstOf(name);
    const pairs = checkFrame(name, loaded[name], first, false, `${name}, first frame`);
    for (const {frame, asset} of pairs) {
      const b = first.blocks[frame.block];
      const material = asset.object.material;
      const what = `${name}: ${material.name}`;
      const colour = b.material.diffuse.slice(0, 3).map((c) => 2 * c);
      close(material.color.toArray(), colour.map(linear), `${what}'s colour`, 1e-6);
      close(material.emissive.toArray(),
            b.material.ambient.slice(0, 3).map((a, i) => linear(a * ambient[i])),
            `${what}'s ambient term`, 1e-6);
      const gl = material.userData;
      assert.deepEqual([gl.colour, gl.glDiffuse, gl.glAmbient, gl.glSpecular],
                       [colour, b.material.diffuse, b.material.ambient, b.material.specular],
                       `${what} as the program sets it`);
      assert.equal(material.metalness, 0);
      assert.equal(material.roughness, 1);
      assert.equal(Boolean(material.map), b.texture !== 0, `${what} has an image or not`);
      assert.equal(material.emissiveMap, material.map, `${what}'s ambient term under its image`);
    }
  }
});

test(`${program}: each image is the texels the program uploads, sampled as GL samples them`, () => {
  const pairs = checkFrame('glb', loaded.glb, start, false, 'images');
  let seen = 0;
  for (const mesh of new Set(pairs.map((p) => p.asset.object))) {
    const map = mesh.material.map;
    if (!map) continue;
    const [block] = blocksOf(pairs, mesh).map((b) => start.blocks[b]);
    const image = ref.images.find((i) => i.name === block.texture);
    const rgb = execFileSync('convert', ['png:-', '-depth', '8', 'rgb:-'], {input: map.image.png});
    assert.equal(map.image.width, image.width);
    assert.ok(rgb.equals(ref.texels.subarray(image.offset, image.offset + image.bytes)),
              `${mesh.name}'s image differs from texture ${block.texture}`);
    const gl = ref.textureParameters[block.texture];
    assert.equal(gl['10240'], 9728); // GL_TEXTURE_MAG_FILTER: GL_NEAREST
    assert.equal(gl['10241'], 9728);
    assert.equal(map.magFilter, THREE.NearestFilter);
    assert.equal(map.minFilter, THREE.NearestFilter);
    assert.equal(map.wrapS, THREE.RepeatWrapping); // GL's default, never changed
    assert.equal(map.wrapT, THREE.RepeatWrapping);
    ++seen;
  }
  assert.equal(seen > 0, ref.images.length > 0);
  for (const image of loaded.glb.parser.json.images || []) {
    assert.match(image.name, /^[^/]+\.png$/, 'an image is named as a PNG file');
    assert.equal(image.mimeType, 'image/png');
  }
});

test(`${program}: the lights and the camera are the program's, placed as the asset is`, () => {
  for (const name of ['glb', 'engine', 'keys', 'keysEngine']) {
    const gltf = loaded[name];
    const first = firstOf(name);
    const place = placer(name, first, false);
    const {scale} = ENGINE.includes(name) ? placement : {scale: 1};
    gltf.scene.updateMatrixWorld(true);
    const cam = gltf.cameras[0];
    const look = first.camera;
    close(cam.getWorldPosition(new THREE.Vector3()).toArray(), place(-1, look.eye),
          `${name}: camera position`, 1e-6);
    const ahead = new THREE.Vector3(...look.centre).sub(new THREE.Vector3(...look.eye)).normalize();
    close(cam.getWorldDirection(new THREE.Vector3()).toArray(), ahead.toArray(),
          `${name}: camera aim`, 1e-6);
    const [fovy, aspect, near, far] = look.perspective;
    close([cam.fov, cam.aspect, cam.near, cam.far], [fovy, aspect, scale * near, scale * far],
          `${name}: projection`, 1e-5);

    const lights = [];
    gltf.scene.traverse((o) => o.isLight && lights.push(o));
    // Lamps the program sets and switches on; where it sets none, GL's light 0 shines white
    // from the eye.
    const set = Object.entries(first.lights).filter(([, l]) => l.enabled && l.position);
    const want = set.length ? set.map(([n, l]) => ({n, ...l}))
                            : [{n: '0', position: [0, 0, 1, 0], diffuse: [1, 1, 1, 1], eye: true}];
    assert.equal(lights.length, want.length);
    for (const w of want) {
      const light = lights.find((l) => l.name === `light_${w.n}`);
      assert.ok(light, `light ${w.n}`);
      close(light.color.toArray(), w.diffuse.slice(0, 3).map(linear), `light ${w.n} colour`, 1e-6);
      const at = light.getWorldPosition(new THREE.Vector3());
      if (w.position[3] !== 0) {
        assert.ok(light.isPointLight);
        close(at.toArray(), place(-1, w.position.slice(0, 3)), `${name}: light ${w.n} position`,
              1e-5);
        // GL's lamp does not fall off: the asset's lights the figure's start as strongly.
        const distance = at.distanceTo(new THREE.Vector3(...place(-1, [0, 0, 0])));
        close([light.intensity / distance ** 2], [Math.PI], `${name}: light ${w.n} at the figure`,
              1e-4);
        continue;
      }
      assert.ok(light.isDirectionalLight);
      const towards = light.target.getWorldPosition(new THREE.Vector3()).sub(at).normalize();
      const from = w.eye ? ahead.clone().negate() : new THREE.Vector3(...w.position).normalize();
      close(towards.toArray(), from.negate().toArray(), `light ${w.n} direction`, 1e-6);
    }
  }
});

test(`${program}: every animation of every asset played to each press gives the program's ` +
     'triangles', (t) => {
  for (const name of ['glb', 'skin', 'engine', 'placed', 'keys', 'keysEngine']) {
    const gltf = loaded[name];
    const recording = recordingOf(name);
    assert.deepEqual(gltf.animations.map((a) => a.name), Object.keys(recording.motions), name);
    for (const clip of gltf.animations) {
      const frames = recording.motions[clip.name];
      // One key per press through the cycle, and the first press of the next.
      for (const track of clip.tracks) {
        assert.equal(track.times.length, frames.length, `${name}: ${clip.name}: ${track.name}`);
        track.times.forEach((s, k) => assert.equal(s, Math.fround(k / PRESSES_PER_SECOND)));
      }
      assert.equal(recording.frames[frames.at(-2)].phase, recording.cycleStarts[clip.name],
        `${clip.name}: the cycle ends where it started, at phase ${recording.cycleStarts[clip.name]}`);
      const mixer = new THREE.AnimationMixer(gltf.scene);
      const action = mixer.clipAction(clip);
      action.setLoop(THREE.LoopOnce).clampWhenFinished = true;
      action.play();
      frames.forEach((f, k) => {
        mixer.setTime(k / PRESSES_PER_SECOND);
        checkFrame(name, gltf, recording.frames[f], true, `${name}: ${clip.name}, press ${k + 1}`);
      });
      mixer.stopAllAction();
      mixer.uncacheRoot(gltf.scene);
    }
  }
  t.diagnostic(`${Object.values(ref.motions).flat().length} presses in each of six assets; the ` +
               `largest difference of a corner's coordinate from the program's: ${worst.toExponential(2)}`);
});

test(`${program}: --in-place leaves the travel out and gives it per cycle`, () => {
  for (const name of ['engine', 'placed']) {
    for (const clip of loaded[name].parser.json.animations) {
      const frames = ref.motions[clip.name];
      const [first, last] = [ref.frames[frames[0]].at, ref.frames[frames.at(-1)].at];
      close(clip.extras.travelPerCycle,
            [placement.scale * (last[0] - first[0]), 0, placement.scale * (last[2] - first[2])],
            `${name}: ${clip.name}'s travel`, 1e-6);
    }
  }
  assert.equal(loaded.skin.parser.json.animations[0].extras.travelPerCycle, undefined);
});

// Each clip's rotation tracks: the turn between two keys, in degrees.
function largestTurns(gltf) {
  const out = [];
  for (const clip of gltf.animations)
    for (const track of clip.tracks.filter((x) => x.name.endsWith('.quaternion'))) {
      let worst = 0;
      for (let k = 4; k < track.values.length; k += 4) {
        const d = Math.abs(dot(track.values.subarray(k - 4, k - 1), track.values.subarray(k, k + 3)) +
                           track.values[k - 1] * track.values[k + 3]);
        worst = Math.max(worst, 2 * Math.acos(Math.min(1, d)) * 180 / Math.PI);
      }
      out.push({what: `${clip.name} ${track.name}`, worst});
    }
  return out;
}

test(`${program}: clean geometry: no triangle without area, each piece's corners shared, every ` +
     'triangle facing its normals, no joint turning half over between two keys', (t) => {
  for (const name of ['glb', 'skin', 'engine']) {
    const scale = name === 'engine' ? placement.scale : 1;
    const inside = placer(name, start, false)(-1, [0, 0, 0]);
    for (const tri of trianglesOf(loaded[name].scene)) {
      const [a, b, c] = tri.corners;
      const g = cross(sub(b.p, a.p), sub(c.p, a.p));
      const area = Math.hypot(...g) / 2;
      const what = `${name}: ${tri.object.name}, vertices ${tri.vertices}`;
      assert.ok(area > 1e-7 * scale ** 2, `${what}: area ${area}`);
      const n = [0, 1, 2].map((k) => a.n[k] + b.n[k] + c.n[k]);
      const facing = dot(g, n);
      // A wall whose normals lie in its plane faces the figure's start.
      if (Math.abs(facing) <= 1e-9 * Math.hypot(...g) * Math.hypot(...n))
        assert.ok(dot(g, sub(inside, a.p)) > 0, `${what} faces away from the figure`);
      else
        assert.ok(facing > 0, `${what} faces away from its normals`);
    }
    // No two vertices of a primitive with the same position (within 1e-5), normal, texture
    // coordinate and morph targets (within 1e-4): one corner computed twice.
    loaded[name].scene.traverse((o) => {
      if (!o.isMesh) return;
      const g = o.geometry;
      const attributes = [g.attributes.position, g.attributes.normal, g.attributes.uv,
                          ...(g.morphAttributes.position || []), ...(g.morphAttributes.normal || [])]
        .filter(Boolean);
      const values = (i) => attributes.flatMap((a) => [...a.array.subarray(i * a.itemSize,
                                                                          (i + 1) * a.itemSize)]);
      const position = (i) => [...g.attributes.position.array.subarray(3 * i, 3 * i + 3)];
      const cell = (i, d) => [0, 1, 2].map((k) => Math.floor(g.attributes.position.array[3 * i + k] * 1e3) + d[k]).join();
      const cells = new Map();
      for (let i = 0; i < g.attributes.position.count; ++i) {
        const key = cell(i, [0, 0, 0]);
        if (!cells.has(key)) cells.set(key, []);
        cells.get(key).push(i);
      }
      for (let i = 0; i < g.attributes.position.count; ++i)
        for (const d of [...Array(27).keys()].map((n) => [n % 3 - 1, Math.floor(n / 3) % 3 - 1, Math.floor(n / 9) - 1]))
          for (const j of cells.get(cell(i, d)) || [])
            if (j > i && near(position(i), position(j), 1e-5) && near(values(i), values(j)))
              assert.fail(`${name}: ${o.name}: vertices ${i} and ${j} are one corner`);
    });
  }
  const turns = largestTurns(loaded.glb).concat(largestTurns(loaded.skin));
  const worst = turns.reduce((a, b) => (b.worst > a.worst ? b : a));
  for (const turn of turns) assert.ok(turn.worst <= 90, `${turn.what} turns ${turn.worst} degrees`);
  t.diagnostic(`the largest turn between two keys: ${worst.worst.toFixed(1)} degrees, ${worst.what}`);
});

test(`${program}: names people read: materials by what they paint, images as PNG files, ` +
     'sides by the figure\'s own left and right', () => {
  for (const name of ['glb', 'skin']) {
    const json = loaded[name].parser.json;
    const materials = json.materials.map((m) => m.name);
    const nodes = new Set(json.nodes.map((n) => n.name));
    assert.equal(new Set(materials).size, materials.length, `${name}: ${materials.join('; ')}`);
    for (const m of materials) {
      assert.ok(!nodes.has(m), `${name}: the material ${m} has a node's name`);
      assert.match(m, / paint$/);
    }
    const figure = [];
    byName(loaded[name].scene, 'swordsman').traverse((o) => figure.push(o.userData.name));
    for (const n of figure) assert.doesNotMatch(n, /[+-]x$/, `${name}: ${n}`);
  }
  // Facing +z, the figure's own left is +x: the joints that hang on the root (shoulders and hips)
  // at +x are .L, at the first frame where he faces +z; every .L node but the grip has its .R mirror.
  const gltf = loaded.glb;
  gltf.scene.updateMatrixWorld(true);
  const root = byName(gltf.scene, 'swordsman');
  const facing = new THREE.Vector3(0, 0, 1).applyQuaternion(root.getWorldQuaternion(new THREE.Quaternion()));
  close(facing.toArray(), [0, 0, 1], 'the figure faces +z', 1e-6);
  let sides = 0;
  root.traverse((o) => {
    const name = o.userData.name;
    if (!name.endsWith('.L') || name.startsWith('grip')) return; // the sword arm's alone
    const mirror = byName(gltf.scene, name.replace(/\.L$/, '.R'));
    assert.ok(mirror, `${name} has no mirror`);
    ++sides;
    if (o.parent !== root || o.isMesh) return;
    const [l, r] = [o, mirror].map((x) => x.getWorldPosition(new THREE.Vector3()).x);
    assert.ok(l > 0 && r < 0, `${name} at x = ${l}, its mirror at ${r}`);
  });
  assert.ok(sides >= 10, `${sides} pairs of sides`);
  // The grip is on the sword arm's side: its hand is where the sword starts.
  const grip = byName(gltf.scene, 'grip.L') || byName(gltf.scene, 'grip.R');
  const side = grip.userData.name.slice(-2);
  const hand = byName(gltf.scene, `hand${side}`);
  const other = byName(gltf.scene, `hand${side === '.L' ? '.R' : '.L'}`);
  const sword = byName(gltf.scene, 'sword').getWorldPosition(new THREE.Vector3());
  assert.ok(hand.getWorldPosition(new THREE.Vector3()).distanceTo(sword) <
            other.getWorldPosition(new THREE.Vector3()).distanceTo(sword), `the grip's side`);
});

test(`${program}: --skin: one mesh on one skin of the figure's nodes, a primitive per material`, () => {
  const json = loaded.skin.parser.json;
  const plain = loaded.glb.parser.json;
  assert.equal(json.skins.length, 1);
  const [skin] = json.skins;
  const figure = [];
  byName(loaded.glb.scene, 'swordsman').traverse((o) => figure.push(o.userData.name));
  const joints = skin.joints.map((j) => json.nodes[j].name);
  assert.deepEqual(new Set(joints), new Set(figure), 'a joint for every node of the figure');
  const skinned = json.nodes.filter((n) => 'skin' in n);
  assert.equal(skinned.length, 1);
  const [node] = skinned;
  assert.ok(json.scenes[0].nodes.includes(json.nodes.indexOf(node)), 'at the scene\'s top');
  assert.ok(!['translation', 'rotation', 'scale', 'matrix'].some((k) => k in node));
  const mesh = json.meshes[node.mesh];
  // One primitive per material, the materials the pieces have in the node per piece asset.
  const materials = mesh.primitives.map((p) => json.materials[p.material].name);
  const pieces = new Set();
  byName(loaded.glb.scene, 'swordsman').traverse((o) => o.isMesh && pieces.add(o.material.name));
  assert.equal(new Set(materials).size, materials.length);
  assert.deepEqual(new Set(materials), pieces);
  // The morph targets of every piece that changes shape, by name.
  const targets = plain.meshes.flatMap((m) => (m.extras?.targetNames || []).map((t) => `${m.name} ${t}`));
  assert.deepEqual(mesh.extras?.targetNames ?? [], targets);
  // The animations move the joints and the mesh's weights, nothing else.
  const jointSet = new Set(skin.joints);
  for (const a of json.animations)
    for (const c of a.channels)
      assert.ok(c.target.path === 'weights' ? c.target.node === json.nodes.indexOf(node)
                                            : jointSet.has(c.target.node), `${a.name}: ${c.target.node}`);
});

test(`${program}: the figure is one subtree, and --no-stage leaves out all the rest`, () => {
  const full = loaded.glb;
  const figure = loaded.figure;
  const root = full.scene.children[0];
  assert.equal(root.userData.name, 'swordsman');
  const inFigure = new Set();
  root.traverse((o) => inFigure.add(o));
  full.scene.traverse((o) => {
    if (o.isLight || o.isCamera) assert.ok(!inFigure.has(o), `${o.name} is inside the figure`);
  });
  assert.equal(figure.scene.children.length, 1);
  const names = (s) => { const n = []; s.traverse((o) => n.push(o.userData.name)); return n; };
  assert.deepEqual(names(figure.scene.children[0]), names(root));
  assert.equal(figure.cameras.length, 0);
  assert.deepEqual(figure.parser.json.images, undefined);
  assert.deepEqual(figure.parser.json.extensionsUsed, undefined);
  assert.deepEqual(figure.animations.map((a) => a.tracks.length),
                   full.animations.map((a) => a.tracks.length));
});

test(`${program}: the command line`, () => {
  const help = kendoGltf(['--help']);
  assert.equal(help.status, 0);
  assert.match(help.stdout, /^usage: kendo_gltf PROGRAM/);
  for (const args of [[], ['kendo_nothing'], [program, 'kendo_plain'], [program, '-o'],
                      [program, '-o', 'x.obj'], [program, '--stage'], ['-o', 'x.glb'],
                      [program, '--height'], [program, '--height', '0'],
                      [program, '--height', '-1'], [program, '--height', '2m'],
                      [program, '--floor', '--floor'], [program, '--keys']]) {
    const run = kendoGltf(args);
    assert.equal(run.status, 2, `kendo_gltf ${args.join(' ')}`);
    assert.match(run.stderr, /^kendo_gltf: .+\nusage: /, `kendo_gltf ${args.join(' ')}`);
  }
  const missing = path.join(work, 'no', 'such', 'folder', 'x.glb');
  const unwritable = kendoGltf([program, '-o', missing]);
  assert.equal(unwritable.status, 1);
  assert.equal(unwritable.stderr, `kendo_gltf: cannot write ${missing}: No such file or directory\n`);
});
