#include "platform/effectoutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>

namespace {

class EffectOutput final : public SoundOutput
{
public:
    EffectOutput(QObject *owner, std::function<void()> changed)
        : m_effect(new QSoundEffect(owner))
    {
        QSoundEffect *effect = m_effect;
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, changed);
        // Loading and ready are on the way to playing; only an error ends a sound.
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect, changed] {
            if (effect->status() == QSoundEffect::Error)
                changed();
        });
    }

    // The effect goes first, and with it the calls of changed: the owner is on its way out.
    ~EffectOutput() override { delete m_effect.data(); }

    int deviceCount() override { return static_cast<int>(QMediaDevices::audioOutputs().size()); }

    void play(const QUrl &source, bool loop) override
    {
        if (m_effect->source() != source)
            m_effect->setSource(source);
        m_effect->setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
        m_effect->play();
    }

    void stop() override { m_effect->stop(); }
    bool isPlaying() const override { return m_effect->isPlaying(); }
    bool failed() const override { return m_effect->status() == QSoundEffect::Error; }

private:
    QPointer<QSoundEffect> m_effect;
};

} // namespace

std::unique_ptr<SoundOutput> makeEffectOutput(QObject *owner, std::function<void()> changed)
{
    return std::make_unique<EffectOutput>(owner, std::move(changed));
}
