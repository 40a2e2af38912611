#include <sqlite3.h>

#include "Server/Base/Coroutine.h"
#include "Server/Storage/Sqlite/SqliteStore.h"

namespace Server {
namespace Storage {

using namespace Sqlite;

SqliteStore::Transaction::Transaction(SqliteStore& store, Kind kind) : mStore(store), mKind(kind) {
    mIsOpen = mStore.runStatement(kind == Kind::WHOLE ? BEGIN : SAVEPOINT);
}

SqliteStore::Transaction::~Transaction() {
    if (!mIsOpen) {
        return;
    }
    if (mKind == Kind::WHOLE) {
        mStore.runStatement(ROLLBACK);
    } else {
        // Undoes the part, then ends the savepoint; the whole goes on.
        mStore.runStatement(ROLLBACK_TO);
        mStore.runStatement(RELEASE);
    }
}

bool SqliteStore::Transaction::commit() {
    if (mIsOpen && mStore.runStatement(mKind == Kind::WHOLE ? COMMIT : RELEASE)) {
        mIsOpen = false;
        return true;
    }
    return false;
}

int SqliteStore::onWalCommit(void* store, sqlite3*, const char*, int frames) {
    auto* self = static_cast<SqliteStore*>(store);
    self->mWalFrames = frames;
    // As often as SQLite's own automatic checkpoint would run.
    if (frames >= WAL_CHECKPOINT_FRAMES) {
        std::lock_guard<std::mutex> lock(self->mCheckpointMutex);
        self->mIsCheckpointDue = true;
        self->mCheckpointWanted.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::checkpointLoop() {
    std::unique_lock<std::mutex> lock(mCheckpointMutex);
    while (true) {
        mCheckpointWanted.wait(
            lock, [this] { return (mIsCheckpointDue && !mIsFinishWanted) || mIsCheckpointEnding; });
        if (mIsCheckpointEnding) {
            return;
        }
        mIsCheckpointDue = false;
        lock.unlock();
        // Passive: copies what no reader still needs, and never blocks a writer.
        sqlite3_wal_checkpoint_v2(mpCheckpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        // Right after a pass only the frames written during it are left: the
        // writer copies those few itself, and the WAL starts again.
        if (mWalFrames >= WAL_LONG_FRAMES) {
            mIsFinishWanted = true;
        }
    }
}

Status SqliteStore::write(const std::function<Status()>& work) {
    WriteJob job;
    job.work = &work;
    Coroutine::await([this, &job](Coroutine::Resume resume) {
        job.resume = std::move(resume);
        if (!mIsOpen || !mQueue.push(&job)) {
            std::function<void()> now = std::move(job.resume);
            now();
        }
    });
    return job.status;
}

void SqliteStore::writeLoop() {
    std::vector<WriteJob*> batch;
    // Everything waiting at one moment shares one commit.
    while (mQueue.takeAll(batch)) {
        commitBatch(batch);
        // A few callers are woken at once (with the event loop awake, a
        // wake-up is a quick hand-over); many are left to the answerer, so
        // the next batch does not wait for them.
        if (batch.size() <= ANSWERED_BY_WRITER) {
            answer(batch);
        } else {
            mAnswers.pushAll(batch.begin(), batch.end());
        }
        finishLongWal();
    }
}

void SqliteStore::answerLoop() {
    std::vector<WriteJob*> answers;
    while (mAnswers.takeAll(answers)) {
        answer(answers);
    }
}

void SqliteStore::answer(const std::vector<WriteJob*>& jobs) {
    for (WriteJob* job : jobs) {
        // The job is gone once its caller runs on: the wake-up is taken out first.
        std::function<void()> resume = std::move(job->resume);
        resume();
    }
}

void SqliteStore::commitBatch(std::vector<WriteJob*>& batch) {
    std::lock_guard<Server::Mutex> lock(mMutex);
    Transaction whole(*this, Transaction::Kind::WHOLE);
    if (!whole.isOpen()) {
        return;
    }
    for (WriteJob* job : batch) {
        Transaction part(*this, Transaction::Kind::PART);
        Status status = part.isOpen() ? (*job->work)() : Status::FAILED;
        if (status != Status::FAILED && part.commit()) {
            job->status = status;
        }
    }
    if (!whole.commit()) {
        for (WriteJob* job : batch) {
            job->status = Status::FAILED;
        }
    }
}

void SqliteStore::finishLongWal() {
    if (!mIsFinishWanted.load(std::memory_order_acquire)) {
        return;
    }
    {
        // No write comes in meanwhile, so this checkpoint reaches the end.
        std::lock_guard<Server::Mutex> lock(mMutex);
        sqlite3_wal_checkpoint_v2(mpDatabase, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        mWalFrames = 0;
    }
    std::lock_guard<std::mutex> lock(mCheckpointMutex);
    mIsFinishWanted = false;
    mCheckpointWanted.notify_all();
}

}  // namespace Storage
}  // namespace Server
