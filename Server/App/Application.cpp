/*
 * Assembles one server from its configuration and takes it apart again. Settings are checked
 * first, then the store, the rankings and, if configured, the replay pool are opened and lent to
 * the API, and the HTTP front that calls it is started last. The route handlers translate between
 * the front's request and reply types and those of the API, the metrics and the web files. The
 * parts refer to each other, to the log and to the metrics without owning them, so teardown has a
 * fixed order: users go before what they use. The same teardown cleans up after a start that
 * failed halfway.
 */
#include "Server/App/Application.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Server/Api/Results.h"
#include "Server/Base/BuildInfo.h"
#include "Server/Base/Clock.h"
#include "Server/Http/WebFiles.h"
#include "Server/Rankings/InProcessRankings.h"
#include "Server/Rankings/RedisRankings.h"
#include "Server/Storage/MeasuredStore.h"
#include "Server/Storage/OpenStore.h"

namespace Server {

namespace {

const char* const JSON_TYPE = "application/json; charset=utf-8";

// The game's operations as a route: the request handed to the API as it
// came, its answer with the headers every API answer carries.
HttpReply serveApi(const Api& api, const Log& log, Metrics& metrics, const HttpRequest& request) {
    // Taken before the request is copied, so the observed duration covers the copying as well as
    // the API's own work. The steady clock does not jump when the system time is set.
    auto started = std::chrono::steady_clock::now();
    Api::Request call;
    call.method = request.method;
    call.path = request.path;
    call.body = request.body;
    call.cookieHeader = request.header("Cookie");
    call.isSecure = request.isSecure;
    call.client = request.client;
    Api::Reply answer = api.handle(call);
    HttpReply reply;
    reply.status = answer.status;
    reply.contentType = JSON_TYPE;
    // Empty means the answer has none; the header is then left out instead of being sent blank.
    // The same goes for Allow.
    if (!answer.setCookie.empty()) {
        reply.headers.emplace_back("Set-Cookie", answer.setCookie);
    }
    if (!answer.allow.empty()) {
        reply.headers.emplace_back("Allow", answer.allow);
    }
    // An answer may carry a session cookie or one account's data, so neither a browser nor a proxy
    // may keep it.
    reply.headers.emplace_back("Cache-Control", "no-store");
    // Null unless the request was turned away with a time to wait. The reason goes to the same
    // counter and the same "refused" log message as the front's own refusals in frontEvents, so
    // both kinds can be read together.
    if (answer.refusal) {
        reply.headers.emplace_back("Retry-After", std::to_string(answer.retryAfterSeconds));
        metrics.countRefusal(answer.refusal);
        log.write(Log::Level::WARN, "refused", {{"client", request.client}, {"reason", answer.refusal}});
    }
    // The body alone is moved out: the operation, result and rule of the answer are still read
    // below.
    reply.body = std::move(answer.body);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    metrics.observeRequest(answer.operation, answer.result, seconds);
    if (answer.refusedRule) {
        metrics.countPushRefusal(answer.refusedRule);
    }
    // The access line that prints these fields is installed by frontEvents under the same level
    // test. It finds them by name, so a field added here shows up there only once its name is
    // added to that list as well.
    if (log.isOn(Log::Level::INFO)) {
        // The operation and its result only: parameters carry the uuid.
        reply.logFields.emplace_back("operation", answer.operation.empty() ? "(unknown)" : answer.operation);
        reply.logFields.emplace_back("result", std::to_string(answer.result));
        if (answer.refusedRule) {
            reply.logFields.emplace_back("rule", answer.refusedRule);
        }
    }
    return reply;
}

// Shared by /health and /metrics. The page decides its own status, and no-store makes each probe
// see the present state instead of a cached one.
HttpReply monitoringReply(const Metrics::Page& page) {
    HttpReply reply;
    reply.status = page.status;
    reply.contentType = page.contentType;
    reply.headers.emplace_back("Cache-Control", "no-store");
    reply.body = page.body;
    return reply;
}

// A file of the web page: the route's request in WebFiles' terms and back.
HttpReply serveWebFile(const WebFiles& files, const Log& log, const HttpRequest& request) {
    // Only the headers that bear on compression, revalidation and ranges are passed on. The path
    // is filled in by decodePath below.
    WebFiles::Request call;
    call.method = request.method;
    call.acceptEncoding = request.header("Accept-Encoding");
    call.ifNoneMatch = request.header("If-None-Match");
    call.range = request.header("Range");
    call.ifRange = request.header("If-Range");
    HttpReply reply;
    // A path that cannot be decoded ends here, before WebFiles looks for anything, and before the
    // "file" field is added, so its access line has an empty file.
    if (!WebFiles::decodePath(request.path, call.path)) {
        reply.status = 404;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = "not found\n";
        return reply;
    }
    if (log.isOn(Log::Level::INFO)) {
        // The page's files are public, unlike the API's paths: the access line names the file.
        reply.logFields.emplace_back("file", call.path);
    }
    WebFiles::Reply answer = files.serve(call);
    reply.status = answer.status;
    // HttpReply keeps the content type in a field of its own, so that header is lifted out of the
    // list and the others move over as they are.
    for (auto& header : answer.headers) {
        if (header.first == "Content-Type") {
            reply.contentType = std::move(header.second);
        } else {
            reply.headers.emplace_back(std::move(header));
        }
    }
    reply.body = std::move(answer.body);
    // Offset and length travel with the content, so a byte range is a window on it and need not be
    // cut out into a new body.
    reply.sharedBody = std::move(answer.content);
    reply.sharedOffset = answer.offset;
    reply.sharedLength = answer.length;
    return reply;
}

}  // namespace

Application::Application(Config config) : mConfig(std::move(config)) {}

// Also reached after a failed start or an earlier stop. Resetting empty pointers does nothing, so
// stop can run more than once.
Application::~Application() { stop(); }

// Settings are checked before anything is opened, so those failures return directly. From the
// first opening on, each failure goes through stop to release what is already there. On false,
// error holds the message.
bool Application::start(std::string& error) {
    Log::Level level = Log::Level::NOTICE;
    Log::Format format = Log::Format::TEXT;
    if (!Log::readLevel(mConfig.logLevel, level) || !Log::readFormat(mConfig.logFormat, format)) {
        error = "unknown --log-level or --log-format";
        return false;
    }
    // Verbose can only add detail: "warn" is brought down to info, while "debug" is already below
    // it and stays.
    if (mConfig.isVerbose && level > Log::Level::INFO) {
        level = Log::Level::INFO;
    }
    // Set before anything is opened, because the callbacks made further down refer to mLog and
    // frontEvents asks it once whether access lines are wanted.
    mLog = Log(level, format, mConfig.logSink);
    if (mConfig.appCode.empty()) {
        error = "no application code (--app-code)";
        return false;
    }
    // openSession adds this lifetime to the present time. With zero or less, a session would be
    // expired as soon as it was stored, and the cookie's Max-Age would tell the browser to drop
    // it.
    if (mConfig.sessionSeconds <= 0) {
        error = "--session-seconds must be positive";
        return false;
    }
    if (!mConfig.redis.empty() && mConfig.postgres.empty()) {
        // Rankings shared by several instances need their truth shared too.
        error = "--redis needs --postgres";
        return false;
    }
    // openRankings takes the in-process branch when no Redis is named and never looks at the
    // replicas; the setting would be ignored silently.
    if (!mConfig.redisReplicas.empty() && mConfig.redis.empty()) {
        error = "--redis-replica needs --redis";
        return false;
    }
    // The notices are set up on the Redis branch of openRankings alone, so this too would have no
    // effect without Redis.
    if (mConfig.isPageCacheUntilChange && mConfig.redis.empty()) {
        error = "--page-cache-until-change needs --redis";
        return false;
    }
    // The order matters, since the rankings are built on mpStore. The chain stops at the first
    // failure, so error keeps that step's message.
    if (!mNgWords.load(mConfig.ngWordsPath, error) || !openStore(error) || !openRankings(error)) {
        stop();
        return false;
    }
    // Rules added to PushRules::TABLE are picked up here by themselves. The two replay rules are
    // named by Api and need their own lines.
    std::vector<std::string> rules;
    for (size_t i = 0; i < PushRules::COUNT; ++i) {
        rules.push_back(PushRules::TABLE[i].name);
    }
    rules.push_back(Api::RULE_REPLAY);
    rules.push_back(Api::RULE_REPLAY_VERSION);
    mMetrics.declarePushRules(rules);
    // Options::parse has already tried the program installed beside the server, so an empty path
    // from the command line means that none was given and none was found.
    if (mConfig.isRequiringReplays && mConfig.replayProgram.empty()) {
        error = "--require-replays needs --replays PROGRAM";
        stop();
        return false;
    }
    if (!mConfig.replayProgram.empty()) {
        mpReplays = std::make_unique<ReplayPool>(mConfig);
        if (!mpReplays->start(error)) {
            stop();
            return false;
        }
    }
    mpApi = std::make_unique<Api>(*mpStore, *mpRankings, mNgWords, mConfig);
    // Null when no replay program is configured, since mpReplays is then never made.
    mpApi->setReplays(mpReplays.get());
    RouteTable routes;
    // What the front refuses reads to the game like what no operation takes.
    routes.setFailureBody(JSON_TYPE, Result::noOperationBody());
    // The bare endpoint that load figures are compared with.
    routes.add("/ping", RouteTable::Match::EXACT, RouteTable::Runs::ON_EVENT_LOOP, {"GET"},
               [](const HttpRequest&) {
                   HttpReply reply;
                   reply.body = Result::only(Result::SUCCESS);
                   return reply;
               });
    // The handlers outlive this function, but a local reference captured by reference is bound to
    // the object it names, here a member or what a member owns. Those objects must last until the
    // front has stopped, which stop sees to.
    const Api& api = *mpApi;
    const Log& log = mLog;
    Metrics& metrics = mMetrics;
    // The local file answers reads at once and makes a write wait only for
    // its commit, which a coroutine waits for without holding its thread:
    // every request runs on the event loop. Requests that wait for a
    // database or Redis across the network run on the workers.
    bool isLocal = mConfig.postgres.empty() && mConfig.redis.empty();
    routes.add(
        Api::BASE_PATH, RouteTable::Match::PREFIX,
        isLocal ? RouteTable::Runs::IN_COROUTINE : RouteTable::Runs::ON_WORKER,
        [&api, &log, &metrics](const HttpRequest& request) { return serveApi(api, log, metrics, request); });
    // The load balancer's check asks the database: off the event loop.
    routes.add("/health", RouteTable::Match::EXACT, RouteTable::Runs::ON_WORKER,
               [this](const HttpRequest&) { return monitoringReply(Metrics::health(isHealthy())); });
    routes.add("/metrics", RouteTable::Match::EXACT, RouteTable::Runs::ON_EVENT_LOOP,
               [&metrics](const HttpRequest&) { return monitoringReply(metrics.page()); });
    if (!mConfig.webDir.empty()) {
        // The page and its package: every path the other routes leave.
        auto files = std::make_shared<const WebFiles>(mConfig.webDir);
        // The handler's shared_ptr owns the web files, so they live as long as the route does and
        // Application needs no member for them.
        routes.add("/", RouteTable::Match::PREFIX, RouteTable::Runs::ON_WORKER,
                   [files, &log](const HttpRequest& request) { return serveWebFile(*files, log, request); });
    }
    // The table is complete by now and is moved into the server. frontEvents also declares the
    // refusal reasons to the metrics, which is thus done before the first connection.
    mpHttp = std::make_unique<HttpServer>(std::move(routes), mConfig, frontEvents());
    HttpServer& http = *mpHttp;
    mMetrics.setOpenConnections([&http] { return static_cast<int64_t>(http.getOpenConnections()); });
    // Registered before the front starts, because /metrics can be asked as soon as it listens.
    addGauges();
    // The last step that can fail and the first moment a request can arrive: everything a handler
    // uses has to exist by here.
    if (!mpHttp->start(error)) {
        stop();
        return false;
    }
    // Written after the front has started, when the port picked for --port 0 is known.
    mLog.write(Log::Level::NOTICE, "start",
               {{"url", getUrl()},
                {"version", BuildInfo::version()},
                {"commit", BuildInfo::commit()},
                {"store", mConfig.postgres.empty() ? "sqlite" : "postgres"},
                {"rankings", mConfig.redis.empty() ? "in-process" : "redis"}});
    return true;
}

// Builds the callbacks and, on the way, declares every refusal reason to the metrics: the front's
// own and the API's rate limits, as both are counted by countRefusal.
FrontEvents Application::frontEvents() {
    FrontEvents events;
    std::vector<std::string> reasons;
    // Walks the enum by number, which needs its values to run from 0 without gaps and COUNT to
    // stay last. A new reason then joins by itself.
    for (size_t i = 0; i < static_cast<size_t>(FrontEvents::Refusal::COUNT); ++i) {
        reasons.push_back(FrontEvents::name(static_cast<FrontEvents::Refusal>(i)));
    }
    for (const char* limit : Api::RATE_LIMITS) {
        reasons.emplace_back(limit);
    }
    mMetrics.declareRefusals(reasons);
    const Log& log = mLog;
    Metrics& metrics = mMetrics;
    events.refused = [&log, &metrics](FrontEvents::Refusal refusal, const std::string& client) {
        metrics.countRefusal(FrontEvents::name(refusal));
        log.write(Log::Level::WARN, "refused", {{"client", client}, {"reason", FrontEvents::name(refusal)}});
    };
    // A connection closed at the limit has a counter of its own, but shares the "refused" log
    // message, told apart by its reason.
    events.closedAtLimit = [&log, &metrics](const std::string& client) {
        metrics.countClosedAtLimit();
        log.write(Log::Level::WARN, "refused", {{"client", client}, {"reason", "connection_limit"}});
    };
    // Tested once, when the front is built. Above INFO the callback stays unset, so no answer pays
    // for an access line.
    if (mLog.isOn(Log::Level::INFO)) {
        // Names from the route (its path, the operation, the result, a web
        // file's path), never the request's own path, query, cookie or parameters.
        events.answered = [&log](const HttpRequest& request, const HttpReply& reply, double seconds) {
            // Each field points at an empty string until the reply supplies it: a web file fills
            // only "file", an API answer "operation" and "result". The positions in names and
            // fields belong together, so "file" at 3 is read as fields[3] below.
            const std::string none;
            const std::string* fields[4] = {&none, &none, &none, &none};
            const char* const names[4] = {"operation", "result", "rule", "file"};
            for (const auto& field : reply.logFields) {
                for (size_t i = 0; i < 4; ++i) {
                    // The names are C strings, so == would compare addresses instead of text.
                    if (std::strcmp(field.first, names[i]) == 0) {
                        fields[i] = &field.second;
                    }
                }
            }
            log.write(Log::Level::INFO, "access",
                      {{"request_id", request.requestId},
                       {"client", request.client},
                       {"method", request.method},
                       {"route", request.path.empty() ? "(none)" : request.path},
                       {"file", *fields[3]},
                       {"status", reply.status},
                       {"operation", *fields[0]},
                       {"result", *fields[1]},
                       {"rule", *fields[2]},
                       {"duration_ms", seconds * 1000}});
        };
    }
    return events;
}

// The callbacks run whenever the metrics are read and look up mpRankings and mpStore at that
// moment. Both must be open before this is called, and stop clears the gauges before it resets
// them.
void Application::addGauges() {
    mMetrics.addGauge("brindlemoor_ranking_entries", "Players in each ranking type.", [this] {
        Metrics::Samples samples;
        // Ranking types count from 1 up to and including RANKING_TYPE_COUNT. The first string of a
        // sample is its finished label, such as type="1".
        for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
            samples.emplace_back("type=\"" + std::to_string(type) + "\"",
                                 static_cast<double>(mpRankings->shape(type).entries));
        }
        return samples;
    });
    mMetrics.addGauge("brindlemoor_ranking_ready", "1 while a ranking type is served, 0 while it answers -3.",
                      [this] {
                          Metrics::Samples samples;
                          for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
                              samples.emplace_back("type=\"" + std::to_string(type) + "\"",
                                                   mpRankings->shape(type).isReady ? 1 : 0);
                          }
                          return samples;
                      });
    mMetrics.addGauge("brindlemoor_ranking_rebuilding",
                      "1 while a ranking type's Redis set is missing or stale and being built again.",
                      [this] {
                          Metrics::Samples samples;
                          for (int type = 1; type <= Storage::RANKING_TYPE_COUNT; ++type) {
                              samples.emplace_back("type=\"" + std::to_string(type) + "\"",
                                                   mpRankings->shape(type).isRebuilding ? 1 : 0);
                          }
                          return samples;
                      });
    mMetrics.addGauge(
        "brindlemoor_store_connections", "Connections of the store, by whether one is lent now.", [this] {
            // One reading serves both samples, so they add up to the total: 8 connections with 3
            // lent give 3 in use and 5 idle.
            Storage::Store::Occupancy occupancy = mpStore->occupancy();
            return Metrics::Samples{
                {"state=\"in_use\"", static_cast<double>(occupancy.connectionsInUse)},
                {"state=\"idle\"", static_cast<double>(occupancy.connections - occupancy.connectionsInUse)}};
        });
    mMetrics.addGauge(
        "brindlemoor_store_queued_writes",
        "Writes waiting for the SQLite writer, or pushes for their group's commit on PostgreSQL.", [this] {
            return Metrics::Samples{{"", static_cast<double>(mpStore->occupancy().queuedWrites)}};
        });
}

// MeasuredStore wraps the database by reference and everything else is given the wrapper, so no
// call escapes the timing. The database must therefore outlive mpStore.
bool Application::openStore(std::string& error) {
    mpDatabase = Storage::openStore(mConfig, error);
    if (!mpDatabase) {
        return false;
    }
    Metrics& metrics = mMetrics;
    const Log& log = mLog;
    mpStore = std::make_unique<Storage::MeasuredStore>(
        *mpDatabase, [&metrics, &log](const char* operation, double seconds, bool isOk) {
            metrics.observeStore(operation, seconds, isOk);
            // Successful calls appear in the metrics alone; a failed one also gets a log line.
            if (!isOk) {
                log.write(Log::Level::ERROR, "store_error",
                          {{"operation", operation}, {"duration_ms", seconds * 1000}});
            }
        });
    return true;
}

// Without Redis the board is filled from the store before serving. With Redis the main client
// opens first, then each replica, and RedisRankings is built over them all.
bool Application::openRankings(std::string& error) {
    if (mConfig.redis.empty()) {
        // Held in a local until rebuild succeeds, so mpRankings is never set to a half-filled
        // board.
        auto board = std::make_unique<InProcessRankings>(*mpStore);
        if (!board->rebuild(error)) {
            return false;
        }
        mpRankings = std::move(board);
        return true;
    }
    mpRedis = std::make_unique<Storage::RedisClient>();
    Metrics& metrics = mMetrics;
    std::atomic<bool>& isRedisUp = mIsRedisUp;
    const Log& log = mLog;
    mpRedis->setObserver(
        [&metrics, &isRedisUp, &log](const std::string& command, double seconds, bool isAnswered) {
            metrics.observeRedis(command, seconds, isAnswered);
            // The latest command decides: one without an answer marks Redis as down, the next
            // answered one as up again. The flag is atomic because the metrics read it while
            // commands run.
            isRedisUp = isAnswered;
            if (!isAnswered) {
                log.write(Log::Level::ERROR, "redis_error",
                          {{"command", command}, {"duration_ms", seconds * 1000}});
            }
        });
    mMetrics.setRedisUp([&isRedisUp] { return isRedisUp.load(); });
    if (!mpRedis->open(mConfig.redis, mConfig.storeConnections, error)) {
        return false;
    }
    mIsRedisUp = true;
    std::vector<Storage::RedisClient*> replicas;
    for (const std::string& address : mConfig.redisReplicas) {
        // The client is owned by mReplicas before it is opened, so a failure leaves it for stop to
        // release. Growing the vector moves the owning pointers, not the clients, so the raw
        // pointers collected below stay valid.
        mReplicas.push_back(std::make_unique<Storage::RedisClient>());
        // Unlike the main client's observer, this one leaves mIsRedisUp alone: a lost replica does
        // not mean that Redis is down.
        mReplicas.back()->setObserver(
            [&metrics](const std::string& command, double seconds, bool isAnswered) {
                metrics.observeRedis(command, seconds, isAnswered);
            });
        if (!mReplicas.back()->open(address, mConfig.storeConnections, error)) {
            // The right side is built before the assignment, so the client's own message survives
            // behind the address it concerns.
            error = "--redis-replica " + address + ": " + error;
            return false;
        }
        replicas.push_back(mReplicas.back().get());
    }
    auto rankings = std::make_unique<RedisRankings>(
        *mpStore, *mpRedis, [this] { return nowMs(mConfig.clockMs); }, std::move(replicas));
    rankings->setPageCacheMs(mConfig.pageCacheMs);
    if (mConfig.isPageCacheUntilChange) {
        // Replicas are listened to as well, because pages are read from them and a change reaches
        // them later than the main Redis.
        std::vector<std::string> heard = {mConfig.redis};
        heard.insert(heard.end(), mConfig.redisReplicas.begin(), mConfig.redisReplicas.end());
        rankings->setPageNotices(std::move(heard));
    }
    // Started once the page settings are in place. Moving the unique_ptr afterwards hands over the
    // same object, so its address does not change under the running upkeep.
    rankings->start(std::chrono::seconds(3));
    mpRankings = std::move(rankings);
    return true;
}

// False before start has opened the store and after stop has released it.
bool Application::isHealthy() {
    if (!mpStore) {
        return false;
    }
    int64_t ignored = 0;
    // The counter's value does not matter. Any status but FAILED shows that the database answered,
    // even if it holds no such counter.
    if (mpStore->getCounter(Storage::APPLICATION_OWNER, 0, ignored) == Storage::Status::FAILED) {
        return false;
    }
    // Redis away stops the ranking reads alone (pushes are kept by the
    // store and reach Redis by the catch-up): the instance stays in the
    // balancer. The ping keeps the metrics' Redis gauge fresh.
    if (mpRedis) {
        mpRedis->command({"PING"});
    }
    return true;
}

// The front stops first, so no new request reaches the parts released after it. Everything is
// checked or reset in a way that allows for null, as start may have failed at any step.
void Application::stop() {
    if (mpHttp) {
        mpHttp->stop();
    }
    // These callbacks read the rankings, the store and the Redis flag, so they are dropped before
    // those go.
    mMetrics.setRedisUp(nullptr);
    mMetrics.clearGauges();
    mpHttp.reset();
    mpApi.reset();
    mpReplays.reset();
    // The rankings' upkeep uses the store and Redis: it stops first.
    mpRankings.reset();
    // RedisRankings was given raw pointers to these clients, so they may go only after it.
    mReplicas.clear();
    mpRedis.reset();
    // The measuring wrapper refers to the database, so it goes first.
    mpStore.reset();
    mpDatabase.reset();
}

}  // namespace Server
