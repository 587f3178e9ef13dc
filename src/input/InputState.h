// One frame's keyboard snapshot and the action flags derived from it and from the mouse.
#pragma once

#include <cstdint>

namespace input {

struct InputState {
  uint8_t keys[256] = {};
  uint32_t moveLeft = 0;
  uint32_t moveRight = 0;
  uint32_t pausePressed = 0;
  uint32_t startPressed = 0;
  uint32_t showCredits = 0;
};

}  // namespace input
