#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// The bundled faces, opened once per pixel size. Quicksand draws the Latin scripts; the
// faces after it draw what it lacks (Cyrillic, then Japanese, Korean and Chinese, the
// language in force first, since the same Han character is drawn differently in each),
// and a character takes the first face that has it. A missing font file is reported once
// on the log and gives null, which draws no text.
class Fonts {
  public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Face 0 is Quicksand.
    TTF_Font* Get(int pixelSize, bool bold, int face = 0);
    // The first face that has the character, or -1 when none has it (Quicksand would draw
    // its empty box). Spaces and line breaks are Quicksand's.
    int Face(int pixelSize, bool bold, char32_t ch);
    int FaceOr0(int pixelSize, bool bold, char32_t ch) {
        const int face = Face(pixelSize, bold, ch);
        return face < 0 ? 0 : face;
    }

  private:
    // The font files in fallback order for the language in force.
    const std::vector<std::string>& Order();

    std::map<std::tuple<int, bool, std::string>, TTF_Font*> open;
    std::string orderLanguage;
    std::vector<std::string> order;
    bool ready = false;
    bool reported = false;
};
