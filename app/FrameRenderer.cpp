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
constexpr unsigned spaceColour = 0x0B1026;  // under the backgrounds, should one not cover
}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, Scene& scene, UiSystem& ui)
    : renderer(renderer), scene(scene), ui(ui), sprites(renderer) {
    // Made once: a function object made every frame would take its captures to the heap.
    overlay = [this] {
        world.Draw(this->scene, this->renderer, sprites, passOutput, passField,
                   WorldRenderer::Pass::Overlay);
    };
}

SDL_Rect FrameRenderer::Draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Rect output{0, 0, w, h};
    const SDL_Rect field = PlayField::Fit(w, h);
    sprites.BeginFrame();
    if (ShownScreensChanged()) {
        sprites.BeginCollecting();
        DrawPass(output, field, SDL_Rect{0, 0, 1, 1});  // what it draws is thrown away
        sprites.FinishCollecting();
    }
    DrawPass(output, field, output);
    return field;
}

void FrameRenderer::DrawPass(SDL_Rect output, SDL_Rect field, SDL_Rect clip) {
    passOutput = output;
    passField = field;
    // A backdrop that covers the output hides the space under it.
    const bool covered = world.Prepare(scene, sprites, output, field);
    SDL_RenderSetClipRect(renderer, &clip);
    if (!covered) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SetColour(renderer, spaceColour);
        SDL_RenderFillRect(renderer, &output);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    world.Blit(renderer);
    ui.Draw(renderer, sprites, output, overlay);
    SDL_RenderSetClipRect(renderer, nullptr);
}

bool FrameRenderer::ShownScreensChanged() {
    ui.ListShownScreens(shownNow);  // into a kept list: a frame allocates nothing
    if (shownNow == shownScreens) return false;
    shownScreens.swap(shownNow);
    return true;
}
