#include "toolkit/commonprocs.h"

RGBColor COMMONPROCS_SETRGBCOLOR(UInt16 red, UInt16 green, UInt16 blue)
{
    return {red, green, blue};
}
