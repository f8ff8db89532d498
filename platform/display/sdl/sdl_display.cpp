#include "display/sdl/sdl_display.h"

#include "display/pixel_png.h"
#include "display/sdl/sdl_keys.h"
#include "display/sdl/sdl_library.h"
#include "kernel/codepage.h"
#include "kernel/module.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace platform::display {

namespace {

constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;

struct SdlDeleter {
    void operator()(SDL_Window* w) const { Sdl().DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { Sdl().DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { Sdl().DestroyTexture(t); }
    void operator()(SDL_Cursor* c) const { Sdl().FreeCursor(c); }
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// What a pointer's pixel shows through SDL. SDL cannot invert the screen under a
// cursor (it shows such pixels black), so the pixels around them are white: the
// I-beam then shows on a dark ground too, and on a white one as it should.
PointerImage::Pixel SdlPixel(const PointerImage& picture, int x, int y) {
    using Pixel = PointerImage::Pixel;
    Pixel p = picture.at(x, y);
    if (p != Pixel::Transparent)
        return p;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.at(x + dx, y + dy) == Pixel::Inverted)
                return Pixel::White;
    return p;
}

// A pointer's picture as an SDL cursor, each pixel scale x scale. SDL's data bit
// is set for black and for the screen inverted, its mask bit for black and white.
SdlPtr<SDL_Cursor> MakeCursor(const PointerImage& picture, int scale) {
    using Pixel = PointerImage::Pixel;
    const int width = (picture.width * scale + 7) / 8 * 8; // SDL wants whole bytes
    const int height = picture.height * scale;
    if (width <= 0 || height <= 0)
        return nullptr;
    const auto rowBytes = static_cast<std::size_t>(width / 8);
    std::vector<Uint8> data(rowBytes * static_cast<std::size_t>(height));
    std::vector<Uint8> mask(data.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < picture.width * scale; ++x) {
            Pixel p = SdlPixel(picture, x / scale, y / scale);
            std::size_t at =
                static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8);
            auto bit = static_cast<Uint8>(0x80 >> (x % 8));
            if (p == Pixel::Black || p == Pixel::Inverted)
                data[at] |= bit;
            if (p == Pixel::Black || p == Pixel::White)
                mask[at] |= bit;
        }
    // The hot spot in the middle of its enlarged pixel.
    return SdlPtr<SDL_Cursor>(Sdl().CreateCursor(data.data(), mask.data(), width, height,
                                                 picture.hotX * scale + scale / 2,
                                                 picture.hotY * scale + scale / 2));
}

// A sound device or server to play on: without one SDL's attempt only fills standard error
// with the sound library's complaints.
bool HostHasSound() {
    auto exists = [](const std::string& path) { return access(path.c_str(), F_OK) == 0; };
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return exists("/dev/snd") || std::getenv("PULSE_SERVER") ||
           (runtime && (exists(std::string(runtime) + "/pulse/native") ||
                        exists(std::string(runtime) + "/pipewire-0")));
}

} // namespace

// Everything SDL hands out, released in reverse order, SDL itself last.
struct SdlWindow {
    ~SdlWindow() {
        cursors.clear();
        texture.reset();
        renderer.reset();
        window.reset();
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    SdlPtr<SDL_Texture> texture;
    // What each picture became, made when it is first shown.
    std::map<const PointerImage*, SdlPtr<SDL_Cursor>> cursors;
    SDL_Cursor* shownCursor = nullptr;
    bool pointerShown = true;
    int textureWidth = 0;
    int textureHeight = 0;
};

// The beep: a short tone on the host's sound device, opened with the first one; nothing
// where the host has none.
struct SdlBeeper {
    ~SdlBeeper() {
        if (device != 0)
            Sdl().CloseAudioDevice(device);
        if (tried && opened)
            Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }

    void beep() {
        if (!tried) {
            tried = true;
            opened = HostHasSound() && Sdl().InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (opened) {
                SDL_AudioSpec want{};
                want.freq = kRate;
                want.format = AUDIO_S16SYS;
                want.channels = 1;
                want.samples = 512;
                SDL_AudioSpec have{};
                device = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
            }
            // A square wave of 880 Hz for a tenth of a second, not loud.
            tone.resize(kRate / 10);
            for (std::size_t i = 0; i < tone.size(); ++i)
                tone[i] = static_cast<Sint16>((i * 880 * 2 / kRate) % 2 ? 3000 : -3000);
        }
        if (device == 0)
            return;
        Sdl().ClearQueuedAudio(device);
        Sdl().QueueAudio(device, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
        Sdl().PauseAudioDevice(device, 0);
    }

    static constexpr int kRate = 22050;
    bool tried = false;
    bool opened = false;
    SDL_AudioDeviceID device = 0;
    std::vector<Sint16> tone;
};

SdlDisplay::SdlDisplay()
    : surface_(kBaseWidth, kBaseHeight), metrics_(PixelMetrics()), theme_(metrics_) {}

SdlDisplay::~SdlDisplay() {
    beeper_.reset(); // before the window, which ends the video subsystem
}

std::unique_ptr<SdlDisplay> SdlDisplay::open() {
    std::unique_ptr<SdlDisplay> d(new SdlDisplay());
    if (!d->start())
        return nullptr;
    return d;
}

bool SdlDisplay::start() {
    if (!LoadSdl() || Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    window_ = std::make_unique<SdlWindow>();
    // A whole multiple of the base screen that still fits the host's desktop.
    SDL_DisplayMode mode;
    if (Sdl().GetDesktopDisplayMode(0, &mode) == 0)
        scale_ = std::max(1, std::min((mode.w - 64) / kBaseWidth, (mode.h - 96) / kBaseHeight));
    window_->window.reset(Sdl().CreateWindow(
        std::string(module::Title()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        kBaseWidth * scale_, kBaseHeight * scale_, SDL_WINDOW_RESIZABLE));
    if (!window_->window)
        return false;
    Sdl().SetWindowMinimumSize(window_->window.get(), kLeastScreen.width * scale_,
                               kLeastScreen.height * scale_);
    window_->renderer.reset(Sdl().CreateRenderer(window_->window.get(), -1, 0));
    if (!window_->renderer)
        window_->renderer.reset(
            Sdl().CreateRenderer(window_->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!window_->renderer)
        return false;
    Sdl().StartTextInput();
    surface_.fill(Region(RECT{0, 0, kBaseWidth, kBaseHeight}), RECT{0, 0, kBaseWidth, kBaseHeight},
                  Color::DarkCyan);
    return true;
}

void SdlDisplay::resized(int windowWidth, int windowHeight) {
    auto [w, h] = HostScreenSize(windowWidth, windowHeight, scale_);
    if (w == surface_.width() && h == surface_.height())
        return;
    surface_.resize(w, h);
    pending_.push_back(ResizeEvent{w, h});
}

void SdlDisplay::present() {
    if (!window_ || !window_->renderer)
        return;
    RECT dirty = surface_.dirty();
    if (RectEmpty(dirty) && !redraw_)
        return;
    redraw_ = false;
    int w = surface_.width(), h = surface_.height();
    if (!window_->texture || window_->textureWidth != w || window_->textureHeight != h) {
        window_->texture.reset(Sdl().CreateTexture(
            window_->renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        window_->textureWidth = w;
        window_->textureHeight = h;
    }
    if (!window_->texture)
        return;
    std::vector<std::uint32_t> rgb = surface_.toRgb();
    overlay_.applyTo(surface_, rgb);
    for (auto& p : rgb)
        p |= 0xFF000000u;
    Sdl().UpdateTexture(window_->texture.get(), nullptr, rgb.data(), w * 4);
    // For the documentation's screenshots: the screen as it was last shown.
    if (const char* shot = module::Setting("SCREENSHOT"))
        WritePng(w, h, rgb, false, shot);
    // What the scale leaves over at the right and the bottom continues the screen's corner.
    std::uint32_t edge = rgb.empty() ? 0 : rgb.back();
    Sdl().SetRenderDrawColor(window_->renderer.get(), static_cast<Uint8>(edge >> 16),
                             static_cast<Uint8>(edge >> 8), static_cast<Uint8>(edge), 255);
    Sdl().RenderClear(window_->renderer.get());
    SDL_Rect dest{0, 0, w * scale_, h * scale_};
    Sdl().RenderCopy(window_->renderer.get(), window_->texture.get(), nullptr, &dest);
    Sdl().RenderPresent(window_->renderer.get());
    surface_.clearDirty();
}

std::optional<InputEvent> SdlDisplay::waitInput(int timeoutMs) {
    Uint32 start = Sdl().GetTicks();
    for (;;) {
        if (!pending_.empty()) {
            InputEvent e = std::move(pending_.front());
            pending_.pop_front();
            return e;
        }
        int left = timeoutMs;
        if (timeoutMs >= 0) {
            int spent = static_cast<int>(Sdl().GetTicks() - start);
            left = std::max(0, timeoutMs - spent);
        }
        SDL_Event ev;
        int got = timeoutMs < 0 ? Sdl().WaitEvent(&ev) : Sdl().WaitEventTimeout(&ev, left);
        if (!got)
            return std::nullopt;
        if (ev.type == SDL_WINDOWEVENT) {
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                resized(ev.window.data1, ev.window.data2);
            redraw_ = true;
            present();
            continue;
        }
        if (ev.type == SDL_QUIT) {
            pending_.push_back(SessionEvent{SessionEvent::Kind::EndSession});
            continue;
        }
        TranslateSdlEvent(ev, scale_, keyState_, pending_);
    }
}

void SdlDisplay::setPointer(CursorShape, const PointerImage* picture) {
    if (!window_)
        return;
    // No picture: no pointer on the window until one is set again.
    if (bool shown = picture != nullptr; shown != window_->pointerShown) {
        Sdl().ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        window_->pointerShown = shown;
    }
    if (!picture)
        return;
    SdlPtr<SDL_Cursor>& made = window_->cursors[picture];
    if (!made)
        made = MakeCursor(*picture, scale_);
    SDL_Cursor* cursor = made ? made.get() : Sdl().GetDefaultCursor();
    if (cursor != window_->shownCursor) {
        Sdl().SetCursor(cursor);
        window_->shownCursor = cursor;
    }
}

void SdlDisplay::setCaret(bool visible, POINT pt) {
    if (overlay_.setCaret(visible, pt))
        redraw_ = true;
    // The input method's candidates open beside the caret.
    if (visible && window_) {
        SDL_Rect r{static_cast<int>(pt.x) * scale_, static_cast<int>(pt.y) * scale_, scale_,
                   kCaretHeight * scale_};
        Sdl().SetTextInputRect(&r);
    }
}

void SdlDisplay::beep() {
    if (!beeper_)
        beeper_ = std::make_unique<SdlBeeper>();
    beeper_->beep();
}

void SdlDisplay::setDraggedPicture(std::optional<DraggedPicture> picture) {
    if (overlay_.setPicture(picture))
        redraw_ = true;
}

void SdlDisplay::setTrackingOutline(std::optional<RECT> outline, const RECT& clip) {
    if (overlay_.setOutline(outline, clip, metrics_.cxFrame, metrics_.cyFrame))
        redraw_ = true;
}

std::optional<std::string> SdlDisplay::hostClipboardText() {
    if (!Sdl().HasClipboardText())
        return std::nullopt;
    char* utf8 = Sdl().GetClipboardText();
    if (!utf8)
        return std::nullopt;
    std::string text(utf8);
    Sdl().Free(utf8);
    // Host line ends become the CR LF pairs of the program's texts.
    std::string crlf;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    auto cp932 = codepage::Utf8ToCp932(crlf);
    if (!cp932)
        return std::nullopt;
    return *cp932;
}

void SdlDisplay::setHostClipboardText(const std::string& cp932) {
    auto utf8 = codepage::Cp932ToUtf8(cp932);
    if (utf8)
        Sdl().SetClipboardText(utf8->c_str());
}

} // namespace platform::display
