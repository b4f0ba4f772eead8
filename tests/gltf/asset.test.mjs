// One program's glTF asset, written by kendo_gltf, checked three ways: Khronos's validator finds
// nothing to report; three.js loads it and, played with its AnimationMixer to the time of each key
// press, gives every vertex the program itself draws after the same presses (recorded in process
// by gltf_reference_<program>, in world coordinates); and the stage, lights, camera, materials and
// images are the program's.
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

// What the program draws: the frames' blocks and lights, each vertex as position, normal and
// texture coordinate, and the images it uploads.
execFileSync(reference, [path.join(work, 'reference')]);
const ref = JSON.parse(fs.readFileSync(path.join(work, 'reference.json'), 'utf8'));
const refBin = fs.readFileSync(path.join(work, 'reference.bin'));
const refVertices = new Float32Array(refBin.buffer, refBin.byteOffset, ref.vertexBytes / 4);
const texels = refBin.subarray(ref.vertexBytes);

// A frame's vertex i: [x, y, z, nx, ny, nz, s, t].
function frameVertices(frame) {
  const first = frame.blocks[0].first;
  const last = frame.blocks.at(-1);
  return {first, count: last.first + last.count - first};
}
function vertexAt(frame, i) {
  const at = (frameVertices(frame).first + i) * 8;
  return refVertices.subarray(at, at + 8);
}

const written = {};
for (const [name, args] of [['glb', []], ['gltf', ['-o', `${program}.gltf`]],
                            ['figure', ['--no-stage', '-o', 'figure.glb']]]) {
  const run = kendoGltf([program, ...args]);
  assert.equal(run.status, 0, run.stderr);
  const file = name === 'glb' ? `${program}.glb` : args.at(-1);
  written[name] = fs.readFileSync(path.join(work, file));
}

async function load(bytes) {
  const ab = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return new GLTFLoader().parseAsync(ab, '');
}

const linear = (c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);

function close(got, want, what, tolerance = TOLERANCE) {
  for (let i = 0; i < want.length; ++i)
    if (!(Math.abs(got[i] - want[i]) <= tolerance))
      assert.fail(`${what}: [${[...got].join(', ')}] is not [${[...want].join(', ')}]`);
}

// Every mesh of the scene in world coordinates: positions as three.js places and morphs them,
// normals morphed and normalised as a renderer does.
function meshesOf(scene) {
  scene.updateMatrixWorld(true);
  const out = [];
  scene.traverse((o) => {
    if (!o.isMesh) return;
    const g = o.geometry;
    const n = g.attributes.position.count;
    const normalMatrix = new THREE.Matrix3().getNormalMatrix(o.matrixWorld);
    const p = new THREE.Vector3(), q = new THREE.Vector3(), d = new THREE.Vector3();
    const positions = [], normals = [];
    for (let i = 0; i < n; ++i) {
      o.getVertexPosition(i, p).applyMatrix4(o.matrixWorld);
      positions.push(p.toArray());
      q.fromBufferAttribute(g.attributes.normal, i);
      (g.morphAttributes.normal || []).forEach((target, k) =>
        q.add(d.fromBufferAttribute(target, i).multiplyScalar(o.morphTargetInfluences[k])));
      normals.push(q.applyMatrix3(normalMatrix).normalize().toArray());
    }
    const uv = g.attributes.uv;
    const uvs = uv ? [...Array(n).keys()].map((i) => [uv.getX(i), uv.getY(i)]) : null;
    out.push({object: o, name: o.userData.name, positions, normals, uvs});
  });
  return out;
}

function matches(frame, mesh, offset) {
  return mesh.positions.every((p, i) => {
    const v = vertexAt(frame, offset + i);
    return Math.abs(v[0] - p[0]) <= TOLERANCE && Math.abs(v[1] - p[1]) <= TOLERANCE &&
           Math.abs(v[2] - p[2]) <= TOLERANCE;
  });
}

// Where in the frame each mesh's vertices are drawn: one place each, whole blocks, and together
// every vertex of the frame exactly once.
function tile(frame, meshes) {
  const {count} = frameVertices(frame);
  const starts = new Set(frame.blocks.map((b) => b.first - frame.blocks[0].first));
  const ends = new Set(frame.blocks.map((b) => b.first + b.count - frame.blocks[0].first));
  const placed = meshes.map((m) => {
    const at = [];
    for (let o = 0; o + m.positions.length <= count; ++o)
      if (starts.has(o) && ends.has(o + m.positions.length) && matches(frame, m, o)) at.push(o);
    assert.equal(at.length, 1, `${m.name} is drawn at ${at.length} places of the frame`);
    return {mesh: m, offset: at[0]};
  });
  placed.sort((a, b) => a.offset - b.offset);
  let next = 0;
  for (const {mesh, offset} of placed) {
    assert.equal(offset, next, `vertices ${next} to ${offset - 1} are in no mesh (${mesh.name} next)`);
    next = offset + mesh.positions.length;
  }
  assert.equal(next, count, `the frame draws ${count} vertices, the meshes hold ${next}`);
  return placed;
}

function blocksOf(frame, offset, n) {
  const first = frame.blocks[0].first;
  return frame.blocks.filter((b) => b.first - first >= offset && b.first - first < offset + n);
}

// The largest difference of a vertex coordinate met so far, reported with the animations.
let worst = 0;

function expectFrame(frame, placed, meshes, what) {
  for (const {mesh, offset} of placed) {
    const m = meshes.find((x) => x.object === mesh.object);
    m.positions.forEach((p, i) => {
      const v = vertexAt(frame, offset + i);
      for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(p[k] - v[k]));
      close(p, v.subarray(0, 3), `${what}: ${m.name}, vertex ${i}`);
    });
    m.normals.forEach((n, i) => close(n, vertexAt(frame, offset + i).subarray(3, 6),
                                      `${what}: ${m.name}, normal ${i}`));
  }
}

const start = ref.frames[0];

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

test(`${program}: the first frame, unanimated: every vertex, normal, texture coordinate and colour`,
     async () => {
  const gltf = await load(written.glb);
  const meshes = meshesOf(gltf.scene);
  const placed = tile(start, meshes);
  expectFrame(start, placed, meshes, 'first frame');
  // The ambient light: GL's light model's (0.2, which no program changes) and every lamp's.
  assert.equal(ref.lightModelCalls, 0);
  const lamps = Object.values(start.lights).filter((l) => l.enabled);
  const ambient = [0, 1, 2].map((i) => lamps.reduce((s, l) => s + (l.ambient?.[i] ?? 0), 0.2));
  for (const {mesh, offset} of placed) {
    for (const b of blocksOf(start, offset, mesh.positions.length)) {
      const colour = b.material.diffuse.slice(0, 3).map((c) => 2 * c);
      const material = mesh.object.material;
      close(material.color.toArray(), colour.map(linear), `${mesh.name}'s colour`, 1e-6);
      close(material.emissive.toArray(),
            b.material.ambient.slice(0, 3).map((a, i) => linear(a * ambient[i])),
            `${mesh.name}'s ambient term`, 1e-6);
      const gl = material.userData;
      assert.deepEqual([gl.colour, gl.glDiffuse, gl.glAmbient, gl.glSpecular],
                       [colour, b.material.diffuse, b.material.ambient, b.material.specular],
                       `${mesh.name}'s material as the program sets it`);
      assert.equal(material.metalness, 0);
      assert.equal(material.roughness, 1);
      assert.equal(Boolean(material.map), b.texture !== 0, `${mesh.name} has an image or not`);
      assert.equal(material.emissiveMap, material.map, `${mesh.name}'s ambient term under its image`);
      if (!material.map) continue;
      for (let i = 0; i < mesh.positions.length; ++i)
        close(mesh.uvs[i], vertexAt(start, offset + i).subarray(6, 8), `${mesh.name} uv ${i}`, 0);
    }
  }
});

test(`${program}: each image is the texels the program uploads, sampled as GL samples them`,
     async () => {
  const gltf = await load(written.glb);
  const meshes = meshesOf(gltf.scene);
  const placed = tile(start, meshes);
  let seen = 0;
  for (const {mesh, offset} of placed) {
    const map = mesh.object.material.map;
    if (!map) continue;
    const [block] = blocksOf(start, offset, mesh.positions.length);
    const image = ref.images.find((i) => i.name === block.texture);
    const rgb = execFileSync('convert', ['png:-', '-depth', '8', 'rgb:-'], {input: map.image.png});
    assert.equal(map.image.width, image.width);
    assert.ok(rgb.equals(texels.subarray(image.offset, image.offset + image.bytes)),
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
});

test(`${program}: the lights and the camera are the program's`, async () => {
  const gltf = await load(written.glb);
  gltf.scene.updateMatrixWorld(true);
  const cam = gltf.cameras[0];
  const look = start.camera;
  close(cam.getWorldPosition(new THREE.Vector3()).toArray(), look.eye, 'camera position', 1e-6);
  const ahead = new THREE.Vector3(...look.centre).sub(new THREE.Vector3(...look.eye)).normalize();
  close(cam.getWorldDirection(new THREE.Vector3()).toArray(), ahead.toArray(), 'camera aim', 1e-6);
  const [fovy, aspect, near, far] = look.perspective;
  close([cam.fov, cam.aspect, cam.near, cam.far], [fovy, aspect, near, far], 'projection', 1e-5);

  const lights = [];
  gltf.scene.traverse((o) => o.isLight && lights.push(o));
  // Lamps the program sets and switches on; where it sets none, GL's light 0 shines white
  // from the eye.
  const set = Object.entries(start.lights).filter(([, l]) => l.enabled && l.position);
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
      close(at.toArray(), w.position.slice(0, 3), `light ${w.n} position`, 1e-6);
      continue;
    }
    assert.ok(light.isDirectionalLight);
    const towards = light.target.getWorldPosition(new THREE.Vector3()).sub(at).normalize();
    const from = w.eye ? ahead.clone().negate() : new THREE.Vector3(...w.position).normalize();
    close(towards.toArray(), from.negate().toArray(), `light ${w.n} direction`, 1e-6);
  }
});

test(`${program}: every animation played to each press gives the program's vertices`, async (t) => {
  const gltf = await load(written.glb);
  const placed = tile(start, meshesOf(gltf.scene));
  assert.deepEqual(gltf.animations.map((a) => a.name), Object.keys(ref.motions));
  for (const clip of gltf.animations) {
    const frames = ref.motions[clip.name];
    // One key per press through the cycle, and the first press of the next.
    for (const track of clip.tracks) {
      assert.equal(track.times.length, frames.length, `${clip.name}: ${track.name}`);
      track.times.forEach((t, k) => assert.equal(t, Math.fround(k / PRESSES_PER_SECOND)));
    }
    assert.equal(ref.frames[frames.at(-2)].phase, ref.cycleStarts[clip.name],
      `${clip.name}: the cycle ends where it started, at phase ${ref.cycleStarts[clip.name]}`);
    const mixer = new THREE.AnimationMixer(gltf.scene);
    const action = mixer.clipAction(clip);
    action.setLoop(THREE.LoopOnce).clampWhenFinished = true;
    action.play();
    frames.forEach((f, k) => {
      mixer.setTime(k / PRESSES_PER_SECOND);
      expectFrame(ref.frames[f], placed, meshesOf(gltf.scene), `${clip.name}, press ${k + 1}`);
    });
    mixer.stopAllAction();
    mixer.uncacheRoot(gltf.scene);
  }
  t.diagnostic(`largest difference of a vertex coordinate from the program's: ${worst.toExponential(2)}`);
});

test(`${program}: the figure is one subtree, and --no-stage leaves out all the rest`, async () => {
  const full = await load(written.glb);
  const figure = await load(written.figure);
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
                      [program, '-o', 'x.obj'], [program, '--stage'], ['-o', 'x.glb']]) {
    const run = kendoGltf(args);
    assert.equal(run.status, 2, `kendo_gltf ${args.join(' ')}`);
    assert.match(run.stderr, /^kendo_gltf: .+\nusage: /, `kendo_gltf ${args.join(' ')}`);
  }
  const unwritable = kendoGltf([program, '-o', path.join(work, 'no', 'such', 'folder', 'x.glb')]);
  assert.equal(unwritable.status, 1);
  assert.match(unwritable.stderr, /cannot write/);
});
