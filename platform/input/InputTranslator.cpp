/*
 * Turns SDL's mouse, touch, key and window events into commands in output pixels, with one owner
 * for the current press. Translate checks the owner before it calls Press or Release, which do not
 * check it themselves. SetOutput must have been given the real size before touches arrive, since
 * the initial size of 0 would put them all at the origin.
 */
#include "platform/input/InputTranslator.h"

using Kind = InputCommand::Kind;

void InputTranslator::SetOutput(Vec2 pointScale, int widthPx, int heightPx) {
    pixelsPerPoint = pointScale;
    outputSize = {float(widthPx), float(heightPx)};
}

void InputTranslator::Press(Owner who, Vec2 at, std::vector<InputCommand>& out) {
    owner = who;
    last = at;
    out.push_back({who == Owner::Key ? Kind::SurfaceDown : Kind::PointerDown, at});
}

void InputTranslator::Release(Vec2 at, std::vector<InputCommand>& out) {
    // The kind depends on who owns the press, so it is chosen before the owner is cleared.
    out.push_back({owner == Owner::Key ? Kind::SurfaceUp : Kind::PointerUp, at});
    owner = Owner::None;
}

void InputTranslator::Translate(const SDL_Event& e, std::vector<InputCommand>& out) {
    auto mousePoint = [&](int x, int y) {
        // With a scale of 2, the window point (100, 50) becomes the pixel (200, 100).
        return Vec2{x * pixelsPerPoint.x, y * pixelsPerPoint.y};
    };
    auto touchPoint = [&](float x, float y) { return Vec2{x * outputSize.x, y * outputSize.y}; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event under this id; letting it through could
            // make the mouse the owner of a finger's press.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (owner == Owner::None) Press(Owner::Mouse, mousePoint(e.button.x, e.button.y), out);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (owner == Owner::Mouse) Release(mousePoint(e.button.x, e.button.y), out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner != Owner::Mouse) break;
            // Remembered because a press cut short by the background ends here, with no event to
            // give its position.
            last = mousePoint(e.motion.x, e.motion.y);
            out.push_back({Kind::PointerMove, last});
            break;
        case SDL_FINGERDOWN:
            if (owner != Owner::None) break;
            finger = e.tfinger.fingerId;
            Press(Owner::Finger, touchPoint(e.tfinger.x, e.tfinger.y), out);
            break;
        case SDL_FINGERUP:
            if (owner == Owner::Finger && e.tfinger.fingerId == finger)
                Release(touchPoint(e.tfinger.x, e.tfinger.y), out);
            break;
        case SDL_FINGERMOTION:
            if (owner != Owner::Finger || e.tfinger.fingerId != finger) break;
            last = touchPoint(e.tfinger.x, e.tfinger.y);
            out.push_back({Kind::PointerMove, last});
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            // Only the press needs a free pointer: Back below is sent even while something is
            // held.
            if (e.key.keysym.sym == SDLK_SPACE && owner == Owner::None) Press(Owner::Key, {}, out);
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                out.push_back({Kind::Back, {}});
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE && owner == Owner::Key) Release({}, out);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                e.window.event != SDL_WINDOWEVENT_MINIMIZED)
                break;
            [[fallthrough]];
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // This also clears the owner, so a release arriving late is dropped, and a second
            // background event adds another Background but no second release.
            if (owner != Owner::None) Release(last, out);
            out.push_back({Kind::Background, {}});
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: out.push_back({Kind::Quit, {}}); break;
        default: break;
    }
}
