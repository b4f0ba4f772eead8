// The console of every program made safe before anything else runs: the first call of each main.
#pragma once

// Descriptors 0 to 2 that are closed are reopened on /dev/null, so that no file or connection
// opened later takes their place and receives the messages meant for the console. A console that
// goes away (a pipe with no reader left) then fails the writes to it instead of ending the program.
void guardConsole();
