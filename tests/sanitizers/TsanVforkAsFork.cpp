// Linked into every program of a ThreadSanitizer build (SOVREK_SANITIZE=thread) only.
//
// Qt 6.4's QProcess starts a child through glibc's clone() with CLONE_VM | CLONE_VFORK: until
// it execs, the child runs on the parent's memory. ThreadSanitizer's clone() interceptor takes
// every clone for a fork and does its after-fork work in the child, so on the memory it shares
// with the parent: the parent then counts as the child of a multi-threaded fork (its next
// thread ends it: "starting new threads after multi-threaded fork is not supported"), the
// thread that started the child stops being checked, and the signal dispositions the child
// resets before its exec (QProcess's, a child modifier's) replace the parent's handlers in the
// sanitizer's table, so the parent's handlers no longer run.
//
// The sanitizer turns vfork() into fork() for the same reason; this does so for such a clone:
// without CLONE_VM the child works on its own copy of the memory, and with CLONE_VFORK kept the
// parent still waits until the child has exec'd or ended. Every other clone is passed on as it
// is. The sanitizer's interceptor, next in the lookup order after the program, does the rest.
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

namespace {

using CloneFunction = int (*)(int (*)(void*), void*, int, void*, ...);

CloneFunction NextClone() {
    static const auto next = reinterpret_cast<CloneFunction>(dlsym(RTLD_NEXT, "clone"));
    return next;
}

} // namespace

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) noexcept {
    // The optional arguments, read as glibc's clone() and the sanitizer's interceptor do.
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK))
        flags &= ~CLONE_VM;
    return NextClone()(fn, stack, flags, arg, parentTid, tls, childTid);
}
