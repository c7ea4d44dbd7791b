#pragma once
// NamedLock: a lock shared by every process (and thread) of the user that names it, held
// for the lifetime of the object.
//
// It is an advisory lock (flock) on the file "<name>.lock" in the user's runtime folder
// ($XDG_RUNTIME_DIR), or else in the user's own folder "folioweaver-<uid>" below $TMPDIR
// (or /tmp), which is created with mode 0700 and used only when it belongs to the user
// and is no symbolic link. The kernel releases the lock when a process dies. Each object
// opens the file on its own, so two objects exclude each other even in one thread: do not
// take a lock the same thread already holds.

#include <string>
#include <string_view>

namespace fw {

class NamedLock {
public:
    // Waits at most `timeoutMs` milliseconds for the lock (0: try once; negative: wait as
    // long as it takes). When the wait runs out, or the lock file cannot be opened, the
    // object holds nothing and Acquired() is false; callers may go on unguarded.
    NamedLock(std::string_view name, int timeoutMs);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool Acquired() const { return acquired_; }
    // Releases the lock early (the destructor does it otherwise).
    void Release();

    // The lock file of a name; empty when no safe folder is available. Characters other
    // than letters, digits, "-", "_" and "." are written as "_".
    static std::string LockFilePath(std::string_view name);

private:
    int fd_ = -1;
    bool acquired_ = false;
};

// The same lock for an owner that takes it often: the lock file is opened at the first
// Lock() and kept open, so each Lock() and Unlock() is one flock. It excludes NamedLock
// objects and other NamedLockFile objects of the same name like a NamedLock does. One
// owner, one thread at a time (the owner serialises its own calls).
class NamedLockFile {
public:
    explicit NamedLockFile(std::string_view name) : name_(name) {}
    ~NamedLockFile();
    NamedLockFile(const NamedLockFile&) = delete;
    NamedLockFile& operator=(const NamedLockFile&) = delete;

    // Waits as NamedLock does; false when the wait ran out or the lock file cannot be
    // opened (it is tried again at the next call).
    bool Lock(int timeoutMs);
    void Unlock();

private:
    std::string name_;
    int fd_ = -1;
    bool locked_ = false;
};

} // namespace fw
