/*
 * Registers two test components so that scenes can name them.
 */
#include "engine/core/ComponentRegistry.h"
#include "tests/engine/core/Recorder.h"

using fw::test::Quiet;
using fw::test::Recorder;
FW_COMPONENT(Recorder);
FW_COMPONENT(Quiet);
