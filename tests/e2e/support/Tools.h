#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace e2e {

// Runs an outside tool to its end (killed after `timeoutMs`). Ok only on exit status 0.
struct ToolResult {
    bool ok = false;
    QByteArray out;
    QByteArray err;
};
ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs = 10000);

}  // namespace e2e
