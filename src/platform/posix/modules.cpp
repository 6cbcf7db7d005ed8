#include "platform/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace zdoldb {
namespace {

// Looks beside the program first, as Windows does, and then where the system keeps libraries.
ModuleHandle OpenLibrary(const std::string& fileName) {
    std::error_code ignored;
    const auto beside = std::filesystem::read_symlink("/proc/self/exe", ignored).replace_filename(fileName);
    return dlopen(std::filesystem::exists(beside, ignored) ? beside.c_str() : fileName.c_str(),
                  RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

ModuleHandle GetProgramModule() {
    static const ModuleHandle program = dlopen(nullptr, RTLD_NOW);
    return program;
}

void* pFindEntryAddress(ModuleHandle module, const char* name) {
    return module ? dlsym(module, name) : nullptr;
}

LoadedLibrary::LoadedLibrary(const char* name) : m_handle(OpenLibrary("lib" + std::string(name) + ".so")) {}

LoadedLibrary::~LoadedLibrary() {
    if (m_handle) dlclose(m_handle);
}

}  // namespace zdoldb
