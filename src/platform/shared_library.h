// Shared libraries opened when first needed (dlopen) instead of at start-up: a
// run that never reads an archive or an ISO image then does not pay for mapping
// them and everything they depend on.  Each library's functions are reached
// through a table of function pointers (archive_library.h, iso9660_library.h).
#pragma once

#include <cstring>
#include <string>

namespace tv::platform {

// Opens the library named soname (or the file put in its place, below); null when
// it cannot be loaded, with the loader's reason in `error`.  A library stays
// loaded for the rest of the run.
void* open_shared_library(const char* soname, std::string& error);

// The address of a function of an opened library; null when it has none.
void* shared_library_symbol(void* handle, const char* name);

// Fills `function` with the library's function `name`; false when it has none
// (the reason is then added to `error`).
template <class Function>
bool resolve_function(void* handle, const char* name, Function& function, std::string& error) {
    void* address = shared_library_symbol(handle, name);
    if (!address) {
        error = std::string("no function ") + name + " in the library";
        return false;
    }
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof address);
    return true;
}

// Tests: loads `file` wherever soname is asked for ("" loads soname again).
void substitute_shared_library(const std::string& soname, const std::string& file);

// Changes with every substitution: a table loaded under another count is loaded
// again.
unsigned shared_library_generation();

// A library's table of functions, filled on first use and again after a
// substitution by fill(table, error), which opens the library and resolves every
// function (false, with the reason in error, when one is missing).  A table once
// filled keeps its functions when a later load fails: the libraries are never
// unloaded, and what was opened through them stays usable.
template <class Table, bool (*fill)(Table&, std::string&)>
class LazyLibrary {
  public:
    const Table* table() {
        refresh();
        return ok_ ? &table_ : nullptr;
    }
    const std::string& error() {
        refresh();
        return error_;
    }

  private:
    void refresh() {
        if (tried_ && generation_ == shared_library_generation()) return;
        tried_ = true;
        generation_ = shared_library_generation();
        error_.clear();
        Table table;
        ok_ = fill(table, error_);
        if (ok_) table_ = table;
    }

    bool tried_ = false;
    unsigned generation_ = 0;
    bool ok_ = false;
    Table table_;
    std::string error_;
};

}  // namespace tv::platform
