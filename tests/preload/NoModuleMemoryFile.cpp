// Preloaded (LD_PRELOAD) by the start tests: no memory file can be made for the program's
// embedded modules, as on a system whose kernel refuses them, so that the program loads a
// module through its private temporary folder instead. Every other memory file (the
// browser engine's) is made as usual.
#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int memfd_create(const char* name,
                                                                   unsigned int flags) {
    if (std::strncmp(name, "folioweaver-", 12) == 0) {
        errno = ENOSYS;
        return -1;
    }
    return int(syscall(SYS_memfd_create, name, flags));
}
