// What the display offers, as far as the backend must know.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// Whether the X server renders OpenGL in hardware (true as well on displays that are not X).
bool XServerRendersInHardware(SDL_Window* window);

}  // namespace platform::sdl
