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
    : renderer(renderer), scene(scene), ui(ui), sprites(renderer) {
    // Made once: a function object made every frame would take its captures to the heap.
    overlay = [this] {
        world.Draw(this->scene, this->renderer, sprites, passField, WorldRenderer::Pass::Overlay);
    };
}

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
    passField = field;
    // A backdrop that covers the field hides the space under it: only the bars are filled.
    const bool covered = world.Prepare(scene, sprites, field);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SetColour(renderer, barColour);
    if (covered) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const SDL_Rect bars[] = {{0, 0, field.x, h},
                                 {field.x + field.w, 0, w - field.x - field.w, h},
                                 {0, 0, w, field.y},
                                 {0, field.y + field.h, w, h - field.y - field.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
    } else {
        SDL_RenderClear(renderer);
        SetColour(renderer, spaceColour);
        SDL_RenderFillRect(renderer, &field);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // Nothing of the game may spill into the bars, whatever sticks out of the field.
    SDL_RenderSetClipRect(renderer, &clip);
    world.Blit(renderer);
    ui.Draw(renderer, sprites, field, overlay);
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool FrameRenderer::ShownScreensChanged() {
    ui.ListShownScreens(shownNow);  // into a kept list: a frame allocates nothing
    if (shownNow == shownScreens) return false;
    shownScreens.swap(shownNow);
    return true;
}
