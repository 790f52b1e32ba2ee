/*
 * Keeps the one OutputTarget of the program and connects its stream to the write routines.
 * attach_stream installs a sink that sends text either through ps_char or straight to stream_raw,
 * which turns line feeds into CR LF. detach_stream removes the sink again and closes the stream,
 * and without a stream the raw writers drop their bytes.
 */
#include "output/output_target.h"

#include <algorithm>

#include "console/screen.h"
#include "core/settings.h"
#include "output/postscript.h"
#include "platform/critical_error.h"

namespace tv {
namespace {

OutputTarget& instance() {
    static OutputTarget t;
    return t;
}

// Destination 0 of the write routines while a stream is open.
class StreamSink : public OutputSink {
  public:
    void put_char(char c) override {
        if (instance().postscript)
            ps_char(c);
        else
            stream_raw(c);
    }
    void put_text(const char* text, size_t n) override {
        if (instance().postscript)
            for (size_t i = 0; i < n; ++i) ps_char(text[i]);
        else
            stream_raw(std::string_view(text, n));
    }
    void wrapped_line() override {
        new_line();
        // Goes through put_char, so the indentation also reaches PostScript output as part of the
        // open string.
        for (int i = wrap_indentation() + instance().left_margin; i > 0; --i) put_char(' ');
    }
    void new_line() override { put_char('\n'); }
    // The stream and PostScript take a line feed within the text as new_line()
    // would send it.
    void put_lines(const char* text, size_t n) override { put_text(text, n); }
};

StreamSink stream_sink;

}  // namespace

OutputTarget& output_target() {
    return instance();
}

void reset_output_target() {
    // Must come before the assignment below, which would otherwise destroy the stream while the
    // sink is still installed.
    detach_stream();
    platform::remove_guard();
    instance() = OutputTarget{};
}

int output_dest() {
    return instance().destination == 'S' ? kToScreen : kToOutput;
}
bool to_screen() {
    return instance().destination == 'S';
}

void attach_stream(std::unique_ptr<platform::File> stream) {
    instance().stream = std::move(stream);
    set_output_sink(&stream_sink);
}

bool detach_stream() {
    OutputTarget& t = instance();
    set_output_sink(nullptr);
    if (!t.stream) return true;
    // The error state is read before the stream goes away, and close() stands on the left of && so
    // that it runs even after a failed write.
    bool ok = !t.stream->error();
    ok = t.stream->close() && ok;
    t.stream.reset();
    return ok;
}

bool stream_error() {
    return instance().stream && instance().stream->error();
}

void stream_raw(char c) {
    platform::File* f = instance().stream.get();
    if (!f) return;
    if (c == '\n') f->putc('\r');
    f->putc(c);
}

void stream_raw(std::string_view text) {
    platform::File* f = instance().stream.get();
    if (!f) return;
    while (!text.empty()) {
        size_t line_end = text.find('\n');
        // Without a line feed, line_end is npos and the minimum selects the whole rest. "ab\ncd"
        // is written as "ab", CR LF, "cd".
        f->write(text.data(), std::min(line_end, text.size()));
        if (line_end == std::string_view::npos) return;
        f->write("\r\n", 2);
        text.remove_prefix(line_end + 1);
    }
}

int wrap_indentation() {
    return std::min<int>(settings().wrap_indent, instance().line_width);
}

}  // namespace tv
