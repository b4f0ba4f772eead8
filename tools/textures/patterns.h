// The four stage images, drawn procedurally: kSize by kSize, R, G, B per pixel, row 0 at t = 0.
#pragma once
#include "noise.h"

#include <cstdint>
#include <vector>

struct Image {
    int w, h;
    std::vector<std::uint8_t> rgb; // w * h * 3 bytes, row 0 first
};

Image shoji();      // img1: dojo ceiling and walls, light wood lattice over paper panes
Image gravel();     // img2: garden ground and bank, raked gravel; tiles seamlessly
Image boards();     // img3: dojo floor and the slopes outside, wooden boards
Image gardenWall(); // img4: garden walls, plaster over a stone base under a tiled coping

// The image of stage slot 0 to 3, in the order of kStageImages.
Image stageImage(int slot);
