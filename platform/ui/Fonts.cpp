#include "platform/ui/Fonts.h"

#include <SDL_ttf.h>

#include "platform/device/Assets.h"
#include "platform/device/Log.h"

Fonts::Fonts() {
    // SDL_ttf counts its initialisations, so each owner of fonts may init and quit on its own.
    ready = TTF_Init() == 0;
    if (!ready) Log::Write(std::string("Cannot start the font renderer: ") + TTF_GetError());
}

Fonts::~Fonts() {
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
    if (ready) TTF_Quit();
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    if (!ready) return nullptr;
    auto [it, added] = open.try_emplace({pixelSize, bold}, nullptr);
    if (!added) return it->second;
    const auto path =
        Assets::Path(bold ? "fonts/Quicksand-Bold.ttf" : "fonts/Quicksand-Regular.ttf");
    it->second = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (!it->second && !reported) {
        reported = true;
        Log::Write("Cannot open the font " + path.string() + ": " + TTF_GetError());
    }
    return it->second;
}
