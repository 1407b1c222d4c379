// The window as a screen reader drives it, through Qt's accessibility interfaces: each
// button's press action, the transport and balance buttons being parts of one picture,
// runs what a click on it runs; the knob's value is the heard position in seconds over
// the file's duration, and a new value seeks.
#include "FakeMediaControl.h"

#include "player/PlayerWindow.h"

#include "screenreaders/ScreenReaders.h"

#include <QAccessible>
#include <QTest>

#include <memory>

namespace {

const QString kFile = QStringLiteral("/music/track.mp3");

QAccessibleInterface* findNamed(QAccessibleInterface* iface, const QString& name)
{
    if (!iface)
        return nullptr;
    if (iface->text(QAccessible::Name) == name)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface* found = findNamed(iface->child(i), name))
            return found;
    }
    return nullptr;
}

}  // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

    FakeMediaControl media_;
    std::unique_ptr<PlayerWindow> form_;

    QAccessibleInterface* named(const QString& name)
    {
        return findNamed(QAccessible::queryAccessibleInterface(form_.get()), name);
    }

private slots:
    void initTestCase() { platform::installScreenReaderSupport(); }

    // A shown window with a 30 s file loaded and heard 5 s in, its calls to the engine so
    // far forgotten.
    void init()
    {
        media_ = FakeMediaControl();
        media_.files[kFile] = {30, {}};
        form_ = std::make_unique<PlayerWindow>(media_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->openFile(kFile);
        media_.setPosition(5);
        media_.calls.clear();
    }
    void cleanup() { form_.reset(); }

    void pressAction_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("calls");
        struct Row {
            const char* name;
            QStringList calls;
        };
        const Row rows[] = {
            {"Play", {"play"}},
            {"Stop", {"stop", "seek 0"}},
            {"Pause", {"pause"}},
            {"Balance right", {"balance 10000"}},
            {"Balance centre", {"balance 0"}},
            {"Balance left", {"balance -10000"}},
            {"Mute", {"mute on"}},
            {"Volume up", {"volume aaaaaaaa"}},    // step 4 to 3
            {"Volume down", {"volume 55555555"}},  // step 4 to 5
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << QString(r.name) << r.calls;
    }

    // The press action makes exactly the engine calls a click there makes, once.
    void pressAction()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, calls);
        QAccessibleInterface* button = named(name);
        QVERIFY2(button, qPrintable("no accessible " + name));
        QCOMPARE(button->role(), QAccessible::PushButton);
        QAccessibleActionInterface* actions = button->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY2(!media_.calls.isEmpty(), "the press action did nothing");
        QCOMPARE(media_.calls, calls);
    }

    void knobValue()
    {
        QAccessibleInterface* knob = named("Position");
        QVERIFY(knob);
        QCOMPARE(knob->role(), QAccessible::Slider);
        QAccessibleValueInterface* value = knob->valueInterface();
        QVERIFY(value);
        media_.setPosition(12.5);
        QCOMPARE(value->minimumValue().toDouble(), 0.0);
        QCOMPARE(value->maximumValue().toDouble(), 30.0);
        QCOMPARE(value->currentValue().toDouble(), 12.5);
        value->setCurrentValue(20.0);
        QVERIFY2(media_.calls.contains("seek 20"), qPrintable(media_.calls.join(", ")));
    }
};

QTEST_MAIN(AccessibleTest)
#include "tst_accessible.moc"
