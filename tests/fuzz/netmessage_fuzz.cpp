// Fuzzes the reading of a peer's message: whatever one receive delivers (up to 200 bytes,
// any byte), only "reset" itself or a move on the board may come out, and the move must be
// the very text the peer's own writer would have made of it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NetMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const netMessage_t m = netParseMessage(text, size);
    if (m.kind == NET_RESET && (size != 5 || std::memcmp(text, "reset", 5) != 0)) std::abort();
    if (m.kind == NET_MOVE) {
        if (m.vonX < 0 || m.vonX > 15 || m.nachX < 0 || m.nachX > 15 || m.vonY < 0 || m.vonY > 7 ||
            m.nachY < 0 || m.nachY > 7)
            std::abort();
        char again[16];
        const int n =
            std::snprintf(again, sizeof again, "%d;%d-%d;%d", m.vonX, m.vonY, m.nachX, m.nachY);
        if (size_t(n) != size || std::memcmp(again, text, size) != 0) std::abort();
    }
    if (m.kind == NET_INVALID && m.reason == nullptr) std::abort();
    char shown[64];
    netPrintable(text, size, shown, sizeof shown);
    if (std::strlen(shown) >= sizeof shown) std::abort();
    return 0;
}
