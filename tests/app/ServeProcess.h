#pragma once
// `folioweaver serve` (and nginx) started by a test as a child process of its own, on a
// free port chosen at run time, and stopped when the test ends.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fw::test {

// Starts `argv` with standard output to a pipe (standard error to `errFile`, when given).
inline pid_t Spawn(const std::vector<std::string>& argv, int* outPipe, const std::string& errFile,
                   const std::vector<std::string>& env = {}) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        if (!errFile.empty()) {
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) ::dup2(err, 2);
        }
        const int in = ::open("/dev/null", O_RDONLY);
        if (in >= 0) ::dup2(in, 0);
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    *outPipe = fds[0];
    return pid;
}

// Waits at most `seconds` for the child to end; its exit status, or -1 (then it is killed).
inline int WaitFor(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// A port nobody listens on now.
inline uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// True once something accepts connections on the port (at most `seconds`).
inline bool WaitForPort(uint16_t port, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// `folioweaver serve ARGS --port 0`: started, its first line read for the port.
class ServeProcess {
public:
    ServeProcess(const std::vector<std::string>& args, const std::string& errFile) {
        std::vector<std::string> argv{FW_PROGRAM, "serve"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--port", "0"});
        pid_ = Spawn(argv, &out_, errFile);
        firstLine_ = ReadLine(20);
        const size_t colon = firstLine_.rfind(':');
        if (firstLine_.starts_with("serving on http://127.0.0.1:") && colon != std::string::npos)
            port_ = static_cast<uint16_t>(std::stoi(firstLine_.substr(colon + 1)));
    }
    ~ServeProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    uint16_t Port() const { return port_; }
    const std::string& FirstLine() const { return firstLine_; }
    // Sends the signal and waits for the end: the exit status (-1: it did not end).
    int Stop(int signal) {
        ::kill(pid_, signal);
        const int status = WaitFor(pid_, 20);
        pid_ = -1;
        return status;
    }

private:
    std::string ReadLine(int seconds) {
        std::string line;
        pollfd p{out_, POLLIN, 0};
        while (::poll(&p, 1, seconds * 1000) > 0) {
            char c;
            if (::read(out_, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    uint16_t port_ = 0;
    std::string firstLine_;
};

} // namespace fw::test
