// side_by_side.cpp: jobs in forked processes, each writing its results into a pipe of
// its own as index, length and bytes; the pipes are read and written through the table
// of file calls, as every descriptor is.
#include "platform/side_by_side.h"
#include "platform/file_calls.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// ---- helpers ----------------------------------------------------------------------------
static bool WriteAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t n = Sys.write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// The jobs of one worker: every `workers`th from `first`.
[[noreturn]] static void Work(int fd, int first, int workers, int count, std::string (*job)(int))
{
    for (int i = first; i < count; i += workers) {
        std::string out = job(i);
        uint32_t head[2] = {uint32_t(i), uint32_t(out.size())};
        if (!WriteAll(fd, head, sizeof head) || !WriteAll(fd, out.data(), out.size()))
            break;
    }
    fflush(stdout);
    _exit(0);
}

// Whole answers from what a worker has sent so far; the rest waits for more.
static void TakeAnswers(std::string *pending, std::vector<std::string> *results,
                        std::vector<bool> *answered)
{
    for (;;) {
        uint32_t head[2];
        if (pending->size() < sizeof head)
            return;
        pending->copy(reinterpret_cast<char *>(head), sizeof head);
        if (pending->size() < sizeof head + head[1])
            return;
        if (head[0] < results->size()) {
            (*results)[head[0]] = pending->substr(sizeof head, head[1]);
            (*answered)[head[0]] = true;
        }
        pending->erase(0, sizeof head + head[1]);
    }
}

// ---- operations -------------------------------------------------------------------------
int MachineCores()
{
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

std::vector<std::string> RunSideBySide(int count, int workers, std::string (*job)(int), bool *lost)
{
    std::vector<std::string> results(size_t(count > 0 ? count : 0));
    std::vector<bool> answered(results.size(), false);
    *lost = false;
    if (workers > count)
        workers = count;
    if (workers <= 1) {
        for (int i = 0; i < count; i++)
            results[size_t(i)] = job(i);
        return results;
    }
    fflush(stdout);
    fflush(stderr);
    std::vector<pollfd> pipes;
    std::vector<std::string> pending;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; w++) {
        int fds[2];
        if (pipe(fds) != 0)
            break;
        pid_t pid = fork();
        if (pid == 0) {
            Sys.close(fds[0]);
            for (const pollfd &p : pipes)
                Sys.close(p.fd);
            Work(fds[1], w, workers, count, job);
        }
        Sys.close(fds[1]);
        if (pid < 0) {
            Sys.close(fds[0]);
            break;
        }
        children.push_back(pid);
        pipes.push_back({fds[0], POLLIN, 0});
        pending.emplace_back();
    }
    size_t open = pipes.size();
    while (open > 0) {
        if (poll(pipes.data(), pipes.size(), -1) < 0 && errno != EINTR)
            break;
        for (size_t k = 0; k < pipes.size(); k++) {
            if (pipes[k].fd < 0 || pipes[k].revents == 0)
                continue;
            char buffer[65536];
            ssize_t n = Sys.read(pipes[k].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Sys.close(pipes[k].fd);
                pipes[k].fd = -1;
                open--;
                continue;
            }
            pending[k].append(buffer, size_t(n));
            TakeAnswers(&pending[k], &results, &answered);
        }
    }
    for (pid_t pid : children)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    // Jobs of workers that could not be started, or that died, are done here.
    for (int i = 0; i < count; i++) {
        if (answered[size_t(i)])
            continue;
        if (size_t(i % workers) >= children.size())
            results[size_t(i)] = job(i);
        else
            *lost = true;
    }
    return results;
}
