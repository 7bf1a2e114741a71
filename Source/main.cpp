#include "document/app/UAppDelegate.h"
#include "platform/imageio/ImageSourceLoad.h"

// Through the loads: a decode left running by a closed picture must not see
// the statics it uses torn down under it, nor hold up the end.
int main(int argc, char* argv[]) { ImageSourceLoad::exitProgram(UAPPDELEGATE_RUNCOCOAAPPLICATION(argc, argv)); }
