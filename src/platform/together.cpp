// together.cpp: RunParts on POSIX threads.
#include "platform/together.h"

#include <pthread.h>
#include <unistd.h>

#include <vector>

namespace
{
// RunParts gives each part after the first a record and tries to start a thread on it, then runs
// part 0 on the calling thread. Afterwards it takes the records in order, joining each started
// thread or running the part itself.
struct Part {
    void (*task)(void *, int);
    void *context;
    int part;
    pthread_t thread;
    bool started;
};
} // namespace

static void *RunPart(void *part)
{
    Part *p = static_cast<Part *>(part);
    p->task(p->context, p->part);
    return nullptr;
}

void RunParts(int parts, void (*task)(void *context, int part), void *context)
{
    // Never resized, since threads hold pointers into it; 4 parts make 3 records.
    std::vector<Part> others(parts > 1 ? size_t(parts - 1) : 0);
    for (size_t i = 0; i < others.size(); i++) {
        others[i] = {task, context, int(i) + 1, {}, false};
        others[i].started = pthread_create(&others[i].thread, nullptr, RunPart, &others[i]) == 0;
    }
    task(context, 0);
    for (Part &p : others) {
        if (p.started)
            pthread_join(p.thread, nullptr);
        else
            p.task(p.context, p.part);
    }
}

int ProcessorCount()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : int(n);
}
