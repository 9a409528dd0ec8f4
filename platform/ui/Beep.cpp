// The tone is a generated sine played through QAudioSink; without an output device (servers,
// offscreen test runs) the call only records itself.
#include "ui/Beep.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

QList<Tone> &log()
{
    static QList<Tone> tones;
    return tones;
}

// The samples of the tone in the device's format (16-bit or float, any channel count), with a
// short fade at both ends so that the tone starts and stops without a click.
QByteArray sineSamples(const QAudioFormat &format, int frequency, int durationMs)
{
    const int rate = format.sampleRate();
    const int channels = format.channelCount();
    const qint64 frames = qint64(rate) * durationMs / 1000;
    const int fade = qMax(1, rate / 200);
    QByteArray data;
    data.resize(qsizetype(frames * channels * format.bytesPerSample()));
    char *out = data.data();
    for (qint64 i = 0; i < frames; ++i) {
        double amp = 0.3;
        if (i < fade)
            amp *= double(i) / fade;
        else if (frames - i < fade)
            amp *= double(frames - i) / fade;
        const double s = amp * std::sin(2.0 * M_PI * frequency * double(i) / rate);
        for (int c = 0; c < channels; ++c) {
            if (format.sampleFormat() == QAudioFormat::Float) {
                const float f = float(s);
                std::memcpy(out, &f, sizeof f);
                out += sizeof f;
            } else {
                const qint16 v = qint16(s * 32767.0);
                std::memcpy(out, &v, sizeof v);
                out += sizeof v;
            }
        }
    }
    return data;
}

} // namespace

const QList<Tone> &recordedBeeps()
{
    return log();
}

void clearRecordedBeeps()
{
    log().clear();
}

void Beep(int frequency, int durationMs)
{
    log().append(Tone{frequency, durationMs});
    // The range of tones the original platform's beep accepts.
    if (frequency < 37 || frequency > 32767 || durationMs <= 0)
        return;

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format = device.preferredFormat();
    if (format.sampleFormat() != QAudioFormat::Float)
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format) || format.sampleRate() <= 0 || format.channelCount() <= 0)
        return;

    // The sink and its buffer outlive this call: they go once the tone has played out.
    auto *buffer = new QBuffer;
    buffer->setData(sineSamples(format, frequency, durationMs));
    buffer->open(QIODevice::ReadOnly);
    auto *sink = new QAudioSink(device, format);
    buffer->setParent(sink);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            sink->deleteLater();
    });
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        sink->deleteLater();
        return;
    }

    QEventLoop wait;
    QTimer::singleShot(durationMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace ui
