#include "app/EmbeddedModules.h"

#include "app/TerminalText.h"
#include "core/TempFiles.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

// Older headers lack the flag that asks for an executable memory file (kernels since 6.3
// may make memory files non-executable unless asked).
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

namespace fw::app {

namespace {

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// dlopen's own message, or `fallback`.
std::string LoaderError(const char* fallback) {
    const char* message = dlerror();
    return message ? message : fallback;
}

// The module from a sealed memory file; null with `fault` set when that cannot be done.
void* OpenFromMemory(const EmbeddedModule& module, std::string& fault) {
    const std::string name = std::string("folioweaver-") + module.name;
    const unsigned flags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
    int fd = memfd_create(name.c_str(), flags | MFD_EXEC);
    if (fd < 0 && errno == EINVAL) fd = memfd_create(name.c_str(), flags);
    if (fd < 0) {
        fault = SystemError("no memory file");
        return nullptr;
    }
    void* handle = nullptr;
    if (!WriteAll(fd, module.begin, size_t(module.end - module.begin))) {
        fault = SystemError("cannot fill the memory file");
    } else {
        // Nothing changes the bytes once they are checked and mapped.
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) fault = LoaderError("cannot load the memory file");
    }
    ::close(fd); // the mapping keeps the bytes
    return handle;
}

// The module from a file of the process's private temporary folder, removed once open.
void* OpenFromTemporaryFile(const EmbeddedModule& module, std::string& fault) {
    std::string path;
    try {
        path = TempFileName();
    } catch (const std::exception& e) {
        fault = e.what();
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd < 0) {
        fault = SystemError("cannot write " + path);
        return nullptr;
    }
    const bool written = WriteAll(fd, module.begin, size_t(module.end - module.begin));
    if (!written) fault = SystemError("cannot write " + path);
    if (::close(fd) != 0 && written) fault = SystemError("cannot write " + path);
    void* handle = nullptr;
    if (fault.empty()) {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) fault = LoaderError("cannot load the module's file");
    }
    ::unlink(path.c_str());
    return handle;
}

// The entry point of the module `name`, loaded on first use; throws with what went wrong.
FwModuleEntry LoadModule(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string, FwModuleEntry, std::less<>> loaded;
    std::lock_guard guard(lock);
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    const EmbeddedModule* module = nullptr;
    for (const EmbeddedModule& m : EmbeddedModules())
        if (m.name == name) module = &m;
    if (!module)
        throw std::runtime_error("the program carries no module \"" + std::string(name) + "\"");
    std::string memoryFault, fileFault;
    void* handle = OpenFromMemory(*module, memoryFault);
    if (!handle) handle = OpenFromTemporaryFile(*module, fileFault);
    if (!handle) {
        // A library the module needs that is missing fails both ways alike.
        const std::string why =
            fileFault == memoryFault ? memoryFault : memoryFault + "; " + fileFault;
        throw std::runtime_error("cannot load the " + std::string(name) + " module: " + why);
    }
    auto entry = reinterpret_cast<FwModuleEntry>(dlsym(handle, "fw_module_main"));
    if (!entry) throw std::runtime_error("the " + std::string(name) + " module has no entry point");
    loaded.emplace(std::string(name), entry);
    return entry;
}

} // namespace

int RunEmbeddedModule(std::string_view name, const char* role, int argc, char** argv,
                      const std::string& page) {
    FwModuleEntry entry = nullptr;
    try {
        entry = LoadModule(name);
    } catch (const std::exception& e) {
        std::cerr << "folioweaver: " << TerminalSafe(e.what()) << "\n";
        return 1;
    }
    const FwModuleCall call{sizeof(FwModuleCall), role, argc, argv, page.c_str()};
    return entry(&call);
}

} // namespace fw::app
