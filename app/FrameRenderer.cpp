#include "app/FrameRenderer.h"

#include <SDL.h>

#include "platform/render/PlayField.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {
void SetColour(SDL_Renderer* r, unsigned rgb) {
    SDL_SetRenderDrawColor(r, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
}
constexpr unsigned barColour = 0x05070F;    // a shade darker than space, so the field reads
constexpr unsigned spaceColour = 0x0B1026;  // under the backgrounds, should one not cover
}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, Scene& scene, UiSystem& ui)
    : renderer(renderer), scene(scene), ui(ui), sprites(renderer) {}

SDL_Rect FrameRenderer::Draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Rect field = PlayField::Fit(w, h);
    sprites.BeginFrame();
    if (ShownScreensChanged()) {
        sprites.BeginCollecting();
        DrawPass(field, SDL_Rect{field.x, field.y, 1, 1});  // what it draws is thrown away
        sprites.FinishCollecting();
    }
    DrawPass(field, field);
    return field;
}

void FrameRenderer::DrawPass(SDL_Rect field, SDL_Rect clip) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SetColour(renderer, barColour);
    SDL_RenderClear(renderer);
    SetColour(renderer, spaceColour);
    SDL_RenderFillRect(renderer, &field);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // Nothing of the game may spill into the bars, whatever sticks out of the field.
    SDL_RenderSetClipRect(renderer, &clip);
    world.Draw(scene, renderer, sprites, field);
    ui.Draw(renderer, sprites, field, [this, field] {
        world.Draw(scene, renderer, sprites, field, WorldRenderer::Pass::Overlay);
    });
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool FrameRenderer::ShownScreensChanged() {
    std::vector<Screen*> now = ui.ShownScreens();
    if (now == shownScreens) return false;
    shownScreens = std::move(now);
    return true;
}
