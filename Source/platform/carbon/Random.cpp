/*
 * Draws evenly from one generator that keeps its state between calls.
 */
#include "platform/carbon/Random.h"

#include <random>

SInt16 Random()
{
    static std::mt19937 generator{std::random_device{}()};
    static std::uniform_int_distribution<int> range(-32767, 32767);
    return static_cast<SInt16>(range(generator));
}
