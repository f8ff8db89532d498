// The terminal input decoder on arbitrary bytes, cut into reads at arbitrary
// places with escape-delay timeouts between them. The same stream fed one
// byte at a time must decode to the same events.

#include "display/input_decoder.h"
#include "fuzz_support.h"
#include "kernel/codepage.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::display::InputDecoder;
using platform::display::InputEvent;

// One action on the decoder; bytes is filled only for Feed and may be empty.
struct Step {
    enum class Kind { Feed, Timeout, EndPaste } kind = Kind::Feed;
    std::string bytes;
};

bool SameMods(const platform::display::Modifiers& a, const platform::display::Modifiers& b) {
    return a.shift == b.shift && a.ctrl == b.ctrl && a.alt == b.alt;
}

// The index is compared first so that each std::get on b finds the same alternative as in a and
// cannot throw. Whatever passes the earlier branches is taken to be a SessionEvent, so a new event
// type needs its own branch above the last line.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    using namespace platform::display;
    if (a.index() != b.index())
        return false;
    if (auto* k = std::get_if<KeyEvent>(&a)) {
        auto& l = std::get<KeyEvent>(b);
        return k->vk == l.vk && SameMods(k->mods, l.mods);
    }
    if (auto* t = std::get_if<TextEvent>(&a))
        return t->cp932 == std::get<TextEvent>(b).cp932;
    if (auto* p = std::get_if<PasteEvent>(&a))
        return p->cp932 == std::get<PasteEvent>(b).cp932;
    if (auto* m = std::get_if<MouseEvent>(&a)) {
        auto& n = std::get<MouseEvent>(b);
        return m->action == n.action && m->button == n.button && m->wheel == n.wheel &&
               m->pt.x == n.pt.x && m->pt.y == n.pt.y && SameMods(m->mods, n.mods);
    }
    if (auto* r = std::get_if<ResizeEvent>(&a)) {
        auto& s = std::get<ResizeEvent>(b);
        return r->width == s.width && r->height == s.height;
    }
    return std::get<SessionEvent>(a).kind == std::get<SessionEvent>(b).kind;
}

// A text event has to carry at least one byte, while a paste may be empty but is bounded by
// kMaxPaste. Both must convert from CP932 as a whole, so an event that ends in half a character
// fails here.
void CheckEvent(const InputEvent& e) {
    using namespace platform::display;
    if (auto* t = std::get_if<TextEvent>(&e)) {
        FUZZ_CHECK(!t->cp932.empty());
        FUZZ_CHECK(platform::codepage::Cp932ToUtf8(t->cp932).has_value());
    } else if (auto* p = std::get_if<PasteEvent>(&e)) {
        FUZZ_CHECK(p->cp932.size() <= InputDecoder::kMaxPaste);
        FUZZ_CHECK(platform::codepage::Cp932ToUtf8(p->cp932).has_value());
    }
}

struct Result {
    std::vector<InputEvent> events;
    int refused = 0;
};

void Collect(InputDecoder& d, Result& r) {
    for (auto& e : d.take()) {
        CheckEvent(e);
        r.events.push_back(std::move(e));
    }
    int refused = d.takeRefused();
    FUZZ_CHECK(refused >= 0);
    r.refused += refused;
}

// Both modes apply the same steps and collect at the same points, so the only difference between
// two runs is how the bytes of a Feed are cut.
Result Decode(const std::vector<Step>& steps, bool byteByByte) {
    InputDecoder d;
    Result r;
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Kind::Feed:
                if (byteByByte) {
                    // "abc" becomes three calls of one byte each, with no timeout and no Collect
                    // in between.
                    for (char c : s.bytes)
                        d.feed(std::string_view(&c, 1));
                } else {
                    d.feed(s.bytes);
                }
                break;
            case Step::Kind::Timeout:
                d.escapeTimeout();
                FUZZ_CHECK(!d.escapePending());
                break;
            case Step::Kind::EndPaste:
                d.endPaste();
                FUZZ_CHECK(!d.pasting());
                break;
        }
        Collect(d, r);
    }
    // The steps may end inside an escape sequence or a paste. Both are closed here, so that what
    // the decoder still holds is collected and compared too.
    d.escapeTimeout();
    d.endPaste();
    Collect(d, r);
    FUZZ_CHECK(!d.escapePending() && !d.pasting());
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<Step> steps;
    while (in.remaining_bytes() > 0) {
        Step s;
        // Values 0 to 5 all feed bytes, so six of the eight choices are input. Drawing the number
        // also uses up input, which lets the loop end even when the string comes out empty.
        switch (in.ConsumeIntegralInRange(0, 7)) {
            case 6:
                s.kind = Step::Kind::Timeout;
                break;
            case 7:
                s.kind = Step::Kind::EndPaste;
                break;
            default:
                s.bytes = in.ConsumeRandomLengthString(256);
                break;
        }
        steps.push_back(std::move(s));
    }
    Result whole = Decode(steps, false);
    Result single = Decode(steps, true);
    // The counts are compared before the loop, which indexes both lists by the length of the
    // first.
    FUZZ_CHECK(whole.refused == single.refused);
    FUZZ_CHECK(whole.events.size() == single.events.size());
    for (size_t i = 0; i < whole.events.size(); i++)
        FUZZ_CHECK(SameEvent(whole.events[i], single.events[i]));
    return 0;
}
