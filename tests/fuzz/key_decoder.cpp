// The terminal's key decoder on any bytes, fed in two pieces, with and without
// the Esc wait running out.
#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv::platform;
    for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
        KeyDecoder decoder(charset);
        size_t half = size / 2;
        const char* bytes = reinterpret_cast<const char*>(data);
        decoder.feed(bytes, half);
        InputEvent event;
        while (decoder.next(event) == KeyDecoder::Status::Event) {
        }
        decoder.feed(bytes + half, size - half);
        for (int guard = 0; guard <= static_cast<int>(size) + 1; ++guard) {
            if (decoder.next(event, true) == KeyDecoder::Status::Nothing) break;
        }
    }
    return 0;
}
