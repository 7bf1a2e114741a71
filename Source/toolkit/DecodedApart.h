#pragma once
// A decode that cannot stop part-way, run to its first picture in a process of
// its own (DecoderProcess.h) for a caller that waits for it: the windows keep
// painting meanwhile, and a PDF page cut to the largest side gets its
// "Dangerous Image Size" alert afterwards.

#include "platform/imageio/DecoderProcess.h"

DecodedApart decodedApart(const IsolatedDecodeRequest& request);
