// node tools/gltf/picture.mjs FILE.glb OUT.png [MOTION PRESS | --camera WxH]: a picture of a
// kendo_gltf asset as three.js draws it in headless Chromium, with nothing but the asset's own
// meshes, materials, images and lights: its first frame through its own camera (where it has
// one), and beside it the figure seen from his +x side, the motion (default strike) played to the
// time of that key press (default 4); with --camera, the first frame alone through the asset's
// camera, W by H pixels. Needs the node packages in build-web/node_modules (tools/deps.sh:
// ensure_browser_driver) and chromium.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../web/serve.mjs';
import {launch} from '../../web/test/browser.mjs';

const [file, out, motion = 'strike', press = '4'] = process.argv.slice(2);
const size = motion === '--camera' && /^(\d+)x(\d+)$/.exec(press);
if (!file || !out || (motion === '--camera' ? !size : !/^\d+$/.test(press))) {
  console.error('usage: node tools/gltf/picture.mjs FILE.glb OUT.png [MOTION PRESS | --camera WxH]');
  process.exit(2);
}
const [w, h] = size ? [Number(size[1]), Number(size[2])] : [480, 360];
const views = size ? 1 : 2;
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const served = path.join(root, 'build-web');
const dir = fs.mkdtempSync(path.join(served, 'gltf-view-'));
fs.copyFileSync(file, path.join(dir, 'asset.glb'));
fs.writeFileSync(path.join(dir, 'index.html'), `<!doctype html>
<html><head><link rel="icon" href="data:,"></head><body style="margin:0; background:#000">
<script type="importmap">{"imports": {"three": "/node_modules/three/build/three.module.js",
  "three/addons/": "/node_modules/three/examples/jsm/"}}</script>
<script type="module">
import * as THREE from 'three';
import {GLTFLoader} from 'three/addons/loaders/GLTFLoader.js';
const [w, h, views] = [${w}, ${h}, ${views}];
const renderer = new THREE.WebGLRenderer({antialias: true, preserveDrawingBuffer: true});
renderer.setSize(views * w, h);
renderer.setScissorTest(true);
document.body.appendChild(renderer.domElement);
const gltf = await new GLTFLoader().loadAsync('asset.glb');
function draw(camera, x) {
  camera.aspect = w / h;
  camera.updateProjectionMatrix();
  renderer.setViewport(x, 0, w, h);
  renderer.setScissor(x, 0, w, h);
  renderer.render(gltf.scene, camera);
}
// The first frame through the asset's own camera, as the program shows it at start.
const root = gltf.scene.getObjectByName('swordsman');
if (gltf.cameras[0]) draw(gltf.cameras[0], 0);
if (views === 2) {
  // The motion at the press, seen from the figure's +x side.
  const mixer = new THREE.AnimationMixer(gltf.scene);
  const action = mixer.clipAction(gltf.animations.find((a) => a.name === ${JSON.stringify(motion)}));
  action.setLoop(THREE.LoopOnce).clampWhenFinished = true;
  action.play();
  mixer.setTime(${Number(press) - 1} / 25);
  gltf.scene.updateMatrixWorld(true);
  const at = root.getWorldPosition(new THREE.Vector3());
  const side = new THREE.PerspectiveCamera(40, w / h, 0.5, 100);
  side.position.set(at.x + 5.5, at.y + 0.6, at.z + 1);
  side.lookAt(at.x, at.y - 0.2, at.z + 1);
  draw(side, gltf.cameras[0] ? w : 0);
}
document.body.dataset.done = '1';
</script></body></html>`);

const browser = await launch();
const server = await serve(served, 0);
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => e.message.includes('done') || errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await page.setViewport({width: views * w, height: h});
  await page.goto(`http://127.0.0.1:${server.address().port}/${path.basename(dir)}/`);
  await page.waitForFunction(() => document.body.dataset.done === '1', {timeout: 60000});
  if (errors.length) throw new Error(errors.join('\n'));
  await (await page.$('canvas')).screenshot({path: out});
  console.log(`tools/gltf/picture.mjs: saved ${out}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(dir, {recursive: true, force: true});
}
