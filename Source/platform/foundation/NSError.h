#pragma once
// An error handed back through an out-parameter: a domain, a code and, where
// the user can act on it, the reason.

#include "platform/core/WriteFailure.h"

#include <QString>

inline const QString NSOSStatusErrorDomain = QStringLiteral("NSOSStatusErrorDomain");
inline const QString NSCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");

struct NSError {
    QString domain;
    qint64 code = 0;
    // Empty when the error carries no user information.
    QString localizedFailureReason;
    // For a failed write: the stage it stopped at; its reason is the one above.
    WriteStage failingStage = WriteStage::None;
};
