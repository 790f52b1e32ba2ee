#include "platform/shared_library.h"

#include <dlfcn.h>

#include <map>

namespace tv::platform {
namespace {

std::map<std::string, std::string>& substitutes() {
    static std::map<std::string, std::string> files;
    return files;
}

unsigned generation = 0;

}  // namespace

void* open_shared_library(const char* soname, std::string& error) {
    auto found = substitutes().find(soname);
    std::string file = found == substitutes().end() ? std::string(soname) : found->second;
    // The libraries' own symbols stay theirs: nothing else binds to them by name.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's text begins with the file's name, said once here.
        const char* said = dlerror();
        std::string reason = said ? said : "";
        if (reason.starts_with(file + ": ")) reason.erase(0, file.size() + 2);
        error = "cannot load " + std::string(soname) + (reason.empty() ? "" : ": " + reason);
    }
    return handle;
}

void* shared_library_symbol(void* handle, const char* name) {
    return dlsym(handle, name);
}

void substitute_shared_library(const std::string& soname, const std::string& file) {
    if (file.empty())
        substitutes().erase(soname);
    else
        substitutes()[soname] = file;
    ++generation;
}

unsigned shared_library_generation() {
    return generation;
}

}  // namespace tv::platform
