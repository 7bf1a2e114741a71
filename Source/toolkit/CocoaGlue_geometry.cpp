/*
 * Converts points and rectangles between the Cocoa and Quartz types field by field, without
 * turning the y axis over.
 */
#include "toolkit/CocoaGlue.h"

CGPoint COCOAGLUE_NS2CGPOINT(NSPoint point) { return {point.x, point.y}; }

CGRect COCOAGLUE_NSRECT2CGRECT(NSRect rect)
{
    return CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

NSRect COCOAGLUE_CGRECT2NSRECT(CGRect rect)
{
    return NSMakeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}
