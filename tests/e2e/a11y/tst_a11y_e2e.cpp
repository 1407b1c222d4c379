// The built player as a screen reader sees it over AT-SPI: every control named with its
// role, the window named "Corvanta", the knob a slider over the file's length in seconds,
// the transport's buttons pressed by their press actions (the file heard, then paused, and
// the play state announced each time), the volume's step as its value, no focus stop
// outside the window, and, while playing, the elapsed readout's text and the knob's value announced as they
// change while the scrolling title stays quiet.
#include "E2eMain.h"
#include "Fixtures.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Recorder.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

using namespace e2e;

namespace {

// One node of the player's accessibility tree.
struct Node {
    int depth = 0;
    QString name;
    QString role;
    QString description;
    std::optional<QString> text;
    std::optional<QJsonArray> value;  // minimum, maximum, current
    QStringList actions;
    bool focusable = false;
    QRect extents;  // on the screen
};

struct Probe {
    int status = -1;
    QByteArray output;
};

Probe runProbe(const QStringList& arguments, int timeoutMs = 20000)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(ATSPI_PROBE)} + arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

QList<Node> treeOf(qint64 pid)
{
    const Probe probe = runProbe({"tree", QString::number(pid)});
    QList<Node> nodes;
    if (probe.status != 0)
        return nodes;
    for (const QByteArray& line : probe.output.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty())
            continue;
        Node n{o["depth"].toInt(),
               o["name"].toString(),
               o["role"].toString(),
               o["description"].toString(),
               {},
               {},
               {},
               o["focusable"].toBool(),
               {}};
        const QJsonArray e = o["extents"].toArray();
        if (e.size() == 4)
            n.extents = QRect(e[0].toInt(), e[1].toInt(), e[2].toInt(), e[3].toInt());
        if (o["text"].isString())
            n.text = o["text"].toString();
        if (o["value"].isArray())
            n.value = o["value"].toArray();
        for (const QJsonValue& a : o["actions"].toArray())
            n.actions << a.toString();
        nodes << n;
    }
    return nodes;
}

const Node* named(const QList<Node>& nodes, const QString& name)
{
    for (const Node& n : nodes) {
        if (n.name == name)
            return &n;
    }
    return nullptr;
}

// The counts of a listen: its last line.
QJsonObject countsOf(const QByteArray& output)
{
    return QJsonDocument::fromJson(output.trimmed().split('\n').last()).object();
}

bool press(qint64 pid, const QString& name)
{
    return runProbe({"act", QString::number(pid), name, "Press"}).status == 0;
}

// Starts a listen of at most `seconds` for `wanted` ("NAME=N" ...) and waits until it
// listens. The application learns of a new listener a moment later, so what must be heard
// comes well after the start.
bool startListening(QProcess& listener, qint64 pid, int seconds, const QStringList& wanted)
{
    listener.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(ATSPI_PROBE), "listen", QString::number(pid), QString::number(seconds)}
                       + wanted);
    return waitUntil([&] { return listener.canReadLine(); }, 10000) && listener.readLine().trimmed() == "listening";
}

// The texts a finished listen heard inserted by the source `name`.
QStringList insertedBy(QProcess& listener, const QString& name)
{
    if (listener.state() != QProcess::NotRunning && !listener.waitForFinished(40000))
        return {"(the listen did not end)"};
    const QByteArray heard = listener.readAll();
    QStringList texts;
    for (const QJsonValue& t : countsOf(heard)["inserted"].toObject()[name].toArray())
        texts << t.toString();
    return texts;
}

}  // namespace

class A11yE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    Recorder rec_;
    std::unique_ptr<Player> player_;
    QList<Node> tree_;  // as first seen, nothing loaded

    qint64 pid() const { return player_->pid(); }

    // Waits until the tree holds the node `name` and `ready` holds for it; the tree then.
    template <class Ready> QList<Node> treeOnce(const QString& name, Ready ready, int ms)
    {
        QList<Node> nodes;
        waitUntil(
            [&] {
                nodes = treeOf(pid());
                const Node* n = named(nodes, name);
                return n && ready(*n);
            },
            ms, 100);
        return nodes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(rec_.start(), "parec records nothing from testsink.monitor");
        QVERIFY(fixtures::exists(fixtures::e2eFile("steps.mp3")));
        player_ = std::make_unique<Player>(x_, QStringList{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
        QVERIFY2(player_->start(), "the player's window did not show");
        // The application reaches the bus a moment after its window shows.
        tree_ = treeOnce(
            "Corvanta", [](const Node& n) { return n.role == "frame"; }, 10000);
        QVERIFY2(!tree_.isEmpty(), "the player is not on the accessibility bus");
    }

    void namedWithRole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("text");         // the text shown, where it is a text; null for none
        QTest::addColumn<QString>("description");  // null: not looked at
        const QString none;
        struct Row {
            const char* name;
            const char* role;
            QString text;
            QString description = QString();
        };
        const Row rows[] = {
            {"Corvanta", "frame", none},
            {"Open", "push button", none},
            {"Play", "push button", none},
            {"Stop", "push button", none},
            {"Pause", "push button", none, ""},  // its tooltip, "Puse", is not read after the name
            {"Volume up", "push button", none, "High"},
            {"Volume down", "push button", none, "low"},
            {"Volume level", "slider", none},
            {"Play state", "status bar", "Stopped"},
            {"Mute", "push button", none},
            {"Balance right", "push button", none},
            {"Balance centre", "push button", none},
            {"Balance left", "push button", none},
            {"Hide to tray", "push button", none},
            {"Exit", "push button", none},
            {"Position", "slider", none},
            {"Title", "text", "Corvanta"},
            {"Elapsed seconds", "text", "0"},
            {"Duration", "text", "0:0 min."},
            {"Duration in seconds", "text", "0"},
            {"Volume", "label", "Volume"},
            {"Balance", "label", "Balance"},
            {"Time", "label", "Time"},
            {"sec.", "label", "sec."},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << QString(r.name) << QString(r.role) << r.text << r.description;
    }

    // Each control by its name, with its role, its text, and for a button a press action.
    void namedWithRole()
    {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, text);
        QFETCH(QString, description);
        const Node* n = named(tree_, name);
        QVERIFY2(n, qPrintable("no node named " + name));
        QCOMPARE(n->role, role);
        if (!text.isNull())
            QCOMPARE(n->text.value_or("(no text interface)"), text);
        if (!description.isNull())
            QCOMPARE(n->description, description);
        if (role == "push button")
            QVERIFY2(n->actions.contains("Press"), qPrintable(n->actions.join(", ")));
    }

    // Below the window, every node has a name and a role a screen reader can tell.
    void nothingUnnamed()
    {
        QStringList unnamed;
        for (const Node& n : tree_) {
            if (n.depth >= 1 && (n.name.isEmpty() || n.role == "filler" || n.role == "unknown"))
                unnamed << n.role + " '" + n.name + "'";
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    // Every node the keyboard can reach lies where it can be seen, inside the window.
    void focusStopsCanBeSeen()
    {
        const Node* frame = named(tree_, "Corvanta");
        QVERIFY(frame && !frame->extents.isEmpty());
        QStringList unseen;
        for (const Node& n : tree_) {
            if (n.focusable && !n.extents.intersects(frame->extents))
                unseen << QStringLiteral("%1 at %2,%3").arg(n.name).arg(n.extents.x()).arg(n.extents.y());
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(", ")));
    }

    // The volume's value is its step, 1 (full) to 7 (silent), 4 at the start: a step
    // louder reads 3, a step back 4.
    void volumeHasItsStep()
    {
        const Node* volume = named(tree_, "Volume level");
        QVERIFY2(volume && volume->value, "the volume has no value");
        QCOMPARE(*volume->value, QJsonArray({1.0, 7.0, 4.0}));
        for (const auto& [button, step] : {std::pair{"Volume up", 3.0}, std::pair{"Volume down", 4.0}}) {
            QVERIFY(press(pid(), button));
            const auto atStep = [step = step](const Node& n) { return n.value && n.value->at(2).toDouble() == step; };
            const QList<Node> nodes = treeOnce("Volume level", atStep, 5000);
            volume = named(nodes, "Volume level");
            QVERIFY2(volume && atStep(*volume), button);
        }
    }

    // Open by its press action, the dialog answered: the title's new text is announced,
    // and the knob's range becomes the file's 30 s. Play by its press action is heard, and while it plays the readout's text and
    // the knob's value are announced, the title's text not (it scrolls, its text stays).
    // Pause by its press action silences it. The play state is announced as it changes:
    // playing, then paused.
    void pressActionsPlayAndAnnounce()
    {
        QProcess states;
        QVERIFY(startListening(states, pid(), 30, {"Play state=2"}));
        QProcess titleListener;
        titleListener.start(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral(ATSPI_PROBE), "listen", QString::number(pid()), "20", "Title=1"});
        QVERIFY(waitUntil([&] { return titleListener.canReadLine(); }, 10000));
        QCOMPARE(titleListener.readLine().trimmed(), QByteArray("listening"));
        QVERIFY(press(pid(), "Open"));
        QVERIFY2(!openDialog::waitShown().isEmpty(), "Open's press action showed no \"Open File\" dialog");
        QVERIFY(openDialog::choose(fixtures::e2eFile("steps.mp3")));
        QVERIFY(titleListener.waitForFinished(25000));
        QVERIFY2(countsOf(titleListener.readAll())["Title"].toInt() >= 1, "the title's new text was not announced");
        const auto lengthKnown = [](const Node& n) { return n.value && n.value->at(1).toDouble() > 0; };
        QList<Node> nodes = treeOnce("Position", lengthKnown, 5000);
        const Node* knob = named(nodes, "Position");
        QVERIFY2(knob && knob->value, "the knob has no value");
        QCOMPARE(knob->value->at(0).toDouble(), 0.0);
        QVERIFY2(qAbs(knob->value->at(1).toDouble() - fixtures::kStepsSeconds) < 0.1,
                 qPrintable(QString::number(knob->value->at(1).toDouble())));

        QVERIFY(press(pid(), "Play"));
        QVERIFY2(waitUntil([&] { return !rec_.next(0, 100).silent(); }, 3000, 0),
                 "Play's press action: nothing reaches the sound server");

        const Probe heard = runProbe({"listen", QString::number(pid()), "10", "Elapsed seconds=2", "Position=2"});
        QCOMPARE(heard.status, 0);
        const QJsonObject counts = countsOf(heard.output);
        const QString seen = QString::fromUtf8(heard.output.trimmed().split('\n').last());
        QVERIFY2(counts["Elapsed seconds"].toInt() >= 2, qPrintable("events: " + seen));
        QVERIFY2(counts["Position"].toInt() >= 2, qPrintable("events: " + seen));
        QVERIFY2(!counts.contains("Title"), qPrintable("events: " + seen));

        // What the readout says follows what is heard: it counts on, and the knob with it.
        nodes = treeOf(pid());
        const Node* readout = named(nodes, "Elapsed seconds");
        QVERIFY(readout && readout->text);
        const int shown = readout->text->toInt();
        QVERIFY2(shown >= 1, qPrintable(*readout->text));
        nodes = treeOnce(
            "Elapsed seconds", [&](const Node& n) { return n.text && n.text->toInt() > shown; }, 3000);
        readout = named(nodes, "Elapsed seconds");
        QVERIFY2(readout && readout->text && readout->text->toInt() > shown, "the readout's text stopped");
        knob = named(nodes, "Position");
        QVERIFY(knob && knob->value);
        QVERIFY2(knob->value->at(2).toDouble() >= shown, qPrintable(QString::number(knob->value->at(2).toDouble())));

        QVERIFY(press(pid(), "Pause"));
        QVERIFY2(waitUntil([&] { return rec_.next(0, 200).silent(); }, 3000, 0),
                 "Pause's press action: the sound goes on");
        QCOMPARE(insertedBy(states, "Play state"), (QStringList{"Playing", "Paused"}));
    }

    void cleanupTestCase() { player_.reset(); }
};

E2E_MAIN(A11yE2E)
#include "tst_a11y_e2e.moc"
