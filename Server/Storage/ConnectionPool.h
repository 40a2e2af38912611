#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Server {
namespace Storage {

// A fixed set of connections to a database server, each lent to one caller
// at a time; a caller waits a while for one to come free, then gives up.
template <typename Connection>
class ConnectionPool {
public:
    // Lends a connection for its lifetime; null when none came free in time
    // or the pool is closed.
    class Lease {
    public:
        explicit Lease(ConnectionPool& pool) : mPool(pool), mpConnection(pool.take()) {}
        ~Lease() {
            if (mpConnection) {
                mPool.give(mpConnection);
            }
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Connection* get() const { return mpConnection; }

    private:
        ConnectionPool& mPool;
        Connection* mpConnection;
    };

    void open(std::vector<std::unique_ptr<Connection>> connections) {
        std::lock_guard<std::mutex> lock(mMutex);
        mConnections = std::move(connections);
        for (auto& connection : mConnections) {
            mIdle.push_back(connection.get());
        }
        mIsOpen = true;
    }

    // Waits for the connections lent out, then hands each to finish.
    template <typename Finish>
    void close(const Finish& finish) {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mIsOpen) {
            return;
        }
        mIsOpen = false;
        mReleased.notify_all();
        while (mIdle.size() < mConnections.size()) {
            mReleased.wait(lock);
        }
        for (auto& connection : mConnections) {
            finish(*connection);
        }
        mConnections.clear();
        mIdle.clear();
    }

    // The connections, and those lent out now.
    size_t size() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mConnections.size();
    }
    size_t lent() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mConnections.size() - mIdle.size();
    }

private:
    static constexpr std::chrono::seconds WAIT{5};

    Connection* take() {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mReleased.wait_for(lock, WAIT, [this] { return !mIsOpen || !mIdle.empty(); }) || !mIsOpen) {
            return nullptr;
        }
        Connection* connection = mIdle.back();
        mIdle.pop_back();
        return connection;
    }

    void give(Connection* connection) {
        std::lock_guard<std::mutex> lock(mMutex);
        mIdle.push_back(connection);
        mReleased.notify_one();
    }

    std::vector<std::unique_ptr<Connection>> mConnections;
    std::vector<Connection*> mIdle;
    // Lent to the PostgreSQL and Redis clients, which serve worker threads only.
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mIsOpen = false;
};

}  // namespace Storage
}  // namespace Server
