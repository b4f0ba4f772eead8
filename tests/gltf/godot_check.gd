# Run by Godot 3 (godot_test.sh): loads each imported asset named on the command line after "--",
# instances it and prints what the engine made of it, one fact a line, for godot_test.sh to
# compare with the file: "ASSET FILE nodes N", "... mesh NAME surfaces S blend B skinned K",
# "... bones N", "... animation NAME LENGTH TRACKS", "... light KIND ENERGY", "... camera".
extends SceneTree


func walk(file, node, count):
	count[0] += 1
	var facts = []
	if node is MeshInstance:
		facts.append("mesh %s surfaces %d blend %d skinned %d" % [node.name,
			node.mesh.get_surface_count(), node.mesh.get_blend_shape_count(),
			1 if node.skin != null else 0])
	elif node is Skeleton:
		facts.append("bones %d" % node.get_bone_count())
	elif node is AnimationPlayer:
		for a in node.get_animation_list():
			var anim = node.get_animation(a)
			facts.append("animation %s %.4f %d" % [a, anim.length, anim.get_track_count()])
	elif node is DirectionalLight:
		facts.append("light directional %.4f" % node.light_energy)
	elif node is OmniLight:
		facts.append("light point %.4f" % node.light_energy)
	elif node is Camera:
		facts.append("camera")
	for f in facts:
		print("ASSET %s %s" % [file, f])
	for c in node.get_children():
		walk(file, c, count)


func _init():
	var args = Array(OS.get_cmdline_args())
	for file in args.slice(args.find("--") + 1, args.size() - 1):
		var scene = load("res://" + file)
		if scene == null:
			print("ASSET %s not imported" % file)
			continue
		var count = [0]
		walk(file, scene.instance(), count)
		print("ASSET %s nodes %d" % [file, count[0]])
	quit()
