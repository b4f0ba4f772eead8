// The two callbacks each program registers with GLUT, defined in its entry file.
#pragma once

// Draws one frame from the scene state and shows it; the keyboard callback also calls it after
// every key.
void display();
// The keyboard callback: the key's action, the clamp of cerca, then one frame.
void especial(unsigned char key, int x, int y);
