// Key scripts, the notation every tool and test that types keys reads: key names separated by
// blanks, "n*20" for twenty "n". Plain text, no GL and no X.
#pragma once
#include <string>
#include <vector>

// The names as given, each repeat written out. Throws std::invalid_argument for a repeat that is
// not NAME*COUNT with COUNT >= 1.
std::vector<std::string> keyScript(const std::string& script);
// The key a program gets for a name ("space", or the character itself), or -1 for any other.
int keyOf(const std::string& name);
