#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace TestSupport {

// Makes every write into a file of this process fail while it lives, as on
// a full device (the file-size limit set to 0, which binds root too): data
// already written stays, a write past it fails. end() gives the space back
// early. Child processes started meanwhile inherit the limit.
class StorageFull {
public:
    StorageFull() {
        mIsActive = getrlimit(RLIMIT_FSIZE, &mPrevious) == 0;
        if (!mIsActive) return;
        // The limit is reported by the write's error, not by this signal.
        mPreviousHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit full = mPrevious;
        full.rlim_cur = 0;
        mIsActive = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~StorageFull() { end(); }
    StorageFull(const StorageFull&) = delete;
    StorageFull& operator=(const StorageFull&) = delete;

    // False when the limit could not be set; the test cannot run then.
    bool isActive() const { return mIsActive; }

    void end() {
        if (!mIsActive) return;
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        signal(SIGXFSZ, mPreviousHandler);
        mIsActive = false;
    }

private:
    struct rlimit mPrevious {};
    void (*mPreviousHandler)(int) = SIG_DFL;
    bool mIsActive = false;
};

}  // namespace TestSupport
