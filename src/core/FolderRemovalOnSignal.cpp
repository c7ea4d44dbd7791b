#include "core/FolderRemovalOnSignal.h"

#include <array>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGINT, SIGHUP};

// Written once before the handler is installed; only read by it.
char gFolder[PATH_MAX];
pid_t gOwner = 0;

// The kernel's directory entry as getdents64 returns it.
struct DirectoryEntry {
    std::uint64_t inode;
    std::int64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Removes every entry of the folder once; true when one was removed. Uses only calls
// that are safe in a signal handler (the directory is read with the system call itself).
bool RemoveEntriesOnce(int folder) {
    alignas(8) char buffer[4096];
    bool removed = false;
    for (;;) {
        const long n = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (n <= 0) return removed;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
            const char* name = entry->name;
            const bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
            if (!dots && unlinkat(folder, name, 0) == 0) removed = true;
            at += entry->length;
        }
    }
}

void RemoveAndEnd(int signal) {
    if (getpid() == gOwner) {
        // Entries removed while the folder is read may hide others: read it again until a
        // pass removes nothing.
        for (int pass = 0; pass < 8; ++pass) {
            const int folder = open(gFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0) break;
            const bool removed = RemoveEntriesOnce(folder);
            close(folder);
            if (!removed) break;
        }
        rmdir(gFolder);
    }
    // The default action again, and the signal once more: the process ends as it would
    // have.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

} // namespace

void RemoveFolderOnTerminationSignals(const std::string& folder) {
    if (gOwner != 0 || folder.empty() || folder.size() >= sizeof gFolder) return;
    std::memcpy(gFolder, folder.c_str(), folder.size() + 1);
    gOwner = getpid();
    for (int signal : kEndingSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset(&action.sa_mask);
        for (int other : kEndingSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace fw
