#pragma once
// A decode that cannot stop part-way, run to its first picture in a process of
// its own (DecoderProcess.h) for a caller that waits for it: the windows keep
// painting meanwhile, and a PDF page cut to the largest side gets its
// "Dangerous Image Size" alert afterwards. Once *stop is set it ends with none.

#include "platform/imageio/DecoderProcess.h"

DecodedApart decodedApart(const IsolatedDecodeRequest& request, const std::atomic<bool>* stop = nullptr);
