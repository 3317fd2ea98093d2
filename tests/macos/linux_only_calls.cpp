// Calls that Linux alone has, made unguarded: check_libc_calls.sh must name
// every one of them (the check's own test; never linked or run).
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

int linuxOnlyCalls(int fd) {
    int ends[2];
    cpu_set_t set;
    return ::pipe2(ends, O_CLOEXEC) + ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL) +
           ::sched_getaffinity(0, sizeof set, &set);
}
