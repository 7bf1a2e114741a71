/*
 * Turns a component array into a shared colour, reading two numbers for a grey space and four
 * otherwise, with alpha last.
 */
#include "platform/quartz/CGColor.h"

CGColorRef CGColorCreate(const CGColorSpaceRef& space, const CGFloat* components)
{
    if (!space || !components)
        return nullptr;
    if (space->model == CGColorSpaceModel::Monochrome)
        return std::make_shared<const CGColor>(CGColor{components[0], components[0], components[0], components[1]});
    return std::make_shared<const CGColor>(CGColor{components[0], components[1], components[2], components[3]});
}
