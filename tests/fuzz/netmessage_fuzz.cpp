// Fuzzes the reading of a peer's messages. The input's first byte chooses where the stream
// is cut into receives; the rest is the stream. Whatever arrives:
// - one message read whole is "reset" itself or a move on the board, written exactly as the
//   peer's own writer would have written it;
// - a receive that lets messages through is made of exactly those messages, in order, after
//   what the tail kept, with the tail left over: junk never yields a move;
// - a receive discarded for junk yields nothing and keeps nothing;
// - however a stream of whole messages is cut, the same messages come out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "NetMessage.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

std::string text(const netMessage_t& m) {
    if (m.kind == NET_RESET) return "reset";
    require(m.kind == NET_MOVE);
    require(m.vonX >= 0 && m.vonX <= 15 && m.nachX >= 0 && m.nachX <= 15);
    require(m.vonY >= 0 && m.vonY <= 7 && m.nachY >= 0 && m.nachY <= 7);
    char move[16];
    return netFormatMove(move, sizeof move, m.vonX, m.vonY, m.nachX, m.nachY);
}

void checkOneMessage(const char* data, size_t size) {
    if (size > NET_READ_MAX) return;
    const netMessage_t m = netParseMessage(data, size);
    if (m.kind == NET_INVALID)
        require(m.reason != nullptr);
    else
        require(text(m) == std::string(data, size));
}

// Feeds the stream in receives of the given sizes (cycled); returns every message that came
// out, and whether any receive was discarded.
struct Outcome {
    std::string messages;
    std::string tail;
    bool discarded = false;
};

Outcome feed(const std::string& stream, const std::vector<size_t>& sizes) {
    Outcome o;
    netTail_t tail;
    tail.length = 0;
    size_t at = 0;
    for (size_t k = 0; at < stream.size(); ++k) {
        const size_t n = std::min(sizes[k % sizes.size()], stream.size() - at);
        const std::string before(tail.bytes, tail.length);
        netSplit_t out;
        netSplitMessages(tail, stream.data() + at, n, out);
        require(out.count <= NET_MAX_MESSAGES);
        require(tail.length < NET_LONGEST_MESSAGE);
        if (out.reason != nullptr) {
            require(out.count == 0 && tail.length == 0);
            o.discarded = true;
        } else {
            std::string made;
            for (size_t i = 0; i < out.count; ++i) made += text(out.messages[i]);
            require(before + stream.substr(at, n) == made + std::string(tail.bytes, tail.length));
            o.messages += made;
        }
        at += n;
    }
    o.tail.assign(tail.bytes, tail.length);
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    checkOneMessage(reinterpret_cast<const char*>(data), size);
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Cut as the endpoint's largest receives would, and as the first byte says: sizes from
    // its bits, 1 to 16 bytes each.
    const Outcome whole = feed(stream, {NET_READ_MAX});
    std::vector<size_t> cuts;
    for (int shift = 0; shift < 8; shift += 2) cuts.push_back(size_t((data[0] >> shift) & 15) + 1);
    const Outcome cut = feed(stream, cuts);
    if (!whole.discarded) {
        require(!cut.discarded);
        require(cut.messages == whole.messages && cut.tail == whole.tail);
    }
    return 0;
}
