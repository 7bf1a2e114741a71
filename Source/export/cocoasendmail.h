#pragma once
// A new message in the user's mail program, made with xdg-email and started
// without waiting for the mail program.

#include <QString>

// Opens a message with the recipient (none when empty), subject, content (its
// line ends made "\n") and the file attached (none when the path is empty);
// empty texts are left out. Mail programs here take no order to send, so the
// message is always left open for the user to send, whatever the send flag.
// When xdg-email cannot be started an alert says so and names the file.
void sendmailviacocoa(const QString& recipient, const QString& subject, const QString& content,
                      const QString& attachment, bool send);
