#pragma once
// For the job drivers only: every write of a user's file ends with fdatasync,
// which the peer tools leave out. A driver that links fileSyncSwitch.cpp can
// skip it, so that a job can also be timed as the peers write; the program
// itself always syncs.

// From now on fdatasync returns at once, as if the data had reached the disk.
void skipFileSyncs();
