// A shared library loaded by name at run time, with a table of the functions the caller uses.
#include "platform/driver_library.h"

#include <dlfcn.h>

namespace platform {

bool DriverLibrary::Load(const std::string& name) {
    Unload();
    m_name = name;
    m_handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* error = ::dlerror();
        m_error = error ? error : ("cannot load " + name);
        return false;
    }
    m_error.clear();
    return true;
}

void DriverLibrary::Unload() {
    if (m_handle) ::dlclose(m_handle);
    m_handle = nullptr;
}

void* DriverLibrary::Symbol(const char* symbol) {
    if (!m_handle) return nullptr;
    ::dlerror();
    void* address = ::dlsym(m_handle, symbol);
    if (!address) {
        const char* error = ::dlerror();
        m_error = error ? error : std::string("missing ") + symbol;
    }
    return address;
}

}  // namespace platform
