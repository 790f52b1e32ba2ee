// An import list of any bytes, read with one of four layouts (fixed columns,
// NAME.EXT with a common category, the comment left of the name, a category
// column) onto a small catalogue; then the same bytes read line by line the way
// the file viewer reads them.
#include <string>

#include "catalog/catalog.h"
#include "comments/comment_import.h"
#include "comments/file_viewer.h"
#include "core/names.h"
#include "fuzz_world.h"
#include "indexing/archive_frame.h"
#include "platform/file.h"
#include "platform/text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tv;
    fuzz::start_world();
    fuzz::fresh_catalog(20, 4, 4);
    for (const char* name : {"README.TXT", "PKZ204G.EXE", "LONGFILE", "NOTES.DOC"}) {
        FileRecord& f = file_at(catalog().file_count);
        f = FileRecord{};
        split_name_ext(name, f.name, f.ext);
        add_file();
    }
    std::string path = fuzz::input_file("FILES.BBS", data, size);
    if (path.size() > 60) return 0;  // longer than the importer's name field
    static const char* const kLayouts[] = {"\rN\r\r\r\r\rY\r", "NY\r\r\rDocs\rN\r",
                                           "\rN31\r40\r1\r\r\rY\r", "\rN\r\r25\r15\rY\r"};
    fuzz::script_keys(path + "\r" + kLayouts[size % 4]);
    tvimport();

    auto file = platform::open_file(path, platform::OpenMode::Read);
    if (!file) return 0;
    platform::TextInput in(*file);
    char line[80];
    while (read_view_line(line, sizeof line, in, (size & 4) != 0)) squeeze_text(line);
    return 0;
}
