#include "document/app/UAppDelegate.h"

int main(int argc, char* argv[]) { return UAPPDELEGATE_RUNCOCOAAPPLICATION(argc, argv); }
