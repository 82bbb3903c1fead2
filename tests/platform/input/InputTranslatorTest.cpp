/*
 * Feeds hand-made SDL events to a translator and compares the whole list of commands that comes
 * out. Mouse, fingers and the space key share one press: in the cases where two overlap, the one
 * that began first keeps it and the other is ignored through to its release. Positions come in as
 * window points or fractions and must leave as output pixels. Each case gets a new translator, so
 * its own events are all the history there is, and no press may be left open at the end.
 */
#include "platform/input/InputTranslator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {
using Kind = InputCommand::Kind;

// SDL_Event is a union, so a motion must be written through its motion member and a button through
// its button member. The position is in window points. SDL gives SDL_TOUCH_MOUSEID as the source
// of mouse events it makes up from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}
// Finger positions are fractions of the window from 0 to 1, not points. The id tells one finger
// from another for as long as it is down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// While a key is held, the system sends further key-down events with repeat set; only this flag
// tells them from a new press.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}
// Focus, minimise and resize all share one event type, and the actual change is in window.event,
// so they need more than a type.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// For events where the type alone says everything, such as SDL_QUIT.
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The expected commands are in output pixels, unlike the events above: a mouse press at 10,20 is
// written here as Down(20, 40).
InputCommand Down(float x, float y) { return {Kind::PointerDown, {x, y}}; }
InputCommand Up(float x, float y) { return {Kind::PointerUp, {x, y}}; }
InputCommand Move(float x, float y) { return {Kind::PointerMove, {x, y}}; }
// For commands that have no place on the screen, such as Back and Quit; the position is left
// zeroed.
InputCommand Only(Kind kind) { return {kind, {}}; }
}  // namespace

// GoogleTest finds this by looking in the namespace of InputCommand, so it has to stand outside
// the unnamed namespace. Without it, a failed comparison could print the commands only as raw
// bytes.
void PrintTo(const InputCommand& c, std::ostream* out) {
    *out << "{kind " << static_cast<int>(c.kind) << " at " << c.position.x << "," << c.position.y
         << "}";
}

// The window is 500x1000 points drawn at 2 pixels per point: 1000x2000 output pixels.
TEST(InputTranslator, EventsBecomeOnePointerInOutputPixels) {
    // A finger at 0.5,0.25 is 0.5 x 1000 and 0.25 x 2000, so 500,500. When focus is lost, the
    // press ends at the last known place: the motion to 0.25,0.5 makes that 250,1000. PointerUp
    // must come before Background, and the finger's real release afterwards adds nothing, or the
    // press would end twice.
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<InputCommand> commands;
    } cases[] = {
        {"a left click, in points scaled to pixels",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEBUTTONUP, 11, 21)},
         {Down(20, 40), Up(22, 42)}},
        {"other mouse buttons do nothing",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_RIGHT)},
         {}},
        {"mouse events made from touches are not a second press",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {}},
        {"a finger, from fractions of the window",
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
         {Down(500, 500), Move(500, 1000), Up(500, 1000)}},
        {"a second finger while the first is down is ignored from start to end",
         {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
          Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)},
         {Down(100, 200), Up(100, 200)}},
        {"a click while a finger is down is ignored",
         {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Mouse(SDL_MOUSEBUTTONDOWN, 300, 300),
          Mouse(SDL_MOUSEBUTTONUP, 300, 300), Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)},
         {Down(100, 200), Up(100, 200)}},
        {"the mouse moving without a press says nothing", {Mouse(SDL_MOUSEMOTION, 5, 5)}, {}},
        {"a drag with the mouse",
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Mouse(SDL_MOUSEMOTION, 2, 3),
          Mouse(SDL_MOUSEBUTTONUP, 2, 3)},
         {Down(2, 2), Move(4, 6), Up(4, 6)}},
        {"space presses the input surface once, however long it is held",
         {Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYDOWN, SDLK_SPACE, true),
          Key(SDL_KEYDOWN, SDLK_SPACE, true), Key(SDL_KEYUP, SDLK_SPACE)},
         {Only(Kind::SurfaceDown), Only(Kind::SurfaceUp)}},
        {"space while the mouse is down is ignored",
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Key(SDL_KEYDOWN, SDLK_SPACE),
          Key(SDL_KEYUP, SDLK_SPACE), Mouse(SDL_MOUSEBUTTONUP, 1, 1)},
         {Down(2, 2), Up(2, 2)}},
        {"escape and a phone's back button go back, but not on repeat",
         {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, true),
          Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_AC_BACK)},
         {Only(Kind::Back), Only(Kind::Back)}},
        {"losing focus with a finger down ends the press first, where it last was",
         {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f),
          WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Finger(SDL_FINGERUP, 3, 0.25f, 0.5f)},
         {Down(500, 1000), Move(250, 1000), Up(250, 1000), Only(Kind::Background)}},
        {"going to the background with space held releases the surface",
         {Key(SDL_KEYDOWN, SDLK_SPACE), Plain(SDL_APP_WILLENTERBACKGROUND),
          Key(SDL_KEYUP, SDLK_SPACE)},
         {Only(Kind::SurfaceDown), Only(Kind::SurfaceUp), Only(Kind::Background)}},
        {"minimising and the phone's background events each say so",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Plain(SDL_APP_DIDENTERBACKGROUND)},
         {Only(Kind::Background), Only(Kind::Background)}},
        {"other window events say nothing",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_RESIZED)},
         {}},
        {"closing the window or the phone ending the app quits",
         {Plain(SDL_QUIT), Plain(SDL_APP_TERMINATING)},
         {Only(Kind::Quit), Only(Kind::Quit)}},
    };
    for (const auto& c : cases) {
        InputTranslator translator;
        // Mouse cases depend on the 2 pixels per point, finger cases on the full size of
        // 1000x2000.
        translator.SetOutput({2, 2}, 1000, 2000);
        std::vector<InputCommand> got;
        // Commands pile up over the whole case, so an event that should say nothing shows up as an
        // extra entry if it does speak.
        for (const SDL_Event& e : c.events) translator.Translate(e, got);
        EXPECT_EQ(got, c.commands) << c.what;
        // The command list alone could match while the translator still believed something was
        // held, and the next press would then be ignored.
        EXPECT_FALSE(translator.Pressed()) << c.what << ": a press was left open";
    }
}
