/*
 * Holds the process-wide credential store and implements the default one over qtkeychain. Each
 * call first checks that the session bus answers, then builds a job for the service with the
 * account as its key, runs it to its end and maps its error to a status. The wait runs a local
 * event loop, so other events are handled, and callers may be re-entered, before a call returns.
 */
#include "platform/foundation/SecKeychain.h"

#include "platform/services/SessionBus.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {

std::unique_ptr<Keychain>& slot()
{
    // Built on first use, even when that use is install, which then hands this store back as the
    // old one.
    static std::unique_ptr<Keychain> keychain = std::make_unique<SecretServiceKeychain>();
    return keychain;
}

// Long enough for a working bus on a busy desktop; a silent one fails the
// keyring after this rather than holding the command for good.
constexpr std::chrono::milliseconds kBusDeadline{3000};

// Runs a job to its end; the job is owned by the caller, never auto-deleted.
void runJob(QKeychain::Job& job)
{
    // The jobs live on the caller's stack and are read after they finish, so they must not delete
    // themselves.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // A job may finish inside start; quitting a loop that does not run yet has no effect, so exec
    // would then wait forever.
    if (!finished)
        loop.exec();
}

KeychainStatus statusOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoError: return KeychainStatus::Ok;
    case QKeychain::EntryNotFound: return KeychainStatus::NotFound;
    default: return KeychainStatus::Failed;
    }
}

} // namespace

Keychain& Keychain::current() { return *slot(); }

std::unique_ptr<Keychain> Keychain::install(std::unique_ptr<Keychain> keychain)
{
    auto old = std::move(slot());
    slot() = std::move(keychain);
    return old;
}

KeychainSecret SecretServiceKeychain::read(const QString& service, const QString& account)
{
    if (!sessionBusAnswers(kBusDeadline))
        return {KeychainStatus::Failed, QString()};
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    runJob(job);
    const KeychainStatus status = statusOf(job);
    return {status, status == KeychainStatus::Ok ? job.textData() : QString()};
}

KeychainStatus SecretServiceKeychain::write(const QString& service, const QString& account, const QString& secret)
{
    if (!sessionBusAnswers(kBusDeadline))
        return KeychainStatus::Failed;
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setTextData(secret);
    runJob(job);
    return statusOf(job);
}

KeychainStatus SecretServiceKeychain::remove(const QString& service, const QString& account)
{
    if (!sessionBusAnswers(kBusDeadline))
        return KeychainStatus::Failed;
    QKeychain::DeletePasswordJob job(service);
    job.setKey(account);
    runJob(job);
    return statusOf(job);
}
