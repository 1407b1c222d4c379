/*
 * Runs a child process with blocking waits and collects its output. A failed start or a timeout
 * returns early with ok still false and a message in err.
 */
#include "Tools.h"

#include <QProcess>

namespace e2e {

ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");  // pactl and friends answer in plain English
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolResult r;
    if (!p.waitForStarted(5000)) {
        r.err = "cannot start " + program.toUtf8();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        r.err = program.toUtf8() + " timed out";
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // A crashed process has no meaningful exit code, so the exit status is tested first.
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

}  // namespace e2e
