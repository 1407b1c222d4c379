#include "platform/OpenFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `answer` on the dialog once it is open, then opens it and returns its result.
std::optional<QString> answered(const std::function<void(QFileDialog&)>& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(*dialog);
    });
    return platform::openFileDialog(nullptr);
}

}  // namespace

class TestOpenFileDialog : public QObject {
    Q_OBJECT
private slots:
    void titleAndFilter();
    void cancelGivesNothing();
    void longUnicodePathComesBackWhole();
};

void TestOpenFileDialog::titleAndFilter()
{
    QString title;
    QStringList filters;
    QFileDialog::FileMode mode{};
    answered([&](QFileDialog& d) {
        title = d.windowTitle();
        filters = d.nameFilters();
        mode = d.fileMode();
        d.reject();
    });
    QCOMPARE(title, QString("Open File"));
    QCOMPARE(filters, QStringList{"MP3 Files (*.mp3)"});
    QCOMPARE(mode, QFileDialog::ExistingFile);
}

void TestOpenFileDialog::cancelGivesNothing()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("song.mp3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const std::optional<QString> chosen = answered([&](QFileDialog& d) {
        d.selectFile(f.fileName());  // chosen, then cancelled
        d.reject();
    });
    QVERIFY(!chosen.has_value());
}

void TestOpenFileDialog::longUnicodePathComesBackWhole()
{
    QTemporaryDir dir;
    QString folder = dir.path();
    for (int i = 0; i < 10; ++i)
        folder += QString::fromUtf8("/папка музыки 音楽のフォルダ %1 ♫ long enough").arg(i);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QString::fromUtf8("/песня 🎵 café.mp3");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(path.size() > 300);

    const std::optional<QString> chosen = answered([&](QFileDialog& d) {
        d.selectFile(path);
        QMetaObject::invokeMethod(&d, "accept");  // as the Open button does
    });
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, path);
}

QTEST_MAIN(TestOpenFileDialog)
#include "tst_openfiledialog.moc"
