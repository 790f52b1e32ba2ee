// Finding the file on its disk and paging through it.
#include <cstdio>
#include <cstring>
#include <memory>

#include "catalog/catalog.h"
#include "comments/file_viewer.h"
#include "console/disk_errors.h"
#include "console/keyboard.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "core/settings.h"
#include "indexing/archive_frame.h"
#include "indexing/walk/filedirx.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/terminal/keys.h"

namespace tv {
namespace {

// Text starts on this row. With 25 rows a page has 9 lines, rows 14 to 22, which leaves row 23 for
// the cursor after the last newline and row 24 for the key help.
constexpr int kFirstViewRow = 14;
// Holds 79 characters and the terminator; read_view_line hands out the remainder of a longer line
// as the next one.
constexpr size_t kViewLine = 80;

// A file of an image opened for the viewer alone: the image stays open as long
// as the file.
class VolumeFile : public platform::FileBackend {
  public:
    // Takes over both objects. All calls go to the inner file; the volume is held only to keep the
    // image open beneath it.
    VolumeFile(std::unique_ptr<platform::Volume> volume,
               std::unique_ptr<platform::FileBackend> inner)
        : volume_(std::move(volume)), inner_(std::move(inner)) {}
    int64_t read(void* b, size_t n) override { return inner_->read(b, n); }
    int64_t write(const void* b, size_t n) override { return inner_->write(b, n); }
    bool seek(int64_t pos) override { return inner_->seek(pos); }
    int64_t size() override { return inner_->size(); }
    bool close() override { return inner_->close(); }

  private:
    // Members are destroyed in reverse order, so the inner file goes while its image still exists.
    std::unique_ptr<platform::Volume> volume_;  // declared first: destroyed last
    std::unique_ptr<platform::FileBackend> inner_;
};

// The format must have exactly one %s. A long path is cut to fit the buffer.
void bottom_notice(const char* format, const char* value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    show_message(text, kMsgBottomLine | kMsgNoBeep);
}

void bottom_line(const char* text) {
    ScreenState& s = screen_state();
    goto_xy(10, s.height - 1);
    write_text(text, kToScreen);
    clear_to_eol();
}

// The file on the disk in the drive, after the label check; null (with the
// message shown) when it is not there.
std::unique_ptr<platform::File> open_on_drive(uint32_t index, const DiskRecord* disk) {
    const Settings& s = settings();
    const char* root = s.drive_root[kFirstIndexingDrive];
    std::string path = view_path(root, index);
    if (path.empty()) {  // a damaged record whose directory is not in the table
        bottom_notice("File %s not found", file_at(index).name);
        return nullptr;
    }
    // A changer has every image at hand: the one that carries the disk's name.
    if (disk) {
        // When an image is found, its file is opened straight from it, without the drive test and
        // label check below. When none is found, the drive itself is tried.
        if (auto volume = platform::open_changer_image(root[0], disk->name)) {
            auto dp = platform::split_drive_path(path);
            // A path that cannot be split gives a null backend and so ends in the same message as
            // a file that is not there.
            auto backend = dp ? volume->open(dp->path, platform::OpenMode::Read) : nullptr;
            if (!backend) {
                bottom_notice("File %s not found", path.c_str());
                return nullptr;
            }
            // Ownership of the image moves into the file, since the local volume would otherwise
            // close it on return.
            return std::make_unique<platform::File>(
                std::make_unique<VolumeFile>(std::move(volume), std::move(backend)));
        }
    }
    // The user has already seen the error and cancelled, or been told of the invalid drive, so no
    // further message is needed.
    if (drive_ready(root) != 0) return nullptr;
    HeapBlock label = scan_label(s.drive_spec[kFirstIndexingDrive], IndexMode::Normal);
    // The comparison covers the 11 bytes of a volume name. Without a disk record any label counts
    // as wrong; a disk on which no label is found passes unchecked.
    if (label && (!disk || std::memcmp(label.get(), disk->name, 11) != 0)) {
        bottom_notice("Wrong disk, label is %s", label.get());
        return nullptr;
    }
    auto file = platform::open_file(path, platform::OpenMode::Read);
    if (!file) bottom_notice("File %s not found", path.c_str());
    return file;
}

// Pages through the text until F10.
void page_through(platform::TextInput& in) {
    ScreenState& s = screen_state();
    const int per_page = s.height - 16;
    const bool strip = settings().strip_high_bit != 0;
    char line[kViewLine];
    bool at_end = false;
    while (true) {
        bottom_line("HOME for top-of-file, F10 to return, any other to continue");
        clear_lines(kFirstViewRow, s.height - 2);
        for (int i = 0; i < per_page; ++i) {
            // Once the end is met, at_end stops further reading and the remaining rows of the page
            // are written as blank lines.
            if (at_end || !read_view_line(line, sizeof line, in, strip)) {
                line[0] = '\0';
                at_end = true;
            }
            size_t n = std::strlen(line);
            // read_view_line stops at the line feed, so the carriage return of a CR LF pair is
            // still at the end of the text.
            if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
            squeeze_text(line);
            write_text(line, kToScreen);
            newline(kToScreen);
        }
        if (at_end) bottom_line("At end-of-file, HOME for top-of-file or F10 to return");
        // At the end of the file only HOME and F10 are obeyed and other keys are read and dropped;
        // before it, any other key leaves this loop to draw the next page.
        while (true) {
            uint16_t key = read_key();
            if (key == key::kF10) return;
            if (key == key::kHome) {
                in.rewind();
                at_end = false;
                break;
            }
            if (!at_end) break;
        }
    }
}

}  // namespace

// A file in a subdirectory takes just the first two characters of drive_root, then the directory
// and a backslash. A file in the root takes drive_root whole, so the root has to bring its own
// separator. An empty result means that the parent directory is not in the table, and callers must
// test for it.
std::string view_path(const char* drive_root, uint32_t index) {
    const FileRecord& f = file_at(index);
    std::string path;
    if (f.parent != 0) {
        const char* dir = subdir_path(f.parent);
        if (!dir) return {};
        path.assign(drive_root, 2);
        path += dir;
        path += '\\';
    } else {
        path = drive_root;
    }
    path += f.name;
    if (f.ext[0]) {
        path += '.';
        path += f.ext;
    }
    return path;
}

// Members of archives are refused before any disk is touched. A null from open_on_drive needs no
// message here, because the user has been told by then. The file is declared before the text input
// that reads from it, so it outlives that input.
void view_file(uint32_t index) {
    const FileRecord& f = file_at(index);
    if (f.is_member()) {
        show_message("Sorry, viewing member of archive members not implemented",
                     kMsgBottomLine | kMsgNoBeep);
        return;
    }
    std::unique_ptr<platform::File> file = open_on_drive(index, disk_of(f));
    if (!file) return;
    platform::TextInput in(*file);
    page_through(in);
    file->close();
}

}  // namespace tv
