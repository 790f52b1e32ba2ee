#include "catalog/config_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/config_layout.h"
#include "catalog/db_format.h"
#include "console/disk_errors.h"
#include "console/display.h"
#include "console/file_prompts.h"
#include "console/file_window.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/critical_error.h"
#include "platform/file.h"
#include "platform/host_reason.h"
#include "platform/safe_write.h"

namespace tv {
namespace {

// A configuration line into a field of capacity characters: a line longer than
// the field leaves its rest for the next field; a line that ends without its line
// feed is a read error.  A line that fills its field exactly is whole: its line
// feed is taken with it (the writer stores full-length macros and strings, and
// leaving the line feed would shift every later field by one line).
bool read_field(platform::File& f, char* buf, size_t capacity) {
    size_t n = 0;
    while (n < capacity) {
        int c = f.getc();
        if (c < 0) return false;
        if (c == '\n') {
            buf[n] = '\0';
            return true;
        }
        buf[n++] = static_cast<char>(c);
    }
    buf[n] = '\0';
    int next = f.getc();
    if (next < 0) return false;
    if (next != '\n') f.seek(-1, SEEK_CUR);
    return true;
}

// One byte of the single-byte sections; 255 counts as the end of the file.
bool read_byte(platform::File& f, int& b) {
    b = f.getc();
    return b >= 0 && b != 0xFF;
}

uint16_t decode_flag(int b) {
    return b == 'Y' ? 1 : b == 'M' ? 2 : 0;
}
char encode_flag(uint16_t v) {
    return v == 0 ? 'N' : v == 2 ? 'M' : 'Y';
}

// A section of coded bytes: a zero byte ends it early; entries beyond the ones
// known are skipped up to the zero byte.
bool read_flag_section(platform::File& f, uint16_t* const* slots, int count) {
    for (int i = 0;; ++i) {
        int b;
        if (!read_byte(f, b)) return false;
        if (b == 0) return true;
        if (i < count) *slots[i] = decode_flag(b);
    }
}

// The size limits of the wide entries after the 39 numbers: TALLYVOL/Extended
// takes them; the standard edition skips them as any entry it does not know.
void apply_wide_limits(const uint16_t* words, int count) {
    if (!program().extended_edition || count < 2 * kWideLimitCount) return;
    Settings& s = settings();
    for (int l = 0; l < kWideLimitCount; ++l)
        s.*kWideLimitFields[l] = words[2 * l] | static_cast<uint32_t>(words[2 * l + 1]) << 16;
}

bool read_number_section(platform::File& f) {
    Settings& s = settings();
    uint16_t wide[2 * kWideLimitCount];
    int wide_count = 0;
    for (int i = 0;; ++i) {
        int marker;
        if (!read_byte(f, marker)) return false;
        if (marker == 0) break;
        uint8_t w[2];
        if (f.read(w, 2) != 2) return false;
        const auto v = static_cast<uint16_t>(w[0] | w[1] << 8);
        if (i < kNumberCount) {
            set_stored_number(s, i, v);
        } else if (wide_count < 2 * kWideLimitCount) {
            wide[wide_count++] = v;
        }
    }
    apply_wide_limits(wide, wide_count);
    return true;
}

// Values a menu could never have stored are put back in range, so that no table
// is indexed with them: a choice to its first text, a bounded number to its
// maximum, a colour to its default, a drive to A.
void sanitize_loaded_values() {
    Settings& s = settings();
    for (int i = 0; i < kNumberCount; ++i) {
        const NumberField& n = kNumberFields[i];
        const uint16_t v = stored_number(s, i);
        if (n.max != 0xFFFF && v > n.max) set_stored_number(s, i, n.choice ? 0 : n.max);
    }
    const Settings defaults;
    for (int i = 0; i < 15; ++i)
        if (s.colours[i] > (i < 5 ? 3 : 7)) s.colours[i] = defaults.colours[i];
    for (uint16_t& sw : s.archive_switch)
        if (sw > 2) sw = 1;
    for (int d = 0; d < 3; ++d) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s.drive_letter(d))));
        set_drive_letter(d, c >= 'A' && c <= 'Z' ? c : 'A');
    }
}

enum class ReadResult { Ok, Error, OutOfMemory };

ReadResult read_exceptions(platform::File& f) {
    Settings& s = settings();
    free_spec_list(s.exceptions);
    s.exceptions = nullptr;
    while (true) {
        char name[9], ext[4];
        if (!read_field(f, name, 8) || !read_field(f, ext, 3)) return ReadResult::Error;
        if (!name[0] && !ext[0]) return ReadResult::Ok;
        SpecEntry* e = new_spec_entry(name, ext);
        if (!e) return ReadResult::OutOfMemory;
        s.exceptions = append_spec(s.exceptions, e);
    }
}

ReadResult read_configuration(platform::File& f) {
    Settings& s = settings();
    char line[80];
    if (!read_field(f, line, 9) || std::strncmp(line, kConfigMagic, 8) != 0)
        return ReadResult::Error;
    for (int d = 0; d < 3; ++d) {
        int b;
        if (!read_byte(f, b)) return ReadResult::Error;
        set_drive_letter(d, static_cast<char>(b));
    }
    for (auto& macro : s.macros)
        if (!read_field(f, macro, kMacroLength)) return ReadResult::Error;

    uint16_t* flags[kFlagCount + kAddedFlagCount];
    for (int i = 0; i < kFlagCount; ++i) flags[i] = &(s.*kFlagFields[i]);
    for (int i = 0; i < kAddedFlagCount; ++i) {
        flags[kFlagCount + i] = &(s.*kAddedFlagFields[i]);
        s.*kAddedFlagFields[i] = 0;  // written only while on
    }
    if (!read_flag_section(f, flags, kFlagCount + kAddedFlagCount)) return ReadResult::Error;
    set_raw_mode(1);
    uint16_t* switches[kArchiveRows];
    for (int i = 0; i < kArchiveRows; ++i) switches[i] = &s.archive_switch[i];
    if (!read_flag_section(f, switches, kArchiveRows)) return ReadResult::Error;
    if (!read_number_section(f)) return ReadResult::Error;
    sanitize_loaded_values();
    update_date_style();
    s.menu_method = s.method;
    s.menu_screen_height = s.screen_height;
    s.menu_screen_width = s.screen_width;

    uint8_t colours[30];
    if (f.read(colours, 30) != 30) return ReadResult::Error;
    for (int i = 0; i < 15; ++i)
        s.colours[i] = static_cast<uint16_t>(colours[2 * i] | colours[2 * i + 1] << 8);
    sanitize_loaded_values();
    apply_colours(true);
    select_role(kRoleNormal);

    if (ReadResult r = read_exceptions(f); r != ReadResult::Ok) return r;
    if (!read_field(f, s.auto_category_text, 25) || !read_field(f, s.start_path, 66) ||
        !read_field(f, s.selection_list, 32) || !read_field(f, s.sort_keys, 32))
        return ReadResult::Error;
    return ReadResult::Ok;
}

bool write_configuration(platform::File& f) {
    Settings& s = settings();
    bool ok = write_text_line(kConfigMagic, f) == 0;
    for (int d = 0; d < 3 && ok; ++d) ok = f.putc(s.drive_letter(d));
    for (int i = 0; i < kMacroCount && ok; ++i) ok = write_text_line(s.macros[i], f) == 0;
    for (int i = 0; i < kFlagCount && ok; ++i) ok = f.putc(encode_flag(s.*kFlagFields[i]));
    // The added flags follow while any of them is on (an off one before an on one
    // is written as 'N' to keep the positions).
    int added = kAddedFlagCount;
    while (added > 0 && s.*kAddedFlagFields[added - 1] == 0) --added;
    for (int i = 0; i < added && ok; ++i) ok = f.putc(encode_flag(s.*kAddedFlagFields[i]));
    ok = ok && f.putc('\0');
    for (int i = 0; i < kArchiveRows && ok; ++i) ok = f.putc(encode_flag(s.archive_switch[i]));
    ok = ok && f.putc('\0');
    for (int i = 0; i < kNumberCount && ok; ++i)
        ok = f.putc('V') && write_word(f, stored_number(s, i));
    if (needs_wide_limits(s))
        for (int l = 0; l < kWideLimitCount && ok; ++l) {
            const uint32_t v = s.*kWideLimitFields[l];
            ok = f.putc('V') && write_word(f, static_cast<uint16_t>(v & 0xFFFF)) && f.putc('V') &&
                 write_word(f, static_cast<uint16_t>(v >> 16));
        }
    ok = ok && f.putc('\0');
    for (int i = 0; i < 15 && ok; ++i) ok = write_word(f, s.colours[i]);
    for (SpecEntry* e = s.exceptions; e && ok; e = e->next)
        ok = write_text_line(e->name, f) == 0 && write_text_line(e->ext, f) == 0;
    ok = ok && f.putc('\n') && f.putc('\n');
    for (const char* text : {s.auto_category_text, s.start_path, s.selection_list, s.sort_keys})
        ok = ok && write_text_line(text, f) == 0;
    return ok && !f.error();
}

void report_read_error(const std::string& name) {
    display_setup(screen_state().startup_method);
    clear_screen();
    char text[400];
    std::snprintf(text, sizeof text, "\nError reading configuration file %s", name.c_str());
    show_message(text, kMsgNoWait);
    show_message("possibly created by a previous version of TALLYVOL?", kMsgNoBeep);
}

}  // namespace

bool write_configuration_file(const std::string& name) {
    auto out = platform::SafeWrite::begin(name);
    return out && write_configuration(out->file()) && out->flush() && out->finish() &&
           out->commit();
}

void ask_configuration_name(int direction) {
    write_strings(true, {"Enter/edit ", direction ? "output" : "input", " configuration file name",
                         ", TAB popup,", " or ", "ESC", ":\n"});
    char name[kNameCapacity + 1] = {};
    std::strncpy(name, program().config_name.c_str(), kNameCapacity);
    edit_file_name(name, true);
    program().config_name = name;
}

int getconf(int mode) {
    Program& p = program();
    if (mode == 0) {
        ask_configuration_name(0);
        if (command_aborted()) return 1;
    }
    if (drive_ready(p.config_name.c_str())) return 1;
    auto file = platform::open_file(p.config_name, platform::OpenMode::Read);
    if (!file) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "Configuration file %s not found.\nConfiguration unchanged",
                      p.config_name.c_str());
        show_message(text, kMsgNoBeep);
        return 1;
    }
    ReadResult r = read_configuration(*file);
    if (r == ReadResult::OutOfMemory) {
        show_message("Out of memory in getconf", 0);
        file->close();
        return 1;
    }
    if (r == ReadResult::Error) {
        file->close();
        report_read_error(p.config_name);
        return 1;
    }
    file->close();
    display_setup(settings().method);
    clear_screen();
    write_strings(true, {"Configuration initialized from file ", p.config_name.c_str(), "\n"});
    return 0;
}

void save_configuration() {
    Program& p = program();
    ask_configuration_name(1);
    if (command_aborted()) return;
    if (blank_in_name(p.config_name)) return;
    if (drive_ready(p.config_name.c_str())) return;
    // The file is written beside the old one and renamed into place, so a failed
    // save leaves the previous configuration as it was.
    platform::take_host_reason();  // only this save's reason is shown
    platform::install_guard();
    auto out = platform::SafeWrite::begin(p.config_name);
    platform::remove_guard();
    if (!out) {
        if (platform::critical_error_code() != 0) {
            show_message_with_reason("Can't write, check disk for write protection",
                                     platform::take_host_reason());
        } else {
            char text[400];
            std::snprintf(text, sizeof text, "Unable to open %s, configuration info not saved",
                          p.config_name.c_str());
            show_message_with_reason(text, platform::take_host_reason());
        }
        return;
    }
    if (!write_configuration(out->file()) || !out->flush() || !out->finish() || !out->commit()) {
        show_message("Error writing configuration file", 0);
        return;
    }
    write_strings(true, {"\nConfiguration file ", p.config_name.c_str(), " saved"});
}

}  // namespace tv
