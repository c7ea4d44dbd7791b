/*
 * Turns catalog names into checked lists of path steps, and creates the files for those steps
 * below one folder. ExtractionSteps takes off the source root or a drive letter, splits the rest
 * on slashes and refuses a ".." step or an empty result. ExtractionFolder::Create checks the steps
 * again and records the case-folded path so that no later entry can take it. It then walks down
 * the folders by descriptor, using mkdirat and openat with O_NOFOLLOW, and hands the last folder's
 * descriptor and the leaf name to an OutputFile.
 */
#include "authoring/ExtractFolder.h"
#include "authoring/Error.h"

#include "core/CaseFold.h"
#include "core/StoredName.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fw::authoring {

namespace {

// Turns each backslash into a forward slash, so that Split treats both separators alike.
std::string Slashed(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Example: "a//./b/" gives {"a", "b"}. The loop runs while start <= size so that the step after
// the last slash is read too. ".." is kept here so that the caller can refuse the whole name
// instead of resolving it.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> steps;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        if (!step.empty() && step != ".") steps.emplace_back(step);
        start = end + 1;
    }
    return steps;
}

// Owns one descriptor and closes it on destruction or when another is moved in. A move leaves -1
// behind, so each descriptor is closed once.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::vector<std::string> ExtractionSteps(std::string_view name, std::string_view sourceRoot) {
    if (!IsUsableName(name))
        throw ExtractError("refused: the name holds control bytes or is empty");
    const std::string path = Slashed(name);
    std::string root = Slashed(sourceRoot);
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    std::string_view rest = path;
    // The root matches only when a '/' follows it and at least one byte comes after that slash.
    // Example: root "C:/book" and name "c:\book\img\a.gif" give "img/a.gif". A name equal to the
    // root falls through to the drive test.
    if (!root.empty() && rest.size() > root.size() + 1 && rest[root.size()] == '/' &&
        SameTextIgnoreCase(rest.substr(0, root.size()), root)) {
        rest.remove_prefix(root.size() + 1);
    } else if (rest.size() >= 2 && rest[1] == ':' &&
               ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z'))) {
        rest.remove_prefix(2); // a Windows drive
    }
    std::vector<std::string> steps = Split(rest);
    // The check runs after splitting, so "a/../b" is refused as a whole rather than shortened to
    // "b".
    for (const auto& step : steps)
        if (step == "..") throw ExtractError("refused: the name leads outside the folder");
    if (steps.empty()) throw ExtractError("refused: the name names no file");
    return steps;
}

ExtractionFolder::ExtractionFolder(const std::string& folder, std::vector<FileId> inputs)
    : folder_(folder), inputs_(std::move(inputs)) {
    std::error_code ec;
    // The error is not checked here: a folder that could not be made shows up as the open below
    // failing.
    std::filesystem::create_directories(folder, ec);
    // Kept open for the object's lifetime; every path Create makes is resolved relative to this
    // descriptor.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw ExtractError("cannot open folder " + folder + ": " + std::strerror(errno));
}

ExtractionFolder::~ExtractionFolder() {
    if (fd_ >= 0) ::close(fd_);
}

OutputFile ExtractionFolder::Create(const std::vector<std::string>& steps) {
    if (steps.empty()) throw ExtractError("refused: the name names no file");
    std::string relative;
    for (const std::string& step : steps) {
        // Steps come from ExtractionSteps; a caller's own steps are held to the same rules.
        if (step.empty() || step == "." || step == ".." || !IsUsableName(step) ||
            step.find('/') != std::string::npos)
            throw ExtractError("refused: the path leads outside the folder");
        relative += (relative.empty() ? "" : "/") + step;
    }
    // Folding case makes "Img/A.gif" and then "img/a.GIF" the same path, so the second is refused.
    // The path is recorded before any folder is created.
    if (!taken_.insert(FoldCase(relative)).second)
        throw ExtractError("refused: an earlier entry was extracted to " + relative);
    auto fail = [&](const std::string& step, const char* what) -> ExtractError {
        return ExtractError(std::string(what) + " " + step + ": " + std::strerror(errno));
    };
    Fd current;
    int at = fd_;
    // Every step but the last is a folder. An existing folder (EEXIST) is accepted. O_NOFOLLOW
    // makes the open fail when a link stands in place of a folder, so the path cannot be led
    // elsewhere.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const std::string& step = steps[i];
        if (::mkdirat(at, step.c_str(), 0777) != 0 && errno != EEXIST)
            throw fail(step, "cannot create folder");
        Fd next(::openat(at, step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) throw fail(step, "refused: cannot enter folder");
        // Moving the new descriptor in closes the previous one, so at most one intermediate folder
        // stays open. `at` starts at fd_, which this loop never closes.
        current = std::move(next);
        at = current.get();
    }
    // The inputs go with the writer so that it can refuse to replace a file being read. The writer
    // is given the parent folder's descriptor and the leaf name, with the full path for messages.
    OutputOptions options;
    options.Inputs = inputs_;
    options.Sync = false;
    return OutputFile(at, steps.back(), folder_ + "/" + relative, std::move(options));
}

} // namespace fw::authoring
