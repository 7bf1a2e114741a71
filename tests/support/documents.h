#pragma once
// Test helpers that need the document machinery of the desktop layer.

namespace testsupport {

// Closes every open document without asking and deletes it, so that each test
// starts without documents.
void closeAllDocumentsNow();

} // namespace testsupport
