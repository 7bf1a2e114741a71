#pragma once
// The application-wide notification hub: notifications are posted by name with
// an optional sending object and user info, and reach every observer of that
// name on the main thread, synchronously, in the order observers were added.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class NSNotificationCenter : public QObject {
    Q_OBJECT

public:
    // The one hub of the application.
    static NSNotificationCenter& defaultCenter();

    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});

    using Handler = std::function<void(QObject* object, const QVariantMap& userInfo)>;
    // Calls the handler for every notification of that name while the observer
    // lives; with a sender given, only for notifications from that object.
    // Disconnect the returned connection to stop observing earlier.
    QMetaObject::Connection addObserver(QObject* observer, const QString& name, Handler handler,
                                        QObject* sender = nullptr);

signals:
    void posted(const QString& name, QObject* object, const QVariantMap& userInfo);
};
