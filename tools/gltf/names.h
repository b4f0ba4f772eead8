// The names the asset gives what it holds, in words people read: a side of the figure by his own
// left and right, as Blender's and other tools' mirror and pose tools read them, and a list of
// things as one name.
#pragma once
#include <string>
#include <vector>

namespace gltf_tool {

// ".L" for side +1 (the figure faces +z, so +x is his own left), ".R" for -1.
const char* sideSuffix(int side);

// The items in their order, each once, as one name: "hand and head", "upper arm, forearm and
// hand"; items that begin with the same words name them once ("skirt front and back",
// "wall -z and -x"), and a thing on both sides once without its side ("hand" for "hand.L" and
// "hand.R").
std::string listName(const std::vector<std::string>& items);

} // namespace gltf_tool
