#pragma once
// Support of the feedback tests: the independent Blowfish of pycryptodome, a real mail
// server (aiosmtpd) run by the test, and a throw-away certificate. All of them need
// python3 with the packages the install script installs; a test skips only when there
// is no python3 at all.

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fw::test {

// The system's python3 (the one the install script adds packages to), else the first
// python3 on the PATH; empty when there is none.
inline std::string PythonProgram() {
    if (::access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/python3";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

#define FW_NEED_PYTHON(var)                                                                        \
    const std::string var = ::fw::test::PythonProgram();                                           \
    if (var.empty())                                                                               \
    GTEST_SKIP() << "python3 is not installed (scripts/install-deps installs it with "             \
                    "python3-pycryptodome and python3-aiosmtpd)"

inline std::string ScriptPath(const std::string& name) {
    return std::string(FW_SOURCE_DIR) + "/tests/feedback/" + name;
}

inline std::string ShellQuote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a command line; throws with its error output when it fails.
inline void RunOrThrow(const std::vector<std::string>& argv, const std::string& scratch) {
    std::string command;
    for (const auto& a : argv)
        command += ShellQuote(a) + " ";
    const std::string err = scratch + "/command.err";
    command += "</dev/null >/dev/null 2>" + ShellQuote(err);
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0)
        throw std::runtime_error("command failed: " + command + "\n" + ReadText(err));
}

// The bytes enciphered ("encrypt") or deciphered ("decrypt") by pycryptodome.
inline std::vector<uint8_t> ReferenceBlowfish(const std::string& python, const std::string& mode,
                                              const std::string& key,
                                              const std::vector<uint8_t>& data,
                                              const TempDir& dir) {
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : key) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    WriteFile(dir / "reference.in", data);
    RunOrThrow({python, ScriptPath("blowfish_reference.py"), mode, hex, dir / "reference.in",
                dir / "reference.out"},
               dir.path());
    return ReadFile(dir / "reference.out");
}

// A self-signed certificate for 127.0.0.1 and localhost: dir/cert.pem, dir/key.pem.
inline void MakeCertificate(const TempDir& dir) {
    RunOrThrow({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", dir / "key.pem", "-out",
                dir / "cert.pem", "-subj", "/CN=localhost", "-addext",
                "subjectAltName=IP:127.0.0.1,DNS:localhost", "-days", "2"},
               dir.path());
}

// One mail as the test server received it.
struct ReceivedMail {
    std::vector<std::string> envelope; // sender, then the recipients
    std::string raw, subject, from, to, body, attachmentName, attachment;
    bool tls = false;
};

// The test's mail server, started on a free port; stopped when destroyed.
class MailServer {
public:
    MailServer(const std::string& python, const TempDir& dir,
               const std::vector<std::string>& options = {})
        : outdir_(dir / "mail"), log_(dir / "mail-server.log") {
        std::filesystem::create_directories(outdir_);
        int in[2], out[2];
        // Close-on-exec, so that no other child keeps the server's input open.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> argv{python, ScriptPath("smtp_server.py"), outdir_};
        argv.insert(argv.end(), options.begin(), options.end());
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        const int log = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (log >= 0) ::dup2(log, 2); // the server's complaints, for a failing test
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        if (log >= 0) ::close(log);
        stdin_ = in[1];
        // The first line is the port.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
            char buffer[64];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, std::size_t(n));
        }
        ::close(out[0]);
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) {
            Stop();
            throw std::runtime_error("the test mail server did not start (is python3-aiosmtpd "
                                     "installed? run scripts/install-deps): " +
                                     ReadText(log_));
        }
    }
    ~MailServer() { Stop(); }
    MailServer(const MailServer&) = delete;
    MailServer& operator=(const MailServer&) = delete;

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    // The mails received so far, in the order they arrived.
    std::vector<ReceivedMail> Mails() const {
        std::vector<ReceivedMail> mails;
        for (int n = 1;; ++n) {
            const std::string folder = outdir_ + "/" + std::to_string(n);
            if (!std::filesystem::exists(folder)) break;
            ReceivedMail m;
            const std::string envelope = ReadText(folder + "/envelope");
            std::size_t start = 0, end;
            while ((end = envelope.find('\n', start)) != std::string::npos) {
                m.envelope.push_back(envelope.substr(start, end - start));
                start = end + 1;
            }
            m.raw = ReadText(folder + "/raw");
            m.subject = ReadText(folder + "/subject");
            m.from = ReadText(folder + "/from");
            m.to = ReadText(folder + "/to");
            m.body = ReadText(folder + "/body");
            if (std::filesystem::exists(folder + "/attachment")) {
                m.attachmentName = ReadText(folder + "/attachment-name");
                m.attachment = ReadText(folder + "/attachment");
            }
            m.tls = ReadText(folder + "/tls") == "yes";
            mails.push_back(std::move(m));
        }
        return mails;
    }

private:
    void Stop() {
        if (stdin_ >= 0) ::close(stdin_); // the server ends when its input closes
        stdin_ = -1;
        if (pid_ <= 0) return;
        for (int i = 0; i < 100; ++i) {
            int status;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string outdir_;
    std::string log_;
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

} // namespace fw::test
