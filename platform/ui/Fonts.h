#pragma once

#include <map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

// The bundled Quicksand faces, opened once per pixel size. A missing font file is reported
// once on the log and gives null, which draws no text.
class Fonts {
  public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    TTF_Font* Get(int pixelSize, bool bold);

  private:
    std::map<std::pair<int, bool>, TTF_Font*> open;
    bool ready = false;
    bool reported = false;
};
