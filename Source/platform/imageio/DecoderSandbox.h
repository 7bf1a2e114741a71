#pragma once
// The rules a decoder process puts itself under, for good, before it parses
// its input: it may read files (fonts, their configuration) and make threads,
// but opens no file for writing and changes none, opens no network socket and
// connects nowhere, and starts no program; a refused call fails with EACCES.
// Its memory and processor time are bounded as asked.

#include "platform/imageio/DecoderChannel.h"

// False where the rules could not be put in place; the process must then not go on.
bool enterDecoderSandbox();
// False where a limit could not be set.
bool limitDecoderProcess(const DecoderProcessLimits& limits);
