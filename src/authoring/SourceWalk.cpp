/*
 * Collects the source files of a compile by walking folders depth-first, then checks their catalog
 * names before anything is written. The constructor notes the device and inode of an earlier eBook
 * at the output path so that Walk can leave it out. CountFolder runs Walk on each folder. Walk
 * records walked folders by device and inode, lists each regular file once in files_, folds
 * further names of the same file into that entry as aliases, and reports progress for each new
 * file. CheckNames runs afterwards over files_, their aliases and tooLong_, and gathers every
 * problem into one CompileError.
 */
#include "authoring/SourceWalk.h"
#include "authoring/Error.h"

#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "core/Scramble.h"
#include "core/StoredName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unordered_map>

namespace fw::authoring {

namespace {

std::string Join(const std::string& folder, const char* name) {
    // Adds a slash only when the folder lacks one: "/src/" and "/src" both join with "a" to give
    // "/src/a".
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

class Dir {
public:
    // A failed opendir throws before construction ends, so the destructor only ever closes an open
    // stream.
    explicit Dir(const std::string& path) : path_(path), dir_(::opendir(path.c_str())) {
        if (!dir_) Fail();
    }
    ~Dir() { ::closedir(dir_); }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    // The next entry's name, or nullptr at the end.
    const char* Next() {
        // readdir returns null both at the end and on an error, and only a changed errno tells the
        // two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir_);
        if (!entry && errno != 0) Fail();
        return entry ? entry->d_name : nullptr;
    }

private:
    [[noreturn]] void Fail() const {
        throw FileError("cannot list folder " + path_ + ": " + std::strerror(errno));
    }
    std::string path_;
    DIR* dir_;
};

// A message listing at most a few of many names.
std::string ListNames(const std::vector<std::string>& names) {
    // With 23 names, 20 lines are shown, followed by "... and 3 more".
    constexpr size_t kShown = 20;
    std::string text;
    for (size_t i = 0; i < names.size() && i < kShown; ++i)
        text += "\n  " + EscapeControls(names[i]);
    if (names.size() > kShown)
        text += "\n  ... and " + std::to_string(names.size() - kShown) + " more";
    return text;
}

} // namespace

SourceWalk::SourceWalk(std::string outputPath, CompileProgressFn progress)
    : progress_(std::move(progress)) {
    // Only a regular file is opened to look for the eBook trailer (opening a FIFO would
    // wait for a writer).
    struct stat st {};
    // stat follows links, so a link at the output path marks the eBook it points to, and only when
    // CheckForEBook accepts that file.
    if (!outputPath.empty() && ::stat(outputPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        CheckForEBook(outputPath))
        earlierEBook_ = FileId{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

void SourceWalk::CountFolder(const std::string& folder) {
    // visited_ and listed_ persist across calls, so a folder listed twice, or lying inside another
    // listed folder, is walked once and its files are listed once.
    Walk(folder);
}

void SourceWalk::Report(const std::string& current) {
    if (!progress_) return;
    CompileProgress p;
    p.Stage = CompileStage::Preparing;
    p.FilesMet = files_.size();
    p.CurrentFile = current;
    // A progress callback that returns false cancels the compile by throwing, which unwinds
    // through every level of Walk.
    if (!progress_(p)) throw CompileCancelled();
}

void SourceWalk::Walk(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        throw FileError("cannot list folder " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) throw FileError("cannot list folder " + folder + ": not a folder");
    // The folder is recorded before it is listed, so a link back to a folder still being walked
    // returns here and the walk cannot loop.
    if (!visited_.insert({uint64_t(st.st_dev), uint64_t(st.st_ino)}).second) return;

    Dir dir(folder);
    while (const char* name = dir.Next()) {
        // Hidden entries, and the folder itself and its parent.
        if (name[0] == '.') continue;
        const std::string path = Join(folder, name);
        struct stat entry {};
        // stat fails for a dangling link, and lstat tells that case apart. A dangling link is
        // noted and skipped, while any other failure stops the walk.
        if (::stat(path.c_str(), &entry) != 0) {
            struct stat link {};
            if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                skipped_.push_back(path + ": link leads nowhere");
                continue;
            }
            throw FileError("cannot read " + path + ": " + std::strerror(errno));
        }
        if (S_ISDIR(entry.st_mode)) {
            Walk(path);
            continue;
        }
        // Devices, sockets and FIFOs are system entries.
        if (!S_ISREG(entry.st_mode)) continue;
        const FileId id{uint64_t(entry.st_dev), uint64_t(entry.st_ino)};
        // The earlier eBook is matched by device and inode, so it is left out under whatever name
        // the walk reaches it.
        if (earlierEBook_ == id) continue;
        struct stat own {};
        // Whether this name itself is a symbolic link, as opposed to whether it leads to a file,
        // which stat has already shown.
        const bool link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
        // A new entry records files_.size(), the place the file takes below, together with the
        // link flag. A file already listed keeps its first entry.
        const auto [known, added] = listed_.try_emplace({id.Device, id.Inode}, files_.size(), link);
        if (!added) {
            // A file met again is stored once: under a name of its own rather than a link's.
            // The other name is kept as an alias of the stored bytes when the catalog can
            // hold it.
            auto& [index, listedAsLink] = known->second;
            SourceFile& first = files_[index];
            std::string other = path;
            // For example, if "/s/ln" (a link) was listed first and "/s/real" is met now, then
            // "/s/real" becomes Path and "/s/ln" is handled below as the other name.
            if (listedAsLink && !link) {
                std::swap(first.Path, other);
                first.Name = FoldCase(first.Path);
                if (first.Path.size() > kMaxPathBytes) tooLong_.push_back(first.Path);
                listedAsLink = false;
            }
            // The other name is no longer a stored path, so a length entry it made earlier is
            // dropped. An alias passes its own length check in IsStorableAlias.
            std::erase(tooLong_, other);
            // A name the file already has (in another letter case) adds nothing.
            const std::string folded = FoldCase(other);
            // Compared folded, because catalog names ignore case.
            const bool named = folded == first.Name ||
                               std::ranges::any_of(first.Aliases, [&](const std::string& a) {
                                   return FoldCase(a) == folded;
                               });
            // Either way the other name is noted in skipped_, and only a new, storable name
            // becomes an alias.
            if (!named && IsStorableAlias(other)) {
                first.Aliases.push_back(other);
                skipped_.push_back(other + ": the same file as " + first.Path +
                                   ", which is stored once and found under both names");
            } else {
                skipped_.push_back(other + ": the same file as " + first.Path +
                                   ", which is stored once under that name");
            }
            continue;
        }
        SourceFile file;
        file.Path = path;
        file.Name = FoldCase(path);
        // Taken from stat, so for a link this is the size of the file the link leads to.
        file.Size = uint64_t(entry.st_size);
        file.Id = id;
        if (path.size() > kMaxPathBytes) tooLong_.push_back(path);
        files_.push_back(std::move(file));
        // Reported after the push, so FilesMet counts this file.
        Report(path);
    }
}

bool SourceWalk::IsStorableAlias(const std::string& path) {
    const std::string name = FoldCase(path);
    // Applies the same checks CheckNames makes on stored names: length, kScrambleByte and
    // usability. An alias that would fail them is skipped with a note instead of stopping the
    // compile.
    return path.size() <= kMaxPathBytes && name.find(char(kScrambleByte)) == std::string::npos &&
           IsUsableName(name);
}

void SourceWalk::CheckNames() const {
    std::vector<std::string> clashes;
    std::vector<std::string> unstorable;
    std::vector<std::string> unusable;
    // The views point into the Name of each entry of files_, which this const method never
    // changes.
    std::unordered_map<std::string_view, size_t> seen;
    seen.reserve(files_.size());
    std::unordered_map<std::string, std::string> aliasNames; // folded alias -> its path
    for (size_t i = 0; i < files_.size(); ++i) {
        const auto& file = files_[i];
        // The first file keeps the name, and each later file with an equal name adds a clash
        // pairing it with the first.
        auto [at, added] = seen.emplace(file.Name, i);
        if (!added) clashes.push_back(files_[at->second].Path + " and " + file.Path);
        for (const std::string& alias : file.Aliases) {
            auto [other, fresh] = aliasNames.emplace(FoldCase(alias), alias);
            if (!fresh) clashes.push_back(other->second + " and " + alias);
        }
        if (file.Name.find(char(kScrambleByte)) != std::string::npos)
            unstorable.push_back(file.Path);
        if (!IsUsableName(file.Name)) unusable.push_back(file.Path);
    }
    // Run after the loop, because an alias may equal the name of a file that comes later in
    // files_.
    for (const auto& [name, alias] : aliasNames)
        if (const auto at = seen.find(name); at != seen.end())
            clashes.push_back(files_[at->second].Path + " and " + alias);
    // Every kind of problem is collected and reported in one error, one section per kind, each
    // section on a new line.
    std::string message;
    if (!clashes.empty())
        message += "file names that differ only in letter case would share one catalog name:" +
                   ListNames(clashes);
    if (!tooLong_.empty()) {
        if (!message.empty()) message += "\n";
        message += "full paths longer than " + std::to_string(kMaxPathBytes) +
                   " bytes cannot be stored:" + ListNames(tooLong_);
    }
    if (!unstorable.empty()) {
        if (!message.empty()) message += "\n";
        message += "file names holding the byte 0xFF cannot be stored:" + ListNames(unstorable);
    }
    if (!unusable.empty()) {
        if (!message.empty()) message += "\n";
        message += "paths holding control bytes cannot be stored (no reader could use them):" +
                   ListNames(unusable);
    }
    if (!message.empty()) throw CompileError(message);
}

} // namespace fw::authoring
