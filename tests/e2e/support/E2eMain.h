#pragma once

#include "TextReader.h"

#include <QGuiApplication>
#include <QTest>

// main() of an end-to-end test: the test process itself draws (reference texts) on Qt's
// offscreen platform and stays off the session's screen; the player it starts gets xcb.
#define E2E_MAIN(TestClass)                                                                                            \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        QGuiApplication app(argc, argv);                                                                               \
        e2e::text::loadFonts();                                                                                        \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
