/*
 * Holds the process's one account keeper in a function-local static, which starts as a keeper that
 * remembers the account in memory only. Installing null puts such a keeper back, so current always
 * has an object to return.
 */
#include "export/FlickrAccount.h"

namespace {

class SessionKeeper : public FlickrAccountKeeper {
public:
    FlickrAccount account() const override { return account_; }
    // The save flag has no effect here, as this keeper has no lasting storage.
    void keep(const FlickrAccount& account, bool) override { account_ = account; }

private:
    FlickrAccount account_;
};

std::unique_ptr<FlickrAccountKeeper>& slot()
{
    static std::unique_ptr<FlickrAccountKeeper> keeper = std::make_unique<SessionKeeper>();
    return keeper;
}

} // namespace

FlickrAccountKeeper& FlickrAccountKeeper::current() { return *slot(); }

std::unique_ptr<FlickrAccountKeeper> FlickrAccountKeeper::install(std::unique_ptr<FlickrAccountKeeper> keeper)
{
    // References obtained earlier from current refer to this old keeper and end with it once the
    // caller drops the result.
    auto old = std::move(slot());
    slot() = keeper ? std::move(keeper) : std::make_unique<SessionKeeper>();
    return old;
}
