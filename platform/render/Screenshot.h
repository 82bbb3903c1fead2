#pragma once

#include <string>

struct SDL_Renderer;

// Saves what a renderer has drawn so far (before it is presented) as a PNG file.
class Screenshot {
  public:
    // False, with the file and the reason on the log, when it cannot be written.
    static bool SavePng(SDL_Renderer* renderer, const std::string& file);
};
