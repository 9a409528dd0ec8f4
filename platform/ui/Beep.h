// The programs' beep: a tone of a frequency and a length. It sounds through the default audio
// output when there is one and is silent otherwise; while it sounds the caller waits for its
// length (window painting goes on, user input waits), never longer.
#pragma once

#include <QList>

namespace ui {

struct Tone {
    int frequency;  // Hz
    int durationMs;
    bool operator==(const Tone &) const = default;
};

void Beep(int frequency, int durationMs);

// Every call of Beep, in order, whether it sounded or not (what tests compare).
const QList<Tone> &recordedBeeps();
void clearRecordedBeeps();

} // namespace ui
