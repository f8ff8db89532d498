#pragma once

#include <SDL.h>

namespace platform::display {

// The SDL2 functions the graphical display calls, bound when the display first
// opens, so that a program on a terminal never loads SDL and the many host
// libraries behind it.
struct SdlLibrary {
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetDesktopDisplayMode) GetDesktopDisplayMode;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_SetWindowMinimumSize) SetWindowMinimumSize;
    decltype(&SDL_CreateRenderer) CreateRenderer;
    decltype(&SDL_DestroyRenderer) DestroyRenderer;
    decltype(&SDL_CreateTexture) CreateTexture;
    decltype(&SDL_DestroyTexture) DestroyTexture;
    decltype(&SDL_UpdateTexture) UpdateTexture;
    decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor;
    decltype(&SDL_RenderClear) RenderClear;
    decltype(&SDL_RenderCopy) RenderCopy;
    decltype(&SDL_RenderPresent) RenderPresent;
    decltype(&SDL_CreateCursor) CreateCursor;
    decltype(&SDL_GetDefaultCursor) GetDefaultCursor;
    decltype(&SDL_FreeCursor) FreeCursor;
    decltype(&SDL_SetCursor) SetCursor;
    decltype(&SDL_ShowCursor) ShowCursor;
    decltype(&SDL_StartTextInput) StartTextInput;
    decltype(&SDL_SetTextInputRect) SetTextInputRect;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_QueueAudio) QueueAudio;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetTicks) GetTicks;
    decltype(&SDL_WaitEvent) WaitEvent;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
    decltype(&SDL_HasClipboardText) HasClipboardText;
    decltype(&SDL_GetClipboardText) GetClipboardText;
    decltype(&SDL_SetClipboardText) SetClipboardText;
    decltype(&SDL_free) Free;
    decltype(&SDL_GetModState) GetModState;
    decltype(&SDL_GetMouseState) GetMouseState;
};

// Loads SDL2 on the first call; false when the library or one of the functions
// is missing. The library then stays loaded to the end of the process.
bool LoadSdl();

// The bound functions; only after LoadSdl() returned true.
const SdlLibrary& Sdl();

} // namespace platform::display
