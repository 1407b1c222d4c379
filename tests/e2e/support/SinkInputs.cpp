/*
 * Runs pactl once, splits its listing into one block per stream and parses the blocks that carry
 * the given process id. A failed run gives the same empty list as a client with no stream.
 */
#include "SinkInputs.h"

#include "Tools.h"

#include <QRegularExpression>

namespace e2e {

QList<SinkInput> sinkInputsOf(qint64 pid)
{
    const ToolResult r = runTool("pactl", {"list", "sink-inputs"});
    QList<SinkInput> found;
    if (!r.ok)
        return found;
    static const QRegularExpression channelVolume(R"((\d+) /\s*(\d+)%)");
    // The closing quote is part of the match, so pid 12 does not also find 123.
    const QString pidLine = QStringLiteral("application.process.id = \"%1\"").arg(pid);
    // Blocks start at "Sink Input #N".
    for (const QString& block : QString::fromUtf8(r.out).split("Sink Input #", Qt::SkipEmptyParts)) {
        if (!block.contains(pidLine))
            continue;
        SinkInput in;
        in.index = block.section('\n', 0, 0).trimmed().toInt();
        for (const QString& line : block.split('\n')) {
            const QString t = line.trimmed();
            if (t.startsWith("Volume:")) {
                // Each match is one channel: "52016 / 79%" adds 52016 and 79, so both lists keep
                // the same length and channel order.
                for (auto it = channelVolume.globalMatch(t); it.hasNext();) {
                    const auto m = it.next();
                    in.volume << m.captured(1).toInt();
                    in.percent << m.captured(2).toInt();
                }
            } else if (t.startsWith("Mute:")) {
                in.muted = t.endsWith("yes");
            }
        }
        found << in;
    }
    return found;
}

}  // namespace e2e
