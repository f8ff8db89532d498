// SDL's events as the window display's input: what an input method composes, and the keys
// that work the composition, which are the input method's alone.
#include "display/sdl/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

using namespace platform::display;

namespace {

SDL_Event Editing(const char* utf8, int start) {
    SDL_Event ev{};
    ev.type = SDL_TEXTEDITING;
    std::strncpy(ev.edit.text, utf8, sizeof ev.edit.text - 1);
    ev.edit.start = start;
    return ev;
}

SDL_Event Input(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
    return ev;
}

SDL_Event Key(SDL_Keycode sym) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = sym;
    return ev;
}

} // namespace

TEST(SdlKeys, AComposingInputMethodKeepsItsKeysAndEndsBeforeItsText) {
    SdlKeyState state;
    std::deque<InputEvent> out;
    // きょう, the input method's cursor after the second character: bytes 4 of CP932.
    TranslateSdlEvent(Editing("\xe3\x81\x8d\xe3\x82\x87\xe3\x81\x86", 2), 1, state, out);
    ASSERT_EQ(out.size(), 1u);
    const auto* c = std::get_if<CompositionEvent>(&out[0]);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cp932, "\x82\xab\x82\xe5\x82\xa4");
    EXPECT_EQ(c->caret, 4);
    out.clear();
    // Enter converts, Esc cancels, Backspace edits: the input method's, not the dialog's.
    for (SDL_Keycode sym : {SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_LEFT})
        TranslateSdlEvent(Key(sym), 1, state, out);
    EXPECT_TRUE(out.empty());
    // Typed: the composition ends first, then its text comes.
    TranslateSdlEvent(Input("\xe4\xbb\x8a\xe6\x97\xa5"), 1, state, out); // 今日
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<CompositionEvent>(out[0]).cp932, "");
    EXPECT_EQ(std::get<TextEvent>(out[1]).cp932, "\x8d\xa1\x93\xfa");
    out.clear();
    // The input method's own end of the composition, after it, says nothing more.
    TranslateSdlEvent(Editing("", 0), 1, state, out);
    EXPECT_TRUE(out.empty());
    // A cursor past the end stands at the end; what CP932 lacks is left out.
    TranslateSdlEvent(Editing("a\xf0\x9f\x98\x80"
                              "b",
                              9),
                      1, state, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<CompositionEvent>(out[0]).cp932, "ab");
    EXPECT_EQ(std::get<CompositionEvent>(out[0]).caret, 2);
    out.clear();
    // Cancelled: an empty composition, and Esc is a key again afterwards only.
    TranslateSdlEvent(Editing("", 0), 1, state, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<CompositionEvent>(out[0]).cp932, "");
    EXPECT_FALSE(state.composing);
}
