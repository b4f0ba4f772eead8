#!/usr/bin/env bash
# Debian's Godot 3 imports kendo_scene's asset (a node per piece), its skinned asset placed for an
# engine, and kendo_poser's skinned asset: its editor imports them into a project (headless,
# godot3-server), then godot_check.gd instances each scene and prints what Godot made of it,
# which must be what the file holds: a node for each node (a skin's joints one Skeleton of as
# many bones), each mesh with its surfaces and blend shapes, the animations with their lengths,
# the lights and the camera. Usage: godot_test.sh ROOT TOOL
set -uo pipefail
root=$1 tool=$2
command -v godot3-server >/dev/null ||
  { echo "skipped: Godot 3 is not installed (godot3-server)"; exit 77; }
tmp=$(mktemp -d)
editor=""
trap '[ -n "$editor" ] && kill "$editor" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
cd "$tmp"
printf 'config_version=4\n\n[application]\nconfig/name="kendo_gltf check"\n' >project.godot
files=(scene.glb engine.glb poser-skin.glb)
"$tool" kendo_scene -o scene.glb &&
  "$tool" kendo_scene --skin --height 1.75 --floor --in-place -o engine.glb &&
  "$tool" kendo_poser --skin -o poser-skin.glb || exit 1
cp "$root/tests/gltf/godot_check.gd" .

# The editor imports what the project holds, then keeps running: it is stopped once every file
# has its imported scene (the .md5 beside the .scn is written last).
HOME=$tmp godot3-server --editor --quit --path "$tmp" >editor.log 2>&1 &
editor=$!
for _ in $(seq 1 240); do
  [ "$(ls .import/*.md5 2>/dev/null | wc -l)" -ge ${#files[@]} ] && break
  kill -0 "$editor" 2>/dev/null || break
  sleep 0.5
done
sleep 1
kill "$editor" 2>/dev/null
wait "$editor" 2>/dev/null
editor=""
[ "$(ls .import/*.scn 2>/dev/null | wc -l)" -ge ${#files[@]} ] ||
  { grep -v 'free_static\|memory.cpp' editor.log | tail -n 20; echo "Godot imported $(ls .import/*.scn 2>/dev/null | wc -l) of ${#files[@]} files"; exit 1; }
HOME=$tmp timeout 60 godot3-server --path "$tmp" -s godot_check.gd -- "${files[@]}" >check.log 2>&1
grep '^ASSET ' check.log >facts.txt || { tail -n 20 check.log; exit 1; }

# What each file holds, in the facts' own words; then the two lists must agree.
python3 - "${files[@]}" <<'PY' | sort >want.txt
import json, struct, sys
for name in sys.argv[1:]:
    data = open(name, "rb").read()
    doc = json.loads(data[20:20 + struct.unpack_from("<I", data, 12)[0]])
    nodes = doc["nodes"]
    joints = {j for s in doc.get("skins", []) for j in s["joints"]}
    # Godot's node names keep letters, digits, spaces, "-" and "_".
    clean = lambda s: "".join(c for c in s if c.isalnum() or c in " -_")
    facts = []
    for n in nodes:
        if "mesh" in n:
            m = doc["meshes"][n["mesh"]]
            blend = len(m["primitives"][0].get("targets", []))
            facts.append(f"mesh {clean(n['name'])} surfaces {len(m['primitives'])} blend {blend} "
                         f"skinned {int('skin' in n)}")
        if "camera" in n:
            facts.append("camera")
        light = n.get("extensions", {}).get("KHR_lights_punctual")
        if light:
            l = doc["extensions"]["KHR_lights_punctual"]["lights"][light["light"]]
            # Godot 3.2's importer takes a directional light's intensity as its energy, and a
            # point light's as its fall-off (range over intensity, the range 4096 where the
            # file gives none), its energy 1: GL's lamp, whose light does not fall off.
            energy = l["intensity"] if l["type"] == "directional" else 1
            facts.append(f"light {l['type']} {energy:.4f}")
    if doc.get("skins"):
        facts.append(f"bones {len(joints)}")
    for a in doc["animations"]:
        times = doc["accessors"][a["samplers"][0]["input"]]
        facts.append(f"animation {a['name']} {times['max'][0]:.4f} *")
    # Godot's nodes: the scene's root, a node for every node that is no joint, one Skeleton for
    # the joints, and the AnimationPlayer.
    facts.append(f"nodes {len(nodes) - len(joints) + bool(joints) + 2}")
    for f in sorted(facts):
        print(f"ASSET {name} {f}")
PY
sort facts.txt | sed -E 's/^(ASSET \S+ animation \S+ \S+) [0-9]+$/\1 */' >got.txt
if ! diff want.txt got.txt >diff.txt; then
  echo "what Godot made of the assets differs from what they hold (< the files, > Godot):"
  grep '^[<>]' diff.txt | head -n 20
  exit 1
fi
grep -c . got.txt | sed 's/$/ facts of three assets, as the files hold them/'
grep ' animation \| bones \| nodes ' got.txt
