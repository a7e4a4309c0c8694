// A shared library loaded by name at run time, with a table of the functions the caller uses.
#pragma once

#include <string>

namespace platform {

class DriverLibrary {
public:
    DriverLibrary() = default;
    ~DriverLibrary() { Unload(); }
    DriverLibrary(const DriverLibrary&) = delete;
    DriverLibrary& operator=(const DriverLibrary&) = delete;

    // Loads the library by soname (for example "libusb-1.0.so.0"); false with Error() set on failure.
    bool Load(const std::string& name);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    const std::string& Name() const { return m_name; }
    const std::string& Error() const { return m_error; }

    // Looks up one function; false (and the pointer null) when the library lacks it.
    template <typename Function>
    bool Resolve(const char* symbol, Function*& out) {
        out = reinterpret_cast<Function*>(Symbol(symbol));
        return out != nullptr;
    }

private:
    void* Symbol(const char* symbol);

    void* m_handle = nullptr;
    std::string m_name;
    std::string m_error;
};

}  // namespace platform
