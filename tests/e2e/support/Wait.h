#pragma once

#include <QElapsedTimer>
#include <QTest>

namespace e2e {

// Polls `ready` every `stepMs` until it holds or `timeoutMs` have passed; events are
// processed between polls. True when it held.
template <typename Predicate> bool waitUntil(Predicate ready, int timeoutMs, int stepMs = 20)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (ready())
            return true;
        if (clock.elapsed() >= timeoutMs)
            return false;
        QTest::qWait(stepMs);
    }
}

}  // namespace e2e
