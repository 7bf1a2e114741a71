/*
 * Hands the path to COMMONPROCS_PATH2FSREF and returns its answer unchanged.
 */
#include "toolkit/COCommonprocs.h"

#include "toolkit/commonprocs_files.h"

FSRef COCOMMONPROCS_PATH2FSREF(const QString& path) { return COMMONPROCS_PATH2FSREF(path); }
