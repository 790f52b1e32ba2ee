#include "app/scripted.h"

#include <cctype>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/size_limits.h"
#include "catalog/catalog.h"
#include "catalog/database.h"
#include "console/display.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/program.h"
#include "core/settings.h"
#include "indexing/diskadd.h"
#include "output/listing/listing.h"
#include "output/long_name_fields.h"
#include "output/volumes/volume_listing.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/host.h"
#include "platform/memory.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

// A question the answers do not settle: the default was refused again and again.
struct Unanswered : std::runtime_error {
    explicit Unanswered(const std::string& question) : std::runtime_error(question) {}
};

constexpr int kMostDefaults = 4;  // the same question answered by default in a row

// A terminal in memory that answers each question when the program waits for a
// key: from the request where it says, with the default (Enter) otherwise.
class AnswerTerminal : public platform::HeadlessTerminal {
  public:
    AnswerTerminal(const ScriptRequest& r, std::string listing_file)
        : request_(r), listing_file_(std::move(listing_file)) {}

    std::optional<platform::InputEvent> read_input(int wait_ms) override {
        if (wait_ms != 0 && keys_left() == 0) answer();
        return HeadlessTerminal::read_input(wait_ms);
    }

    bool drive_failed() const { return drive_failed_; }

  private:
    enum class Phase { Options, Parameters, Output };

    std::string near_cursor(int rows_above) const {
        std::string text;
        for (int y = std::max(0, cursor_y() - rows_above); y <= cursor_y(); ++y)
            text += row_text(y) + "\n";
        return text;
    }

    void answer() {
        const std::string here = row_text(cursor_y());
        const std::string above = near_cursor(1);
        auto has = [](const std::string& text, const char* what) {
            return text.find(what) != std::string::npos;
        };
        if (request_.index_drive) {
            if (has(here, "Hit space bar to read next disk")) {
                type(disks_asked_++ < disks_to_read() ? " " : "q");
                return;
            }
            if (has(here, "Enter option L,E,^E,D,ENTER:")) {
                type("E");
                return;
            }
            if (has(here, "Enter name for this disk:")) {
                type(disk_name_from_media() + "\r");
                return;
            }
            if (has(above, "Hit Y to retry")) {
                drive_failed_ = true;
                type("N");
                return;
            }
            // --save of a catalogue beyond the standard limits: only TALLYVOL/Extended
            // holds one, and --extended asked for that edition.
            if (has(here, "will require Tallyvol/Extended, is this acceptable")) {
                type("Y");
                return;
            }
        } else {
            // The volume listing: by volume name, without the disks' comments.
            if (request_.volumes && has(here, "Enter sort option")) {
                type("0");
                return;
            }
            if (request_.volumes && has(here, "Print volume comments and categories?")) {
                type("n");
                return;
            }
            if (phase_ == Phase::Options && has(above, "list of desired options")) {
                phase_ = Phase::Parameters;
                type("\r");
                return;
            }
            if (phase_ == Phase::Parameters && has(above, "Enter/edit sort options")) {
                phase_ = Phase::Output;
                type("\r");
                return;
            }
            if (phase_ == Phase::Parameters) {
                if (next_param_ < request_.params.size()) {
                    type(request_.params[next_param_++] + "\r");
                } else {
                    push_key(key::kEnter);
                }
                return;
            }
            if (has(here, "(P/S/D/E)?") || has(here, "(P/S/D)?")) {
                type(request_.export_records ? "e" : "d");
                return;
            }
            if (has(here, "field separator")) {
                push_key(static_cast<uint8_t>(request_.separator));
                return;
            }
            if (has(here, "Enter disk file name:")) {
                type(listing_file_ + "\r");
                return;
            }
            if (has(here, "headers in disk file?") || has(here, "left margin allowance")) {
                type("n");
                return;
            }
        }
        // Anything else takes its default; one that refuses it (asking again, or
        // insisting on an answer) has no answer here.
        if (here == last_default_ || has(here, "answer required")) {
            if (++defaults_in_a_row_ >= kMostDefaults) throw Unanswered(question_);
        } else {
            last_default_ = here;
            question_ = trimmed(above);
            defaults_in_a_row_ = 1;
        }
        push_key(key::kEnter);
    }

    static std::string trimmed(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        while (!s.empty() && (s.front() == '\n' || s.front() == ' ')) s.erase(0, 1);
        for (char& c : s)
            if (c == '\n') c = ' ';
        return s;
    }

    int disks_to_read() const {
        int images = platform::changer_image_count(request_.index_drive);
        return platform::is_changer(request_.index_drive) ? images : 1;
    }

    // An unlabelled disk is named after its image file (without extension) or its
    // folder, upper-cased and cut to 11 characters.
    std::string disk_name_from_media() const {
        std::string path = platform::media_in_drive(request_.index_drive);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        size_t slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!platform::media_is_folder(request_.index_drive)) {
            size_t dot = name.find_last_of('.');
            if (dot != std::string::npos && dot > 0) name.resize(dot);
        }
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name.size() > 11) name.resize(11);
        return name.empty() ? "DISK" : name;
    }

    const ScriptRequest& request_;
    const std::string listing_file_;
    Phase phase_ = Phase::Options;
    size_t next_param_ = 0;
    int disks_asked_ = 0;
    bool drive_failed_ = false;
    std::string last_default_;
    std::string question_;  // the question the current run of defaults answers
    int defaults_in_a_row_ = 0;
};

void complain(const std::string& text) {
    platform::write_stderr("tallyvol: " + text + "\n");
}

// The length of the UTF-8 sequence of two to four bytes at i, or 0.
size_t utf8_sequence(const std::string& bytes, size_t i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > bytes.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// The listing file as UTF-8 lines with LF ends: CR and form feeds dropped.  The
// file is in code page 437, except the long-name fields of an export, which are
// UTF-8 already: with utf8_fields their sequences are kept as they are.
std::string listing_text(const std::string& bytes, bool utf8_fields = false) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (size_t n = utf8_fields && b >= 0x80 ? utf8_sequence(bytes, i) : 0) {
            out.append(bytes, i, n);
            i += n - 1;
            continue;
        }
        if (b == '\r' || b == '\f') continue;
        if (b == '\n' || b == '\t') {
            out += static_cast<char>(b);
            continue;
        }
        char32_t u = platform::cp437_to_unicode(b);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    while (out.size() > 1 && out.back() == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    size_t first = out.find_first_not_of('\n');
    return first == std::string::npos ? std::string() : out.substr(first);
}

std::string read_whole(const std::string& name) {
    std::string bytes;
    auto f = platform::open_file(name, platform::OpenMode::Read);
    if (!f) return bytes;
    char buf[4096];
    while (true) {
        size_t n = f->read(buf, sizeof buf);
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    f->close();
    return bytes;
}

// The header line of an export: the names of the fields in record order.
std::string export_header(char separator, bool volumes) {
    static const char* const kFileFields[] = {
        "name",   "extension", "size",   "month",        "day",     "year",     "hour",
        "minute", "second",    "volume", "subdirectory", "archive", "category", "comment"};
    static const char* const kVolumeFields[] = {
        "volume", "free", "total", "files", "subdirectories", "month", "day", "year", "bootable"};
    std::string line;
    auto add = [&](const auto& fields) {
        for (const char* f : fields) {
            if (!line.empty()) line += separator;
            line += f;
        }
    };
    if (volumes) {
        add(kVolumeFields);
    } else {
        add(kFileFields);
        if (long_names_shown()) add(std::initializer_list<const char*>{"long name", "long path"});
    }
    return line + "\n";
}

int list_to_stdout(const ScriptRequest& r, const std::string& file) {
    int result = r.volumes ? vollist(kAskVolumeListing) : list_files(kSelectSortPrint);
    std::string text =
        listing_text(read_whole(file), r.export_records && !r.volumes && long_names_shown());
    if (result != 0 || text.empty()) return 1;
    if (r.export_records && r.header) text = export_header(r.separator, r.volumes) + text;
    platform::write_stdout(text);
    return 0;
}

int disks_indexed = 0;

// One line per disk: name, files, subdirectories, bytes free.
void report_disk(const DiskRecord& d) {
    ++disks_indexed;
    std::string name = d.name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    char line[128];
    std::snprintf(line, sizeof line, "%s: %u files, %u subdirectories, %lu bytes free\n",
                  name.c_str(), d.files, d.subdirs, static_cast<unsigned long>(d.free_bytes));
    platform::write_stdout(line);
}

// A message's lines as UTF-8, without their trailing blanks; empty lines left out.
std::vector<std::string> message_lines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text;; ++p) {
        if (*p == '\n' || *p == '\0') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (!line.empty()) lines.push_back(listing_text(line));
            line.clear();
            if (*p == '\0') break;
        } else {
            line += *p;
        }
    }
    return lines;
}

// The indexing run's messages as plain lines among the disk lines.
void print_message(const char* text) {
    for (const std::string& line : message_lines(text)) platform::write_stdout(line + "\n");
}

// The messages of the start-up's load, told on standard error when it fails.
std::vector<std::string>& load_messages() {
    static std::vector<std::string> messages;
    return messages;
}

void keep_load_message(const char* text) {
    for (std::string& line : message_lines(text)) load_messages().push_back(std::move(line));
}

int index_drive(const ScriptRequest& r, AnswerTerminal& term) {
    settings().ask_before_replacing = 0;
    // A run alternates between the two indexing drives: both are the one asked for.
    set_drive_letter(kFirstIndexingDrive, r.index_drive);
    set_drive_letter(kSecondIndexingDrive, r.index_drive);
    disks_indexed = 0;
    set_disk_indexed_hook(report_disk);
    prompt_state().message_listener = print_message;
    diskadd(IndexMode::Normal);
    prompt_state().message_listener = nullptr;
    set_disk_indexed_hook(nullptr);
    if (term.drive_failed()) {
        complain(std::string("drive ") + r.index_drive + ": could not be read");
        return 2;
    }
    if (disks_indexed == 0) return 1;
    if (r.save && !save_database_as(program().database_name)) {
        complain("the database " + program().database_name + " could not be written");
        return 2;
    }
    return 0;
}

}  // namespace

ScriptRequest& script_request() {
    static ScriptRequest request;
    return request;
}

int run_script(const ScriptRequest& request, bool config_named,
               const std::function<void()>& name_files) {
    Program& p = program();
    // --find PATTERN... is the selection option 1 with the patterns as its values.
    ScriptRequest r = request;
    if (!r.find.empty()) {
        r.select_given = true;
        r.select.assign(1, '1');
        std::vector<std::string> params = r.find;
        params.insert(params.end(), r.params.begin(), r.params.end());
        r.params = std::move(params);
    }
    const std::string folder = platform::make_temp_folder();
    if (folder.empty()) {
        complain("cannot make a temporary folder");
        return 2;
    }
    const std::string file = folder + "/listing.txt";
    auto owned = std::make_unique<AnswerTerminal>(r, file);
    AnswerTerminal& term = *owned;
    platform::set_terminal(std::move(owned));
    display_setup(kMethodVga);
    name_files();
    if (config_named && !platform::file_exists(p.config_name)) {
        complain("cannot read the configuration file " + p.config_name);
        platform::remove_temp_folder(folder);
        return 2;
    }
    if (r.listing() && !platform::file_exists(p.database_name)) {
        complain("cannot read the database file " + p.database_name);
        platform::remove_temp_folder(folder);
        return 2;
    }
    p.dos_version = 622;
    p.scratch = mem::alloc(1024);
    p.database_named = true;  // loaded without the name prompt; a new one starts empty
    int status = 2;
    try {
        // What the load says goes to standard error when it fails.
        load_messages().clear();
        if (r.listing()) prompt_state().message_listener = keep_load_message;
        size_limits(kLimitsStartUp);
        prompt_state().message_listener = nullptr;
        if (r.listing() && p.load_failed) {
            complain("cannot read the database file " + p.database_name);
            for (const std::string& m : load_messages()) complain(m);
            platform::remove_temp_folder(folder);
            return 2;
        }
        if (r.select_given) {
            // The option list as typed at the selection prompt.
            std::memset(settings().selection_list, 0, sizeof settings().selection_list);
            std::strncpy(settings().selection_list, r.select.c_str(),
                         sizeof settings().selection_list - 1);
        }
        status = r.index_drive ? index_drive(r, term) : list_to_stdout(r, file);
    } catch (const Unanswered& e) {
        complain(std::string("no answer to the question: ") + e.what());
        status = 2;
    }
    platform::remove_temp_folder(folder);
    return status;
}

}  // namespace tv
