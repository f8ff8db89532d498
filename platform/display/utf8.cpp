/*
 * Sorts a UTF-8 lead byte by range; 0xC0, 0xC1 and bytes above 0xF4 never lead a valid sequence,
 * so they give 0 as ASCII does.
 */
#include "display/utf8.h"

namespace platform::display {

std::size_t Utf8Continuations(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

} // namespace platform::display
