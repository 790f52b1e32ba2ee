// Reading the printer definition file: comment lines up to "----", the printer
// name, the label id, then one description line and one value for every field.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/disk_errors.h"
#include "console/file_window.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/file_names.h"
#include "core/settings.h"
#include "output/printer/printer_definition.h"
#include "output/printer/printer_value.h"
#include "platform/file.h"
#include "platform/host.h"

namespace tv {
namespace {

constexpr size_t kLongestLine = 254;
constexpr const char* kDefaultName = "TVLPRINT.DEF";

PrinterDefinition& instance() {
    static PrinterDefinition d;
    return d;
}

// The format must hold exactly one %s, which receives text; a message over 399 characters is cut.
void alarm(const char* format, const char* text) {
    char message[400];
    std::snprintf(message, sizeof message, format, text);
    show_message(message, kMsgNoWait);
}

// Control bytes of the file would act as screen mark-up: shown as '?'.
std::string shown(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return out;
}

// The name to read, edited by the user; false on Esc.
bool ask_file_name(PrinterDefinition& d) {
    // The environment and the default name count only while no name is known; later calls offer
    // the name used last.
    if (d.file_name.empty())
        d.file_name = merge_name(platform::env("TVLPRINT").value_or(""), kDefaultName);
    write_strings(true, {"Enter/edit printer configuration file name", ", TAB popup", ":\n"});
    // One byte beyond the capacity and zero-filled, so the name stays terminated even when strncpy
    // fills all of kNameCapacity.
    char name[kNameCapacity + 1] = {};
    std::strncpy(name, d.file_name.c_str(), kNameCapacity);
    edit_file_name(name, true);
    // Leaves before the name is stored, so Esc keeps the earlier one.
    if (command_aborted()) return false;
    // Trailing blanks left from the editing would otherwise become part of the name that is
    // opened.
    d.file_name = name;
    while (!d.file_name.empty() && d.file_name.back() == ' ') d.file_name.pop_back();
    return true;
}

bool read_fields(platform::File& file, PrinterDefinition& d) {
    std::string line;
    bool found = false;
    // Only the first four characters are compared, so a longer row of dashes ends the comments as
    // well.
    while (read_definition_line(file, line))
        if (line.compare(0, 4, "----") == 0) {
            found = true;
            break;
        }
    if (!found) {
        show_message("Unable to find string ---- marking end of comments", kMsgNoWait);
        return false;
    }
    // Two reads: the first line is a description and is overwritten by the second, which holds the
    // value. The label id below is read the same way.
    if (!read_definition_line(file, line) || !read_definition_line(file, line)) {
        show_message("Error reading printer name field", kMsgNoWait);
        return false;
    }
    d.printer_name = line;
    write_strings(true, {"Configured for ", shown(d.printer_name).c_str(), "\n"});
    if (!read_definition_line(file, line) || !read_definition_line(file, line)) {
        show_message("Error reading label id field", kMsgNoWait);
        return false;
    }
    d.label_id = line;
    for (int i = 0; i < kPrinterFieldCount; ++i) {
        const PrinterField& f = kPrinterFields[i];
        std::string value;
        // read_field returns 0 for success, the reverse of this function's bool.
        if (read_field(file, value, f.maximum, f.label)) return false;
        // A table entry with a bytes member takes the whole value as a string; the others store a
        // single byte through the member pointer f.byte.
        if (f.bytes) {
            d.*f.bytes = value;
            continue;
        }
        // An empty value counts as 0, so a field marked nonzero rejects it too.
        const uint8_t byte = value.empty() ? 0 : static_cast<uint8_t>(value[0]);
        if (byte == 0 && f.nonzero) {
            // A label row without columns, width or lines never fills.
            alarm("Field %s in printer configuration file cannot be 0", f.label);
            return false;
        }
        d.*f.byte = byte;
    }
    return true;
}

}  // namespace

PrinterDefinition& printer_definition() {
    return instance();
}

void reset_printer_definition() {
    instance() = PrinterDefinition{};
}

bool read_definition_line(platform::File& file, std::string& line) {
    line.clear();
    int c = file.getc();
    // False means that the file ended before any character. An empty line returns true with an
    // empty string, and a last line without a line feed is still delivered.
    if (c < 0) return false;
    const bool strip = settings().strip_high_bit != 0;
    for (; c >= 0 && c != '\n'; c = file.getc()) {
        // A longer line keeps its first 254 characters; the rest is dropped, so
        // that the lines after it stay in step.
        if (line.size() < kLongestLine) line += static_cast<char>(strip ? (c & 0x7F) : c);
    }
    // Drops the carriage return of a CR LF line end, which would otherwise count as part of the
    // value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

int read_field(platform::File& file, std::string& destination, int maximum, const char* label) {
    destination.clear();
    std::string line;
    // The result can be ignored: at the end of the file the first read in the loop fails too and
    // reports the error.
    read_definition_line(file, line);  // the description
    ValueParser parser(maximum);
    while (true) {
        if (!read_definition_line(file, line)) {
            alarm("Error reading %s field from printer config file", label);
            return 1;
        }
        ValueStatus status = parser.parse_line(line);
        // A value may run over several lines. The same parser is fed until it reports something
        // other than kContinued, and its bytes are fetched only then.
        if (status == ValueStatus::kContinued) continue;
        if (status == ValueStatus::kTooLong) {
            alarm("Field %s in printer configuration file is too long", label);
            return 1;
        }
        if (status == ValueStatus::kBadSyntax) {
            // Shows the rejected line up to the point where the parser stopped, so that the two
            // messages after it can refer to the characters above.
            show_message(shown(std::string_view(line).substr(0, parser.error_at())).c_str(),
                         kMsgNoWait);
            alarm("\nError interpreting %s field from printer config file", label);
            show_message("\nError detected after scanning characters shown above", kMsgNoWait);
            return 1;
        }
        destination = parser.bytes();
        return 0;
    }
}

int load_printer_definition(bool force) {
    PrinterDefinition& d = instance();
    // Once a definition is loaded, callers get it without a question; force asks for the name and
    // reads again.
    if (d.loaded && !force) return 0;
    if (!ask_file_name(d)) return 1;
    // A nonzero result means the drive cannot be used, and the load ends before any attempt to
    // open the file.
    if (drive_ready(d.file_name.c_str())) return 1;
    std::unique_ptr<platform::File> file =
        platform::open_file(d.file_name, platform::OpenMode::Read);
    if (!file) {
        alarm("File %s not found", d.file_name.c_str());
        return 1;
    }
    // The result is kept until the file is closed, so success and failure share the same close.
    const bool read = read_fields(*file, d);
    file->close();
    if (!read) return 1;
    // Set only after every field was read. When a first load fails, the next call therefore asks
    // again.
    d.loaded = true;
    return 0;
}

}  // namespace tv
