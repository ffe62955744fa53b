// together.cpp: RunTogether on a POSIX thread.
#include "platform/together.h"

#include <pthread.h>

namespace
{
struct Work {
    void (*task)(void *);
    void *context;
};
} // namespace

static void *RunWork(void *work)
{
    Work *w = static_cast<Work *>(work);
    w->task(w->context);
    return nullptr;
}

void RunTogether(void (*first)(void *), void (*second)(void *), void *context)
{
    Work work = {second, context};
    pthread_t thread;
    bool started = pthread_create(&thread, nullptr, RunWork, &work) == 0;
    first(context);
    if (started)
        pthread_join(thread, nullptr);
    else
        second(context);
}
