/*
 * Opens the SDL2 shared library at run time and fills a table of function pointers from it, all or
 * nothing. The table sits in one static optional that LoadSdl() tests and Sdl() dereferences, so
 * callers share a single load and its result.
 */
#include "display/sdl/sdl_library.h"

#include <dlfcn.h>

#include <optional>

namespace platform::display {

namespace {

template <class F>
bool Bind(void* lib, const char* name, F& fn) {
    // F is deduced from the field, so the cast takes its type from SDL's own declaration; the
    // compiler cannot check that the name string matches that field.
    fn = reinterpret_cast<F>(dlsym(lib, name));
    return fn != nullptr;
}

std::optional<SdlLibrary> Open() {
    // RTLD_NOW resolves undefined functions here, so a broken library fails at the load and not in
    // a later call.
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return std::nullopt;
    SdlLibrary s{};
    // The chain stops at the first missing name. A field added to SdlLibrary needs its own Bind
    // here, or it stays null while ok is still true.
    bool ok =
        Bind(lib, "SDL_InitSubSystem", s.InitSubSystem) &&
        Bind(lib, "SDL_QuitSubSystem", s.QuitSubSystem) &&
        Bind(lib, "SDL_GetDesktopDisplayMode", s.GetDesktopDisplayMode) &&
        Bind(lib, "SDL_CreateWindow", s.CreateWindow) &&
        Bind(lib, "SDL_DestroyWindow", s.DestroyWindow) &&
        Bind(lib, "SDL_SetWindowMinimumSize", s.SetWindowMinimumSize) &&
        Bind(lib, "SDL_CreateRenderer", s.CreateRenderer) &&
        Bind(lib, "SDL_DestroyRenderer", s.DestroyRenderer) &&
        Bind(lib, "SDL_CreateTexture", s.CreateTexture) &&
        Bind(lib, "SDL_DestroyTexture", s.DestroyTexture) &&
        Bind(lib, "SDL_UpdateTexture", s.UpdateTexture) &&
        Bind(lib, "SDL_SetRenderDrawColor", s.SetRenderDrawColor) &&
        Bind(lib, "SDL_RenderClear", s.RenderClear) && Bind(lib, "SDL_RenderCopy", s.RenderCopy) &&
        Bind(lib, "SDL_RenderPresent", s.RenderPresent) &&
        Bind(lib, "SDL_CreateCursor", s.CreateCursor) &&
        Bind(lib, "SDL_GetDefaultCursor", s.GetDefaultCursor) &&
        Bind(lib, "SDL_FreeCursor", s.FreeCursor) && Bind(lib, "SDL_SetCursor", s.SetCursor) &&
        Bind(lib, "SDL_ShowCursor", s.ShowCursor) &&
        Bind(lib, "SDL_StartTextInput", s.StartTextInput) &&
        Bind(lib, "SDL_SetTextInputRect", s.SetTextInputRect) &&
        Bind(lib, "SDL_OpenAudioDevice", s.OpenAudioDevice) &&
        Bind(lib, "SDL_CloseAudioDevice", s.CloseAudioDevice) &&
        Bind(lib, "SDL_QueueAudio", s.QueueAudio) &&
        Bind(lib, "SDL_ClearQueuedAudio", s.ClearQueuedAudio) &&
        Bind(lib, "SDL_PauseAudioDevice", s.PauseAudioDevice) &&
        Bind(lib, "SDL_GetTicks", s.GetTicks) && Bind(lib, "SDL_WaitEvent", s.WaitEvent) &&
        Bind(lib, "SDL_WaitEventTimeout", s.WaitEventTimeout) &&
        Bind(lib, "SDL_HasClipboardText", s.HasClipboardText) &&
        Bind(lib, "SDL_GetClipboardText", s.GetClipboardText) &&
        Bind(lib, "SDL_SetClipboardText", s.SetClipboardText) && Bind(lib, "SDL_free", s.Free) &&
        Bind(lib, "SDL_GetModState", s.GetModState) &&
        Bind(lib, "SDL_GetMouseState", s.GetMouseState);
    if (!ok) {
        dlclose(lib);
        return std::nullopt;
    }
    // The handle is dropped without dlclose, which keeps the copied pointers valid.
    return s;
}

const std::optional<SdlLibrary>& Loaded() {
    // Initialised once, even with several threads calling; a failure is kept too, so Open() is not
    // tried again.
    static const std::optional<SdlLibrary> sdl = Open();
    return sdl;
}

} // namespace

bool LoadSdl() {
    return Loaded().has_value();
}

const SdlLibrary& Sdl() {
    return *Loaded();
}

} // namespace platform::display
