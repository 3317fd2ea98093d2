// Closes files on a thread of its own, for what a close can cost: the last
// close of a file that has lost its name frees its blocks, which takes
// ext4 about 30 ms for 80 MB. tarnwrite holds the file it replaces open
// across the rename, so that the rename does not free it, and hands it here:
// the call returns while the blocks are freed.
//
// The thread is started by the first file handed over and joined by the
// static destructor, which runs when Octave unloads the module (clear
// functions, a rebuilt module) or the process ends: no code of the module
// runs once it is gone, and every file handed over is closed.
#ifndef TARNSPLIT_HOST_OCTAVE_PLATFORM_BACKGROUND_CLOSE_H
#define TARNSPLIT_HOST_OCTAVE_PLATFORM_BACKGROUND_CLOSE_H

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

class BackgroundClose {
public:
    // Closes fd, soon; here and now if no thread can be started.
    static void hand(int fd) { instance().take(fd); }

    // Until every file handed over is closed (for tests).
    static void drain() {
        BackgroundClose& self = instance();
        std::unique_lock<std::mutex> lock(self.mutex_);
        self.done_.wait(lock, [&self] { return self.pending_.empty() && !self.closing_; });
    }

    BackgroundClose(const BackgroundClose&) = delete;
    BackgroundClose& operator=(const BackgroundClose&) = delete;

    ~BackgroundClose() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    BackgroundClose() = default;

    static BackgroundClose& instance() {
        static BackgroundClose closer;
        return closer;
    }

    void take(int fd) {
        std::unique_lock<std::mutex> lock(mutex_);
        try {
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            pending_.push_back(fd);
        } catch (const std::exception&) {  // no thread, or no memory: close it now
            lock.unlock();
            ::close(fd);
            return;
        }
        lock.unlock();
        wake_.notify_one();
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            while (!pending_.empty()) {
                const int fd = pending_.back();
                pending_.pop_back();
                closing_ = true;
                lock.unlock();
                ::close(fd);
                lock.lock();
                closing_ = false;
            }
            done_.notify_all();
            if (stopping_) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<int> pending_;
    bool closing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

#endif
