#pragma once
#include "platform/db/alias_registry.h"
#include "platform/db/parameter_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace platform::db {

class Session;
class Query;

// A named database connection that queries reach through its alias
// ("Data_Base" for the module; letter case is not significant).
//
// It is closed, attached to a session that somebody else opened (a host's
// handle), or holding a session of its own opened from its parameter list.
// The after-connect hook runs only when it opens a session of its own.
class Connection {
public:
    enum class State { Closed, Attached, Own };

    // The name is registered in the scope of the side (host or module) whose code
    // creates the connection.
    explicit Connection(std::string databaseName, std::string platformSession = "Default",
                        AliasScope scope = callerScope());
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The connection registered under alias in the caller's scope, or an
    // error naming the alias.
    static Connection& byAlias(std::string_view alias, AliasScope scope = callerScope());

    const std::string& databaseName() const { return databaseName_; }
    AliasScope scope() const { return scope_; }
    State state() const;

    // Attaches to the session behind a host's handle. Throws when the handle
    // is unknown, stale or of another platform session, or when the
    // connection is not closed.
    void attach(std::uintptr_t handle);
    // Opens a session of its own from the parameter list (SERVER NAME: the
    // database folder; USER NAME and PASSWORD), then runs the after-connect
    // hook. An error of the hook reaches the caller; the session stays open.
    void openOwn();
    // Detaches from a host's session or closes its own session. Open queries
    // are closed first.
    void close();

    // The session every query runs on; opens one of its own when closed.
    Session& session();
    // The handle of its own session, to hand to a module. Zero when it has none.
    std::uintptr_t handle() const { return ownHandle_; }

    const ParameterList& params() const { return params_; }
    // The parameter list may be changed only while the connection is closed.
    void setParams(ParameterList params);

    void setAfterConnect(std::function<void(Connection&)> hook) { afterConnect_ = std::move(hook); }
    // Runs when the connection detaches from a host's session or closes its
    // own (not when it was closed already).
    void setAfterDisconnect(std::function<void()> hook) { afterDisconnect_ = std::move(hook); }
    // How the connection opens a session of its own; by default with the
    // engine its parameter list's SERVER NAME names.
    using SessionOpener = std::function<std::shared_ptr<Session>(Connection&)>;
    void setSessionOpener(SessionOpener opener) { sessionOpener_ = std::move(opener); }

    // Closes every open query bound to this connection.
    void closeDatasets();

private:
    friend class Query;
    void registerOpenQuery(Query* q) { openQueries_.insert(q); }
    void unregisterOpenQuery(Query* q) { openQueries_.erase(q); }

    std::string databaseName_;
    std::string platformSession_;
    AliasScope scope_;
    ParameterList params_;
    std::function<void(Connection&)> afterConnect_;
    std::function<void()> afterDisconnect_;
    SessionOpener sessionOpener_;
    std::shared_ptr<Session> own_;
    std::weak_ptr<Session> attached_;
    bool isAttached_ = false;
    std::uintptr_t ownHandle_ = 0;
    std::set<Query*> openQueries_;
};

}  // namespace platform::db
