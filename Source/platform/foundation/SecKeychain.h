#pragma once
// The seam to the user's credential store: one secret per service and account.
// The desktop store is the Secret Service through qtkeychain, with its clear-text
// fallback turned off; tests install a store of their own.

#include <QString>

#include <memory>

enum class KeychainStatus { Ok, NotFound, Failed };

struct KeychainSecret {
    KeychainStatus status = KeychainStatus::NotFound;
    QString secret;
};

class Keychain {
public:
    virtual ~Keychain() = default;
    virtual KeychainSecret read(const QString& service, const QString& account) = 0;
    virtual KeychainStatus write(const QString& service, const QString& account, const QString& secret) = 0;
    // Removing an item that is not there answers NotFound.
    virtual KeychainStatus remove(const QString& service, const QString& account) = 0;

    static Keychain& current();
    // Replaces the store; returns the one it replaced.
    static std::unique_ptr<Keychain> install(std::unique_ptr<Keychain> keychain);
};

// Each call waits for the Secret Service in a local event loop, once the
// user's session bus (the one the program was started with) has answered
// within a few seconds; a silent bus fails the call.
class SecretServiceKeychain : public Keychain {
public:
    KeychainSecret read(const QString& service, const QString& account) override;
    KeychainStatus write(const QString& service, const QString& account, const QString& secret) override;
    KeychainStatus remove(const QString& service, const QString& account) override;
};
