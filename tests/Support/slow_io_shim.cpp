// A slow disk for tests, preloaded into a program (LD_PRELOAD): the syncs and renames of the
// files whose path contains SLOW_IO_MATCH (renames and links: the new name) wait while the file
// SLOW_IO_GATE exists, and say so by appending a line to SLOW_IO_HELD first. A test holds a write
// exactly as long as it needs, without timing: it creates the gate, waits for the held mark, acts,
// then removes the gate. SLOW_IO_CALLS ("sync", "rename" or both; both when unset) chooses what
// waits. Without SLOW_IO_GATE nothing waits.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool chosen(const char* call)
{
    const char* calls = getenv("SLOW_IO_CALLS");
    return !calls || std::strstr(calls, call) != nullptr;
}

void holdFor(const char* call, const char* path)
{
    const char* gate = getenv("SLOW_IO_GATE");
    const char* match = getenv("SLOW_IO_MATCH");
    if (!gate || !path || !chosen(call) || (match && !std::strstr(path, match)))
        return;
    if (access(gate, F_OK) != 0)
        return;
    const char* held = getenv("SLOW_IO_HELD");
    if (held) {
        const int fd = open(held, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            char line[PATH_MAX + 16];
            const int size = std::snprintf(line, sizeof line, "%s %s\n", call, path);
            if (size > 0 && size_t(size) < sizeof line)
                (void)!write(fd, line, size_t(size));
            close(fd);
        }
    }
    const timespec step{0, 2 * 1000 * 1000};
    while (access(gate, F_OK) == 0)
        nanosleep(&step, nullptr);
}

void holdForDescriptor(const char* call, int fd)
{
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, path, sizeof path - 1);
    if (size <= 0)
        return;
    path[size] = '\0';
    holdFor(call, path);
}

template<typename Function>
Function* real(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    holdForDescriptor("sync", fd);
    return real<int(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    holdForDescriptor("sync", fd);
    return real<int(int)>("fdatasync")(fd);
}

int rename(const char* from, const char* to)
{
    holdFor("rename", to);
    return real<int(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    holdFor("rename", to);
    return real<int(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    holdFor("rename", to);
    return real<int(int, const char*, int, const char*, unsigned int)>("renameat2")(
        fromDir, from, toDir, to, flags);
}

// A save's unnamed temporary file gets the file's name by a link when there is no file yet.
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    holdFor("rename", to);
    return real<int(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to,
                                                                        flags);
}

} // extern "C"
