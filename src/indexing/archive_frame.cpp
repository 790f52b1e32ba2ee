/*
 * Ties archive and image extensions to reader functions and settings switches, and gives those
 * readers their common helpers. Opening an archive swaps the wildcard of the search specification
 * for the file name and hands back the directory length, which the corruption report takes to
 * print the same directory. Raw comment bytes are squeezed, cut and trimmed before they reach a
 * record.
 */
#include "indexing/archive_frame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "catalog/catalog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "platform/memory.h"

namespace tv {

// Each row names its switch because table position stops matching ArchiveRow once two extensions
// share one: GZ is at index 18 here but uses kRowTgz, which is 17. kReaderRows must equal the
// number of rows, since a spare row's null pattern would reach strcmp in carry_comments.cpp.
const ReaderRow reader_table[kReaderRows] = {
    {"ARC", arcadd, kRowArc},
    {"ARK", arcadd, kRowArk},
    {"LBR", lbradd, kRowLbr},
    {"LZH", lzhadd, kRowLzh},
    {"LZS", lzhadd, kRowLzs},
    {"PAK", arcadd, kRowPak},
    {"PKA", arcadd, kRowPka},
    {"ZIP", zipadd, kRowZip},
    {"ZOO", zooadd, kRowZoo},
    {"A??", arjadd, kRowArj},
    {"GIF", gifadd, kRowGif},
    {"SDN", arcadd, kRowSdn},
    {"BMP", bmpadd, kRowBmp},
    {"PCX", pcxadd, kRowPcx},
    {"TIF", tifadd, kRowTif},
    {"HYP", hypadd, kRowHyp},
    // Beyond the first sixteen.
    {"TAR", taradd, kRowTar},
    {"TGZ", taradd, kRowTgz},
    {"GZ", compressed_taradd, kRowTgz},
    {"TBZ", taradd, kRowTbz},
    {"BZ2", compressed_taradd, kRowTbz},
    {"TXZ", taradd, kRowTxz},
    {"XZ", compressed_taradd, kRowTxz},
    {"ZST", compressed_taradd, kRowZst},
    {"7Z", sevenzipadd, kRow7z},
    {"RAR", raradd, kRowRar},
    {"CAB", cabadd, kRowCab},
    {"ISO", isoadd, kRowIso},
    {"PNG", pngadd, kRowPng},
    {"JPG", jpgadd, kRowJpg},
    {"JPE", jpgadd, kRowJpg},
};

int reader_switch(const ReaderRow& row) {
    return settings().archive_switch[row.row];
}

bool ask_extract(const char* name) {
    if (!settings().ask_before_extracting) return false;
    write_strings(true, {"Extract file/comment info from ", name, "? "});
    return ask_yes_no(1) == 0;
}

std::unique_ptr<platform::File> open_archive(const char* search_spec, const char* name,
                                             size_t& dir_len) {
    size_t spec_len = std::strlen(search_spec);
    dir_len = spec_len >= 3 ? spec_len - 3 : 0;
    std::string path(search_spec, dir_len);
    path += name;
    auto file = platform::open_file(path, platform::OpenMode::Read);
    if (!file) write_strings(false, {"Unable to open ", path.c_str(), "\n"});
    return file;
}

void squeeze_text(char* text) {
    auto separator = [](unsigned char c) {
        return c < 0x20 || c == 0x7F || (c >= 0xB0 && c <= 0xDF) || c == 0xFF || c == ' ';
    };
    // The state tracks the blanks written since the last text. After the second one, Outside drops
    // the rest, so a word, five blanks and a word keep two blanks between them. The output never
    // gets ahead of the input, which lets both share one buffer.
    enum { Outside, Word, OneBlank } state = Outside;
    char* out = text;
    for (char* in = text; *in; ++in) {
        bool sep = separator(static_cast<unsigned char>(*in));
        switch (state) {
            case Outside:
                if (!sep) {
                    *out++ = *in;
                    state = Word;
                }
                break;
            case Word:
                *out++ = sep ? ' ' : *in;
                if (sep) state = OneBlank;
                break;
            case OneBlank:
                *out++ = sep ? ' ' : *in;
                state = sep ? Outside : Word;
                break;
        }
    }
    *out = '\0';
}

bool set_comment_text(char* buf, FileRecord& record, size_t n) {
    // Writes just past the text, so buf needs room for n + 1 bytes.
    buf[n] = '\0';
    squeeze_text(buf);
    size_t limit = settings().max_comment_length;
    if (std::strlen(buf) > limit) buf[limit] = '\0';
    // The cut can leave a blank at the end, so trimming comes after it.
    trim_blanks(buf);
    if (!buf[0]) return false;
    return !replace_text(record.comment, buf);
}

void report_corrupted(const char* search_spec, size_t dir_len, const char* name, const char* text) {
    std::string dir(search_spec, std::min(dir_len, std::strlen(search_spec)));
    write_strings(false, {"\v", dir.c_str(), name, text});
}

bool memory_almost_out() {
    if (mem::free_bytes() >= 4096) return false;
    show_message("Almost out of memory, directory partially processed", 0);
    return true;
}

}  // namespace tv
