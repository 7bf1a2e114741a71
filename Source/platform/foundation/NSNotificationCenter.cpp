/*
 * Turns a named notification into one Qt signal shared by the observers: each is a connection
 * whose lambda filters by name and, if asked, by sender before it calls the handler.
 */
#include "platform/foundation/NSNotificationCenter.h"

NSNotificationCenter& NSNotificationCenter::defaultCenter()
{
    static NSNotificationCenter center;
    return center;
}

void NSNotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    emit posted(name, object, userInfo);
}

QMetaObject::Connection NSNotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler,
                                                          QObject* sender)
{
    const QPointer<QObject> from(sender);
    // Kept apart from the weak pointer, which also turns null when the sender is destroyed: an
    // observer of a dead sender must hear nothing, not everything.
    const bool anySender = sender == nullptr;
    return connect(this, &NSNotificationCenter::posted, observer,
                   [name, from, anySender, handler = std::move(handler)](const QString& posted, QObject* object,
                                                                         const QVariantMap& userInfo) {
                       if (posted != name)
                           return;
                       if (!anySender && (from.isNull() || object != from.data()))
                           return;
                       handler(object, userInfo);
                   });
}
