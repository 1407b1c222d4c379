/*
 * Loads a null sink through pactl, directs later programs to it only once that has worked, and
 * unloads it by the index that pactl printed.
 */
#include "QuietSink.h"

#include "Tools.h"

namespace bench {

QuietSink::QuietSink()
{
    const e2e::ToolResult r =
        e2e::runTool("pactl", {"load-module", "module-null-sink", QStringLiteral("sink_name=%1").arg(kQuietSink),
                               "rate=44100", "channels=2", "format=s16le"});
    if (!r.ok)
        return;
    module_ = QString::fromLatin1(r.out.trimmed());
    qputenv("PULSE_SINK", kQuietSink);
}

QuietSink::~QuietSink()
{
    if (loaded())
        e2e::runTool("pactl", {"unload-module", module_});
}

}  // namespace bench
