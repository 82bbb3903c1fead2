/*
 * Finds a font that can draw a given character: the candidate files are ordered by language,
 * opened on demand per size and weight, and asked in turn for the glyph. Opened fonts belong to
 * this object and are closed with it, so a pointer from Get must not outlive it.
 */
#include "platform/ui/Fonts.h"

#include <SDL_ttf.h>

#include "platform/device/Assets.h"
#include "platform/device/Log.h"
#include "platform/text/Strings.h"

namespace {
// Without the weight: "-Bold" or "-Regular" and the extension follow. The subsets hold only
// the characters the string tables use (tools/subset_fonts.py, run by the build).
constexpr const char* quicksand = "fonts/Quicksand";
constexpr const char* latinCyrillic = "fonts/subset/NotoSans";
struct CjkFace {
    const char* language;
    const char* file;
};
constexpr CjkFace cjk[] = {{"ja", "fonts/subset/NotoSansCJK-ja"},
                           {"ko", "fonts/subset/NotoSansCJK-ko"},
                           {"zh", "fonts/subset/NotoSansCJK-zh"}};
}  // namespace

Fonts::Fonts() {
    // SDL_ttf counts its initialisations, so each owner of fonts may init and quit on its own.
    ready = TTF_Init() == 0;
    if (!ready) Log::Write(std::string("Cannot start the font renderer: ") + TTF_GetError());
}

Fonts::~Fonts() {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit; failed opens
    // left null entries.
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
    if (ready) TTF_Quit();
}

const std::vector<std::string>& Fonts::Order() {
    if (!order.empty() && orderLanguage == Strings::Language()) return order;
    orderLanguage = Strings::Language();
    order = {quicksand, latinCyrillic};
    // The player's own CJK face goes before the others because these languages draw many shared
    // characters differently: Korean tries ko, ja, zh.
    for (const CjkFace& face : cjk)
        if (orderLanguage == face.language) order.push_back(face.file);
    for (const CjkFace& face : cjk)
        if (orderLanguage != face.language) order.push_back(face.file);
    return order;
}

TTF_Font* Fonts::Get(int pixelSize, bool bold, int face) {
    if (!ready) return nullptr;
    const auto& files = Order();
    if (face < 0 || face >= static_cast<int>(files.size())) return nullptr;
    // Entries are keyed by file name, as a face's number can mean another file after a change of
    // language. The null goes in first, so a file that fails to open is not tried again.
    auto [it, added] = open.try_emplace({pixelSize, bold, files[face]}, nullptr);
    if (!added) return it->second;
    const std::string extension = face == 0 ? ".ttf" : face == 1 ? ".ttf" : ".otf";
    const auto path =
        Assets::Path(files[face] + std::string(bold ? "-Bold" : "-Regular") + extension);
    it->second = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!it->second && !reported) {
        reported = true;
        Log::Write("Cannot open the font " + path.string() + ": " + TTF_GetError());
    }
    return it->second;
}

int Fonts::Face(int pixelSize, bool bold, char32_t ch) {
    if (ch == ' ' || ch == '\n') return 0;
    const int faces = static_cast<int>(Order().size());
    for (int face = 0; face < faces; face++)
        if (TTF_Font* font = Get(pixelSize, bold, face); font && TTF_GlyphIsProvided32(font, ch))
            return face;
    return -1;
}
