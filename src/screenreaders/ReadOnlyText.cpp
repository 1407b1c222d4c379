/*
 * Cuts ranges out of whatever shownText() returns at that moment.
 */
#include "screenreaders/ReadOnlyText.h"

namespace platform {

QString ReadOnlyText::text(int start, int end) const
{
    const QString shown = shownText();
    // A negative end means the whole rest: for "abcde", (2, -1) gives "cde".
    if (end < 0 || end > shown.size())
        end = int(shown.size());
    return start >= 0 && start <= end ? shown.mid(start, end - start) : QString();
}

QString ReadOnlyText::attributes(int offset, int* start, int* end) const
{
    *start = offset;
    *end = offset;
    return {};
}

}  // namespace platform
