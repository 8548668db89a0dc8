// The sound module: the program loads it when it first needs a sound (see soundloader).
#include "platform/effectoutput.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundOutput *quillosSoundOutput(QObject *owner, std::function<void()> changed)
{
    return makeEffectOutput(owner, std::move(changed)).release();
}

static_assert(std::is_same_v<decltype(&quillosSoundOutput), SoundModuleEntry>);
